// The one way the program replaces a file (settings, call index, backups, lists, exports): the new
// contents go into a temporary file beside the target; every write, the flush and the sync are checked,
// and only then is the temporary renamed over the target. On any failure the old file stays as it was,
// the temporary is removed and the caller gets the reason to report; a temporary that a killed writer
// left is removed by the next write of that file (or the start-up's sweep of the data folders).
//
// QSaveFile is not used: Qt 6.4's commit() reports success when its last flush fails (a full disk).
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace vexta {

class TSafeFile {
public:
    explicit TSafeFile(QString fileName);
    ~TSafeFile();  // an uncommitted file is discarded
    TSafeFile(const TSafeFile&) = delete;
    TSafeFile& operator=(const TSafeFile&) = delete;

    // Creates the temporary file; false with ErrorString() when it cannot be made.
    bool Open();
    // Buffered; false once any write has failed (later writes are then ignored).
    bool Write(const QByteArray& bytes);
    bool Write(const char* data, qint64 size);
    // Flushes, syncs, renames over the target and syncs the folder. False, with the old file untouched,
    // when anything failed since Open.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    const QString& FileName() const { return fileName_; }
    // "Cannot write <file>: <reason>" once something failed.
    const QString& ErrorString() const { return error_; }

    // Tests make writes fail as a full disk would: the hook gets the number of bytes the file would hold
    // after the write and answers the errno to fail with (0 = let it through). Empty = no faults.
    using TFaultHook = std::function<int(const QString& fileName, qint64 bytesAfter)>;
    static void SetFaultHookForTests(TFaultHook hook);

private:
    bool FlushBuffer();
    bool WriteThrough(const char* data, qint64 size);
    bool Fail(const QString& what, int err);

    QString fileName_;
    QString tempName_;
    QString error_;
    QByteArray buffer_;
    qint64 written_ = 0;
    int fd_ = -1;
    bool failed_ = false;
};

// The temporaries in folder that writers which died on the way left (".<name>.XXXXXX" beside <name>,
// locked by no writer); TSafeFile::Open clears those of its own file (also of one not made yet), the
// start-up those of the data folders. How many were removed.
int ClearDeadTemporaries(const QString& folder);

// Replaces a file with the given bytes through TSafeFile; false with the reason in *error.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

// Which file a path named when it was last written, and how long it was: an append goes only onto
// that file as it was left (not onto one renamed into its place or changed since).
struct TFileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    qint64 Size = -1;  // -1: nothing known
    bool Known() const { return Size >= 0; }
    // The regular file at the path now; not Known() when there is none.
    static TFileStamp Of(const QString& fileName);
};

// Adds bytes to the end of a file that only grows between its replacements (the call index after a new
// QSO), in place of writing it whole: written and synced, each step checked (the same fault hook as
// TSafeFile). Nothing is written unless the file is still the one of `stamp`; a failed write is cut off
// again. True with the file's new stamp in *stamp; false with the reason in *error, and the caller
// replaces the file whole.
bool AppendToFileSafely(const QString& fileName, TFileStamp* stamp, const QByteArray& bytes,
                        QString* error = nullptr);

// A file that follows the newest bytes handed to it, for a file that changes with every event (the
// network's queues): each Replace is a new version, written through WriteFileSafely on a thread of the
// mirror's own, so the caller never waits for the disk; versions handed over faster than the disk takes
// them are skipped, the newest wins. Flush and the destructor wait until the newest version is written.
class TFileMirror {
public:
    explicit TFileMirror(QString fileName);
    ~TFileMirror();
    TFileMirror(const TFileMirror&) = delete;
    TFileMirror& operator=(const TFileMirror&) = delete;

    const QString& FileName() const;
    // Hands the bytes over as the next version; answers its number (1, 2 ...).
    std::uint64_t Replace(QByteArray bytes);
    // The newest version handed over, and the newest whose write has ended (written or failed).
    std::uint64_t Version() const;
    std::uint64_t DoneVersion() const;
    // Waits until the write of the newest version has ended.
    void Flush() const;
    // Called after each write on the thread that made the mirror (through its event loop), with the
    // version and, when it failed, the reason.
    std::function<void(std::uint64_t version, const QString& error)> OnWritten;

private:
    struct TShared;
    std::unique_ptr<TShared> shared_;
};

}  // namespace vexta
