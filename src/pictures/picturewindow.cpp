// SPDX-License-Identifier: MIT
#include "pictures/picturewindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>
#include <vector>

#include "pictures/pngunit.h"
#include "pool/picturepath.h"
#include "widgets/dialogs.h"

namespace {

// Hands the decoded pixels to a QImage without copying them: the buffer moves to the heap and the
// image frees it when its last copy goes.
QImage wrapRgbImage(brimlow::RgbImage&& bitmap)
{
    if (bitmap.width <= 0 || bitmap.height <= 0)
        return {};
    auto* holder = new std::vector<std::uint8_t>(std::move(bitmap.pixels));
    return QImage(
        holder->data(), bitmap.width, bitmap.height, bitmap.stride, QImage::Format_RGB888,
        [](void* p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, holder);
}

// PNG files (by their upper-cased extension) go through LoadPng, everything else through Qt's
// image reader (BMP, JPEG, GIF, ...). On failure returns a null image and sets `error`.
QImage loadPicture(const QString& path, QString& error)
{
    if (QFileInfo(path).suffix().toUpper() == QLatin1String("PNG")) {
        brimlow::RgbImage bitmap;
        const QByteArray local = QFile::encodeName(path);
        const brimlow::PngLoadResult result =
            brimlow::LoadPng(std::string(local.constData(), static_cast<std::size_t>(local.size())), bitmap);
        if (!result.ok) {
            error = QString::fromStdString(result.error);
            return {};
        }
        return wrapRgbImage(std::move(bitmap));
    }

    // Only a regular file is read: a named pipe or a device would block or never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        error = QCoreApplication::translate("TForm2", "Error Reading File!");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("TForm2", "Error Opening File %1!").arg(path);
        return {};
    }
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull())
        error = QCoreApplication::translate("TForm2", "Error Reading File!");
    return image;
}

// A relative picture name is relative to the pool file's folder, not to the working folder; names
// written on Windows (backslashes, another letter case, a drive letter) are looked for as well.
QString picturePath(const std::string& poolFolder, const std::string& picture)
{
    const std::filesystem::path found = brimlow::ResolvePicturePath(poolFolder, picture);
    if (!found.empty())
        return QFile::decodeName(found.string().c_str());
    const QString name = QString::fromStdString(picture);
    if (poolFolder.empty() || !QFileInfo(name).isRelative())
        return name;
    return QDir(QString::fromStdString(poolFolder)).filePath(name);
}

} // namespace

TForm2::TForm2(const QImage& picture, const QRect& screenArea, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Picture"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Image1);

    QRect area = screenArea;
    if (!area.isValid()) {
        const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr)
            area = screen->availableGeometry();
    }
    // The window manager's frame around the window; the parent's is the best guess before we show.
    QSize frame(0, 0);
    if (parent != nullptr && parent->window()->isVisible())
        frame = parent->window()->frameGeometry().size() - parent->window()->geometry().size();

    QImage shown = picture;
    const QSize room = area.size() - frame;
    if (room.isValid() && !room.isEmpty() &&
        (picture.width() > room.width() || picture.height() > room.height()))
        shown = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(QPixmap::fromImage(shown));
    adjustSize();

    if (area.isValid()) {
        const QSize outer = size() + frame;
        move(area.left() + (area.width() - outer.width()) / 2,
             area.top() + (area.height() - outer.height()) / 2);
    }
}

void TForm2::Image1Click()
{
    close();
}

bool TForm2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Image1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QImage LoadQuestionPicture(const std::string& poolFolder, const std::string& picture, QString& error)
{
    return loadPicture(picturePath(poolFolder, picture), error);
}

void ShowQuestionPicture(Dialogs& dialogs, QWidget* parent, const std::string& poolFolder,
                         const std::string& picture, const QRect& screenArea)
{
    if (picture.empty())
        return;
    QString error;
    const QImage image = loadPicture(picturePath(poolFolder, picture), error);
    if (image.isNull()) {
        dialogs.errorBox(parent, error);
        return;
    }
    TForm2 form2(image, screenArea, parent);
    dialogs.exec(form2);
}
