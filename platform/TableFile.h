// One table file on disk: opening it only when it is a table of ours (a foreign file is refused before
// anything is written to it), reading its layout, and the operations on whole files.
#pragma once

#include "platform/TableTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;
struct stat;

namespace vexta {

class TTableFile {
public:
    TTableFile() = default;
    ~TTableFile();  // closes a connection not released
    TTableFile(const TTableFile&) = delete;
    TTableFile& operator=(const TTableFile&) = delete;

    // Opens an existing file, refusing anything that is not a table of ours (ETableError).
    void OpenExisting(const QString& path, bool readOnly);
    // Opens or creates a file for a new table or a copy.
    void CreateFile(const QString& path);
    void ReadLayout(const QString& path, std::vector<TFieldDef>& fields, std::vector<TIndexDef>& indexes);
    // After ReadLayout: a file of the older form (columns c0, c1 ...) gets columns named after its
    // fields, in one transaction; a read-only one is read through a view of those names instead.
    void NameColumns(const QString& path, const std::vector<TFieldDef>& fields);
    bool ThroughView() const { return throughView_; }
    // PRAGMA quick_check: a damaged file gives ETableError with DamagedMessage. A file unchanged since its
    // last good check (stamped in its extended attribute "user.vexta.checked") is not read again.
    void CheckIntact(const QString& path) { CheckIntact(db_, path); }
    static void CheckIntact(sqlite3* db, const QString& path);
    // Whether the file changed since its last good check, so that CheckIntact reads it whole.
    static bool NeedsCheck(const QString& path);
    // The device, inode, size and modification time a stat of a file gave, as text: two alike are the same
    // file, not changed between them.
    static QByteArray IdentityText(const struct stat& st);
    // The same check on a read-only connection of its own, for a thread beside the opener. False when
    // it could not run there (problem says why); true when it ran, problem then empty for a file intact.
    static bool CheckAlone(const QString& path, QString& problem);
    bool InWalMode() const;
    bool NumberedColumns() const { return numberedColumns_; }  // after ReadLayout: NameColumns converts
    // "<file> is damaged (<what>) ...", with how to recover.
    static QString DamagedMessage(const QString& path, const QString& problem);
    sqlite3* get() const { return db_; }
    sqlite3* Release();  // the caller closes the connection from now on

    // Whole files; every path is resolved already. A foreign file is never changed.
    static TTableInfo Probe(const QString& path);
    // Made under TempName(path) and put in place when complete; an existing table of ours is replaced
    // (refused while any connection has it open), a foreign file is left alone.
    static void CreateTable(const QString& path, const std::vector<TFieldDef>& fields,
                            const std::vector<TIndexDef>& indexes);
    // An empty table at path (what an interrupted earlier build left there is removed first).
    static void BuildEmpty(const QString& path, const std::vector<TFieldDef>& fields,
                           const std::vector<TIndexDef>& indexes);
    // Renames the complete table temp over target. The target, when it exists, must be a table of ours
    // that no connection of this or another program has open, or an SQLite file holding nothing (a
    // table cut short while it was made); anything else is refused and left unchanged.
    static void PutInPlace(const QString& temp, const QString& target);
    // A name of its own beside path for one build (path + "-new-<pid>-<n>"); sweeps away what killed
    // builds left there.
    static QString TempName(const QString& path);
    static bool HoldsNothing(const QString& path);  // an SQLite file without any table
    static void DeleteTable(const QString& path);
    static void EmptyTable(const QString& path);
    static void CopyTable(const QString& source, const QString& target);
    static void RemoveFiles(const QString& path);  // the file and its journal files

    static QStringList SplitFieldList(const QString& fields);  // "Date;Time;Call"
    static int FindDef(const std::vector<TFieldDef>& defs, const QString& name);  // -1 when absent

private:
    static void CheckDefinitions(const QString& path, const std::vector<TFieldDef>& fields,
                                 const std::vector<TIndexDef>& indexes);
    void Connect(const QString& path, int flags, const QString& failure);
    // Whether a read-only connection failed on what a connection that may write puts right.
    static bool NeedsWriterToRecover(int extendedCode);
    static void RecoverJournal(const QString& path);  // rolls back a journal left hot by a killed program
    void Setup();
    // Runs PRAGMA quick_check: true when it ran (problem empty for a file intact), false when it could
    // not (problem says why).
    static bool QuickCheck(sqlite3* db, QString& problem);
    void Exec(const QString& path, const QString& sql, const QString& failure);

    sqlite3* db_ = nullptr;
    bool numberedColumns_ = false;
    bool throughView_ = false;
};

}  // namespace vexta
