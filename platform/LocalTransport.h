// One connection of the per-user local message transport.
//
// Both ends exchange fixed frames of 12 bytes: the 32-bit wParam and the 64-bit lParam, big-endian. The
// sockets live in a per-user folder of mode 0700, and each end checks that the process at the other end
// runs under the same user (SO_PEERCRED) before it reads a single frame.
#pragma once

#include <QObject>
#include <QString>

class QLocalSocket;

namespace vexta {

class TLocalTransport : public QObject {
    Q_OBJECT
public:
    explicit TLocalTransport(QObject* parent = nullptr);
    // Takes over a connection a server accepted; the caller checked its user.
    TLocalTransport(QLocalSocket* accepted, QObject* parent);
    ~TLocalTransport() override;

    // The per-user folder of the sockets and locks: $XDG_RUNTIME_DIR, else a folder of ours in the temp
    // folder; created with mode 0700. Empty when no folder of ours can be had.
    static QString RuntimeDir();
    // The socket path of an endpoint name: RuntimeDir()/<name>-<user id>.
    static QString EndpointPath(const QString& name);
    // True when the process at the other end of the socket runs under our user id.
    static bool PeerIsSameUser(qintptr socketDescriptor);

    // Connects to the endpoint (a name, or a socket path beginning with "/"); false when nobody listens
    // there or it belongs to another user.
    bool ConnectTo(const QString& name, int timeoutMs = 1000);
    bool IsConnected() const;
    // False when not connected; wait blocks until the frame has left.
    bool Send(qint32 wParam, qint64 lParam, bool wait = false);
    void Close();

signals:
    void MessageReceived(qint32 wParam, qint64 lParam);
    void Disconnected();

private:
    void Attach(QLocalSocket* socket);
    void ReadFrames();

    QLocalSocket* socket_ = nullptr;
};

}  // namespace vexta
