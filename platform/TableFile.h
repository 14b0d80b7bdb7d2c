// One table file on disk: opening it only when it is a table of ours (a foreign file is refused before
// anything is written to it), reading its layout, and the operations on whole files.
#pragma once

#include "platform/TableTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

struct sqlite3;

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
    sqlite3* get() const { return db_; }
    sqlite3* Release();  // the caller closes the connection from now on

    // Whole files; every path is resolved already. A foreign file is never changed.
    static TTableInfo Probe(const QString& path);
    static void CreateTable(const QString& path, const std::vector<TFieldDef>& fields,
                            const std::vector<TIndexDef>& indexes);
    static void DeleteTable(const QString& path);
    static void EmptyTable(const QString& path);
    static void CopyTable(const QString& source, const QString& target);
    static void RemoveFiles(const QString& path);  // the file and its journal files

    static QStringList SplitFieldList(const QString& fields);  // "Date;Time;Call"
    static int FindDef(const std::vector<TFieldDef>& defs, const QString& name);  // -1 when absent

private:
    void Setup();

    sqlite3* db_ = nullptr;
};

}  // namespace vexta
