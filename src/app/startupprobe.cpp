// SPDX-License-Identifier: MIT
#include "app/startupprobe.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace brimlow {

namespace {

class ExitAfterFirstPaint final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !armed) {
            armed = true;
            // The backing store is flushed to the window after the paint events of this pass;
            // a zero timer runs once that is done.
            QTimer::singleShot(0, [] {
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool armed = false;
};

}  // namespace

void installStartupProbe(QWidget* window)
{
    if (window && qEnvironmentVariable("BRIMLOW_EXIT_AFTER_SHOW") == QLatin1String("1"))
        window->installEventFilter(new ExitAfterFirstPaint(window));
}

}  // namespace brimlow
