#include "platform/TableSync.h"

#include <QFile>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace vexta {

namespace {

// The WAL's length (in frames) past which the sync thread checkpoints it into the file (SQLite's own
// automatic checkpoint starts there too).
constexpr int kCheckpointFrames = 1000;

std::mutex gHookLock;
std::function<void()> gSyncHook;

void RunSyncHook()
{
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> hold(gHookLock);
        hook = gSyncHook;
    }
    if (hook)
        hook();
}

}  // namespace

struct TTableSync::TShared {
    QByteArray path;
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::uint64_t committed = 0, durable = 0;
    bool checkpoint = false, stop = false;
    std::function<void(std::uint64_t)>* onSynced = nullptr;

    int walFd = -1;
    sqlite3* checkpointer = nullptr;

    // The WAL on the disk: what every commit before this call wrote is durable after it.
    bool SyncWal()
    {
        if (walFd < 0)
            walFd = ::open((path + "-wal").constData(), O_RDONLY | O_CLOEXEC);
        return walFd >= 0 && ::fdatasync(walFd) == 0;
    }
    // A passive checkpoint on a connection of its own: never waits for the table's connection.
    void Checkpoint()
    {
        if (!checkpointer) {
            // A first read opens the WAL: until then the connection would not know it is in WAL mode.
            if (sqlite3_open_v2(path.constData(), &checkpointer, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                sqlite3_exec(checkpointer, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
                sqlite3_close(checkpointer);
                checkpointer = nullptr;
                return;
            }
        }
        sqlite3_wal_checkpoint_v2(checkpointer, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    void Run()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [this] { return stop || committed > durable || checkpoint; });
            if (committed == durable && !checkpoint)
                break;  // stopping, and everything durable
            const std::uint64_t target = committed;
            const bool checkpointNow = checkpoint;
            checkpoint = false;
            hold.unlock();
            RunSyncHook();
            const bool synced = target == durable || SyncWal();
            if (checkpointNow)
                Checkpoint();
            hold.lock();
            if (synced && target > durable) {
                durable = target;
                changed.notify_all();
                if (onSynced && *onSynced) {
                    hold.unlock();
                    (*onSynced)(target);
                    hold.lock();
                }
            } else if (!synced) {
                // A disk that refuses the sync now: again in a moment (the waiters wait on).
                if (stop)
                    break;  // the table's close syncs what is left, as its last connection
                changed.wait_for(hold, std::chrono::milliseconds(50));
            }
        }
        if (walFd >= 0)
            ::close(walFd);
        sqlite3_close(checkpointer);
        durable = committed;
        changed.notify_all();
    }
};

TTableSync::TTableSync(const QString& path, std::uint64_t startMark) : shared_(std::make_shared<TShared>())
{
    shared_->path = QFile::encodeName(path);
    shared_->committed = shared_->durable = startMark;
    shared_->onSynced = &OnSynced;
    thread_ = std::thread([shared = shared_.get()] { shared->Run(); });
}

TTableSync::~TTableSync()
{
    {
        std::lock_guard<std::mutex> hold(shared_->lock);
        shared_->stop = true;
        shared_->changed.notify_all();
    }
    thread_.join();
}

std::uint64_t TTableSync::Committed(int frames)
{
    std::lock_guard<std::mutex> hold(shared_->lock);
    ++shared_->committed;
    shared_->checkpoint = shared_->checkpoint || frames >= kCheckpointFrames;
    shared_->changed.notify_all();
    return shared_->committed;
}

std::uint64_t TTableSync::CommitMark() const
{
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->committed;
}

std::uint64_t TTableSync::DurableMark() const
{
    std::lock_guard<std::mutex> hold(shared_->lock);
    return shared_->durable;
}

void TTableSync::WaitDurable() const
{
    std::unique_lock<std::mutex> hold(shared_->lock);
    const std::uint64_t target = shared_->committed;
    shared_->changed.wait(hold, [&] { return shared_->durable >= target; });
}

void TTableSync::SetSyncHookForTests(std::function<void()> hook)
{
    std::lock_guard<std::mutex> hold(gHookLock);
    gSyncHook = std::move(hook);
}

}  // namespace vexta
