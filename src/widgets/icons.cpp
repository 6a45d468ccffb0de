// SPDX-License-Identifier: MIT
#include "widgets/icons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyleOption>

namespace brimlow {

QIcon renderedIcon(const QString& base, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        const QResource pixels(QStringLiteral("%1-%2.bgra").arg(base).arg(size));
        // Stored uncompressed, so the pixels are shown from where the program keeps them.
        if (!pixels.isValid() || pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != qint64(size) * size * 4)
            continue;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        // The bytes are this machine's premultiplied ARGB32, the format pixmaps keep: shown as
        // they are, with no conversion.
        QImage image(pixels.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
#else
        QImage image =
            QImage(pixels.data(), size, size, size * 4, QImage::Format_RGBA8888_Premultiplied).rgbSwapped();
#endif
        // Resource data need not start on a word boundary, as pixels should.
        if (reinterpret_cast<quintptr>(image.constBits()) % alignof(quint32) != 0)
            image = image.copy();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon glyphIcon(const QString& name)
{
    return renderedIcon(QStringLiteral(":/glyphs/bgra/") + name, {16, 32});
}

QIcon programIcon()
{
    return renderedIcon(QStringLiteral(":/icons/bgra/brimlow"), {16, 32, 48, 64, 128});
}

QIcon LeanStyle::standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    if (pixmap != SP_ToolBarHorizontalExtensionButton && pixmap != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(pixmap, option, widget);
    // The arrow the style draws for menus and spin boxes, pointing where the hidden items are.
    QIcon icon;
    for (const int size : {16, 32}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOption arrow;
        arrow.rect = image.rect();
        arrow.state = State_Enabled;
        if (option)
            arrow.palette = option->palette;
        const PrimitiveElement element =
            pixmap == SP_ToolBarVerticalExtensionButton ? PE_IndicatorArrowDown : PE_IndicatorArrowRight;
        proxy()->drawPrimitive(element, &arrow, &painter, widget);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace brimlow
