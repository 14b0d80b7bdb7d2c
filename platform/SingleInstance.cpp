#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vexta {

TSingleInstance::TSingleInstance(const QString& name, const QString& folder, QObject* parent) : QObject(parent)
{
    const QFileInfo info(folder.isEmpty() ? ProgramDir() : folder);
    folder_ = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    // Short enough for a socket path, whatever the folder's length.
    const QByteArray key = QCryptographicHash::hash(QFile::encodeName(folder_), QCryptographicHash::Sha256).toHex().left(16);
    endpoint_ = name + "-" + QString::fromLatin1(key);
    connect(&server_, &TLocalTransportServer::MessageReceived, this,
            [this](TLocalTransport*, qint32, qint64) { emit ShowRequested(); });
}

TSingleInstance::~TSingleInstance()
{
    server_.Close();
    if (lockFd_ >= 0)
        ::close(lockFd_);  // releases the lock
}

QString TSingleInstance::LockPath() const
{
    const QString endpoint = TLocalTransport::EndpointPath(endpoint_);
    return endpoint.isEmpty() ? QString() : endpoint + ".lock";
}

bool TSingleInstance::Acquire()
{
    if (lockFd_ >= 0)
        return true;
    const QString path = LockPath();
    if (path.isEmpty())
        return true;  // no private folder to coordinate in: run rather than refuse to start
    // O_CLOEXEC: programs we start must not inherit the lock and keep it after we end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.constData(), size_t(pid.size())) < 0) {
        // the pid is for people reading the folder; the lock works without it
    }
    server_.Listen(endpoint_);
    return true;
}

bool TSingleInstance::SignalRunningCopy()
{
    TLocalTransport client;
    if (!client.ConnectTo(endpoint_))
        return false;
    const bool sent = client.Send(0, 0, true);
    client.Close();
    return sent;
}

}  // namespace vexta
