// A small HTTP/1.1 server on 127.0.0.1 (a free port) for one test: every request is recorded and
// answered by the test's handler; a handler that answers nothing leaves the client waiting (a dead
// service), one that drips sends its body a byte at a time. Runs on the test's event loop.
#pragma once

#include "tests/support/WaitFor.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace vexta::test {

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray Method;
        QByteArray Target;  // path and query as sent
        QUrl Url() const { return QUrl::fromEncoded("http://127.0.0.1" + Target); }
        QString Query(const QString& name, QChar separator = QLatin1Char('&')) const;
    };
    struct Reply {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType = "text/xml";
        bool Silent = false;  // answer nothing
        int DripMs = 0;       // > 0: the body goes out one byte each DripMs, as a server that drips
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    bool Listening() const;
    int Port() const;
    QString BaseUrl() const;  // "http://127.0.0.1:<port>"
    const QList<Request>& Requests() const { return requests_; }
    void SetHandler(Handler handler) { handler_ = std::move(handler); }

private:
    void Serve(QTcpSocket* socket);

    QTcpServer* server_;
    Handler handler_;
    QList<Request> requests_;
};

}  // namespace vexta::test
