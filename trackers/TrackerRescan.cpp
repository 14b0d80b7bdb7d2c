/*
 * Pairs an open tracker with a new frame of the same kind and rebuilds that tracker's table in a
 * copy file beside the program. Open must come first: it makes and fills the copy and starts a
 * batch. GetStatus and UpdateQso then work only on the copy, always with an empty second key and
 * flags 0. Commit finishes the batch, copies the file over the original's table and reopens the
 * original. The destructor deletes the copy file in every case; after a Commit its contents
 * already sit in the original's file.
 */
#include "trackers/TrackerRescan.h"

#include "platform/ProgramDir.h"
#include "trackers/TrackerFrame.h"

namespace vexta {

TTrackerRescan::TTrackerRescan(TTrackerFrame& original, std::unique_ptr<TTrackerFrame> copy)
    : original_(original), copy_(std::move(copy))
{
}

TTrackerRescan::~TTrackerRescan()
{
    // Runs whether or not Commit succeeded; the copy is closed before its file is deleted.
    if (copy_) {
        copy_->Table().Close();
        try {
            TTable::DeleteTable(CopyFileName());
        } catch (const ETableError&) {
            // A copy left behind is made afresh by the next rescan.
        }
    }
}

QString TTrackerRescan::CopyFileName() const
{
    return ResolveInProgramDir(original_.Name() + "_Rescan.db");
}

bool TTrackerRescan::Open()
{
    // Fails with nothing changed when the original is closed, there is no copy, or the copy's
    // table cannot be made.
    if (!original_.IsOpen() || !copy_ || !copy_->CreateTableStructure(CopyFileName()))
        return false;
    // Without entities every QSO of the log would count as not new.
    if (!copy_->FillEntities() || copy_->Entities().empty())
        return false;
    // Holds the merged QSOs until FinishBatch in Commit.
    copy_->BeginBatch();
    return true;
}

std::uint8_t TTrackerRescan::GetStatus(const QString& key, int band, int mode)
{
    return copy_->GetStatus(key, QString(), band, mode, 0);
}

void TTrackerRescan::UpdateQso(const QString& key, int band, int mode, QChar letter)
{
    copy_->UpdateQso(key, QString(), band, mode, letter, 0);
}

bool TTrackerRescan::Commit(QString* error)
{
    QStringList errors;
    // Any reported error aborts the commit even when FinishBatch returns true, and the original
    // table is left as it was.
    if (!copy_->FinishBatch(errors) || !errors.isEmpty()) {
        if (error)
            *error = errors.join(QLatin1Char('\n'));
        return false;
    }
    // The name is taken before either table is closed; it is both the copy target and the path the
    // original is reopened from.
    const QString target = original_.TableName();
    copy_->Table().Close();
    try {
        original_.Table().Close();
        TTable::CopyTable(CopyFileName(), target);
    } catch (const ETableError& e) {
        if (error)
            *error = e.Message();
        // The original is reopened on the same path after a failed copy.
        original_.OpenTrackerFile(target);
        return false;
    }
    original_.OpenTrackerFile(target);
    committed_ = true;
    // A good copy still fails if the original cannot be reopened.
    return original_.IsOpen();
}

}  // namespace vexta
