// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>

namespace brimlow {

// One formula to typeset: its TeX, without the delimiters, and whether it stands on a line of its own.
struct FormulaRequest {
    QString tex;
    bool display = false;
};

// A typeset formula as SVG, measured in em of the text around it; or the typesetter's message.
struct TypesetFormula {
    QByteArray svg;
    qreal width = 0;    // em
    qreal height = 0;   // em, above and below the baseline together
    qreal depth = 0;    // em below the baseline
    QString error;      // empty when typeset
    bool retry = false; // the typesetter did not answer in time: it may next time
};

// The typesetter behind the formula plugin, started (without waiting for it) when it is made. It
// runs on the GUI thread: each call waits, in a local event loop, until the typesetter answers or
// `timeoutMs` has passed.
class FormulaEngine {
public:
    virtual ~FormulaEngine() = default;

    // One result per request, in their order.
    virtual QList<TypesetFormula> typeset(const QList<FormulaRequest>& formulas, int timeoutMs) = 0;

    // The SVG drawn into a transparent image of `size` device pixels, filling `target`, in `color`.
    virtual QImage render(const QByteArray& svg, QSize size, const QRectF& target, const QColor& color) = 0;

    // How many requests for anything but the typesetter's own files were refused.
    virtual int blockedRequests() const = 0;
};

// What the formula plugin offers: an engine whose typesetter's script files lie in `scriptFolder`,
// giving its messages in `language` ("de") when it has them.
class FormulaEnginePlugin {
public:
    virtual ~FormulaEnginePlugin() = default;
    virtual std::unique_ptr<FormulaEngine> makeEngine(const QString& scriptFolder,
                                                      const QString& language) = 0;
};

} // namespace brimlow

// The revision goes up whenever the interface or the types it passes change, so that a plugin
// built against an older one is refused.
#define BRIMLOW_FORMULA_ENGINE_PLUGIN_IID "org.example.brimlow.FormulaEnginePlugin/1"
Q_DECLARE_INTERFACE(brimlow::FormulaEnginePlugin, BRIMLOW_FORMULA_ENGINE_PLUGIN_IID)
