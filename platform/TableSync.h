// The disk's part of a table's commits, on a thread of its own. The table's connection commits without
// waiting for the disk (synchronous=NORMAL: the commit is in the WAL, which a killed program does not
// lose, a power cut may); this thread makes each commit durable right after it (a sync of the WAL) and
// runs the checkpoints on a connection of its own, so the table's thread never waits for the disk.
// Marks count the commits: a commit is durable once DurableMark() has reached the mark it got.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace vexta {

class TTableSync {
public:
    // path: the table's file, open in WAL mode; the marks go on from startMark (all of it durable).
    TTableSync(const QString& path, std::uint64_t startMark);
    ~TTableSync();  // makes the commits so far durable, then ends the thread
    TTableSync(const TTableSync&) = delete;
    TTableSync& operator=(const TTableSync&) = delete;

    // After each commit of the table's connection (frames: the WAL's length now); answers its mark.
    std::uint64_t Committed(int frames);
    std::uint64_t CommitMark() const;
    std::uint64_t DurableMark() const;
    // Waits until every commit so far is durable (a sync that keeps failing: until the thread ends).
    void WaitDurable() const;
    // On the sync thread after each sync that made commits durable, with the durable mark.
    std::function<void(std::uint64_t durable)> OnSynced;

    // Tests: runs on the sync thread before each sync (a test holds the disk there).
    static void SetSyncHookForTests(std::function<void()> hook);

private:
    struct TShared;
    std::shared_ptr<TShared> shared_;
    std::thread thread_;
};

}  // namespace vexta
