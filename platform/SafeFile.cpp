#include "platform/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta {

namespace {

constexpr qsizetype kBufferSize = 64 * 1024;

TSafeFile::TFaultHook& FaultHook()
{
    static TSafeFile::TFaultHook hook;
    return hook;
}

QString ErrnoText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Writes all of it, retrying short writes and interrupts; the errno on failure, 0 on success.
int WriteAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
    }
    return 0;
}

// A folder's lock: writers hold it shared while they make their temporary and lock it, a sweep holds it
// alone, so a sweep never meets a temporary in the moment between its making and its lock.
class TFolderLock {
public:
    TFolderLock(const QString& folder, int operation)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        held_ = fd_ >= 0 && ::flock(fd_, operation) == 0;
    }
    ~TFolderLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// ".<name>.XXXXXX": what Open makes beside a target (mkostemp's six letters and digits).
bool IsTemporaryName(const QString& entry, const QString& target)
{
    if (entry.size() < 9 || !entry.startsWith(u'.') || entry.at(entry.size() - 7) != u'.')
        return false;
    for (qsizetype i = entry.size() - 6; i < entry.size(); ++i)
        if (!entry.at(i).isLetterOrNumber() || entry.at(i).unicode() > 127)
            return false;
    const QStringView name = QStringView(entry).mid(1, entry.size() - 8);
    return target.isEmpty() ? !name.isEmpty() : name == target;
}

// Removes the temporaries of target (of every target when empty) in folder that no writer holds: a
// writer keeps its temporary locked until it is renamed or removed, so one that can be locked is of a
// writer that died on the way (a kill, a crash, a power cut).
int ClearDeadTemporariesOf(const QString& folder, const QString& target)
{
    const QDir dir(folder);
    const QString pattern = (target.isEmpty() ? QStringLiteral("*") : "." + target) + ".??????";
    const QStringList entries = dir.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System);
    if (entries.isEmpty())
        return 0;
    const TFolderLock alone(folder, LOCK_EX | LOCK_NB);
    if (!alone.Held())
        return 0;  // a writer is making its temporary: the next write or start clears them
    int removed = 0;
    for (const QString& entry : entries) {
        // A sweep of a whole folder takes only the temporaries of files that are there: a hidden file
        // of the user's that merely looks like one is left alone.
        if (!IsTemporaryName(entry, target) || (target.isEmpty() && !dir.exists(entry.mid(1, entry.size() - 8))))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

void SyncFolderOf(const QString& fileName)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

TSafeFile::TSafeFile(QString fileName) : fileName_(std::move(fileName)) {}

TSafeFile::~TSafeFile() { Discard(); }

void TSafeFile::SetFaultHookForTests(TFaultHook hook) { FaultHook() = std::move(hook); }

bool TSafeFile::Fail(const QString& what, int err)
{
    if (!failed_)
        error_ = "Cannot write " + fileName_ + ": " + what + (err ? ": " + ErrnoText(err) : QString());
    failed_ = true;
    return false;
}

bool TSafeFile::Open()
{
    Discard();
    failed_ = false;
    error_.clear();
    written_ = 0;
    const QFileInfo info(fileName_);
    if (info.exists() && !info.isFile())
        return Fail("it is not a regular file", 0);
    // What a writer of this file that died left beside it goes first.
    ClearDeadTemporariesOf(info.absolutePath(), info.fileName());
    // The temporary lies beside the target, so the rename stays on one file system. It stays locked
    // until it is renamed or removed: a sweep takes only those whose writer is gone.
    QByteArray pattern = QFile::encodeName(info.absolutePath() + "/." + info.fileName() + ".XXXXXX");
    int fd = -1;
    {
        const TFolderLock making(info.absolutePath(), LOCK_SH);
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0)
            ::flock(fd, LOCK_EX | LOCK_NB);
    }
    if (fd < 0)
        return Fail("cannot create a temporary file", errno);
    // The new file keeps the old one's permissions (mkostemp makes 0600); a new file follows the umask.
    if (info.exists()) {
        struct stat st {};
        if (::stat(QFile::encodeName(fileName_).constData(), &st) == 0)
            ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    fd_ = fd;
    tempName_ = QFile::decodeName(pattern);
    return true;
}

bool TSafeFile::Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }

bool TSafeFile::Write(const char* data, qint64 size)
{
    if (failed_)
        return false;
    if (fd_ < 0)
        return Fail("the file is not open", 0);
    // The buffer is made once and never outgrown: what would not fit goes out first, and a write as
    // large as the buffer goes to the file as it is.
    if (buffer_.size() + size > kBufferSize && !FlushBuffer())
        return false;
    if (size >= kBufferSize)
        return WriteThrough(data, size);
    if (buffer_.capacity() < kBufferSize)
        buffer_.reserve(kBufferSize);
    buffer_.append(data, size);
    return true;
}

bool TSafeFile::WriteThrough(const char* data, qint64 size)
{
    const qint64 after = written_ + size;
    if (const auto& hook = FaultHook()) {
        if (const int err = hook(fileName_, after))
            return Fail("write failed", err);
    }
    if (const int err = WriteAll(fd_, data, size))
        return Fail("write failed", err);
    written_ = after;
    return true;
}

bool TSafeFile::FlushBuffer()
{
    if (buffer_.isEmpty())
        return !failed_;
    if (!WriteThrough(buffer_.constData(), buffer_.size()))
        return false;
    // Emptied with its memory kept: clear() would free it at every flush, and the allocator hand it back
    // to the system and map it again (most of a large export's time went there).
    buffer_.resize(0);
    return true;
}

bool TSafeFile::Commit()
{
    if (fd_ < 0)
        return failed_ ? false : Fail("the file is not open", 0);
    bool ok = !failed_ && FlushBuffer();
    if (ok && ::fsync(fd_) != 0)
        ok = Fail("sync failed", errno);
    // The lock stays on through a second descriptor until the rename is done.
    const int lockFd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    struct TUnlock {
        int fd;
        ~TUnlock()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } unlock{lockFd};
    if (::close(fd_) != 0 && ok)
        ok = Fail("close failed", errno);
    fd_ = -1;
    if (ok && ::rename(QFile::encodeName(tempName_).constData(), QFile::encodeName(fileName_).constData()) != 0)
        ok = Fail("cannot replace the file", errno);
    if (!ok) {
        ::unlink(QFile::encodeName(tempName_).constData());
        tempName_.clear();
        return false;
    }
    tempName_.clear();
    SyncFolderOf(fileName_);
    return true;
}

void TSafeFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempName_.isEmpty()) {
        ::unlink(QFile::encodeName(tempName_).constData());
        tempName_.clear();
    }
    buffer_.clear();
}

int ClearDeadTemporaries(const QString& folder)
{
    return ClearDeadTemporariesOf(folder, QString());
}

bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error)
{
    TSafeFile file(fileName);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

TFileStamp TFileStamp::Of(const QString& fileName)
{
    struct stat st {};
    TFileStamp stamp;
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && S_ISREG(st.st_mode))
        stamp = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), qint64(st.st_size)};
    return stamp;
}

bool AppendToFileSafely(const QString& fileName, TFileStamp* stamp, const QByteArray& bytes, QString* error)
{
    auto fail = [&](const QString& what, int err) {
        if (error)
            *error = "Cannot write " + fileName + ": " + what + (err ? ": " + ErrnoText(err) : QString());
        return false;
    };
    if (!stamp->Known())
        return fail("nothing is known of the file", 0);
    // No O_CREAT: a file that went away is written whole again, not begun as a fragment.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail("cannot open the file", errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || std::uint64_t(st.st_dev) != stamp->Device ||
        std::uint64_t(st.st_ino) != stamp->Inode || qint64(st.st_size) != stamp->Size)
        return fail("the file changed since it was written", 0);
    const qint64 after = stamp->Size + bytes.size();
    int err = 0;
    if (const auto& hook = FaultHook())
        err = hook(fileName, after);
    if (!err)
        err = WriteAll(fd, bytes.constData(), bytes.size());
    if (!err && ::fdatasync(fd) != 0)
        err = errno;
    if (err) {
        // What got out is cut off again, so the file stays as it was when the caller replaces it.
        if (::ftruncate(fd, off_t(stamp->Size)) == 0)
            ::fdatasync(fd);
        return fail("write failed", err);
    }
    stamp->Size = after;
    return true;
}

// --- A file that follows ------------------------------------------------------------------------------

struct TFileMirror::TShared {
    QString fileName;
    std::mutex lock;
    std::condition_variable changed, written;
    QByteArray pending;
    std::uint64_t version = 0, done = 0;
    bool stop = false;
    std::thread writer;
    // Lives on the mirror's thread: the writer's reports reach OnWritten through its event loop.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    TFileMirror* owner = nullptr;

    void Run()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [this] { return stop || version > done; });
            if (version == done)
                return;
            const QByteArray bytes = std::move(pending);
            pending.clear();
            const std::uint64_t writing = version;
            hold.unlock();
            QString error;
            WriteFileSafely(fileName, bytes, &error);
            hold.lock();
            done = writing;
            written.notify_all();
            QMetaObject::invokeMethod(
                context.get(),
                [this, writing, error] {
                    if (owner && owner->OnWritten)
                        owner->OnWritten(writing, error);
                },
                Qt::QueuedConnection);
        }
    }
};

TFileMirror::TFileMirror(QString fileName) : shared_(std::make_unique<TShared>())
{
    shared_->fileName = std::move(fileName);
    shared_->owner = this;
}

TFileMirror::~TFileMirror()
{
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->stop = true;
    }
    shared_->changed.notify_all();
    if (shared_->writer.joinable())
        shared_->writer.join();
    // Reports still on their way to the event loop go with the context.
    shared_->context.reset();
}

const QString& TFileMirror::FileName() const { return shared_->fileName; }

std::uint64_t TFileMirror::Replace(QByteArray bytes)
{
    std::uint64_t version = 0;
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->pending = std::move(bytes);
        version = ++shared_->version;
        if (!shared_->writer.joinable())
            shared_->writer = std::thread([shared = shared_.get()] { shared->Run(); });
    }
    shared_->changed.notify_all();
    return version;
}

std::uint64_t TFileMirror::Version() const
{
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->version;
}

std::uint64_t TFileMirror::DoneVersion() const
{
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->done;
}

void TFileMirror::Flush() const
{
    std::unique_lock<std::mutex> hold(shared_->lock);
    shared_->written.wait(hold, [this] { return shared_->done == shared_->version; });
}

}  // namespace vexta
