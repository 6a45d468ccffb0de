// SPDX-License-Identifier: MIT
// Build-time tool: renders an SVG icon into a square PNG of the given size, or, for an output
// ending in .bgra, into raw premultiplied pixels in the bytes order B, G, R, A: the memory of Qt's
// premultiplied ARGB32 on a little-endian machine, which the program shows as it is.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUT.png SIZE\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[3]);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid() || size <= 0) {
        std::fprintf(stderr, "cannot render %s at size %s\n", argv[1], argv[3]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (out.endsWith(QLatin1String(".bgra"))) {
        // Byte order B, G, R, A whatever the machine the build runs on, so the data means the
        // same everywhere: RGBA with red and blue swapped has exactly that order in memory.
        const QImage bgra = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied).rgbSwapped();
        QFile f(out);
        const auto bytes = static_cast<qint64>(bgra.sizeInBytes());
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(bgra.constBits()), bytes) != bytes) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (!image.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
