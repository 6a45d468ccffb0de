// SPDX-License-Identifier: MIT
#include "interchange/carriedpicture.h"

#include <QByteArray>

#include <algorithm>
#include <system_error>

#include "interchange/picturestore.h"
#include "interchange/texts.h"
#include "pool/filebytes.h"
#include "pool/picturepath.h"

namespace brimlow::interchange {
namespace fs = std::filesystem;
namespace {

// Whether `file` is `folder` or below it; both are canonical.
bool isBelow(const fs::path& folder, const fs::path& file)
{
    const auto [f, p] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return f == folder.end() && p != file.end();
}

} // namespace

bool IsPictureBytes(std::string_view bytes)
{
    // The name the picture store gives bytes without a name hint ends in ".img" unless their first
    // bytes are a picture's.
    const QByteArray head = QByteArray::fromRawData(
        bytes.data(), static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), 64)));
    return !PictureFileName(head, QString()).ends_with(".img");
}

QString PictureFileRefusal(const std::string& poolFolder, const std::string& name, fs::path& found,
                           std::string& bytes)
{
    found.clear();
    bytes.clear();
    std::error_code ec;
    const fs::path folder = fs::canonical(poolFolder.empty() ? fs::path(".") : fs::path(poolFolder), ec);
    if (ec)
        return Interchange::tr("the folder of the file cannot be read");
    const fs::path file = ResolvePicturePath(folder, name);
    if (file.empty()) {
        std::string slashed = name;
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        const fs::path normal = fs::path(slashed).lexically_normal();
        if (normal.is_absolute() || (!normal.empty() && *normal.begin() == ".."))
            return Interchange::tr("it is outside the folder of the file");
        return {};
    }
    const fs::path real = fs::canonical(file, ec);
    if (ec || !isBelow(folder, real))
        return Interchange::tr("it is outside the folder of the file");
    FileBytes read = ReadWholeFile(real.string(), MaxCarriedPictureBytes);
    if (read.error.kind == FileError::Kind::CannotOpen && read.error.systemError == 0)
        return Interchange::tr("it is no regular file");
    if (read.error)
        return Interchange::tr("it cannot be read");
    if (!IsPictureBytes(read.bytes))
        return Interchange::tr("it is no picture");
    found = real;
    bytes = std::move(read.bytes);
    return {};
}

} // namespace brimlow::interchange
