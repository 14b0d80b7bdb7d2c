// A full disk as SQLite meets it: its own system calls for writing fail with ENOSPC while the guard
// lives, so that the real unix VFS meets the fault where it would meet it.
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <sys/types.h>

namespace vexta::test {

class TFullDisk {
public:
    TFullDisk()
    {
        vfs_ = sqlite3_vfs_find("unix");
        for (Call& c : calls_) {
            c.real = vfs_->xGetSystemCall(vfs_, c.name);
            if (c.real)
                vfs_->xSetSystemCall(vfs_, c.name, c.full);
        }
    }
    ~TFullDisk()
    {
        for (Call& c : calls_)
            if (c.real)
                vfs_->xSetSystemCall(vfs_, c.name, c.real);
    }

private:
    static ssize_t Write(int, const void*, size_t) { return errno = ENOSPC, -1; }
    static ssize_t PWrite(int, const void*, size_t, off_t) { return errno = ENOSPC, -1; }
    static int Truncate(int, off_t) { return errno = ENOSPC, -1; }
    static int Allocate(int, off_t, off_t) { return ENOSPC; }
    struct Call {
        const char* name;
        sqlite3_syscall_ptr full;
        sqlite3_syscall_ptr real = nullptr;
    };
    sqlite3_vfs* vfs_;
    Call calls_[5] = {{"write", reinterpret_cast<sqlite3_syscall_ptr>(&Write)},
                      {"pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&PWrite)},
                      {"pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&PWrite)},
                      {"ftruncate", reinterpret_cast<sqlite3_syscall_ptr>(&Truncate)},
                      {"fallocate", reinterpret_cast<sqlite3_syscall_ptr>(&Allocate)}};
};

}  // namespace vexta::test
