// The county and area tables of the contest rules, shipped as supplied data files in data/: one entry a
// line, "code" or "code,name"; lines starting with "#" name the source.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace vexta {

struct TCodeTable {
    QStringList Codes;  // in the file's order, repeated codes kept
    QStringList Names;  // the name of each code; empty texts where the file gives none
    bool Contains(const QString& code) const { return set_.contains(code); }
    // The name of a code (its first entry), empty when the code is not in the table.
    QString NameOf(const QString& code) const;

    void Add(const QString& code, const QString& name);

private:
    QSet<QString> set_;
};

// The table of a supplied file in the program folder, copied there from the installed data when missing,
// read once. A file that cannot be read says so once ("File ... not found") and gives an empty table.
const TCodeTable& SuppliedCodeTable(const QString& fileName);
// Reads a table; false (with the table empty) when the file cannot be read.
bool ReadCodeTable(const QString& path, TCodeTable& table);

}  // namespace vexta
