// SPDX-License-Identifier: MIT
// The spin field: clamping only between differing ends, reading unclamped, and a change signal
// that runs inside every write that changes the text.
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "widgets/spinedit.h"

namespace {

// Records every changed() with the text the field showed at that moment.
struct Recorder {
    QStringList texts;
    QList<bool> byUser;
    explicit Recorder(TSpinEdit& e)
    {
        QObject::connect(&e, &TSpinEdit::changed, &e, [this, &e](bool user) {
            texts << e.text();
            byUser << user;
        });
    }
};

} // namespace

class TestSpinEdit : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void write_data();
    void write();
    void read_data();
    void read();
    void step_data();
    void step();
    void focusOutClamps_data();
    void focusOutClamps();
    void typingSignalsEachKeystroke();
};

void TestSpinEdit::startState()
{
    TSpinEdit e;
    QCOMPARE(e.text(), QStringLiteral("0"));
    QCOMPARE(e.value(), 0);
    QCOMPARE(e.MinValue(), 0);
    QCOMPARE(e.MaxValue(), 0);
}

void TestSpinEdit::write_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("signalled");
    QTest::newRow("no range: no clamp") << 0 << 0 << "0" << 42 << "42" << true;
    QTest::newRow("no range: negative") << 0 << 0 << "0" << -7 << "-7" << true;
    QTest::newRow("equal ends: no clamp") << 1 << 1 << "1" << 5 << "5" << true;
    QTest::newRow("above max") << 1 << 3 << "2" << 9 << "3" << true;
    QTest::newRow("below min") << 1 << 3 << "2" << 0 << "1" << true;
    QTest::newRow("max itself") << 1 << 3 << "2" << 3 << "3" << true;
    QTest::newRow("same text: nothing runs") << 1 << 3 << "2" << 2 << "2" << false;
    QTest::newRow("clamped to the text on show") << 1 << 3 << "3" << 50 << "3" << false;
    QTest::newRow("replaces a non-number") << 1 << 3 << "" << 2 << "2" << true;
}

void TestSpinEdit::write()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, before);
    QFETCH(int, written);
    QFETCH(QString, after);
    QFETCH(bool, signalled);
    TSpinEdit e;
    e.lineEdit()->setText(before);
    e.setRange(min, max);
    QCOMPARE(e.text(), before); // setting the range leaves the number on show alone
    Recorder r(e);
    e.setValue(written);
    QCOMPARE(e.text(), after);
    // Emitted at once, inside the write, with the new text already on show.
    QCOMPARE(r.texts, signalled ? QStringList(after) : QStringList());
    QCOMPARE(r.byUser, signalled ? QList<bool>({false}) : QList<bool>());
}

void TestSpinEdit::read_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("typed, unclamped") << 1 << 3 << "9" << 9;
    QTest::newRow("negative") << 0 << 0 << "-5" << -5;
    QTest::newRow("plus sign") << 0 << 0 << "+5" << 5;
    QTest::newRow("empty reads lowest") << 1 << 3 << "" << 1;
    QTest::newRow("no number reads lowest") << 1 << 3 << "-" << 1;
    QTest::newRow("letters read lowest") << 0 << 0 << "abc" << 0;
    QTest::newRow("32-bit max") << 0 << 0 << "2147483647" << 2147483647;
    QTest::newRow("beyond 32-bit max") << 0 << 0 << "2147483648" << 0;
    QTest::newRow("lowest allowed") << 0 << 0 << "-2147483647" << -2147483647;
    QTest::newRow("beyond the lowest") << 0 << 0 << "-2147483648" << 0;
    QTest::newRow("far beyond") << 2 << 5 << "99999999999999999999" << 2;
}

void TestSpinEdit::read()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, text);
    QFETCH(int, value);
    TSpinEdit e;
    e.setRange(min, max);
    e.setText(text);
    QCOMPARE(e.value(), value);
}

void TestSpinEdit::step_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("how"); // "up", "down", "key up", "key down"
    QTest::addColumn<QString>("after");
    QTest::newRow("arrow up") << 1 << 3 << "1"
                              << "up"
                              << "2";
    QTest::newRow("arrow up at max") << 1 << 3 << "3"
                                     << "up"
                                     << "3";
    QTest::newRow("arrow down, no range: below 0") << 0 << 0 << "0"
                                                   << "down"
                                                   << "-1";
    QTest::newRow("arrow down at min") << 1 << 3 << "1"
                                       << "down"
                                       << "1";
    QTest::newRow("key up from beyond max") << 1 << 3 << "9"
                                            << "key up"
                                            << "3";
    QTest::newRow("key down") << 1 << 5 << "4"
                              << "key down"
                              << "3";
    QTest::newRow("equal ends do not clamp") << 1 << 1 << "1"
                                             << "up"
                                             << "2";
    QTest::newRow("from no number: lowest plus one") << 1 << 3 << ""
                                                     << "up"
                                                     << "2";
}

void TestSpinEdit::step()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, before);
    QFETCH(QString, how);
    QFETCH(QString, after);
    TSpinEdit e;
    e.setRange(min, max);
    e.lineEdit()->setText(before);
    Recorder r(e);
    if (how == QLatin1String("up") || how == QLatin1String("down"))
        e.findChild<QToolButton*>(how)->click();
    else
        QTest::keyClick(e.lineEdit(), how.endsWith(QLatin1String("up")) ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(e.text(), after);
    QCOMPARE(r.texts, before == after ? QStringList() : QStringList(after));
    if (before != after)
        QCOMPARE(r.byUser, QList<bool>({true}));
}

void TestSpinEdit::focusOutClamps_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("above max") << 1 << 3 << "7"
                               << "3";
    QTest::newRow("below min") << 1 << 3 << "-2"
                               << "1";
    QTest::newRow("in range") << 1 << 3 << "2"
                              << "2";
    QTest::newRow("empty stays empty") << 1 << 3 << ""
                                       << "";
    QTest::newRow("no range") << 0 << 0 << "7"
                              << "7";
}

void TestSpinEdit::focusOutClamps()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    TSpinEdit e;
    e.setRange(min, max);
    e.setText(typed);
    Recorder r(e);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(e.lineEdit(), &out);
    QCOMPARE(e.text(), after);
    QCOMPARE(r.texts, typed == after ? QStringList() : QStringList(after));
}

void TestSpinEdit::typingSignalsEachKeystroke()
{
    TSpinEdit e;
    e.setRange(1, 3);
    e.lineEdit()->selectAll();
    Recorder r(e);
    QTest::keyClicks(e.lineEdit(), QStringLiteral("12"));
    QCOMPARE(r.texts, QStringList({QStringLiteral("1"), QStringLiteral("12")}));
    QCOMPARE(r.byUser, QList<bool>({true, true}));
    QCOMPARE(e.value(), 12); // typing does not clamp
    QTest::keyClick(e.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(e.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(r.texts.last(), QString());
    QCOMPARE(e.value(), 1);
    QTest::keyClicks(e.lineEdit(), QStringLiteral("x")); // not a digit or sign: refused
    QCOMPARE(e.text(), QString());
    QCOMPARE(r.texts.size(), 4);
}

QTEST_MAIN(TestSpinEdit)
#include "tst_spinedit.moc"
