// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace brimlow::interchange {

// The name a picture is stored under: its content hash and an extension that fits its content
// (from its first bytes, else from `nameHint`'s extension, else "img").
std::string PictureFileName(const QByteArray& data, const QString& nameHint);

// Writes `data` into `folder` under PictureFileName (atomically; an existing file of that name
// has the same content and stays). Returns the picture's path, or the bare name when `folder` is
// empty. On failure returns an empty string and sets `error`.
std::string StorePicture(const QByteArray& data, const QString& nameHint, const std::string& folder,
                         std::string& error);

} // namespace brimlow::interchange

#include <QStringList>

#include <functional>
#include <map>

#include "pool/pool.h"

namespace brimlow::interchange {

// Pictures kept in memory by the name StorePicture would give them, their bytes as values.
using HeldPictures = std::map<std::string, std::string>;

// The question picture an image source in rich text stands for:
//   "@@PLUGINFILE@@/name"  the file `embedded` finds under "/name" (percent-decoded), stored by
//                          StorePicture; without it, the decoded name beside the pool;
//   "data:...;base64,..."  the bytes, stored by StorePicture;
//   http, https, ftp URLs  no picture; a file: URL none, and `error` says why;
//   anything else          the source as written (a file name beside the pool).
// Returns an empty string for no picture; `error` tells why a picture could not be stored.
// With `held`, pictures carried in the text are kept there by their bare name, not written.
std::string PictureFromImageSource(const QString& source,
                                   const std::function<const QByteArray*(const QString& path)>& embedded,
                                   const std::string& folder, std::string& error,
                                   HeldPictures* held = nullptr);

// Stores the pictures a formatted text carries with it ("@@PLUGINFILE@@/..." and "data:" images
// among `images`) as PictureFromImageSource does, and records in `text.pictures` where each went.
// Returns why a picture could not be stored, or an empty string.
std::string StoreTextPictures(FormattedText& text, const QStringList& images,
                              const std::function<const QByteArray*(const QString& path)>& embedded,
                              const std::string& folder, HeldPictures* held);

// The image source that PictureFromImageSource reads back as `picture` (a file name, not
// embedded): the name itself, or where it would be misread (a URL, "@@PLUGINFILE@@"), the name
// percent-encoded behind "@@PLUGINFILE@@/".
std::string ImageSourceFor(const std::string& picture);

} // namespace brimlow::interchange
