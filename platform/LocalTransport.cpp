#include "platform/LocalTransport.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta {

namespace {

constexpr int kFrameSize = 12;

// A folder we own alone, or nothing: someone else's folder must never hold our sockets.
bool IsPrivateFolder(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

TLocalTransport::TLocalTransport(QObject* parent) : QObject(parent) {}

TLocalTransport::TLocalTransport(QLocalSocket* accepted, QObject* parent) : QObject(parent)
{
    Attach(accepted);
}

TLocalTransport::~TLocalTransport()
{
    if (socket_)
        socket_->disconnect(this);
}

QString TLocalTransport::RuntimeDir()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString dir = base.isEmpty() ? QDir::tempPath() + "/vexta-" + QString::number(::getuid()) : base + "/vexta";
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
    }
    return IsPrivateFolder(dir) ? dir : QString();
}

QString TLocalTransport::EndpointPath(const QString& name)
{
    const QString dir = RuntimeDir();
    if (dir.isEmpty())
        return QString();
    return dir + "/" + name + "-" + QString::number(::getuid());
}

bool TLocalTransport::PeerIsSameUser(qintptr socketDescriptor)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

bool TLocalTransport::ConnectTo(const QString& name, int timeoutMs)
{
    Close();
    const QString path = name.startsWith('/') ? name : EndpointPath(name);
    if (path.isEmpty())
        return false;
    auto* socket = new QLocalSocket(this);
    socket->connectToServer(path);
    if (!socket->waitForConnected(timeoutMs) || !PeerIsSameUser(socket->socketDescriptor())) {
        socket->abort();
        delete socket;
        return false;
    }
    Attach(socket);
    return true;
}

void TLocalTransport::Attach(QLocalSocket* socket)
{
    socket_ = socket;
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &TLocalTransport::ReadFrames);
    connect(socket_, &QLocalSocket::disconnected, this, &TLocalTransport::Disconnected);
    if (socket_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &TLocalTransport::ReadFrames, Qt::QueuedConnection);
}

bool TLocalTransport::IsConnected() const
{
    return socket_ && socket_->state() == QLocalSocket::ConnectedState;
}

bool TLocalTransport::Send(qint32 wParam, qint64 lParam, bool wait)
{
    if (!IsConnected())
        return false;
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << wParam << lParam;
    if (socket_->write(frame) != kFrameSize)
        return false;
    if (wait)
        return socket_->waitForBytesWritten(1000) || socket_->bytesToWrite() == 0;
    socket_->flush();
    return true;
}

void TLocalTransport::Close()
{
    if (!socket_)
        return;
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
}

void TLocalTransport::ReadFrames()
{
    // A handler may close this transport; keep the socket alive until the loop is done with it.
    QPointer<QLocalSocket> socket = socket_;
    while (socket && socket == socket_ && socket->bytesAvailable() >= kFrameSize) {
        QDataStream in(socket->read(kFrameSize));
        in.setByteOrder(QDataStream::BigEndian);
        qint32 wParam = 0;
        qint64 lParam = 0;
        in >> wParam >> lParam;
        emit MessageReceived(wParam, lParam);
    }
}

}  // namespace vexta
