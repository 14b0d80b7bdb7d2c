// Reports that arise where no box may open: a timer tick (a failed reconnect), the spot pipeline (a
// paging error), a port event. Each is queued under its cause and shown from the event loop once the
// current work has returned; a cause reports once until it is cleared (the user connects again, a page
// goes out), so a dead node or mail server never stacks up boxes.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>

namespace vexta {

class TClusterReports : public QObject {
public:
    explicit TClusterReports(QObject* parent = nullptr) : QObject(parent) {}

    // Queues an error box with text unless cause is already reported; after runs once the box is closed.
    void Post(const QString& cause, const QString& text, std::function<void()> after = {});
    // The cause may report again.
    void Clear(const QString& cause) { reported_.remove(cause); }
    bool Reported(const QString& cause) const { return reported_.contains(cause); }
    int Queued() const { return int(queue_.size()); }

    // Shows what is queued, oldest first; runs by itself from the event loop.
    void Flush();

private:
    struct TItem {
        QString Text;
        std::function<void()> After;
    };
    QSet<QString> reported_;
    std::deque<TItem> queue_;
    bool scheduled_ = false;
    bool flushing_ = false;
};

}  // namespace vexta
