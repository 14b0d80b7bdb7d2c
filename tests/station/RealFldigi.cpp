#include "tests/station/RealFldigi.h"

#include "tests/station/StationTestSupport.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>

#include <deque>
#include <memory>

namespace vexta::test {

namespace {

// One HTTP message out of a buffer: its header and body once both are there, else nothing taken.
bool TakeHttpMessage(QByteArray& buffer, QByteArray& header, QByteArray& body)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    static const QRegularExpression length("content-length:\\s*(\\d+)", QRegularExpression::CaseInsensitiveOption);
    const auto match = length.match(QString::fromLatin1(buffer.left(end)));
    const qsizetype size = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    if (buffer.size() < end + 4 + size)
        return false;
    header = buffer.left(end + 4);
    body = buffer.mid(end + 4, size);
    buffer.remove(0, end + 4 + size);
    return true;
}

}  // namespace

void TRealFldigi::SeedSettings(const QString& folder)
{
    // AUDIOIO 3: no sound system (file I/O only); CONFIRMEXIT 0: no question at exit. A settings file
    // at all is what keeps fldigi from its first-run wizard.
    QFile file(folder + "/fldigi_def.xml");
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLDIGI_DEFS>\n<AUDIOIO>3</AUDIOIO>\n"
               "<CONFIRMEXIT>0</CONFIRMEXIT>\n</FLDIGI_DEFS>\n");
}

quint16 TRealFldigi::FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool TRealFldigi::Start(QString* why)
{
    const QString program = QStandardPaths::findExecutable("fldigi");
    if (program.isEmpty()) {
        *why = "fldigi is not installed (the fldigi package of tools/packages.txt)";
        return false;
    }
    if (!folder_.isValid()) {
        *why = "no temporary folder for fldigi's settings";
        return false;
    }
    if (!xvfb_.Start(why))
        return false;
    SeedSettings(folder_.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", xvfb_.Display());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // A port taken by someone else between the probe and fldigi's start: another port, another try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = FreePort();
        process_.start(program, {"--config-dir", folder_.path(), "--home-dir", folder_.path(),
                                 "--xmlrpc-server-address", "127.0.0.1", "--xmlrpc-server-port",
                                 QString::number(port_)});
        if (!process_.waitForStarted(10000)) {
            *why = "fldigi did not start: " + process_.errorString();
            return false;
        }
        const bool answered = WaitUntil(
            [&] {
                if (process_.state() != QProcess::Running)
                    return true;
                process_.readAll();  // its chatter about missing sound servers
                return Call("fldigi.name_version").Ok;
            },
            kStartWaitMs);
        if (answered && process_.state() == QProcess::Running)
            return true;
        if (process_.state() == QProcess::Running) {
            *why = "fldigi did not answer on 127.0.0.1:" + QString::number(port_) + " within " +
                   QString::number(kStartWaitMs / 1000) + " s";
            Stop();
            return false;
        }
        *why = "fldigi ended at its start: " + QString::fromLocal8Bit(process_.readAll().right(500));
    }
    return false;
}

void TRealFldigi::Stop()
{
    if (process_.state() != QProcess::NotRunning) {
        Call("fldigi.terminate", {0});
        if (!process_.waitForFinished(10000)) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }
    xvfb_.Stop();
}

TXmlRpcResult TRealFldigi::CallOn(quint16 port, const QString& method, const QVariantList& params)
{
    TXmlRpcClient client;
    client.SetServer("127.0.0.1", port);
    TXmlRpcResult result;
    bool done = false;
    client.Call(method, params, [&](const TXmlRpcResult& r) {
        result = r;
        done = true;
    });
    if (!WaitUntil([&] { return done; }, TXmlRpcClient::kTimeoutMs + 2000))
        result.Error = "no answer";
    return result;
}

QString TRealFldigi::ReceivePaneOn(quint16 port)
{
    const int length = CallOn(port, "text.get_rx_length").Value.toInt();
    const TXmlRpcResult text = CallOn(port, "text.get_rx", {0, length});
    return QString::fromLatin1(text.Value.toByteArray());
}

TFldigiRelay::TFldigiRelay(quint16 fldigiPort) : fldigiPort_(fldigiPort)
{
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = server_.nextPendingConnection())
            Serve(client);
    });
}

void TFldigiRelay::Serve(QTcpSocket* client)
{
    client->setParent(this);
    auto* upstream = new QTcpSocket(client);
    upstream->connectToHost(QHostAddress::LocalHost, fldigiPort_);
    struct TState {
        QByteArray fromClient, fromFldigi;
        std::deque<QString> asked;
    };
    auto state = std::make_shared<TState>();
    connect(client, &QTcpSocket::readyRead, this, [this, client, upstream, state] {
        state->fromClient += client->readAll();
        QByteArray header, body;
        while (TakeHttpMessage(state->fromClient, header, body)) {
            QString method;
            QVariantList params;
            DecodeXmlRpcCall(body, method, params);
            methods_ << method;
            state->asked.push_back(method);
            upstream->write(header + body);
        }
    });
    connect(upstream, &QTcpSocket::readyRead, this, [this, client, upstream, state] {
        state->fromFldigi += upstream->readAll();
        QByteArray header, body;
        while (TakeHttpMessage(state->fromFldigi, header, body)) {
            const QString method = state->asked.empty() ? QString() : state->asked.front();
            if (!state->asked.empty())
                state->asked.pop_front();
            const qsizetype open = body.indexOf("<base64>"), close = body.indexOf("</base64>");
            if (method == "rx.get_data" && !inject_.isEmpty() && open >= 0 && close > open) {
                body = body.left(open + 8) + inject_.toBase64() + body.mid(close);
                inject_.clear();
                static const QRegularExpression length("(content-length:\\s*)\\d+",
                                                       QRegularExpression::CaseInsensitiveOption);
                header = QString::fromLatin1(header).replace(length, "\\1" + QString::number(body.size())).toLatin1();
            }
            client->write(header + body);
        }
    });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
}

}  // namespace vexta::test
