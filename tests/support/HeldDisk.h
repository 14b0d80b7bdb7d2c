// A disk that hangs: the replaces of TSafeFile (all of them, or those of one file name) wait in their
// first write until the test opens the disk again, as a slow or stalled disk keeps a writer waiting.
// Opened again, and the fault hook removed, when the guard goes.
#pragma once

#include "platform/SafeFile.h"

#include <QFileInfo>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace vexta::test {

class THeldDisk {
public:
    // Holds every file, or only those named fileName (without folder).
    explicit THeldDisk(QString fileName = {}) : fileName_(std::move(fileName))
    {
        TSafeFile::SetFaultHookForTests([this](const QString& file, qint64) {
            if (!fileName_.isEmpty() && QFileInfo(file).fileName() != fileName_)
                return 0;
            ++writes_;
            std::unique_lock<std::mutex> hold(lock_);
            opened_.wait(hold, [this] { return open_; });
            return 0;
        });
    }
    ~THeldDisk()
    {
        Open();
        TSafeFile::SetFaultHookForTests({});
    }
    THeldDisk(const THeldDisk&) = delete;
    THeldDisk& operator=(const THeldDisk&) = delete;

    // The writes that have come to the disk so far (held or let through).
    int Writes() const { return writes_; }
    void Open()
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    QString fileName_;
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
    std::atomic<int> writes_{0};
};

}  // namespace vexta::test
