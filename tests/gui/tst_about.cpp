// SPDX-License-Identifier: MIT
// The about box and the link label: what a click opens, the pressed colour, Copy, and how the box
// looks, closes and is released.
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <memory>

#include "about/aboutbox.h"
#include "about/urllabel.h"
#include "app/mainwindow.h"
#include "support/fakedialogs.h"

// Records what link labels open instead of starting a browser.
class OpenRecorder {
public:
    OpenRecorder()
    {
        previous = TUrlLabel::setOpener([this](const QUrl& u) { opened << u; });
    }
    ~OpenRecorder() { TUrlLabel::setOpener(std::move(previous)); }
    QList<QUrl> opened;

private:
    TUrlLabel::Opener previous;
};

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void clickOpens_data();
    void clickOpens();
    void clickNeedsReleaseOnLabel();
    void keyboardOpens();
    void pressColour_data();
    void pressColour();
    void linkLook();
    void copyMenu();

    void boxContent();
    void boxLinks();
    void boxFitsItsTexts();
    void boxCloses_data();
    void boxCloses();
    void boxCentredOnScreen();
    void aboutClickShowsAndReleases();
};

void TestAbout::clickOpens_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("opened"); // empty: nothing opens

    QTest::newRow("url wins") << "https://a.example.org/"
                              << "https://b.example.org/"
                              << "https://a.example.org/";
    QTest::newRow("three spaces open the caption") << "   "
                                                   << "https://brimlow.example.org/"
                                                   << "https://brimlow.example.org/";
    QTest::newRow("empty url opens the caption") << ""
                                                 << "https://brimlow.example.org/"
                                                 << "https://brimlow.example.org/";
    QTest::newRow("control characters count as blank") << "\t\r\n\x01 "
                                                       << "https://c.example.org/"
                                                       << "https://c.example.org/";
    QTest::newRow("url trimmed") << " \thttps://a.example.org/x\r\n"
                                 << "caption"
                                 << "https://a.example.org/x";
    QTest::newRow("caption trimmed") << ""
                                     << "  https://b.example.org/  "
                                     << "https://b.example.org/";
    QTest::newRow("mailto keeps its subject") << "mailto:brimlow@example.org?subject=BRIMLOW%201.03%20beta"
                                              << "brimlow@example.org"
                                              << "mailto:brimlow@example.org?subject=BRIMLOW%201.03%20beta";
    QTest::newRow("no scheme goes through user input") << ""
                                                       << "www.example.org"
                                                       << "http://www.example.org";
    QTest::newRow("bare mail address opens mail") << ""
                                                  << "brimlow@example.org"
                                                  << "mailto:brimlow@example.org";
    QTest::newRow("both blank open nothing") << "  "
                                             << " \t "
                                             << "";
    QTest::newRow("both empty open nothing") << ""
                                             << ""
                                             << "";
}

// A left click opens the chosen target once, after the label's own clicked().
void TestAbout::clickOpens()
{
    QFETCH(QString, url);
    QFETCH(QString, caption);
    QFETCH(QString, opened);
    OpenRecorder rec;
    TUrlLabel label;
    label.setText(caption);
    label.setURL(url);
    label.resize(200, 20);
    int clicks = 0;
    connect(&label, &TUrlLabel::clicked, &label, [&] {
        QVERIFY(rec.opened.isEmpty());
        ++clicks;
    });
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(clicks, 1);
    if (opened.isEmpty()) {
        QVERIFY(rec.opened.isEmpty());
    } else {
        QCOMPARE(rec.opened.size(), 1);
        QCOMPARE(rec.opened.front().toString(QUrl::FullyEncoded), opened);
    }
}

// Like a button: pressed on the label and released away from it is no click; other buttons never click.
void TestAbout::clickNeedsReleaseOnLabel()
{
    OpenRecorder rec;
    TUrlLabel label;
    label.setText(QStringLiteral("https://a.example.org/"));
    label.resize(200, 20);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(300, 5));
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseClick(&label, Qt::MiddleButton, {}, QPoint(5, 5));
    QVERIFY(rec.opened.isEmpty());
}

// Tab reaches the link; Space or Enter there opens it.
void TestAbout::keyboardOpens()
{
    OpenRecorder rec;
    TUrlLabel label;
    label.setText(QStringLiteral("https://a.example.org/"));
    QVERIFY(label.focusPolicy() & Qt::TabFocus);
    QVERIFY(!(label.focusPolicy() & Qt::ClickFocus)); // a click leaves Enter on the OK button
    QTest::keyClick(&label, Qt::Key_Space);
    QTest::keyClick(&label, Qt::Key_Return);
    QTest::keyClick(&label, Qt::Key_X);
    QCOMPARE(rec.opened.size(), 2);
}

void TestAbout::pressColour_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("takesActiveColour");
    QTest::newRow("left") << Qt::LeftButton << true;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
}

// The left button shows ActiveColor while it is down and gives the earlier colour back on release.
void TestAbout::pressColour()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, takesActiveColour);
    OpenRecorder rec;
    TUrlLabel label;
    label.setText(QStringLiteral("x"));
    label.resize(50, 20);
    QVERIFY(label.setProperty("ActiveColor", QColor(Qt::red)));
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, Qt::darkGreen);
    label.setPalette(p);

    const auto colour = [&] { return label.palette().color(QPalette::WindowText); };
    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    QCOMPARE(colour(), takesActiveColour ? QColor(Qt::red) : QColor(Qt::darkGreen));
    QTest::mouseRelease(&label, button, {}, QPoint(5, 5));
    QCOMPARE(colour(), QColor(Qt::darkGreen));
}

// Blue, underlined, the pointing hand, purple while pressed; the URL and ActiveColor properties; a link
// for screen readers, named by its caption.
void TestAbout::linkLook()
{
    TUrlLabel label;
    label.setText(QStringLiteral("brimlow@example.org"));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QVERIFY(label.font().underline());
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(label.property("ActiveColor").value<QColor>(), QColor(128, 0, 128));
    QVERIFY(label.setProperty("URL", QStringLiteral("mailto:x@example.org")));
    QCOMPARE(label.URL(), QStringLiteral("mailto:x@example.org"));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::Link);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("brimlow@example.org"));
}

// Right-click shows a menu with the one item "Copy", which puts the caption (not the URL) on the clipboard.
void TestAbout::copyMenu()
{
    TUrlLabel label;
    label.setText(QStringLiteral("brimlow@example.org"));
    label.setURL(QStringLiteral("mailto:brimlow@example.org?subject=x"));
    label.resize(200, 20);
    label.show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&label, &event);
    QMenu* menu = label.popupMenu();
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().front()->text(), QStringLiteral("Copy"));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    menu->actions().front()->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("brimlow@example.org"));
    menu->hide();
}

void TestAbout::boxContent()
{
    TAboutBox box;
    QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    QCOMPARE(box.size(), QSize(347, 155));
    QCOMPARE(box.minimumSize(), box.maximumSize()); // fixed border
    QVERIFY(!(box.windowFlags() & Qt::WindowContextHelpButtonHint));

    auto* panel = box.findChild<QFrame*>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel->frameShape(), QFrame::Box); // lowered outside, raised inside
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    for (const char* name : {"Label1", "Label2", "Label3", "UrlLabel1", "UrlLabel2"}) {
        auto* l = box.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(l && panel->isAncestorOf(l), name);
    }

    const QStringList lines = box.Label1->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QStringLiteral("BRIMLOW ") + QStringLiteral(BRIMLOW_VERSION)));
    QVERIFY(lines[0].contains(QStringLiteral("the BRIMLOW authors")));
    QVERIFY(lines[1].contains(QStringLiteral("MIT")));
    QVERIFY(box.Label1->font().bold());
    QCOMPARE(box.Label1->font().family(), QStringLiteral("Arial"));
    QVERIFY(box.Label1->font().pixelSize() <= 13);
    QCOMPARE(box.Label2->text(), QStringLiteral("Homepage:"));
    QCOMPARE(box.Label3->text(), QStringLiteral("EMAIL:"));

    auto* ok = box.findChild<QPushButton*>(QStringLiteral("OKButton"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(ok->size(), QSize(75, 25));
}

// The links' captions and targets; the mail subject names the product and its version.
void TestAbout::boxLinks()
{
    OpenRecorder rec;
    TAboutBox box;
    QCOMPARE(box.UrlLabel1->text(), QStringLiteral("https://brimlow.example.org/"));
    QCOMPARE(box.UrlLabel2->text(), QStringLiteral("brimlow@example.org"));
    box.UrlLabel1->click();
    box.UrlLabel2->click();
    QCOMPARE(rec.opened.size(), 2);
    QCOMPARE(rec.opened[0], QUrl(QStringLiteral("https://brimlow.example.org/")));
    QCOMPARE(rec.opened[1].toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:brimlow@example.org?subject=BRIMLOW%20") +
                 QStringLiteral(BRIMLOW_VERSION) + QStringLiteral("%20beta"));
}

// Every text is shown whole, inside its panel, whatever font the system gives.
void TestAbout::boxFitsItsTexts()
{
    TAboutBox box;
    box.show();
    const QRect panel = box.Panel1->contentsRect();
    for (QLabel* l : {box.Label1, box.Label2, box.Label3, static_cast<QLabel*>(box.UrlLabel1),
                      static_cast<QLabel*>(box.UrlLabel2)}) {
        QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->objectName()));
        QVERIFY2(l->height() >= l->sizeHint().height(), qPrintable(l->objectName()));
        QVERIFY2(panel.contains(l->geometry()), qPrintable(l->objectName()));
    }
    QVERIFY(!box.Panel1->geometry().intersects(box.OKButton->geometry()));
    QVERIFY(box.rect().contains(box.OKButton->geometry()));
    QCOMPARE(box.focusWidget(), box.OKButton); // so Enter closes the box
}

void TestAbout::boxCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("OK button") << "ok" << int(QDialog::Accepted);
    QTest::newRow("Enter") << "enter" << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << "keypad" << int(QDialog::Accepted);
    QTest::newRow("close box") << "close" << int(QDialog::Rejected);
    QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
}

void TestAbout::boxCloses()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    TAboutBox box;
    box.setResult(-1);
    box.show();
    if (how == QLatin1String("ok"))
        QTest::mouseClick(box.OKButton, Qt::LeftButton);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(&box, Qt::Key_Return);
    else if (how == QLatin1String("keypad"))
        QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&box, Qt::Key_Escape);
    else
        QVERIFY(box.close());
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), result);
}

void TestAbout::boxCentredOnScreen()
{
    QWidget mainWindow; // centred on the screen, not on this
    mainWindow.setGeometry(10, 10, 200, 100);
    mainWindow.show();
    TAboutBox box(&mainWindow);
    box.show();
    const QPoint centre = mainWindow.screen()->availableGeometry().center();
    const QPoint off = box.frameGeometry().center() - centre;
    QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
}

// About shows the box modally over the main window and releases it when it closes.
void TestAbout::aboutClickShowsAndReleases()
{
    FakeDialogs::Script script;
    TForm1 form(std::make_unique<FakeDialogs>(&script));
    QPointer<QDialog> shown;
    script.onExec = [&](QDialog& d) {
        shown = &d;
        d.show();
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    };
    form.aboutClick();
    QCOMPARE(script.execCount, 1);
    QVERIFY(script.shown.isEmpty());
    QVERIFY(shown.isNull()); // released

    QString name;
    QWidget* parent = nullptr;
    script.onExec = [&](QDialog& d) {
        shown = &d;
        name = d.objectName();
        parent = d.parentWidget();
        return 0;
    };
    form.aboutClick();
    QCOMPARE(script.execCount, 2);
    QCOMPARE(name, QStringLiteral("AboutBox"));
    QCOMPARE(parent, &form);
    QVERIFY(shown.isNull());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
