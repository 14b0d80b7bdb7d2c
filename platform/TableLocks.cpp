#include "platform/TableLocks.h"

#include <sqlite3.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vexta {

namespace {

using TFcntl = int (*)(int, int, ...);

TFcntl realFcntl = nullptr;
bool installed = false;

// The byte ranges this process holds locked on one file, and the descriptor that holds them.
struct THolder {
    int fd = -1;
    std::map<off_t, off_t> ranges;  // start -> end (exclusive), disjoint
};

std::mutex& Guard()
{
    static std::mutex m;
    return m;
}

std::map<std::pair<dev_t, ino_t>, THolder>& Holders()
{
    static std::map<std::pair<dev_t, ino_t>, THolder> h;
    return h;
}

void RemoveRange(std::map<off_t, off_t>& ranges, off_t start, off_t end)
{
    auto it = ranges.upper_bound(start);
    if (it != ranges.begin())
        --it;
    while (it != ranges.end() && it->first < end) {
        const off_t s = it->first;
        const off_t e = it->second;
        if (e <= start) {
            ++it;
            continue;
        }
        it = ranges.erase(it);
        if (s < start)
            ranges.emplace(s, start);
        if (e > end)
            ranges.emplace(end, e);
    }
}

void AddRange(std::map<off_t, off_t>& ranges, off_t start, off_t end)
{
    RemoveRange(ranges, start, end);
    ranges.emplace(start, end);
}

int LockCommand(int cmd)
{
    switch (cmd) {
    case F_SETLK: return F_OFD_SETLK;
    case F_SETLKW: return F_OFD_SETLKW;
    default: return F_OFD_GETLK;
    }
}

bool ReadOnly(int fd)
{
    return (realFcntl(fd, F_GETFL, 0) & O_ACCMODE) == O_RDONLY;
}

int Lock(int fd, int cmd, struct flock* lock)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return -1;
    std::lock_guard<std::mutex> hold(Guard());
    auto& holders = Holders();
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    THolder& holder = holders[key];
    if (holder.fd < 0) {
        holder.fd = realFcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (holder.fd < 0) {
            holders.erase(key);
            return -1;
        }
    } else if (lock->l_type == F_WRLCK && ReadOnly(holder.fd) && !ReadOnly(fd)) {
        // A read-only connection made the holder; a write lock needs a descriptor open for writing. Its
        // locks can only be read locks: take them again through the new one, then let the old one go.
        const int writable = realFcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (writable < 0)
            return -1;
        for (const auto& [start, end] : holder.ranges) {
            struct flock again {};
            again.l_type = F_RDLCK;
            again.l_whence = SEEK_SET;
            again.l_start = start;
            again.l_len = end == off_t(LLONG_MAX) ? 0 : end - start;
            if (realFcntl(writable, F_OFD_SETLK, &again) != 0) {
                const int err = errno;
                ::close(writable);
                errno = err;
                return -1;
            }
        }
        ::close(holder.fd);
        holder.fd = writable;
    }
    struct flock ofd = *lock;
    ofd.l_pid = 0;
    const int rc = realFcntl(holder.fd, LockCommand(cmd), &ofd);
    const int err = errno;
    if (cmd == F_GETLK) {
        if (rc == 0) {
            lock->l_type = ofd.l_type;
            if (ofd.l_type != F_UNLCK) {
                lock->l_whence = ofd.l_whence;
                lock->l_start = ofd.l_start;
                lock->l_len = ofd.l_len;
                lock->l_pid = ofd.l_pid;
            }
        }
    } else if (rc == 0) {
        const off_t start = lock->l_start;
        const off_t end = lock->l_len == 0 ? off_t(LLONG_MAX) : start + lock->l_len;
        if (lock->l_type == F_UNLCK)
            RemoveRange(holder.ranges, start, end);
        else
            AddRange(holder.ranges, start, end);
    }
    if (holder.ranges.empty()) {
        ::close(holder.fd);  // nothing is locked through it any more
        holders.erase(key);
    }
    errno = err;
    return rc;
}

// SQLite's "fcntl" system call: record locks go to the holder, everything else straight through.
int TableFcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    if (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK) {
        auto* lock = va_arg(args, struct flock*);
        va_end(args);
        if (lock->l_whence != SEEK_SET)
            return realFcntl(fd, cmd, lock);
        return Lock(fd, cmd, lock);
    }
    const int arg = va_arg(args, int);  // the unix VFS passes only integers otherwise (F_GETFD, F_SETFD)
    va_end(args);
    return realFcntl(fd, cmd, arg);
}

// A child made by fork shares our descriptors, and with them our locks: it must take its own.
void ForgetHoldersInChild()
{
    for (auto& [key, holder] : Holders())
        ::close(holder.fd);
    Holders().clear();
}

bool KernelHasOfdLocks()
{
    char name[] = "/tmp/vexta-lock-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return false;
    ::unlink(name);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool ok = ::fcntl(fd, F_OFD_GETLK, &probe) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void InstallTableLocks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !KernelHasOfdLocks())
            return;
        realFcntl = reinterpret_cast<TFcntl>(vfs->xGetSystemCall(vfs, "fcntl"));
        if (!realFcntl)
            return;
        if (vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&TableFcntl)) != SQLITE_OK)
            return;
        pthread_atfork(nullptr, nullptr, ForgetHoldersInChild);
        installed = true;
    });
}

bool TableLocksInstalled()
{
    return installed;
}

}  // namespace vexta
