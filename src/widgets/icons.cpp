// SPDX-License-Identifier: MIT
#include "widgets/icons.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace brimlow {

QIcon renderedIcon(const QString& base, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        QFile file(QStringLiteral("%1-%2.png").arg(base).arg(size));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QImageReader reader(&file, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

QIcon glyphIcon(const QString& name)
{
    return renderedIcon(QStringLiteral(":/glyphs/png/") + name, {16, 32});
}

QIcon programIcon()
{
    return renderedIcon(QStringLiteral(":/icons/png/brimlow"), {16, 32, 48, 64, 128});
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
