#include "core/AfterFirstPaint.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace vexta {

namespace {

struct THeld {
    QPointer<QObject> context;
    std::function<void()> work;
};

struct TQueue {
    bool holding = false;
    std::vector<THeld> held;
};

TQueue& Queue()
{
    static TQueue queue;
    return queue;
}

void Post(QObject* context, std::function<void()> work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}  // namespace

bool HoldingUntilFirstPaint()
{
    return Queue().holding;
}

void RunAfterFirstPaint(QObject* context, std::function<void()> work)
{
    if (!context || !work)
        return;
    if (Queue().holding)
        Queue().held.push_back({context, std::move(work)});
    else
        Post(context, std::move(work));
}

void HoldUntilFirstPaint()
{
    Queue().holding = true;
}

void ReleaseAfterFirstPaint()
{
    TQueue& queue = Queue();
    queue.holding = false;
    std::vector<THeld> held = std::move(queue.held);
    queue.held.clear();
    for (THeld& h : held)
        if (h.context)
            Post(h.context, std::move(h.work));
}

void DropAfterFirstPaint()
{
    Queue().holding = false;
    Queue().held.clear();
}

}  // namespace vexta
