#include "platform/SingleInstance.h"

#include "platform/ProgramDir.h"
#include "platform/UserFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vexta {

TSingleInstance::TSingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent), name_(name)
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
    return folder_ + "/" + name_ + ".lock";
}

bool TSingleInstance::Acquire()
{
    if (lockFd_ >= 0)
        return true;
    const QString path = LockPath();
    // O_CLOEXEC: programs we start must not inherit the lock and keep it after we end.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;  // a folder we cannot write to: run rather than refuse to start
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    server_.Listen(endpoint_);
    // Our pid (for people reading the folder) and where we listen: a second copy started with another
    // runtime folder finds us there.
    const QByteArray said = QByteArray::number(qint64(::getpid())) + "\n" +
                            QFile::encodeName(TLocalTransport::EndpointPath(endpoint_)) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::write(fd, said.constData(), size_t(said.size())) < 0) {
        // the lock works without them
    }
    return true;
}

bool TSingleInstance::SignalRunningCopy()
{
    TLocalTransport client;
    if (!client.ConnectTo(endpoint_)) {
        TUserFile lock(LockPath());
        const QByteArray said = lock.Open(4096) ? lock.readAll() : QByteArray();
        const QString path = QFile::decodeName(said.split('\n').value(1));
        if (!path.startsWith('/') || !client.ConnectTo(path))
            return false;
    }
    const bool sent = client.Send(0, 0, true);
    client.Close();
    return sent;
}

}  // namespace vexta
