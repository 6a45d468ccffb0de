// SPDX-License-Identifier: MIT
// Texts from a pool are shown as plain text in every box and label: markup in them is neither
// drawn nor followed (an <img> in rich text would read the file it names, /dev/zero included).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/mainwindow.h"
#include "app/settings.h"
#include "history/historydb.h"
#include "history/historywindow.h"
#include "pool/loader.h"
#include "support/fakedialogs.h"
#include "support/poolfiles.h"
#include "testrun/windows/review.h"
#include "widgets/dialogs.h"

namespace {

// What a label holds: its text and whether it is read as plain text.
struct Shown {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Closes every message box that comes up while alive, keeping what each box's label showed.
class BoxCatcher {
public:
    BoxCatcher()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            boxes.push_back(
                {label ? label->text() : box->text(), label ? label->textFormat() : box->textFormat()});
            box->done(QMessageBox::No);
        });
        timer.start();
    }
    QList<Shown> boxes;

private:
    QTimer timer;
};

Shown ofLabel(const QLabel* label)
{
    return label ? Shown{label->text(), label->textFormat()} : Shown{};
}

// A snapshot of one question with ten answers and a remark, all of them `text`.
brimlow::EvaluationSnapshot reviewSnapshot(const QString& text)
{
    QStringList lines{QStringLiteral("#1"), QStringLiteral("Question"), QStringLiteral("#2")};
    for (int j = 0; j < 10; ++j)
        lines << (j == 0 ? QStringLiteral("X") : QStringLiteral(" ")) + QChar(u'A' + j) +
                     QStringLiteral(": ") + text;
    lines << QStringLiteral("#3") << text << QStringLiteral("#");
    const QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    auto state = std::make_unique<brimlow::PoolState>();
    if (!brimlow::LoadQuestionBytes(*state, std::string_view(bytes.constData(), std::size_t(bytes.size())))
             .ok())
        qFatal("test pool did not load");
    brimlow::EvaluationSnapshot s;
    s.poolTitle = text.toStdString();
    s.questionCount = 1;
    brimlow::QuestionOutcome o;
    o.number = o.poolNumber = 1;
    o.question = state->Questions[1];
    s.questions.push_back(o);
    return s;
}

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT
private slots:
    void poolTextIsPlain_data();
    void poolTextIsPlain();
    void historyPoolTooltip();
};

void TestPlainText::poolTextIsPlain_data()
{
    QTest::addColumn<QString>("surface");
    QTest::addColumn<QString>("text");

    const QStringList surfaces{QStringLiteral("message box"),      QStringLiteral("error box"),
                               QStringLiteral("information box"),  QStringLiteral("yes-no box"),
                               QStringLiteral("pool information"), QStringLiteral("review ninth answer"),
                               QStringLiteral("review remark"),    QStringLiteral("pool note"),
                               QStringLiteral("history pool")};
    for (const QString& surface : surfaces) {
        QTest::addRow("%s, image", qPrintable(surface))
            << surface << QStringLiteral("<img src=\"/dev/zero\">");
        QTest::addRow("%s, bold", qPrintable(surface)) << surface << QStringLiteral("<b>x</b>");
    }
}

void TestPlainText::poolTextIsPlain()
{
    QFETCH(QString, surface);
    QFETCH(QString, text);

    QTemporaryDir dir;
    Shown shown;
    if (surface.endsWith(QLatin1String(" box"))) {
        QtDialogs dialogs;
        BoxCatcher catcher;
        if (surface == QLatin1String("message box"))
            dialogs.message(nullptr, text);
        else if (surface == QLatin1String("error box"))
            dialogs.errorBox(nullptr, text);
        else if (surface == QLatin1String("information box"))
            dialogs.informationBox(nullptr, text, text);
        else
            dialogs.askYesNo(nullptr, text);
        QCOMPARE(catcher.boxes.size(), 1);
        shown = catcher.boxes[0];
    } else if (surface == QLatin1String("pool information") || surface == QLatin1String("pool note")) {
        // The real boxes of the main window, as a pool's information comes up when it is opened.
        TForm1 form(std::make_unique<QtDialogs>(), nullptr,
                    std::make_unique<brimlow::Settings>(dir.filePath(QStringLiteral("settings.ini"))));
        if (surface == QLatin1String("pool note")) {
            shown = ofLabel(form.findChild<QLabel*>(QStringLiteral("poolNote")));
            shown.text = text; // set only by a retake; the format decides how it would show
        } else {
            QStringList lines{QStringLiteral("#Copyright"), text,
                              QStringLiteral("#Pool"),      text,
                              QStringLiteral("#Time"),      QStringLiteral("10")};
            lines << support::poolLines({QStringLiteral("A")});
            BoxCatcher catcher;
            form.openPool(support::writePoolLines(dir.path(), QStringLiteral("info.bml"), lines));
            QCOMPARE(form.state().QuestionCount, 1);
            QCOMPARE(catcher.boxes.size(), 1);
            shown = catcher.boxes[0];
        }
    } else if (surface.startsWith(QLatin1String("review"))) {
        FakeDialogs::Script script;
        FakeDialogs dialogs(&script);
        TReview review(dialogs);
        review.setSnapshot(reviewSnapshot(text));
        QVERIFY(review.showQuestion(1));
        shown = ofLabel(review.findChild<QLabel*>(surface.endsWith(QLatin1String("remark"))
                                                      ? QStringLiteral("reviewRemark")
                                                      : QStringLiteral("reviewAnswer9")));
    } else {
        FakeDialogs::Script script;
        FakeDialogs dialogs(&script);
        HistoryDb db(dir.filePath(QStringLiteral("history.sqlite")));
        THistory window(&db, &dialogs);
        window.setPool(dir.filePath(QStringLiteral("p.bml")), text, {});
        shown = ofLabel(window.findChild<QLabel*>(QStringLiteral("historyPool")));
    }
    QCOMPARE(shown.format, Qt::PlainText);
    QVERIFY2(shown.text.contains(text), qPrintable(shown.text));
}

// The history's pool label names the file in its tooltip, which Qt reads as rich text when it
// looks like markup: a pool in a folder named like markup must show that name, literally.
void TestPlainText::historyPoolTooltip()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("<img src=x><i>a  b"));
    QVERIFY(QDir().mkpath(folder));
    const QString pool = folder + QStringLiteral("/p.bml");
    QFile f(pool);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    FakeDialogs::Script script;
    FakeDialogs dialogs(&script);
    HistoryDb db(dir.filePath(QStringLiteral("history.sqlite")));
    THistory window(&db, &dialogs);
    window.setPool(pool, QStringLiteral("title"), {});
    const QString tip = window.findChild<QLabel*>(QStringLiteral("historyPool"))->toolTip();
    QTextDocument shown;
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    QCOMPARE(shown.toPlainText(), QDir::toNativeSeparators(HistoryDb::normalPoolPath(pool)));
}

QTEST_MAIN(TestPlainText)
#include "tst_plaintext.moc"
