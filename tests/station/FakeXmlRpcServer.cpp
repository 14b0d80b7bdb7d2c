#include "tests/station/FakeXmlRpcServer.h"

#include "platform/XmlRpc.h"

#include <QTcpSocket>

namespace vexta::test {

namespace {

// What the engine asks on every poll round; left out of Methods() unless asked for.
const QStringList kPolls{"main.get_trx_state", "rx.get_data",    "tx.get_data",      "modem.get_carrier",
                         "modem.get_quality",  "modem.get_name", "main.get_afc",     "main.get_squelch",
                         "main.get_reverse",   "main.get_squelch_level", "main.get_status1", "main.get_status2"};

}  // namespace

TFakeXmlRpcServer::TFakeXmlRpcServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
        }
    });
    // What fldigi answers when nothing else is said.
    Answer("fldigi.name_version", QString("fldigi 4.1.23"));
    Answer("main.get_trx_state", QString("RX"));
    Answer("rx.get_data", QByteArray());
    Answer("tx.get_data", QByteArray());
    Answer("modem.get_carrier", 1500);
    Answer("modem.get_quality", 0.0);
    Answer("modem.get_name", QString("BPSK31"));
    for (const char* m : {"main.get_afc", "main.get_squelch", "main.get_reverse"})
        Answer(m, false);
    Answer("main.get_squelch_level", 0.0);
    Answer("main.get_status1", QString());
    Answer("main.get_status2", QString());
    // As fldigi: the old modem's name, or a text for a name it does not have.
    Handle("modem.set_by_name", [](const QVariantList& p) {
        static const QStringList known{"BPSK31", "BPSK63", "QPSK31", "RTTY"};
        return QVariant(known.contains(p.value(0).toString()) ? QString("BPSK31") : QString("No such modem"));
    });
    for (const char* m : {"main.tx", "main.rx", "main.abort", "text.add_tx", "text.clear_tx", "main.run_macro",
                          "modem.set_carrier", "main.set_lock", "main.set_afc",
                          "modem.set_afc_search_range", "main.set_squelch", "main.set_squelch_level",
                          "main.set_reverse", "fldigi.terminate"})
        Answer(m, QVariant());
}

void TFakeXmlRpcServer::Serve(QTcpSocket* socket)
{
    QByteArray& pending = *[&]() -> QByteArray* {
        auto* buffer = socket->property("pending").value<QByteArray*>();
        if (!buffer) {
            buffer = new QByteArray;
            connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            socket->setProperty("pending", QVariant::fromValue(buffer));
        }
        return buffer;
    }();
    pending += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = pending.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QByteArray header = pending.left(headerEnd).toLower();
        const qsizetype at = header.indexOf("content-length:");
        const int length = at < 0 ? 0 : header.mid(at + 15, header.indexOf("\r\n", at) - at - 15).trimmed().toInt();
        if (pending.size() < headerEnd + 4 + length)
            return;
        const QByteArray body = pending.mid(headerEnd + 4, length);
        pending.remove(0, headerEnd + 4 + length);
        QString method;
        QVariantList params;
        QByteArray reply;
        if (!DecodeXmlRpcCall(body, method, params)) {
            reply = EncodeXmlRpcFault(-32700, "parse error");
        } else {
            calls_.push_back({method, params});
            auto it = answers_.find(method);
            reply = it == answers_.end() ? EncodeXmlRpcFault(-32601, "unknown method " + method)
                                         : EncodeXmlRpcResponse(it->second(params));
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(reply.size()) +
                      "\r\n\r\n" + reply);
    }
}

std::vector<QVariantList> TFakeXmlRpcServer::CallsOf(const QString& method) const
{
    std::vector<QVariantList> out;
    for (const TCall& c : calls_) {
        if (c.method == method)
            out.push_back(c.params);
    }
    return out;
}

QStringList TFakeXmlRpcServer::Methods(bool withPolls) const
{
    QStringList out;
    for (const TCall& c : calls_) {
        if (withPolls || !kPolls.contains(c.method))
            out << c.method;
    }
    return out;
}

void TFakeXmlRpcServer::Close()
{
    server_.close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

}  // namespace vexta::test
