// SPDX-License-Identifier: MIT
// The class report end to end: result files written from learners' histories (with the name
// and the answers), the command line's outputs and exit codes without a display, and the windows:
// "Export results..." asks the name once, the class report window reads, picks and saves.
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "classstats/resultfile.h"
#include "history/classreport.h"
#include "history/classreportwindow.h"
#include "history/historydb.h"
#include "history/historyprint.h"
#include "history/historywindow.h"
#include "historyfixture.h"
#include "support/fakedialogs.h"

using namespace historyfixture;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestClassReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void resultFileCarriesNameAndAnswers();
    void commandLine_data();
    void commandLine();
    void exportAsksTheNameOnce();
    void window();

private:
    // Each learner's own history, with tests of `pool` as given, exported as `name`.json.
    QString learnerFile(const QString& name, const QStringList& verdicts, const QString& poolFile)
    {
        HistoryDb db(dir->filePath(name + QStringLiteral(".sqlite")));
        auto s = loadPool(poolFile);
        for (int i = 0; i < verdicts.size(); ++i)
            db.record(wholeSnapshot(*s, poolFile, verdicts[i], at(i)));
        QString error;
        const std::string json = historyListing(db, true, &error, poolFile, name);
        const QString path = dir->filePath(name + QStringLiteral(".json"));
        if (!error.isEmpty() || !writeFile(path, QByteArray::fromStdString(json)))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Three learners of a four-question pool; Ben has a better second test.
    QStringList classFiles()
    {
        return {learnerFile(QStringLiteral("Ann"), {QStringLiteral("RRRR")}, pool),
                learnerFile(QStringLiteral("Ben"), {QStringLiteral("RRWW"), QStringLiteral("RRRR")}, pool),
                learnerFile(QStringLiteral("Cem"), {QStringLiteral("RWWN")}, pool)};
    }

    std::unique_ptr<QTemporaryDir> dir;
    QString pool;
};

void TestClassReport::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
}

void TestClassReport::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    qputenv("HOME", dir->path().toLocal8Bit());
    pool = dir->filePath(QStringLiteral("quiz.bml"));
    QVERIFY(writeFile(pool, poolText(QStringLiteral("Quiz"), plainQuestions(4))));
}

void TestClassReport::cleanup()
{
    dir.reset();
}

void TestClassReport::resultFileCarriesNameAndAnswers()
{
    HistoryDb db(dir->filePath(QStringLiteral("h.sqlite")));
    auto s = loadPool(pool);
    db.record(wholeSnapshot(*s, pool, QStringLiteral("RWN"), at(0)));
    const QString other = dir->filePath(QStringLiteral("other.bml"));
    QVERIFY(writeFile(other, poolText(QStringLiteral("Other"), plainQuestions(2, QStringLiteral("Other")))));
    auto o = loadPool(other);
    db.record(wholeSnapshot(*o, other, QStringLiteral("RR"), at(1)));

    QString error;
    const QByteArray json =
        QByteArray::fromStdString(historyListing(db, true, &error, pool, QStringLiteral("Ann Ö")));
    QVERIFY(error.isEmpty());
    const QJsonArray all = QJsonDocument::fromJson(json).array();
    QCOMPARE(all.size(), 1); // --pool: that pool's attempts only
    const QJsonObject a = all[0].toObject();
    // The fields from before stay as they were.
    QCOMPARE(a[u"poolTitle"].toString(), QStringLiteral("Quiz"));
    QCOMPARE(a[u"right"].toInt(), 1);
    QCOMPARE(a[u"kind"].toString(), QStringLiteral("whole"));
    QCOMPARE(a[u"learner"].toString(), QStringLiteral("Ann Ö"));
    const QJsonArray answers = a[u"answers"].toArray();
    QCOMPARE(answers.size(), 3);
    const QStringList verdicts{QStringLiteral("right"), QStringLiteral("wrong"),
                               QStringLiteral("not answered")};
    const QStringList ticked{QStringLiteral("A"), QStringLiteral("B"), QString()};
    const QList<QuestionIdentity> ids = HistoryDb::poolIdentities(*s);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject q = answers[i].toObject();
        QCOMPARE(q[u"verdict"].toString(), verdicts[i]);
        QCOMPARE(q[u"ticked"].toString(), ticked[i]);
        QCOMPARE(q[u"right"].toString(), QStringLiteral("A"));
        QCOMPARE(q[u"poolNumber"].toInt(), i + 1);
        QCOMPARE(q[u"identity"].toString(), QString::number(ids[i]));
        QCOMPARE(q[u"question"].toString(), QStringLiteral("Question %1").arg(i + 1));
    }
    // Read back by the class statistics as written.
    const auto parsed = brimlow::classstats::parseResultFile(json.toStdString(), "ann.json");
    QVERIFY(parsed.file);
    QCOMPARE(parsed.file->attempts.front().answers.size(), std::size_t(3));
    // Without --pool every pool's attempts are listed, each with its answers.
    const QJsonArray every =
        QJsonDocument::fromJson(QByteArray::fromStdString(historyListing(db, true, &error))).array();
    QCOMPARE(every.size(), 2);
    QCOMPARE(every[0].toObject()[u"answers"].toArray().size(), 2);
}

void TestClassReport::commandLine_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QStringList>("extra"); // more arguments after the three learners' files
    QTest::addColumn<bool>("damaged");      // a damaged file goes in as well
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("json") << QStringLiteral("r.json") << QStringList() << false << 0 << QString();
    QTest::newRow("json, best") << QStringLiteral("r.json") << QStringList{QStringLiteral("--best")} << false
                                << 0 << QString();
    QTest::newRow("html") << QStringLiteral("r.html") << QStringList() << false << 0 << QString();
    QTest::newRow("pdf") << QStringLiteral("r.pdf") << QStringList() << false << 0 << QString();
    QTest::newRow("damaged file named, rest reported")
        << QStringLiteral("r.json") << QStringList() << true << 1
        << QStringLiteral("broken.json is damaged and was skipped: not valid JSON.");
    QTest::newRow("unknown format") << QStringLiteral("r.txt") << QStringList() << false << 2
                                    << QStringLiteral("must end in .pdf, .html or .json");
    QTest::newRow("best and last") << QStringLiteral("r.json")
                                   << QStringList{QStringLiteral("--best"), QStringLiteral("--last")} << false
                                   << 2 << QStringLiteral("--best and --last go alone");
}

void TestClassReport::commandLine()
{
    QFETCH(QString, out);
    QFETCH(QStringList, extra);
    QFETCH(bool, damaged);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    QStringList args{QStringLiteral("--class-report"), dir->filePath(out)};
    args << classFiles();
    if (damaged) {
        const QString broken = dir->filePath(QStringLiteral("broken.json"));
        QVERIFY(writeFile(broken, "[{\"evaluatedMs\": 1, \"answers\": ["));
        args << broken;
    }
    args << extra;
    QProcess p;
    // No display at all: the report is made without one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BRIMLOW_PROGRAM), args);
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == exitCode, qPrintable(err));
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    const QByteArray bytes = readAll(dir->filePath(out));
    if (exitCode == 2) {
        QVERIFY(bytes.isEmpty());
        return;
    }
    if (out.endsWith(QStringLiteral(".pdf"))) {
        QVERIFY(bytes.startsWith("%PDF-"));
    } else if (out.endsWith(QStringLiteral(".html"))) {
        const QString html = QString::fromUtf8(bytes);
        QVERIFY(html.contains(QStringLiteral("Class report: Quiz")));
        QVERIFY(html.contains(QStringLiteral("data:image/png;base64,")));
        // Question 1 is right for everyone: too easy, and its discrimination cannot be worked out.
        QVERIFY(html.contains(QStringLiteral("too easy")));
        QVERIFY(!html.contains(QStringLiteral("nan"), Qt::CaseSensitive));
    } else {
        const QJsonObject o = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(o[u"learners"].toInt(), 3);
        QCOMPARE(o[u"attempts"].toInt(), 4);
        const bool best = extra.contains(QStringLiteral("--best"));
        QCOMPARE(o[u"pick"].toString(), best ? QStringLiteral("best") : QStringLiteral("first"));
        // First: 100, 50, 25 %; best: Ben's second test, 100 %.
        QCOMPARE(o[u"mean"].toDouble(), best ? 75.0 : 175.0 / 3);
        const QJsonArray questions = o[u"questions"].toArray();
        QCOMPARE(questions.size(), 4);
        QCOMPARE(questions[0].toObject()[u"facility"].toDouble(), 1.0);
        QVERIFY(questions[0].toObject()[u"discrimination"].isNull());
        QCOMPARE(o[u"skipped"].toArray().size(), damaged ? 1 : 0);
    }
}

void TestClassReport::exportAsksTheNameOnce()
{
    FakeDialogs::Script script;
    FakeDialogs dialogs(&script);
    HistoryDb db(dir->filePath(QStringLiteral("h.sqlite")));
    auto s = loadPool(pool);
    db.record(wholeSnapshot(*s, pool, QStringLiteral("RW"), at(0)));
    THistory window(&db, &dialogs);
    window.setPool(pool, QStringLiteral("Quiz"), HistoryDb::poolIdentities(*s));
    std::optional<QString> stored;
    window.setLearnerNameStore([&stored] { return stored; }, [&stored](const QString& n) { stored = n; });
    auto* button = window.findChild<QPushButton*>(QStringLiteral("exportResults"));
    QVERIFY(button);

    // Cancelling the name exports nothing and keeps nothing.
    button->click();
    QCOMPARE(script.shown.size(), 1);
    QVERIFY(script.shown[0].startsWith(QStringLiteral("text: Your name")));
    QVERIFY(!stored);

    script.shown.clear();
    script.textAnswer = QStringLiteral("  Ann  ");
    const QString first = dir->filePath(QStringLiteral("first.json"));
    script.saveAnswers << first;
    button->click();
    QCOMPARE(stored, std::optional<QString>(QStringLiteral("Ann")));
    QCOMPARE(script.shown, (QStringList{script.shown[0], QStringLiteral("save: Export results")}));
    QCOMPARE(QJsonDocument::fromJson(readAll(first)).array()[0].toObject()[u"learner"].toString(),
             QStringLiteral("Ann"));

    // Asked once: the next export only asks where to save. An empty name is an answer too.
    script.shown.clear();
    stored = QString();
    const QString second = dir->filePath(QStringLiteral("second"));
    script.saveAnswers << second;
    button->click();
    QCOMPARE(script.shown, QStringList{QStringLiteral("save: Export results")});
    const QJsonArray all = QJsonDocument::fromJson(readAll(second + QStringLiteral(".json"))).array();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all[0].toObject()[u"learner"].toString(), QString());
    QCOMPARE(all[0].toObject()[u"answers"].toArray().size(), 2);
}

void TestClassReport::window()
{
    FakeDialogs::Script script;
    FakeDialogs dialogs(&script);
    HistoryDb db(dir->filePath(QStringLiteral("h.sqlite")));
    THistory history(&db, &dialogs);
    history.findChild<QPushButton*>(QStringLiteral("openClassReport"))->click();
    TClassReport* w = history.classReport();
    QCOMPARE(w->objectName(), QStringLiteral("classReport"));
    QVERIFY(w->isVisible());
    auto* text = w->findChild<QTextBrowser*>(QStringLiteral("classReportText"));
    auto* save = w->findChild<QPushButton*>(QStringLiteral("classSave"));
    QVERIFY(!save->isEnabled());

    // One learner: the reliability is not defined, and the page says so.
    const QStringList files = classFiles();
    script.openManyAnswers << QStringList{files[2]};
    w->findChild<QPushButton*>(QStringLiteral("classAddFiles"))->click();
    QCOMPARE(w->figures().learners.size(), std::size_t(1));
    QVERIFY(text->toPlainText().contains(QStringLiteral("not defined: it needs at least two learners")));
    QVERIFY(!text->toPlainText().contains(QStringLiteral("nan")));

    w->addFiles(files); // the one already listed is not added twice
    QCOMPARE(w->files().size(), 3);
    QCOMPARE(w->figures().mean, 175.0 / 3);
    auto* pick = w->findChild<QComboBox*>(QStringLiteral("classPick"));
    pick->setCurrentIndex(1); // best
    QCOMPARE(w->figures().pick, brimlow::classstats::Pick::Best);
    QCOMPARE(w->figures().mean, 75.0);

    // Saved by the chosen filter when the name has no suffix of ours.
    script.saveAnswers << dir->filePath(QStringLiteral("class"));
    script.saveFilterAnswer = QStringLiteral("Figures for scripts (*.json)");
    save->click();
    const QJsonObject o =
        QJsonDocument::fromJson(readAll(dir->filePath(QStringLiteral("class.json")))).object();
    QCOMPARE(o[u"pick"].toString(), QStringLiteral("best"));
    QCOMPARE(o[u"learners"].toInt(), 3);
}

QTEST_MAIN(TestClassReport)
#include "tst_classreport.moc"
