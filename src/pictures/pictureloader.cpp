// SPDX-License-Identifier: MIT
#include "pictures/pictureloader.h"

#include <QCoreApplication>

#include "widgets/modules.h"

namespace brimlow {

PngLoadResult LoadPngPicture(const std::string& name, RgbImage& bitmap)
{
    QString error;
    const auto load = reinterpret_cast<BrimlowLoadPng>(
        moduleFunction(QStringLiteral("brimlow_png"), "brimlow_load_png", error));
    PngLoadResult result;
    if (!load) {
        result.error = QCoreApplication::translate("TForm2", "PNG pictures cannot be shown: %1")
                           .arg(error)
                           .toStdString();
        return result;
    }
    load(&name, &bitmap, &result);
    return result;
}

} // namespace brimlow
