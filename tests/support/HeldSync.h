// A disk whose syncs hang: the sync thread of a table with deferred commits (TTableSync) waits before
// each sync until the test opens the disk again; opened again, and the hook removed, when the guard goes.
#pragma once

#include "platform/TableSync.h"

#include <condition_variable>
#include <mutex>

namespace vexta::test {

class THeldSync {
public:
    THeldSync()
    {
        TTableSync::SetSyncHookForTests([this] {
            std::unique_lock<std::mutex> hold(lock_);
            ++held_;
            opened_.wait(hold, [this] { return open_; });
        });
    }
    ~THeldSync()
    {
        Open();
        TTableSync::SetSyncHookForTests({});
    }
    THeldSync(const THeldSync&) = delete;
    THeldSync& operator=(const THeldSync&) = delete;

    void Open()
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // The syncs that came to the disk so far (held or let through).
    int Held()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return held_;
    }

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
    int held_ = 0;
};

}  // namespace vexta::test
