// SPDX-License-Identifier: MIT
// The due questions in the main window: the toolbar's item, the due window's table and forecast,
// the practice of a pool's due questions, the practice settings and the start-up note.
#include <QAbstractItemModel>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include "history/duesettings.h"
#include "history/duewindow.h"
#include "history/historydb.h"
#include "history/historyfixture.h"
#include "history/historywindow.h"
#include "mainwinfixture.h"

using namespace historyfixture;
using brimlow::PoolKind;

namespace {

QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// A main window whose history lives in the test's data folder, on a clock of the test's own, in
// UTC. Pool "Planets" (a.bml, five questions) had its first three answered at at(0): right, wrong,
// not answered. A first right answer comes due two days later, a miss the next day.
struct DueFixture : MainWindowFixture {
    qint64 now = at(24);
    QString poolA;

    DueFixture()
    {
        db()->setUtcOffsetForTests(0);
        form->setDueClock([this] { return now; });
        poolA = writeTitled(QStringLiteral("a.bml"), QStringLiteral("Planets"), 5);
    }

    HistoryDb* db() { return form->historyDatabase(); }

    QString writeTitled(const QString& name, const QString& title, int questions)
    {
        const QString path = dir.filePath(name);
        if (!writeFile(path, poolText(title, plainQuestions(questions))))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    void record(const QString& path, const QList<Outcome>& outcomes, qint64 when)
    {
        const auto s = loadPool(path);
        QVERIFY(db()->record(snapshot(*s, path, outcomes, when)) != 0);
    }
    void recordPlanets() { record(poolA, {{1, 'R'}, {2, 'W'}, {3, 'N'}}, at(0)); }

    TDue* openDue()
    {
        form->dueClick();
        return form->dueWindow();
    }
    template <typename T> T* dueChild(const char* name)
    {
        return form->dueWindow()->findChild<T*>(QString::fromLatin1(name));
    }
    QStringList row(int r)
    {
        QAbstractItemModel* m = dueChild<QTableView>("dueTable")->model();
        QStringList out;
        for (int c = 0; c < m->columnCount(); ++c)
            out << m->index(r, c).data().toString();
        return out;
    }
    void selectRow(int r)
    {
        auto* t = dueChild<QTableView>("dueTable");
        t->setCurrentIndex(t->model()->index(r, 0));
    }
    // For each question on show, its number in the pool file.
    QList<int> fileNumbers()
    {
        QList<int> out;
        for (int k = 1; k <= s().QuestionCount; ++k)
            out << form->testRun().fileNumber(k);
        return out;
    }
    QString note() { return ctl<QLabel>(*form, "dueNote")->text(); }
};

} // namespace

class TestDue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void toolbarItem();
    void windowRows();
    void practise_data();
    void practise();
    void evaluationUpdatesWindow();
    void settingsDialog_data();
    void settingsDialog();
    void storedSettings_data();
    void storedSettings();
    void startupNote_data();
    void startupNote();
    void hardestColumns();
};

void TestDue::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale::c());
}

void TestDue::init()
{
    QDir(dataFolder()).removeRecursively();
}

// Our item follows History, with its own glyph, hint and key, and opens the due window.
void TestDue::toolbarItem()
{
    DueFixture fx;
    auto* bar = ctl<QToolBar>(fx.f(), "ToolBar1");
    auto* history = ctl<QToolButton>(fx.f(), "historyTool");
    auto* due = ctl<QToolButton>(fx.f(), "dueTool");
    const QList<QAction*> actions = bar->actions();
    int historyAt = -1;
    int dueAt = -1;
    for (int i = 0; i < actions.size(); ++i) {
        if (bar->widgetForAction(actions[i]) == history)
            historyAt = i;
        if (bar->widgetForAction(actions[i]) == due)
            dueAt = i;
    }
    QVERIFY(historyAt >= 0);
    QCOMPARE(dueAt, historyAt + 1);
    QCOMPARE(due->toolTip(), QStringLiteral("Due questions (Ctrl+D)"));
    QVERIFY(!due->icon().isNull());
    // The toolbar still fits the designed window.
    QVERIFY(bar->sizeHint().width() <= fx.f().width());

    due->click();
    TDue* window = fx.f().dueWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->objectName(), QStringLiteral("due"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Due questions"));
    QVERIFY(window->isWindow() && !window->isModal());
    QCOMPARE(window->focusWidget(), fx.dueChild<QTableView>("dueTable"));
}

// One row per pool with scheduled questions; a pool whose file is gone says so and cannot be
// practised. The forecast follows the selected pool.
void TestDue::windowRows()
{
    DueFixture fx;
    fx.recordPlanets();
    const QString poolB = fx.writeTitled(QStringLiteral("b.bml"), QStringLiteral("Rivers"), 3);
    fx.record(poolB, {{1, 'W'}}, at(0));
    QVERIFY(QFile::remove(poolB));
    fx.openDue();

    auto* table = fx.dueChild<QTableView>("dueTable");
    QAbstractItemModel* m = table->model();
    QStringList headers;
    for (int c = 0; c < m->columnCount(); ++c)
        headers << m->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{QStringLiteral("Pool"), QStringLiteral("File"), QStringLiteral("Due now"),
                                   QStringLiteral("Next 7 days"), QStringLiteral("New"),
                                   QStringLiteral("Recall now")}));
    QCOMPARE(m->rowCount(), 2);
    const QStringList planets = fx.row(0);
    QCOMPARE(planets.mid(0, 5), (QStringList{QStringLiteral("Planets"), QDir::toNativeSeparators(fx.poolA),
                                             QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2")}));
    QVERIFY2(planets[5].endsWith(u'%') && planets[5].size() >= 2, qPrintable(planets[5]));
    const QStringList rivers = fx.row(1);
    QCOMPARE(rivers.mid(0, 4),
             (QStringList{QStringLiteral("Rivers"),
                          QDir::toNativeSeparators(poolB) + QStringLiteral(" (file not found)"),
                          QStringLiteral("1"), QStringLiteral("0")}));
    // Read as rows: the first cell tells the whole line.
    QVERIFY2(
        m->index(0, 0)
            .data(Qt::AccessibleTextRole)
            .toString()
            .startsWith(QStringLiteral("Planets: 2 due now, 1 in the next 7 days, 2 new, predicted recall ")),
        qPrintable(m->index(0, 0).data(Qt::AccessibleTextRole).toString()));
    QVERIFY(m->index(1, 0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("not found")));

    auto* practise = fx.dueChild<QPushButton>("practiseDue");
    auto* chart = fx.dueChild<QWidget>("dueForecast");
    QVERIFY(chart);
    fx.selectRow(0);
    QVERIFY(practise->isEnabled());
    QCOMPARE(chart->accessibleDescription(),
             QStringLiteral(
                 "Questions of Planets due in the next 30 days: 2 today, 1 in the next 7 days, 3 in all"));
    fx.selectRow(1);
    QVERIFY(!practise->isEnabled());
    QCOMPARE(chart->accessibleDescription(),
             QStringLiteral(
                 "Questions of Rivers due in the next 30 days: 1 today, 0 in the next 7 days, 1 in all"));
    QVERIFY(!fx.dueChild<QLabel>("dueProblem")->isVisibleTo(fx.f().dueWindow()));
}

void TestDue::practise_data()
{
    QTest::addColumn<int>("perPractice");
    QTest::addColumn<QString>("before"); // "" nothing open, "other" another pool, "retake" a retake of a.bml
    QTest::addColumn<bool>("edited");    // question 2 taken out of a.bml after the attempt
    QTest::addColumn<QList<int>>("numbers");

    // Due (2, 3: both missed) come before new (4, 5); the practice keeps pool order.
    QTest::newRow("nothing open") << 50 << "" << false << QList<int>{2, 3, 4, 5};
    QTest::newRow("least recalled first, capped") << 2 << "" << false << QList<int>{2, 3};
    QTest::newRow("another pool on show") << 50 << "other" << false << QList<int>{2, 3, 4, 5};
    QTest::newRow("a retake of it on show") << 3 << "retake" << false << QList<int>{2, 3, 4};
    // The file lost question 2: its old 3, 4 and 5 are now 2, 3 and 4.
    QTest::newRow("file edited") << 50 << "" << true << QList<int>{2, 3, 4};
}

// practiseDue opens the pool when it is not the whole pool on show and starts a practice of its
// due questions, numbered from 1, with its note in the status bar.
void TestDue::practise()
{
    QFETCH(int, perPractice);
    QFETCH(QString, before);
    QFETCH(bool, edited);
    QFETCH(QList<int>, numbers);
    DueFixture fx;
    fx.recordPlanets();
    fx.f().settings().setQuestionsPerPractice(perPractice);
    if (edited) {
        QList<Question> qs = plainQuestions(5);
        qs.removeAt(1);
        QVERIFY(writeFile(fx.poolA, poolText(QStringLiteral("Planets"), qs)));
    }
    if (before == QLatin1String("other")) {
        fx.load({QStringLiteral("A"), QStringLiteral("B")});
    } else if (before == QLatin1String("retake")) {
        fx.f().openPool(fx.poolA);
        fx.f().testRun().startRetake({1, 5}, PoolKind::Retake);
        QCOMPARE(fx.s().QuestionCount, 2);
    }
    fx.openDue();
    fx.selectRow(0);
    fx.dueChild<QPushButton>("practiseDue")->click();

    QCOMPARE(fx.f().testRun().poolKind(), PoolKind::DuePractice);
    QCOMPARE(HistoryDb::normalPoolPath(fx.f().testRun().poolPath()), HistoryDb::normalPoolPath(fx.poolA));
    QCOMPARE(fx.fileNumbers(), numbers);
    QVERIFY(fx.s().Started);
    const QString note =
        QStringLiteral("Practice of due questions of a.bml: %1 question(s)").arg(numbers.size());
    QCOMPARE(ctl<QLabel>(fx.f(), "poolNote")->text(), note);
    QVERIFY(fx.f().windowTitle().endsWith(note));
    // No box but the pool's own, which opening it shows.
    const QStringList boxes = fx.script.shown.filter(QStringLiteral("Copyright"));
    QVERIFY2(boxes.size() == fx.script.shown.size(), qPrintable(fx.script.shown.join(u'|')));
}

// Evaluate records the practice; the open window shows the new counts at once.
void TestDue::evaluationUpdatesWindow()
{
    DueFixture fx;
    // The evaluation is recorded at the real time: the history is set two days before it.
    fx.now = QDateTime::currentMSecsSinceEpoch();
    fx.record(fx.poolA, {{1, 'R'}, {2, 'W'}, {3, 'N'}}, fx.now - 48 * 3600 * 1000LL);
    fx.openDue();
    QCOMPARE(fx.row(0).mid(2, 3),
             (QStringList{QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("2")}));
    fx.selectRow(0);
    fx.dueChild<QPushButton>("practiseDue")->click();
    QCOMPARE(fx.s().QuestionCount, 5);
    for (int k = 1; k <= 5; ++k) {
        fx.f().nextClick();
        fx.tick(QStringLiteral("A"));
    }
    fx.now = QDateTime::currentMSecsSinceEpoch();
    fx.f().auswertungClick();
    // Every question answered rightly today: nothing due now, none new; the first three were
    // answered before and wait longer than the two answered first today.
    const QStringList after = fx.row(0);
    QCOMPARE(after[2], QStringLiteral("0"));
    QCOMPARE(after[4], QStringLiteral("0"));
    QVERIFY2(after[3].toInt() >= 2 && after[3].toInt() < 5, qPrintable(after[3]));
    QVERIFY(
        fx.dueChild<QWidget>("dueForecast")->accessibleDescription().endsWith(QStringLiteral(", 5 in all")));
    QVERIFY(!fx.dueChild<QPushButton>("practiseDue")->isEnabled());
    const std::vector<AttemptRow> attempts = fx.db()->attempts();
    QCOMPARE(attempts.front().kind, PoolKind::DuePractice);
}

void TestDue::settingsDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

// The dialog offers the designed ranges; what it accepts is kept in the settings file and a new
// retention reschedules at once.
void TestDue::settingsDialog()
{
    QFETCH(bool, accept);
    DueFixture fx;
    fx.recordPlanets();
    fx.openDue();
    QCOMPARE(fx.row(0)[2], QStringLiteral("2"));
    fx.script.onExec = [accept](QDialog& d) {
        auto* retention = d.findChild<QDoubleSpinBox*>(QStringLiteral("desiredRetention"));
        auto* perPractice = d.findChild<QSpinBox*>(QStringLiteral("questionsPerPractice"));
        if (!retention || !perPractice)
            return int(QDialog::Rejected);
        if (retention->minimum() != 70 || retention->maximum() != 99 || retention->value() != 90 ||
            perPractice->minimum() != 1 || perPractice->maximum() != 500 || perPractice->value() != 50)
            return int(QDialog::Rejected);
        // Out of range is held at the edge.
        retention->setValue(100);
        perPractice->setValue(7);
        if (!accept) {
            d.reject();
            return int(QDialog::Rejected);
        }
        d.accept();
        return int(QDialog::Accepted);
    };
    fx.dueChild<QPushButton>("dueSettingsButton")->click();
    QCOMPARE(fx.script.execCount, 1);

    const double retention = accept ? 0.99 : 0.90;
    const int perPractice = accept ? 7 : 50;
    QCOMPARE(fx.f().settings().desiredRetention(), retention);
    QCOMPARE(fx.f().settings().questionsPerPractice(), perPractice);
    const brimlow::Settings reread(fx.settingsFile());
    QCOMPARE(reread.desiredRetention(), retention);
    QCOMPARE(reread.questionsPerPractice(), perPractice);
    // At 99 % even the right answer of yesterday is due today.
    QCOMPARE(fx.row(0)[2], accept ? QStringLiteral("3") : QStringLiteral("2"));
    QCOMPARE(fx.f().dueWindow()->practiceSettings().questionsPerPractice, perPractice);
}

void TestDue::storedSettings_data()
{
    QTest::addColumn<QString>("retention");
    QTest::addColumn<QString>("perPractice");
    QTest::addColumn<double>("expectedRetention");
    QTest::addColumn<int>("expectedPerPractice");

    QTest::newRow("none") << ""
                          << "" << 0.90 << 50;
    QTest::newRow("lowest") << "0.7"
                            << "1" << 0.70 << 1;
    QTest::newRow("highest") << "0.99"
                             << "500" << 0.99 << 500;
    QTest::newRow("too high") << "1"
                              << "501" << 0.90 << 50;
    QTest::newRow("too low") << "0.69"
                             << "0" << 0.90 << 50;
    QTest::newRow("not numbers") << "much"
                                 << "many" << 0.90 << 50;
}

// A stored value out of range or of another kind reads as the default.
void TestDue::storedSettings()
{
    QFETCH(QString, retention);
    QFETCH(QString, perPractice);
    QFETCH(double, expectedRetention);
    QFETCH(int, expectedPerPractice);
    QTemporaryDir dir;
    QStringList lines{QStringLiteral("[Due]")};
    if (!retention.isEmpty())
        lines << QStringLiteral("DesiredRetention=") + retention
              << QStringLiteral("QuestionsPerPractice=") + perPractice;
    const QString file = support::writePoolLines(dir.path(), QStringLiteral("settings.ini"), lines);
    const brimlow::Settings settings(file);
    QCOMPARE(settings.desiredRetention(), expectedRetention);
    QCOMPARE(settings.questionsPerPractice(), expectedPerPractice);
}

void TestDue::startupNote_data()
{
    QTest::addColumn<QString>("answers"); // verdicts of questions 1, 2, ... at at(0); "" no history
    QTest::addColumn<int>("hours");       // the clock, hours after at(0)
    QTest::addColumn<QString>("note");    // "" none shown

    QTest::newRow("two due") << "RWN" << 24 << "2 questions due";
    QTest::newRow("one due") << "W" << 24 << "1 question due";
    QTest::newRow("all due") << "RWN" << 48 << "3 questions due";
    QTest::newRow("nothing due yet") << "RWN" << 2 << "";
    QTest::newRow("no history") << "" << 24 << "";
}

// The count waits for the first paint, and only something due shows a note; with no history
// nothing is read or made.
void TestDue::startupNote()
{
    QFETCH(QString, answers);
    QFETCH(int, hours);
    QFETCH(QString, note);
    DueFixture fx;
    QList<Outcome> outcomes;
    for (int k = 1; k <= answers.size(); ++k)
        outcomes << Outcome{k, char(answers[k - 1].toLatin1())};
    if (!outcomes.isEmpty())
        fx.record(fx.poolA, outcomes, at(0));
    fx.now = at(hours);
    TForm1& f = fx.f();
    auto* label = ctl<QLabel>(f, "dueNote");
    f.enableDueNote();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(label->text(), QString());

    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    for (int i = 0; i < 10 && label->text().isEmpty(); ++i)
        QCoreApplication::processEvents();
    QCOMPARE(label->text(), note);
    QCOMPARE(label->isVisible(), !note.isEmpty());
    QCOMPARE(fx.script.shown, QStringList());
    if (answers.isEmpty())
        QVERIFY2(!QFileInfo::exists(fx.db()->path()), "no history file is made");
}

// The hardest questions show the predicted recall and the next due date of each question.
void TestDue::hardestColumns()
{
    DueFixture fx;
    fx.recordPlanets();
    fx.f().openPool(fx.poolA);
    fx.f().historyClick();
    auto* table = fx.f().historyWindow()->findChild<QTableView*>(QStringLiteral("hardestTable"));
    QAbstractItemModel* m = table->model();
    QCOMPARE(m->columnCount(), 8);
    QCOMPARE(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Recall now"));
    QCOMPARE(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Next due"));
    QCOMPARE(m->rowCount(), 3);
    const QLocale c;
    QMap<QString, QString> due;
    for (int r = 0; r < m->rowCount(); ++r) {
        const QString recall = m->index(r, 6).data().toString();
        QVERIFY2(recall.endsWith(u'%'), qPrintable(recall));
        due[m->index(r, 0).data().toString()] = m->index(r, 7).data().toString();
    }
    // A miss comes due the next day, a first right answer two days later.
    const QString second = c.toString(QDate(2025, 3, 2), QLocale::ShortFormat);
    const QString third = c.toString(QDate(2025, 3, 3), QLocale::ShortFormat);
    QCOMPARE(due, (QMap<QString, QString>{{QStringLiteral("1"), third},
                                          {QStringLiteral("2"), second},
                                          {QStringLiteral("3"), second}}));
}

QTEST_MAIN(TestDue)
#include "tst_due.moc"
