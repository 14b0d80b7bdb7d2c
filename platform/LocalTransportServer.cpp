#include "platform/LocalTransportServer.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <algorithm>

namespace vexta {

TLocalTransportServer::TLocalTransportServer(QObject* parent) : QObject(parent) {}

TLocalTransportServer::~TLocalTransportServer()
{
    Close();
}

bool TLocalTransportServer::Listen(const QString& name)
{
    Close();
    const QString path = TLocalTransport::EndpointPath(name);
    if (path.isEmpty()) {
        error_ = "No private runtime folder for " + name;
        return false;
    }
    QLocalServer::removeServer(path);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &TLocalTransportServer::Accept);
    if (!server_->listen(path)) {
        error_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        return false;
    }
    return true;
}

bool TLocalTransportServer::IsListening() const
{
    return server_ && server_->isListening();
}

void TLocalTransportServer::Close()
{
    for (TLocalTransport* client : clients_) {
        client->disconnect(this);
        client->deleteLater();
    }
    clients_.clear();
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
}

void TLocalTransportServer::Broadcast(qint32 wParam, qint64 lParam, bool wait)
{
    for (TLocalTransport* client : clients_)
        client->Send(wParam, lParam, wait);
}

void TLocalTransportServer::Accept()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!TLocalTransport::PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* client = new TLocalTransport(socket, this);
        clients_.push_back(client);
        connect(client, &TLocalTransport::MessageReceived, this,
                [this, client](qint32 w, qint64 l) { emit MessageReceived(client, w, l); });
        connect(client, &TLocalTransport::Disconnected, this, [this, client] {
            clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
            client->deleteLater();
        });
        emit ClientConnected(client);
    }
}

}  // namespace vexta
