// SPDX-License-Identifier: MIT
// The Picture button: which reader a name goes to, where a relative name is looked up, the errors,
// and the picture window's size, place and click.
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <sys/stat.h>

#include "mainwinfixture.h"
#include "pictures/picturewindow.h"

namespace {

// 30 × 20 opaque red, with a half-transparent black pixel at (0, 0).
QImage testPicture()
{
    QImage img(30, 20, QImage::Format_ARGB32);
    img.fill(qRgba(255, 0, 0, 255));
    img.setPixel(0, 0, qRgba(0, 0, 0, 128));
    return img;
}

// A 1 × 1 GIF whose one pixel is red.
const QByteArray redGif =
    QByteArray::fromHex("474946383961010001008000"
                        "00ff000000000021f90400000000002c00000000010001000002024401003b");

struct Shown {
    int execCount = 0;
    QStringList boxes;
    QString objectName;
    QString caption;
    QSize windowSize;
    QRect geometry;
    QImage picture; // what Image1 shows
};

} // namespace

class TestPictureWindow : public QObject {
    Q_OBJECT
private slots:
    void showsPicture_data();
    void showsPicture();
    void refusesPicture_data();
    void refusesPicture();
    void nothingToShow_data();
    void nothingToShow();
    void largePictureFitsTheScreen();
    void clickOnPictureCloses();

private:
    // Puts `picture` on question 2 of a two-question pool in `poolFolder` and presses Picture.
    static Shown press(MainWindowFixture& fx, const QString& picture, const QString& poolFolder)
    {
        Shown shown;
        fx.script.onExec = [&shown](QDialog& d) {
            shown.objectName = d.objectName();
            shown.caption = d.windowTitle();
            shown.windowSize = d.size();
            shown.geometry = d.geometry();
            if (auto* label = d.findChild<QLabel*>(QStringLiteral("Image1")))
                shown.picture = label->pixmap().toImage();
            return int(QDialog::Accepted);
        };
        brimlow::PoolState& s = fx.s();
        s.QuestionCount = 2;
        s.Questions[2].Picture = picture.toStdString();
        s.CurQuestion = 2;
        s.PoolFolder = poolFolder.toStdString();
        fx.f().bildClick();
        shown.execCount = fx.script.execCount;
        shown.boxes = fx.script.shown;
        return shown;
    }

    static void save(const QImage& img, const QString& path, const char* format)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QVERIFY2(img.save(path, format), qPrintable(path));
    }
};

void TestPictureWindow::showsPicture_data()
{
    QTest::addColumn<QString>("file");    // written under the pool folder
    QTest::addColumn<QString>("format");  // how it is written
    QTest::addColumn<QString>("picture"); // the name in the question; "@" stands for the pool folder
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("composed"); // read by LoadPng: alpha composed over white, no alpha left

    const QSize size(30, 20);
    // clang-format off
    QTest::newRow("png, relative")  << "pics/a.png"   << "PNG"  << "pics/a.png"   << size << true;
    QTest::newRow("extension .Png") << "b.Png"        << "PNG"  << "b.Png"        << size << true;
    QTest::newRow("extension .PNG") << "c.PNG"        << "PNG"  << "c.PNG"        << size << true;
    QTest::newRow("absolute name")  << "abs/d.png"    << "PNG"  << "@/abs/d.png"  << size << true;
    QTest::newRow("UTF-8 name")     << "Bild äöü.png" << "PNG"  << "Bild äöü.png" << size << true;
    QTest::newRow("Windows name")   << "pics/saturn.png" << "PNG" << "pics\\Saturn.PNG" << size << true;
    QTest::newRow("bmp by Qt")      << "e.bmp"        << "BMP"  << "e.bmp"        << size << false;
    QTest::newRow("jpeg by Qt")     << "f.jpg"        << "JPEG" << "f.jpg"        << size << false;
    QTest::newRow("gif by Qt")      << "g.gif"        << "GIF"  << "g.gif"        << QSize(1, 1) << false;
    // clang-format on
}

void TestPictureWindow::showsPicture()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(bool, composed);

    MainWindowFixture fx;
    const QString pool = fx.dir.filePath(QStringLiteral("pool"));
    const QString path = pool + QLatin1Char('/') + file;
    if (format == QLatin1String("GIF")) {
        QDir().mkpath(pool);
        QFile gif(path);
        QVERIFY(gif.open(QIODevice::WriteOnly));
        gif.write(redGif);
    } else {
        save(format == QLatin1String("PNG") ? testPicture()
                                            : testPicture().convertToFormat(QImage::Format_RGB32),
             path, qPrintable(format));
    }
    // A picture of the same name in the working folder must not be the one shown.
    picture.replace(QLatin1Char('@'), pool);

    const Shown shown = press(fx, picture, pool);
    QCOMPARE(shown.boxes, QStringList());
    QCOMPARE(shown.execCount, 1);
    QCOMPARE(shown.objectName, QStringLiteral("Form2"));
    QCOMPARE(shown.caption, QStringLiteral("Picture"));
    QCOMPARE(shown.picture.size(), size);
    QCOMPARE(shown.windowSize, size);
    QVERIFY(QColor(shown.picture.pixel(size.width() - 1, 0)).red() >= 250); // JPEG is lossy
    if (composed) {
        QVERIFY(!shown.picture.hasAlphaChannel());
        QCOMPARE(QColor(shown.picture.pixel(0, 0)), QColor(127, 127, 127));
        QCOMPARE(QColor(shown.picture.pixel(1, 0)), QColor(255, 0, 0));
    }
}

void TestPictureWindow::refusesPicture_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("contents"); // written under the pool folder; empty: no file
    QTest::addColumn<QString>("box");      // "@" stands for the pool folder

    // clang-format off
    QTest::newRow("missing png") << "pics/none.png" << ""           << "error: Error Opening File @/pics/none.png!";
    QTest::newRow("missing jpg") << "none.jpg"      << ""           << "error: Error Opening File @/none.jpg!";
    QTest::newRow("text as bmp") << "text.bmp"      << "no picture" << "error: Error Reading File!";
    QTest::newRow("text as jpg") << "text.jpg"      << "no picture" << "error: Error Reading File!";
    QTest::newRow("text as png") << "text.png"      << "no picture" << "error: Error Reading File!";
    // Qt could read it, but the extension sends it to the PNG reader.
    QTest::newRow("bitmap named .Png") << "bitmap.Png" << "BMP"     << "error: Error Reading File!";
    // Not a regular file: a named pipe would block the reader for ever.
    QTest::newRow("pipe as bmp")       << "pipe.bmp"   << "FIFO"    << "error: Error Reading File!";
    QTest::newRow("folder as jpg")     << "dir.jpg"    << "FOLDER"  << "error: Error Reading File!";
    // clang-format on
}

void TestPictureWindow::refusesPicture()
{
    QFETCH(QString, picture);
    QFETCH(QString, contents);
    QFETCH(QString, box);

    MainWindowFixture fx;
    const QString pool = fx.dir.filePath(QStringLiteral("pool"));
    QDir().mkpath(pool);
    const QString path = pool + QLatin1Char('/') + picture;
    if (contents == QLatin1String("BMP")) {
        save(testPicture(), path, "BMP");
    } else if (contents == QLatin1String("FIFO")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (contents == QLatin1String("FOLDER")) {
        QVERIFY(QDir().mkpath(path));
    } else if (!contents.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents.toUtf8());
    }

    const Shown shown = press(fx, picture, pool);
    QCOMPARE(shown.boxes, QStringList{box.replace(QLatin1Char('@'), pool)});
    QCOMPARE(shown.execCount, 0);
}

void TestPictureWindow::nothingToShow_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("picture");

    QTest::newRow("no question on show") << 0 << "a.png";
    QTest::newRow("question past the pool") << 3 << "a.png";
    QTest::newRow("question without picture") << 2 << "";
}

void TestPictureWindow::nothingToShow()
{
    QFETCH(int, current);
    QFETCH(QString, picture);

    MainWindowFixture fx;
    save(testPicture(), fx.dir.filePath(QStringLiteral("a.png")), "PNG");
    fx.s().QuestionCount = 2;
    fx.s().Questions[2].Picture = picture.toStdString();
    fx.s().PoolFolder = fx.dir.path().toStdString();
    fx.s().CurQuestion = current;
    fx.f().bildClick();
    QCOMPARE(fx.script.shown, QStringList());
    QCOMPARE(fx.script.execCount, 0);
}

void TestPictureWindow::largePictureFitsTheScreen()
{
    MainWindowFixture fx;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize big(area.width() * 2, area.height() / 2); // twice too wide
    QImage img(big, QImage::Format_RGB32);
    img.fill(Qt::blue);
    save(img, fx.dir.filePath(QStringLiteral("wide.png")), "PNG");

    const Shown shown = press(fx, QStringLiteral("wide.png"), fx.dir.path());
    QCOMPARE(shown.execCount, 1);
    const QSize got = shown.picture.size();
    QVERIFY2(got.width() <= area.width() && got.height() <= area.height(), qPrintable(QDebug::toString(got)));
    QVERIFY2(got.width() >= area.width() - 64,
             qPrintable(QDebug::toString(got)));        // scaled to fit, no smaller
    QVERIFY(qAbs(got.width() - 4 * got.height()) <= 4); // aspect ratio kept
    QVERIFY(qAbs(shown.geometry.center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(shown.geometry.center().y() - area.center().y()) <= 1);
}

void TestPictureWindow::clickOnPictureCloses()
{
    MainWindowFixture fx;
    save(testPicture(), fx.dir.filePath(QStringLiteral("a.png")), "PNG");
    bool shownBefore = false;
    bool shownAfter = true;
    fx.script.onExec = [&](QDialog& d) {
        d.show();
        shownBefore = d.isVisible();
        QTest::mouseClick(d.findChild<QLabel*>(QStringLiteral("Image1")), Qt::LeftButton);
        shownAfter = d.isVisible();
        return d.result();
    };
    fx.s().QuestionCount = 1;
    fx.s().Questions[1].Picture = "a.png";
    fx.s().CurQuestion = 1;
    fx.s().PoolFolder = fx.dir.path().toStdString();
    fx.f().bildClick();
    QVERIFY(shownBefore);
    QVERIFY(!shownAfter);
    QCOMPARE(fx.f().findChildren<TForm2*>().size(), 0); // released after the command
}

QTEST_MAIN(TestPictureWindow)
#include "tst_picturewindow.moc"
