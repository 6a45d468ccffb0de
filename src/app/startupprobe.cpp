// SPDX-License-Identifier: MIT
#include "app/startupprobe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace brimlow {

namespace {

// Watches the window for its first paint, then posts itself an event: posted events are handled
// after the paint pass has flushed the backing store to the screen.
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget* window, std::function<void()> work, Qt::EventPriority order)
        : QObject(window), task(std::move(work)), priority(order)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !posted) {
            posted = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), priority);
        }
        return QObject::eventFilter(watched, event);
    }
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        deleteLater();
        auto work = std::move(task);
        task = nullptr;
        if (work)
            work();
        return true;
    }

private:
    std::function<void()> task;
    Qt::EventPriority priority;
    bool posted = false;
};

} // namespace

void runAfterFirstPaint(QWidget* window, std::function<void()> task)
{
    if (window)
        new AfterFirstPaint(window, std::move(task), Qt::NormalEventPriority);
}

void installStartupProbe(QWidget* window)
{
    if (!window || qEnvironmentVariable("BRIMLOW_EXIT_AFTER_SHOW") != QLatin1String("1"))
        return;
    new AfterFirstPaint(
        window,
        [] {
            std::fflush(nullptr);
            std::_Exit(0);
        },
        Qt::HighEventPriority);
}

} // namespace brimlow
