// SPDX-License-Identifier: MIT
// Icons rendered at build time: every glyph and the program icon at their sizes, and neither they
// nor a toolbar under LeanStyle make Qt load the SVG renderer or an image-format plugin.
#include <QApplication>
#include <QFile>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "widgets/icons.h"

namespace {

// Shared objects mapped into this process whose path contains `part`.
QStringList mappedLibraries(const QString& part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && path.contains(part) && !found.contains(path))
            found << path;
    }
    return found;
}

QList<int> widths(const QIcon& icon)
{
    QList<int> out;
    for (const QSize& s : icon.availableSizes())
        out << s.width();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nothingHeavyLoaded(); // first: later cases may load plugins on purpose
    void glyphs_data();
    void glyphs();
    void programIcon();
    void missingPicture();
    void extensionArrowIsPainted();
};

void TestIcons::initTestCase()
{
    QApplication::setStyle(new brimlow::LeanStyle);
}

void TestIcons::glyphs_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"previous", "next", "font", "open", "start", "close", "evaluate", "about",
                             "flag", "history", "due"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestIcons::glyphs()
{
    QFETCH(QString, name);
    const QIcon icon = brimlow::glyphIcon(name);
    QCOMPARE(widths(icon), QList<int>({16, 32}));
    // Something is drawn: the glyph is not a blank square.
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128;
    QVERIFY2(opaque > 10, qPrintable(QStringLiteral("%1 opaque pixels").arg(opaque)));
}

void TestIcons::programIcon()
{
    QCOMPARE(widths(brimlow::programIcon()), QList<int>({16, 32, 48, 64, 128}));
}

void TestIcons::missingPicture()
{
    QVERIFY(brimlow::glyphIcon(QStringLiteral("no-such-glyph")).isNull());
}

void TestIcons::extensionArrowIsPainted()
{
    for (const auto sp :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon icon = QApplication::style()->standardIcon(sp);
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    }
    // Other standard icons stay the platform's.
    QVERIFY(!QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton).isNull());
}

void TestIcons::nothingHeavyLoaded()
{
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        QSKIP("needs /proc");
    // Everything the main window's start does with icons.
    QToolBar toolBar;
    for (const char* name : {"previous", "next", "open"}) {
        auto* b = new QToolButton(&toolBar);
        b->setIcon(brimlow::glyphIcon(QString::fromLatin1(name)));
        toolBar.addWidget(b);
    }
    toolBar.show();
    QApplication::setWindowIcon(brimlow::programIcon());
    QVERIFY(QTest::qWaitForWindowExposed(&toolBar));
    toolBar.grab();
    QCOMPARE(mappedLibraries(QStringLiteral("/imageformats/")), QStringList());
    QCOMPARE(mappedLibraries(QStringLiteral("libQt6Svg")), QStringList());
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
