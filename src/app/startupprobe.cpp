// SPDX-License-Identifier: MIT
#include "app/startupprobe.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace brimlow {

namespace {

// Watches the window for its first paint, then posts itself an event: posted events are handled
// after the paint pass has flushed the backing store to the screen. Its tasks run in the order
// they were given (the event filters of one object would be called in the reverse order).
class AfterFirstPaint final : public QObject {
public:
    AfterFirstPaint(QWidget* window, Qt::EventPriority order) : QObject(window), priority(order)
    {
        window->installEventFilter(this);
    }

    // The queue of `window` for work at `order`; made on first use.
    static AfterFirstPaint* of(QWidget* window, Qt::EventPriority order)
    {
        // No meta-object of its own (findChildren would take any object for it): asked by type.
        for (QObject* child : window->children())
            if (auto* queue = dynamic_cast<AfterFirstPaint*>(child); queue && queue->priority == order &&
                                                                    !queue->posted)
                return queue;
        return new AfterFirstPaint(window, order);
    }

    void add(std::function<void()> task) { tasks.push_back(std::move(task)); }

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
        // A task may open a modal box; the next one runs when the box is closed.
        const std::vector<std::function<void()>> work = std::exchange(tasks, {});
        for (const auto& task : work)
            if (task)
                task();
        return true;
    }

private:
    std::vector<std::function<void()>> tasks;
    Qt::EventPriority priority;
    bool posted = false;
};

} // namespace

void runAfterFirstPaint(QWidget* window, std::function<void()> task)
{
    if (window)
        AfterFirstPaint::of(window, Qt::NormalEventPriority)->add(std::move(task));
}

void prepareFirstPaint(QWidget* window)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    QBackingStore* store = window ? window->backingStore() : nullptr;
    if (!store || !window->windowHandle())
        return;
    // The size the paint will ask for, so the buffer made here is the one it paints into.
    const QRect all(QPoint(), window->size());
    store->resize(all.size());
    store->beginPaint(all);
    QPaintDevice* device = store->paintDevice();
    if (device && device->devType() == QInternal::Image) {
        const auto* image = static_cast<const QImage*>(device);
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
        const std::uintptr_t begin = first & ~(page - 1);
        const std::uintptr_t end = first + static_cast<std::uintptr_t>(image->sizeInBytes());
        if (page > 0 && image->sizeInBytes() > 0)
            madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
    }
    store->endPaint();
#else
    Q_UNUSED(window);
#endif
}

void installStartupProbe(QWidget* window)
{
    if (!window || qEnvironmentVariable("BRIMLOW_EXIT_AFTER_SHOW") != QLatin1String("1"))
        return;
    AfterFirstPaint::of(window, Qt::HighEventPriority)->add([] {
        // The moment the window is on the screen, on the clock the benchmark reads too: the time
        // the process then takes to end is not part of the start.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("shown %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(nullptr);
        std::_Exit(0);
    });
}

} // namespace brimlow
