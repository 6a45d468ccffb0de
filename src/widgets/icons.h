// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>
#include <initializer_list>

namespace brimlow {

// Our icons are drawn as SVG and rendered at build time to raw pixels kept uncompressed in the
// resources: showing them at start loads no SVG renderer, no picture decoder and no image-format
// plugin, all of which a start would otherwise pay for (see bench/startup.py).

// The resource pixels `<base>-<size>.bgra` (square, premultiplied, bytes B, G, R, A), one per size,
// as one icon;
// sizes missing from the resources are left out.
QIcon renderedIcon(const QString& base, std::initializer_list<int> sizes);

// A toolbar glyph by its file name without suffix ("open", "next", ...), at 16 and 32 pixels.
QIcon glyphIcon(const QString& name);

// The program's own icon, at 16 to 128 pixels (the window manager picks one).
QIcon programIcon();

// The platform's style with one change: the toolbar's extension arrow is painted by the style
// instead of read from a picture file, because reading that file makes Qt load every installed
// image-format plugin to ask each whether it reads PNG. Set once in main().
class LeanStyle final : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace brimlow
