/*
 * Runs a private pulseaudio server and a real fldigi for station tests, plus a relay in front of
 * fldigi's XML-RPC port. TPulseAudio writes a startup script into its temporary folder, starts
 * pulseaudio on it and waits for the FIFO source to appear. TRealFldigi starts its Xvfb, seeds
 * fldigi's settings, then starts fldigi on a probed free port, trying up to three ports, and
 * counts it as started once fldigi.name_version answers. Static helpers read /proc to list
 * listening sockets and to find which of them belong to the fldigi holding a given XML-RPC port.
 * TFldigiRelay gives each accepted client its own upstream socket and splits both byte streams
 * into HTTP messages, so it can record method names and rewrite rx.get_data answers.
 */
#include "tests/station/RealFldigi.h"

#include "tests/station/StationTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QtEndian>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTcpSocket>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace vexta::test {

namespace {

// One HTTP message out of a buffer: its header and body once both are there, else nothing taken.
bool TakeHttpMessage(QByteArray& buffer, QByteArray& header, QByteArray& body)
{
    // The header ends at the first blank line; until it has arrived nothing is taken and the
    // buffer stays untouched.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    static const QRegularExpression length("content-length:\\s*(\\d+)", QRegularExpression::CaseInsensitiveOption);
    const auto match = length.match(QString::fromLatin1(buffer.left(end)));
    // A header without Content-Length counts as a body of 0 bytes.
    const qsizetype size = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    // Example: the header ends at index 40 and Content-Length is 10, so 54 bytes are needed; with
    // 50 buffered it returns false and waits for more.
    if (buffer.size() < end + 4 + size)
        return false;
    header = buffer.left(end + 4);
    body = buffer.mid(end + 4, size);
    // Only this message is removed, so a second pipelined message stays for the next call.
    buffer.remove(0, end + 4 + size);
    return true;
}

}  // namespace

bool TPulseAudio::Start(QString* why)
{
    const QString program = QStandardPaths::findExecutable("pulseaudio");
    if (program.isEmpty()) {
        *why = "pulseaudio is not installed (the pulseaudio package of tools/packages.txt)";
        return false;
    }
    QFile script(dir_.path() + "/default.pa");
    if (!script.open(QIODevice::WriteOnly)) {
        *why = "no folder for the sound server";
        return false;
    }
    // The unix socket made here is the one Server() names, and the pipe source reads the FIFO that
    // SourceFifo() names.
    script.write("load-module module-native-protocol-unix auth-anonymous=1 socket=" + dir_.path().toUtf8() + "/native\n"
                 "load-module module-pipe-source source_name=rx format=s16le rate=8000 channels=1 file=" +
                 SourceFifo().toUtf8() + "\n"
                 "load-module module-null-sink sink_name=tx\n"
                 "set-default-source rx\nset-default-sink tx\n");
    script.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_RUNTIME_DIR point into the temporary folder, so the server's own files go
    // there.
    env.insert("HOME", dir_.path());
    env.insert("XDG_RUNTIME_DIR", dir_.path());
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, {"-n", "-F", script.fileName(), "--daemonize=no", "--exit-idle-time=-1",
                             "--use-pid-file=no", "--system=false", "--disable-shm=yes"});
    if (!process_.waitForStarted(10000)) {
        *why = "pulseaudio did not start: " + process_.errorString();
        return false;
    }
    // The pipe source creates the FIFO once its module loads. A timeout or an early exit is
    // reported with the last 500 bytes of the merged output.
    if (!WaitUntil([&] { return QFileInfo::exists(SourceFifo()) || process_.state() != QProcess::Running; }, 10000) ||
        process_.state() != QProcess::Running) {
        *why = "pulseaudio ended: " + QString::fromLocal8Bit(process_.readAll().right(500));
        return false;
    }
    return true;
}

void TPulseAudio::Stop()
{
    StopTestProcess(process_);
}

void TRealFldigi::SeedSettings(const QString& folder)
{
    // AUDIOIO 3: no sound system (file I/O only); CONFIRMEXIT 0: no question at exit. A settings file
    // at all is what keeps fldigi from its first-run wizard.
    QFile file(folder + "/fldigi_def.xml");
    // If the file cannot be written, nothing is seeded and no error is reported.
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FLDIGI_DEFS>\n<AUDIOIO>3</AUDIOIO>\n"
               "<CONFIRMEXIT>0</CONFIRMEXIT>\n</FLDIGI_DEFS>\n");
}

namespace {

// One listening row of the kernel's tables; the inode ties it to the socket links under
// /proc/<pid>/fd.
struct TListener {
    QString address;
    quint16 port = 0;
    QByteArray inode;
};

// The listening TCP sockets of this machine, as the kernel lists them.
std::vector<TListener> Listeners()
{
    std::vector<TListener> listeners;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(table);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();  // the heading
        while (!file.atEnd()) {
            // After simplified(), f[1] is the local "address:port" in hex, f[3] the state and f[9]
            // the socket inode.
            const QList<QByteArray> f = file.readLine().simplified().split(' ');
            if (f.size() < 10 || f[3] != "0A")  // 0A: listening
                continue;
            const QList<QByteArray> local = f[1].split(':');
            if (local.size() != 2)
                continue;
            // The address in the kernel's byte order, four bytes at a time.
            QByteArray raw = QByteArray::fromHex(local[0]);
            // Reverses each 4-byte group, as needed on a little-endian host. Example: "0100007F"
            // becomes the bytes 7F 00 00 01, which is 127.0.0.1.
            for (qsizetype i = 0; i + 4 <= raw.size(); i += 4)
                std::reverse(raw.begin() + i, raw.begin() + i + 4);
            TListener listener;
            // Four bytes make an IPv4 address; otherwise the row came from tcp6 and holds 16
            // bytes.
            listener.address = raw.size() == 4 ? QHostAddress(qFromBigEndian<quint32>(raw.constData())).toString()
                                               : QHostAddress(reinterpret_cast<const quint8*>(raw.constData())).toString();
            // The port is hex, so "1F90" gives 8080.
            listener.port = quint16(local[1].toUInt(nullptr, 16));
            listener.inode = f[9];
            listeners.push_back(listener);
        }
    }
    return listeners;
}

}  // namespace

QStringList TRealFldigi::ListeningAddresses(quint16 port)
{
    QStringList addresses;
    // One entry per table row, so an address can appear once from each table.
    for (const TListener& listener : Listeners())
        if (listener.port == port)
            addresses << listener.address;
    return addresses;
}

QStringList TRealFldigi::ListenersOfFldigiOn(quint16 port)
{
    // The fldigi process: the one given this XML-RPC port on its command line.
    QSet<QByteArray> inodes;
    // Every /proc directory is tried. Only those whose command line holds --xmlrpc-server-port
    // followed by exactly this port are taken.
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        // /proc/<pid>/cmdline separates the arguments with NUL bytes.
        const QList<QByteArray> arguments = cmdline.readAll().split('\0');
        const qsizetype at = arguments.indexOf("--xmlrpc-server-port");
        if (at < 0 || at + 1 >= arguments.size() || arguments[at + 1] != QByteArray::number(port))
            continue;
        for (const QString& fd : QDir("/proc/" + pid + "/fd").entryList(QDir::System)) {
            char target[64] = {};
            const QByteArray link = ("/proc/" + pid + "/fd/" + fd).toLocal8Bit();
            // readlink writes no terminating NUL and returns -1 on failure; the length it returns
            // bounds the text, and a failure gives empty text.
            const ssize_t size = ::readlink(link.constData(), target, sizeof target - 1);
            const QByteArray text(target, size > 0 ? size : 0);
            // For "socket:[12345]", mid(8, size - 9) keeps "12345".
            if (text.startsWith("socket:[") && text.endsWith("]"))
                inodes.insert(text.mid(8, text.size() - 9));
        }
    }
    QStringList listeners;
    for (const TListener& listener : Listeners())
        if (inodes.contains(listener.inode))
            listeners << listener.address + " " + QString::number(listener.port);
    // Sorted so that the result does not depend on the order of the kernel's rows.
    listeners.sort();
    return listeners;
}

quint16 TRealFldigi::FreePort()
{
    QTcpServer probe;
    // Port 0 lets the system choose. The probe closes on return, so another process may take the
    // port before fldigi binds it, which is why Start retries.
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
    // The display comes first because fldigi is given its DISPLAY.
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
        // The check also returns true when fldigi has exited, so a crash does not wait out the
        // full kStartWaitMs.
        const bool answered = WaitUntil(
            [&] {
                if (process_.state() != QProcess::Running)
                    return true;
                // Drains the merged output so it does not pile up while polling.
                process_.readAll();  // its chatter about missing sound servers
                return Call("fldigi.name_version").Ok;
            },
            kStartWaitMs);
        if (answered && process_.state() == QProcess::Running)
            return true;
        // If fldigi is still running but silent, it is stopped and no further port is tried. If it
        // has exited, the loop tries a fresh port, and after the third try *why holds the last
        // exit output.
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
        // fldigi is first asked to quit over XML-RPC, then terminated, and killed only if it still
        // has not exited.
        Call("fldigi.terminate", {0});
        if (!process_.waitForFinished(10000)) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }
    // The display is stopped even when fldigi was never running.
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
    // If the callback has not run within the client's timeout plus 2 s, the result is marked "no
    // answer".
    if (!WaitUntil([&] { return done; }, TXmlRpcClient::kTimeoutMs + 2000))
        result.Error = "no answer";
    return result;
}

QString TRealFldigi::ReceivePaneOn(quint16 port)
{
    // If the length call fails, toInt gives 0, so the text call asks for nothing.
    const int length = CallOn(port, "text.get_rx_length").Value.toInt();
    const TXmlRpcResult text = CallOn(port, "text.get_rx", {0, length});
    return QString::fromLatin1(text.Value.toByteArray());
}

TFldigiRelay::TFldigiRelay(quint16 fldigiPort) : fldigiPort_(fldigiPort)
{
    // The port is chosen by the system and read back through Port().
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal can stand for several.
        while (QTcpSocket* client = server_.nextPendingConnection())
            Serve(client);
    });
}

void TFldigiRelay::Serve(QTcpSocket* client)
{
    // The relay owns the client, and upstream is a child of the client, so deleting the client
    // also deletes its upstream socket.
    client->setParent(this);
    auto* upstream = new QTcpSocket(client);
    upstream->connectToHost(QHostAddress::LocalHost, fldigiPort_);
    struct TState {
        QByteArray fromClient, fromFldigi;
        std::deque<QString> asked;
    };
    // Both handlers share this state, which lives as long as either connection holds it.
    auto state = std::make_shared<TState>();
    connect(client, &QTcpSocket::readyRead, this, [this, client, upstream, state] {
        state->fromClient += client->readAll();
        QByteArray header, body;
        while (TakeHttpMessage(state->fromClient, header, body)) {
            QString method;
            QVariantList params;
            DecodeXmlRpcCall(body, method, params);
            methods_ << method;
            // Answers are paired with requests in order, so the queue tells which method each
            // answer belongs to.
            state->asked.push_back(method);
            // The request is forwarded unchanged; only its method name is read.
            upstream->write(header + body);
        }
    });
    connect(upstream, &QTcpSocket::readyRead, this, [this, client, upstream, state] {
        state->fromFldigi += upstream->readAll();
        QByteArray header, body;
        while (TakeHttpMessage(state->fromFldigi, header, body)) {
            // An answer with no matching request gets an empty method and is passed through
            // untouched.
            const QString method = state->asked.empty() ? QString() : state->asked.front();
            if (!state->asked.empty())
                state->asked.pop_front();
            const qsizetype open = body.indexOf("<base64>"), close = body.indexOf("</base64>");
            if (method == "rx.get_data" && !inject_.isEmpty() && open >= 0 && close > open) {
                // Keeps the "<base64>" tag (8 characters) and everything from "</base64>" on,
                // replacing only the payload.
                body = body.left(open + 8) + inject_.toBase64() + body.mid(close);
                // Cleared so Injected() reports true once the text has been delivered.
                inject_.clear();
                static const QRegularExpression length("(content-length:\\s*)\\d+",
                                                       QRegularExpression::CaseInsensitiveOption);
                // The Content-Length value is replaced with the new body size; "\\1" keeps the
                // header name and its spacing.
                header = QString::fromLatin1(header).replace(length, "\\1" + QString::number(body.size())).toLatin1();
            }
            client->write(header + body);
        }
    });
    connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    // When fldigi closes its side, the client is disconnected too, which in turn schedules the
    // client's deletion.
    connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
}

}  // namespace vexta::test
