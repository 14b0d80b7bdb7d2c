// An XML-RPC server on 127.0.0.1 (a free port) standing in for fldigi: it records every call, answers
// each method with a canned value or a handler's, and keeps its connections alive as HTTP/1.1 allows.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QVariant>

#include <functional>
#include <map>
#include <vector>

namespace vexta::test {

class TFakeXmlRpcServer : public QObject {
public:
    struct TCall {
        QString method;
        QVariantList params;
    };

    TFakeXmlRpcServer();
    quint16 Port() const { return server_.serverPort(); }

    // The value a method answers (an unknown method answers a fault).
    void Answer(const QString& method, const QVariant& value) { answers_[method] = [value](const QVariantList&) { return value; }; }
    void Handle(const QString& method, std::function<QVariant(const QVariantList&)> handler)
    {
        answers_[method] = std::move(handler);
    }

    const std::vector<TCall>& Calls() const { return calls_; }
    // The calls of one method, in order; or every method name called (polls left out unless asked).
    std::vector<QVariantList> CallsOf(const QString& method) const;
    QStringList Methods(bool withPolls = false) const;
    void Clear() { calls_.clear(); }
    // Stops answering: connections are refused from now on.
    void Close();

private:
    void Serve(QTcpSocket* socket);
    QTcpServer server_;
    std::map<QString, std::function<QVariant(const QVariantList&)>> answers_;
    std::vector<TCall> calls_;
};

}  // namespace vexta::test
