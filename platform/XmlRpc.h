// XML-RPC over HTTP: the value texts of calls and responses, and an asynchronous client.
//
// Values travel as QVariant: int, bool, double, QString, QByteArray (base64), QVariantList (array) and
// QVariantMap (struct). The client sends one call at a time, in order, over a kept-alive connection, and
// hands each result to its callback on the GUI thread; nothing ever waits for the server.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>

#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vexta {

struct TXmlRpcResult {
    bool Ok = false;
    QVariant Value;
    QString Error;  // a fault's text, or why the call did not get through
};

QByteArray EncodeXmlRpcCall(const QString& method, const QVariantList& params);
QByteArray EncodeXmlRpcResponse(const QVariant& value);
QByteArray EncodeXmlRpcFault(int code, const QString& text);
TXmlRpcResult DecodeXmlRpcResponse(const QByteArray& body);
// False for a text that is no method call.
bool DecodeXmlRpcCall(const QByteArray& body, QString& method, QVariantList& params);

class TXmlRpcClient : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 3000;
    static constexpr qint64 kMaxResponse = 1 << 20;

    explicit TXmlRpcClient(QObject* parent = nullptr);
    ~TXmlRpcClient() override;

    void SetServer(const QString& host, quint16 port);
    QString Host() const { return host_; }
    quint16 Port() const { return port_; }

    using TReply = std::function<void(const TXmlRpcResult&)>;
    void Call(const QString& method, const QVariantList& params = {}, TReply reply = {});
    // Calls queued or in flight.
    int Pending() const { return int(queue_.size()) + (inFlight_ ? 1 : 0); }
    // Drops the queued calls (their callbacks do not run); the one in flight still completes.
    void DropQueued() { queue_.clear(); }

private:
    struct TCall {
        QByteArray body;
        TReply reply;
    };
    void SendNext();
    void Finished(QNetworkReply* reply);

    QNetworkAccessManager* network_;
    QString host_ = "127.0.0.1";
    quint16 port_ = 0;
    std::deque<TCall> queue_;
    QNetworkReply* inFlight_ = nullptr;
    TReply inFlightReply_;
    QByteArray inFlightBody_;  // the response read so far
};

}  // namespace vexta
