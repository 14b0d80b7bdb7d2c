// A DX cluster node of our own on 127.0.0.1 (a free port): it opens with telnet negotiation and a call
// prompt that has no line end, asks for a password when told to, then takes commands and sends what the
// test pushes (spot, WWV and talk lines). It can drop every link and refuse new ones. Header-only and
// without moc, so the flood benchmark runs it on a thread of its own as well.
#pragma once

#include "tests/support/WaitFor.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <functional>
#include <memory>

namespace vexta::test {

class TNodeSimulator {
public:
    struct TOptions {
        QByteArray Greeting = "Welcome to SIM-1, a test node\r\n";
        QByteArray Negotiation = QByteArray("\xff\xfd\x18\xff\xfb\x01", 6);  // DO TERMINAL-TYPE, WILL ECHO
        QByteArray CallPrompt = "Please enter your call: ";
        bool AskPassword = false;
        QByteArray PasswordPrompt = "password: ";
        QByteArray Prompt = "N0CALL de SIM-1 12-Jan-2024 1200Z >";
    };

    struct TClient {
        QPointer<QTcpSocket> Socket;
        int Stage = 0;  // 0 call, 1 password, 2 logged in
        QByteArray Buffer;
        QString Call, Password;
    };

    TNodeSimulator() : server_(std::make_unique<QTcpServer>()) {}
    explicit TNodeSimulator(TOptions options) : options_(std::move(options)), server_(std::make_unique<QTcpServer>()) {}
    ~TNodeSimulator() { DropAll(); }

    bool Listen(quint16 port = 0)
    {
        if (!server_->listen(QHostAddress::LocalHost, port))
            return false;
        port_ = server_->serverPort();
        QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
        return true;
    }
    quint16 Port() const { return port_; }
    TOptions& Options() { return options_; }

    // New links are refused until Resume (the port stays ours to listen on again).
    void Refuse() { server_->close(); }
    bool Resume()
    {
        server_ = std::make_unique<QTcpServer>();
        return Listen(port_);
    }
    void DropAll()
    {
        for (TClient& c : clients_)
            if (c.Socket)
                c.Socket->abort();
        clients_.clear();
    }

    // Sends to every logged-in link.
    void Send(const QByteArray& bytes)
    {
        for (TClient& c : clients_)
            if (c.Socket && c.Stage == 2)
                c.Socket->write(bytes);
    }
    void SendLine(const QString& line) { Send(line.toLatin1() + "\r\n"); }

    int Accepted() const { return accepted_; }
    int LoggedIn() const
    {
        int n = 0;
        for (const TClient& c : clients_)
            n += c.Socket && c.Stage == 2;
        return n;
    }
    const QList<TClient>& Clients() const { return clients_; }
    // Every line any link sent after its login (without line ends), and every byte received at all.
    const QStringList& Commands() const { return commands_; }
    const QByteArray& Raw() const { return raw_; }

    // Runs the event loop until ready() holds or timeoutMs pass.
    static bool WaitFor(const std::function<bool()>& ready, int timeoutMs = 5000)
    {
        return test::WaitFor(ready, timeoutMs);
    }

private:
    void Accept()
    {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            ++accepted_;
            socket->setParent(nullptr);
            clients_.append({socket});
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(options_.Negotiation + options_.Greeting + options_.CallPrompt);
        }
    }

    void Read(QTcpSocket* socket)
    {
        for (TClient& c : clients_) {
            if (c.Socket != socket)
                continue;
            const QByteArray bytes = socket->readAll();
            raw_ += bytes;
            for (char ch : bytes) {
                if (ch == '\r' || ch == '\n') {
                    if (!c.Buffer.isEmpty() || ch == '\r')
                        Line(c, QString::fromLatin1(c.Buffer));
                    c.Buffer.clear();
                } else if (uchar(ch) >= 32 && uchar(ch) < 127) {
                    c.Buffer += ch;  // telnet answers (bytes 251..255 and options) are not text
                }
            }
        }
    }

    void Line(TClient& c, const QString& line)
    {
        switch (c.Stage) {
        case 0:
            c.Call = line;
            if (options_.AskPassword) {
                c.Stage = 1;
                c.Socket->write(options_.PasswordPrompt);
            } else {
                LoggedIn(c);
            }
            break;
        case 1:
            c.Password = line;
            LoggedIn(c);
            break;
        default:
            commands_ << line;
            break;
        }
    }

    void LoggedIn(TClient& c)
    {
        c.Stage = 2;
        c.Socket->write("Hello " + c.Call.toLatin1() + ", this is SIM-1\r\n" + options_.Prompt + "\r\n");
    }

    TOptions options_;
    std::unique_ptr<QTcpServer> server_;
    quint16 port_ = 0;
    QList<TClient> clients_;
    int accepted_ = 0;
    QStringList commands_;
    QByteArray raw_;
};

}  // namespace vexta::test
