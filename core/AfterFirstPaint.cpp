/*
 * Holds start-up work in one process-wide queue kept in a function-static object. While holding is
 * set, RunAfterFirstPaint stores the work. Otherwise, and on release, it is posted through a
 * queued invokeMethod call, so it always runs later from the context's event loop and never
 * inline.
 */
#include "core/AfterFirstPaint.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace vexta {

namespace {

struct THeldWork {
    // A QPointer becomes null when the context object is destroyed, so ReleaseAfterFirstPaint
    // skips that work.
    QPointer<QObject> context;
    std::function<void()> work;
};

struct THeldQueue {
    bool holding = false;
    std::vector<THeldWork> held;
};

THeldQueue& HeldQueue()
{
    static THeldQueue queue;
    return queue;
}

void PostHeldWork(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace

bool HoldingUntilFirstPaint()
{
    return HeldQueue().holding;
}

void RunAfterFirstPaint(QObject* context, std::function<void()> work)
{
    // A null context or an empty function is ignored.
    if (!context || !work)
        return;
    if (HeldQueue().holding)
        HeldQueue().held.push_back({context, std::move(work)});
    else
        PostHeldWork(context, std::move(work));
}

void HoldUntilFirstPaint()
{
    HeldQueue().holding = true;
}

void ReleaseAfterFirstPaint()
{
    THeldQueue& queue = HeldQueue();
    queue.holding = false;
    // The list is moved out and then cleared, because a moved-from vector's contents are
    // unspecified. The queue starts empty again.
    std::vector<THeldWork> held = std::move(queue.held);
    queue.held.clear();
    for (THeldWork& h : held)
        if (h.context)
            PostHeldWork(h.context, std::move(h.work));
}

void DropAfterFirstPaint()
{
    HeldQueue().holding = false;
    HeldQueue().held.clear();
}

}  // namespace vexta
