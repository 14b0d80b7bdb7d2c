#include "platform/PasswordVault.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta {

namespace {

const QString kMark = QStringLiteral("$vx1$");

bool ReadAll(int fd, unsigned char* buf, size_t len)
{
    size_t got = 0;
    while (got < len) {
        ssize_t n = ::read(fd, buf + got, len - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* buf, size_t len)
{
    size_t done = 0;
    while (done < len) {
        ssize_t n = ::write(fd, buf + done, len - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Reads the key, making it (and its folder) on first use.
bool LoadKey(unsigned char key[crypto_secretbox_KEYBYTES], bool create)
{
    if (sodium_init() < 0)
        return false;
    const QString name = TPasswordVault::KeyFileName();
    const QByteArray path = QFile::encodeName(name);
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        bool ok = ReadAll(fd, key, crypto_secretbox_KEYBYTES);
        ::close(fd);
        return ok;
    }
    if (errno != ENOENT || !create)
        return false;

    const QByteArray dir = QFile::encodeName(QFileInfo(name).absolutePath());
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        return false;
    ::chmod(dir.constData(), 0700);

    // A temporary name, then a hard link: two copies starting at once end up with one key.
    const QByteArray tmp = path + ".tmp" + QByteArray::number(qint64(::getpid()));
    fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    crypto_secretbox_keygen(key);
    bool ok = WriteAll(fd, key, crypto_secretbox_KEYBYTES) && ::fsync(fd) == 0;
    ::close(fd);
    if (ok && ::link(tmp.constData(), path.constData()) != 0)
        ok = false;
    ::unlink(tmp.constData());
    if (!ok) {
        // Another copy won the race: use its key.
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        ok = ReadAll(fd, key, crypto_secretbox_KEYBYTES);
        ::close(fd);
    }
    return ok;
}

}  // namespace

QString TPasswordVault::KeyFileName()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + "/.config";
    return base + "/Vexta/vault.key";
}

bool TPasswordVault::IsProtected(const QString& stored)
{
    return stored.startsWith(kMark);
}

bool TPasswordVault::Protect(const QString& clear, QString& sealed)
{
    sealed.clear();
    if (clear.isEmpty())
        return true;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!LoadKey(key, true))
        return false;
    QByteArray plain = clear.toUtf8();
    QByteArray box(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          size_t(plain.size()), out, key);
    sodium_memzero(key, sizeof key);
    sodium_memzero(plain.data(), size_t(plain.size()));
    sealed = kMark + QString::fromLatin1(box.toBase64());
    return true;
}

bool TPasswordVault::Unprotect(const QString& stored, QString& clear)
{
    clear.clear();
    if (!IsProtected(stored)) {
        clear = stored;
        return true;
    }
    const QByteArray box = QByteArray::fromBase64(stored.mid(kMark.size()).toLatin1());
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!LoadKey(key, false))
        return false;
    const auto* in = reinterpret_cast<const unsigned char*>(box.constData());
    QByteArray plain(box.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    const bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                               in + crypto_secretbox_NONCEBYTES,
                                               size_t(box.size()) - crypto_secretbox_NONCEBYTES, in, key) == 0;
    sodium_memzero(key, sizeof key);
    if (ok)
        clear = QString::fromUtf8(plain);
    sodium_memzero(plain.data(), size_t(plain.size()));
    return ok;
}

}  // namespace vexta
