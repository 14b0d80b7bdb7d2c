#include "cluster/ClusterReports.h"

#include "platform/MessageService.h"

#include <QTimer>

namespace vexta {

void TClusterReports::Post(const QString& cause, const QString& text, std::function<void()> after)
{
    if (reported_.contains(cause))
        return;
    reported_.insert(cause);
    queue_.push_back({text, std::move(after)});
    if (!scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            scheduled_ = false;
            Flush();
        });
    }
}

void TClusterReports::Flush()
{
    // A box runs a nested event loop; a report posted meanwhile waits for this loop to reach it.
    if (flushing_)
        return;
    flushing_ = true;
    while (!queue_.empty()) {
        TItem item = std::move(queue_.front());
        queue_.pop_front();
        ShowError(item.Text);
        if (item.After)
            item.After();
    }
    flushing_ = false;
}

}  // namespace vexta
