// The peer link over the per-user local transport: the cooperating program listens on the endpoint
// "Kestrune"; we connect to it whenever we broadcast and are not connected (a peer that starts later is
// found by the next announce), and everything the peer sends arrives on that connection. Our application
// handle is our process id.
#pragma once

#include "core/PeerLink.h"
#include "platform/LocalTransport.h"

#include <QObject>

#include <functional>

namespace vexta {

class TPeerLinkLocalTransport : public QObject, public IPeerTransport {
    Q_OBJECT
public:
    using TReceiver = std::function<void(qint32 wParam, qint64 lParam)>;

    explicit TPeerLinkLocalTransport(const QString& endpoint = "Kestrune", QObject* parent = nullptr);

    // Where the peer's messages go (the control panel's message hook).
    void SetReceiver(TReceiver receiver) { receiver_ = std::move(receiver); }

    void Broadcast(qint32 wParam, qint64 lParam, bool wait) override;
    void Post(qint64 target, qint32 wParam, qint64 lParam) override;
    qint64 AppWindowHandle() const override;

    bool IsConnected() const { return channel_.IsConnected(); }

private:
    QString endpoint_;
    TLocalTransport channel_;
    TReceiver receiver_;
};

}  // namespace vexta
