// The one way the program replaces a file (settings, call index, backups, lists, exports): the new
// contents go into a temporary file beside the target; every write, the flush and the sync are checked,
// and only then is the temporary renamed over the target. On any failure the old file stays as it was,
// the temporary is removed and the caller gets the reason to report.
//
// QSaveFile is not used: Qt 6.4's commit() reports success when its last flush fails (a full disk).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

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
    bool Fail(const QString& what, int err);

    QString fileName_;
    QString tempName_;
    QString error_;
    QByteArray buffer_;
    qint64 written_ = 0;
    int fd_ = -1;
    bool failed_ = false;
};

// Replaces a file with the given bytes through TSafeFile; false with the reason in *error.
bool WriteFileSafely(const QString& fileName, const QByteArray& bytes, QString* error = nullptr);

}  // namespace vexta
