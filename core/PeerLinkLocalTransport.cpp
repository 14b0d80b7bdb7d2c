#include "core/PeerLinkLocalTransport.h"

#include <QCoreApplication>

namespace vexta {

TPeerLinkLocalTransport::TPeerLinkLocalTransport(const QString& endpoint, QObject* parent)
    : QObject(parent), endpoint_(endpoint)
{
    connect(&channel_, &TLocalTransport::MessageReceived, this, [this](qint32 w, qint64 l) {
        if (receiver_)
            receiver_(w, l);
    });
}

void TPeerLinkLocalTransport::Broadcast(qint32 wParam, qint64 lParam, bool wait)
{
    if (!channel_.IsConnected() && !channel_.ConnectTo(endpoint_, 200))
        return;
    channel_.Send(wParam, lParam, wait);
}

void TPeerLinkLocalTransport::Post(qint64, qint32 wParam, qint64 lParam)
{
    // The only window we post to is the peer at the other end; a vanished peer makes this fail silently.
    channel_.Send(wParam, lParam, false);
}

qint64 TPeerLinkLocalTransport::AppWindowHandle() const
{
    return QCoreApplication::applicationPid();
}

}  // namespace vexta
