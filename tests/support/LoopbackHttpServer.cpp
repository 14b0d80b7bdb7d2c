#include "tests/support/LoopbackHttpServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <memory>

namespace vexta::test {

QString LoopbackHttpServer::Request::Query(const QString& name, QChar separator) const
{
    QUrlQuery query;
    query.setQueryDelimiters(QLatin1Char('='), separator);
    query.setQuery(Url().query(QUrl::FullyEncoded));
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent)
    : QObject(parent), server_(new QTcpServer(this)), handler_(std::move(handler))
{
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer() = default;

bool LoopbackHttpServer::Listening() const
{
    return server_->isListening();
}

int LoopbackHttpServer::Port() const
{
    return server_->serverPort();
}

QString LoopbackHttpServer::BaseUrl() const
{
    return "http://127.0.0.1:" + QString::number(Port());
}

void LoopbackHttpServer::Serve(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
    Request request;
    request.Method = words.value(0);
    request.Target = words.value(1);
    requests_.append(request);
    const Reply reply = handler_ ? handler_(request) : Reply{404, "no handler"};
    if (reply.Silent)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.Status) + (reply.Status == 200 ? " OK" : " Error") + "\r\n";
    out += "Content-Type: " + reply.ContentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.Body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (reply.DripMs > 0) {
        socket->write(out);
        auto* drip = new QTimer(socket);
        auto rest = std::make_shared<QByteArray>(reply.Body);
        connect(drip, &QTimer::timeout, socket, [socket, drip, rest] {
            if (rest->isEmpty()) {
                drip->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(rest->left(1));
            rest->remove(0, 1);
        });
        drip->start(reply.DripMs);
        return;
    }
    out += reply.Body;
    socket->write(out);
    socket->disconnectFromHost();
}

}  // namespace vexta::test
