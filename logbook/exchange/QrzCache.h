// The answers of the QRZ online callbook, kept for good so that each call is fetched once. One file in
// the program folder, "QrzCache.lst": a first line "QrzCache 1", then one line per call, the call and the
// fourteen values (CALL, FNAME, NAME, ADDR1, ADDR2, city, STATE, ZIP, LATD, LOND, GRID, COUNTY, COUNTRY,
// URL) separated by "|", with "\" escaping "|", "\" and line breaks inside values. Written atomically;
// a file that does not read as a whole is discarded.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace vexta {

class TQrzCache {
public:
    static constexpr int kValues = 14;
    enum TValue { vCall, vFName, vName, vAddr1, vAddr2, vCity, vState, vZip, vLatd, vLond, vGrid, vCounty,
                  vCountry, vUrl };

    static QString DefaultFileName();  // ProgramDir/QrzCache.lst

    // Replaces what is held by the file's entries; a missing file is an empty cache. False, with the
    // cache empty and Problem() set, for a file that does not read.
    bool Load(const QString& fileName = DefaultFileName());
    bool Save(const QString& fileName = DefaultFileName(), QString* error = nullptr) const;

    bool Contains(const QString& call) const { return entries_.contains(call); }
    // The values of a call (kValues texts); empty when not cached.
    QStringList Values(const QString& call) const { return entries_.value(call); }
    void Insert(const QString& call, const QStringList& values);
    void Clear()
    {
        entries_.clear();
        order_.clear();
    }
    int Count() const { return int(entries_.size()); }
    const QString& Problem() const { return problem_; }

    static QString Escape(const QString& value);
    // Splits an escaped line at its unescaped separators; false for a dangling escape.
    static bool SplitLine(const QString& line, QStringList& fields);

private:
    QHash<QString, QStringList> entries_;
    QStringList order_;  // calls in the order they came, so the file keeps it
    QString problem_;
};

}  // namespace vexta
