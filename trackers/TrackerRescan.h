// A rescan's copy of a tracker: a fresh table beside the program (every entity needed) that a rescan of
// the log merges into in memory. Commit writes it and puts it in place of the tracker's table; a copy
// dropped without Commit is deleted and the tracker stays as it was.
#pragma once

#include "logbook/Logbook2Links.h"

#include <memory>

namespace vexta {

class TTrackerFrame;

class TTrackerRescan : public ITrackerRescan {
public:
    // original: the tracker to replace; copy: a frame of the same kind, initialised, not yet opened.
    // Open() makes and fills the copy; false (nothing changed) when that fails or leaves it empty.
    TTrackerRescan(TTrackerFrame& original, std::unique_ptr<TTrackerFrame> copy);
    ~TTrackerRescan() override;

    bool Open();
    std::uint8_t GetStatus(const QString& key, int band, int mode) override;
    void UpdateQso(const QString& key, int band, int mode, QChar letter) override;
    bool Commit(QString* error) override;

    QString CopyFileName() const;

private:
    TTrackerFrame& original_;
    std::unique_ptr<TTrackerFrame> copy_;
    bool committed_ = false;
};

}  // namespace vexta
