// XML-RPC value texts: every type survives a call and a response (strings with their spaces and line
// ends), faults carry their text, and broken documents are refused.
#include "platform/XmlRpc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

#include <gtest/gtest.h>

namespace vexta {
namespace {

TEST(XmlRpc, ValuesSurviveACallAndAResponse)
{
    const QVariantList values{QString("\nCQ TEST \n"), QString(" "), 42, -7, true, false, 1.5,
                              QByteArray("\x01\xFF" "AB", 4), QVariantList{1, QString("two")},
                              QVariantMap{{"a", 1}, {"b", QString("x y")}}};
    QString method;
    QVariantList params;
    ASSERT_TRUE(DecodeXmlRpcCall(EncodeXmlRpcCall("text.add_tx", values), method, params));
    EXPECT_EQ(method, "text.add_tx");
    ASSERT_EQ(params.size(), values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        EXPECT_EQ(params[i], values[i]) << i;
        const TXmlRpcResult r = DecodeXmlRpcResponse(EncodeXmlRpcResponse(values[i]));
        EXPECT_TRUE(r.Ok) << i;
        EXPECT_EQ(r.Value, values[i]) << i;
    }
    // Another server's layout: an untyped value is a string, and spaces around typed ones do not count.
    const TXmlRpcResult untyped = DecodeXmlRpcResponse(
        "<?xml version=\"1.0\"?><methodResponse><params><param><value> RX </value></param></params>"
        "</methodResponse>");
    EXPECT_EQ(untyped.Value, QString(" RX "));
    const TXmlRpcResult spaced = DecodeXmlRpcResponse(
        "<methodResponse><params><param>\n <value>\n  <int> 12 </int>\n </value>\n</param></params></methodResponse>");
    EXPECT_EQ(spaced.Value, 12);
}

TEST(XmlRpc, FaultsCarryTheirTextAndBrokenDocumentsAreRefused)
{
    const TXmlRpcResult fault = DecodeXmlRpcResponse(EncodeXmlRpcFault(-32601, "unknown method x"));
    EXPECT_FALSE(fault.Ok);
    EXPECT_EQ(fault.Error, "unknown method x");

    for (const char* broken : {"", "<methodResponse><params><param><value><int>x</int></value>",
                               "<methodResponse><params><param><value><int>x</int></value></param></params>"
                               "</methodResponse>",
                               "not xml at all"})
        EXPECT_FALSE(DecodeXmlRpcResponse(broken).Ok) << broken;
    QString method;
    QVariantList params;
    EXPECT_FALSE(DecodeXmlRpcCall("<methodResponse/>", method, params));
}

// A server that answers the first request with a 400 MB body (with or without a declared length), fed
// piece by piece, and counts what it sent.
struct TFloodingServer : QObject {
    explicit TFloodingServer(bool declareLength)
    {
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this, declareLength] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, s, [this, s, declareLength] {
                s->readAll();
                if (started)
                    return;
                started = true;
                QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n";
                head += declareLength ? "Content-Length: 400000000\r\n\r\n" : "Connection: close\r\n\r\n";
                s->write(head + "<?xml version=\"1.0\"?><methodResponse><params><param><value><string>");
                Feed(s);
            });
            connect(s, &QTcpSocket::bytesWritten, s, [this, s] { Feed(s); });
            connect(s, &QTcpSocket::disconnected, s, [this] { closed = true; });
        });
    }
    void Feed(QTcpSocket* s)
    {
        // One piece at a time, as a slow link would: the client sees each before the next is sent.
        if (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() == 0 && sent < kEnd) {
            s->write(QByteArray(64 * 1024, 'A'));
            sent += 64 * 1024;
        }
    }
    static constexpr qint64 kEnd = 400'000'000;
    QTcpServer server;
    qint64 sent = 0;
    bool started = false, closed = false;
};

TEST(XmlRpc, AResponseLongerThanAnyTheEngineSendsIsRefusedWhileItArrives)
{
    for (bool declared : {true, false}) {
        TFloodingServer flood(declared);
        TXmlRpcClient client;
        client.SetServer("127.0.0.1", flood.server.serverPort());
        std::optional<TXmlRpcResult> result;
        client.Call("rx.get_data", {}, [&](const TXmlRpcResult& r) { result = r; });
        QElapsedTimer clock;
        clock.start();
        while (!result && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(result) << "no answer";
        EXPECT_FALSE(result->Ok);
        EXPECT_EQ(result->Error, "XML-RPC response too long") << result->Error.toStdString();
        // Refused near the bound, not after the 400 MB: a declared length before any of the body.
        EXPECT_LT(flood.sent, 16 * TXmlRpcClient::kMaxResponse) << (declared ? "declared" : "undeclared");
    }
}

}  // namespace
}  // namespace vexta
