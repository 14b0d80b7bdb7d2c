// The listening end of the per-user local message transport (see LocalTransport.h).
#pragma once

#include "platform/LocalTransport.h"

#include <QObject>
#include <QString>

#include <vector>

class QLocalServer;

namespace vexta {

class TLocalTransportServer : public QObject {
    Q_OBJECT
public:
    explicit TLocalTransportServer(QObject* parent = nullptr);
    ~TLocalTransportServer() override;

    // Listens on the endpoint, taking over a socket file left behind by a copy that crashed; the caller
    // makes sure no live listener owns it. Only the user may connect.
    bool Listen(const QString& name);
    bool IsListening() const;
    QString ErrorString() const { return error_; }
    void Close();

    // Sends the frame to every connected client; wait blocks until each has left.
    void Broadcast(qint32 wParam, qint64 lParam, bool wait = false);
    int ClientCount() const { return int(clients_.size()); }

signals:
    void ClientConnected(vexta::TLocalTransport* client);
    void MessageReceived(vexta::TLocalTransport* from, qint32 wParam, qint64 lParam);

private:
    void Accept();

    QLocalServer* server_ = nullptr;
    std::vector<TLocalTransport*> clients_;
    QString error_;
};

}  // namespace vexta
