// SPDX-License-Identifier: MIT
#include "interchange/picturestore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <array>
#include <string_view>

#include "files/savefile.h"
#include "interchange/carriedpicture.h"
#include "interchange/texts.h"

namespace brimlow::interchange {
namespace {

// Picks the extension from the picture's first bytes, then from a known extension in `nameHint`,
// else "img". For example, bytes starting "GIF89a" give "gif" even when the hint is "x.png", and
// unknown bytes with hint "a.JPEG" give "jpeg".
QString extensionOf(const QByteArray& data, const QString& nameHint)
{
    struct Magic {
        std::string_view bytes;
        const char* ext;
    };
    static constexpr std::array<Magic, 6> magics{{{"\x89PNG\r\n\x1a\n", "png"},
                                                  {"\xFF\xD8\xFF", "jpg"},
                                                  {"GIF87a", "gif"},
                                                  {"GIF89a", "gif"},
                                                  {"BM", "bmp"},
                                                  {"<svg", "svg"}}};
    for (const Magic& m : magics)
        if (data.startsWith(QByteArrayView(m.bytes.data(), static_cast<qsizetype>(m.bytes.size()))))
            return QString::fromLatin1(m.ext);
    // WEBP needs "RIFF" at offset 0 and "WEBP" at offset 8; the size check makes sure `mid(8, 4)`
    // has all four bytes to compare.
    if (data.size() >= 12 && data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    // Only a known picture extension is taken from the name: the name comes from the file read.
    const QString ext = QFileInfo(nameHint).suffix().toLower();
    static const QStringList known{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                   QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("svg"),
                                   QStringLiteral("webp")};
    return known.contains(ext) ? ext : QStringLiteral("img");
}

} // namespace

std::string PictureFileName(const QByteArray& data, const QString& nameHint)
{
    // A SHA-256 hex digest is 64 characters, and only the first 32 are kept. Equal bytes always
    // get equal names, so the same picture read twice maps to one file.
    const QByteArray hash = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex().left(32);
    return (QString::fromLatin1(hash) + u'.' + extensionOf(data, nameHint)).toStdString();
}

std::string StorePicture(const QByteArray& data, const QString& nameHint, const std::string& folder,
                         std::string& error)
{
    const std::string name = PictureFileName(data, nameHint);
    // With no folder nothing is written and `error` is left untouched; the caller gets only the
    // content name.
    if (folder.empty())
        return name;
    const QDir dir(QFile::decodeName(folder.c_str()));
    // `mkpath(".")` creates the folder itself along with any missing parents.
    if (!dir.mkpath(QStringLiteral("."))) {
        error = u8(Interchange::tr("cannot create the folder %1").arg(QFile::decodeName(folder.c_str())));
        return {};
    }
    const QString path = dir.absoluteFilePath(QString::fromLatin1(name));
    const QFileInfo existing(path);
    // A file under this name that also has the data's size is taken as already stored and is not
    // rewritten, since the name comes from the content hash.
    if (existing.isFile() && existing.size() == data.size())
        return path.toStdString();
    QString why;
    if (!saveFileAtomically(path, data, &why)) {
        error = u8(why);
        return {};
    }
    return path.toStdString();
}

std::string PictureFromImageSource(const QString& written,
                                   const std::function<const QByteArray*(const QString& path)>& embedded,
                                   const std::string& folder, std::string& error, HeldPictures* held)
{
    // Without `held`, pictures go to disk through StorePicture. With `held`, the bytes stay in
    // memory under the bare name, and `try_emplace` keeps the first bytes stored under a name.
    const auto store = [&](const QByteArray& data, const QString& nameHint) {
        if (!held)
            return StorePicture(data, nameHint, folder, error);
        std::string name = PictureFileName(data, nameHint);
        held->try_emplace(name, data.constData(), static_cast<std::size_t>(data.size()));
        return name;
    };
    // No name holds control characters; without them the scheme shows as the name is stored.
    QString source = written;
    source.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    static const QString pluginFile = QStringLiteral("@@PLUGINFILE@@");
    if (source.startsWith(pluginFile)) {
        // For example, "@@PLUGINFILE@@img%20a.png" becomes "/img a.png", the key that `embedded`
        // is asked for.
        QString path = QUrl::fromPercentEncoding(source.mid(pluginFile.size()).toUtf8());
        if (!path.startsWith(u'/'))
            path.prepend(u'/');
        if (const QByteArray* data = embedded ? embedded(path) : nullptr; data && !data->isEmpty())
            return store(*data, path);
        // If no bytes are found, or they are empty, the decoded name is returned without its
        // leading slash, here "img a.png".
        return path.mid(1).toStdString();
    }
    const qsizetype colon = source.indexOf(u':');
    // A scheme must be at least two characters long, so a drive path like "C:\pic.png" is not
    // taken as a scheme and is returned as written.
    const QString scheme = colon > 1 ? source.left(colon).toLower() : QString();
    if (scheme == QLatin1String("data")) {
        const qsizetype comma = source.indexOf(u',');
        // A data URL that is not base64-encoded yields no picture and sets no error.
        if (comma < 0 || !source.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return {};
        const QByteArray data = QByteArray::fromBase64(source.mid(comma + 1).toLatin1());
        // Base64 that decodes to nothing yields no picture and no error.
        return data.isEmpty() ? std::string() : store(data, QString());
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
        return {};
    // A file: URL names any local file; what it shows is not the file's to give.
    if (scheme == QLatin1String("file")) {
        error = u8(Interchange::tr("a file: URL names a local file, which is not taken"));
        return {};
    }
    return source.toStdString();
}

std::string StoreTextPictures(FormattedText& text, const QStringList& images,
                              const std::function<const QByteArray*(const QString& path)>& embedded,
                              const std::string& folder, HeldPictures* held)
{
    std::string firstError;
    static const QString pluginFile = QStringLiteral("@@PLUGINFILE@@");
    for (const QString& image : images) {
        const auto isPicture = [](const QByteArray& data) {
            return IsPictureBytes(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
        };
        bool carried = false;
        if (image.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
            const qsizetype comma = image.indexOf(u',');
            // A data: image counts as carried only when its decoded bytes pass IsPictureBytes.
            carried = comma > 0 && isPicture(QByteArray::fromBase64(image.mid(comma + 1).toLatin1()));
        } else if (image.startsWith(pluginFile)) {
            QString path = QUrl::fromPercentEncoding(image.mid(pluginFile.size()).toUtf8());
            if (!path.startsWith(u'/'))
                path.prepend(u'/');
            const QByteArray* data = embedded ? embedded(path) : nullptr;
            // Bytes that are no picture are not carried on, as the question's picture is not.
            carried = data && isPicture(*data);
        }
        // An image that is not carried marks the text as naming files. Only a @@PLUGINFILE@@ image
        // still goes on to PictureFromImageSource, so its name is recorded in `text.pictures`.
        if (!carried) {
            text.namesFiles = true;
            if (!image.startsWith(pluginFile))
                continue;
        }
        std::string error;
        std::string stored = PictureFromImageSource(image, embedded, folder, error, held);
        // Only the first error is returned; later pictures are still stored, and their errors are
        // dropped.
        if (!error.empty() && firstError.empty())
            firstError = error;
        if (!stored.empty())
            text.pictures.emplace_back(image.toStdString(), std::move(stored));
    }
    return firstError;
}

std::string ImageSourceFor(const std::string& picture)
{
    std::string error;
    if (PictureFromImageSource(qs(picture), nullptr, {}, error) == picture)
        return picture;
    return "@@PLUGINFILE@@/" + QUrl::toPercentEncoding(qs(picture)).toStdString();
}

} // namespace brimlow::interchange
