// The settings file: a Windows-INI reader and writer.
//
// Sections and keys match without regard to case and keep the case they were first written in; values
// are trimmed and lose one pair of enclosing quotes, as Windows reads them. Booleans are "1"/"0", numbers
// are C-locale. The file is read on every access and every write replaces it atomically (a temporary file
// beside it, flushed to disk, then renamed over it), so a crash never leaves half a file behind.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vexta {

class TIniFile {
public:
    // A bare file name resolves in the program folder.
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return fileName_; }

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal with "$" or "0x"; anything else (or out of 32-bit range) gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;

    // Each write returns false, with LastError() telling why, when the file could not be replaced.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool WriteFloat(const QString& section, const QString& key, double value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const;        // the keys, in file order
    QStringList ReadSectionValues(const QString& section) const;  // "key=value" lines, in file order
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

    // Several writes as one replacement of the file: Begin, any writes, then Commit (or the destructor).
    void BeginUpdate();
    bool Commit();
    ~TIniFile();

    const QString& LastError() const { return lastError_; }

private:
    bool Load(QStringList& lines, QString& eol) const;
    bool Store(const QStringList& lines, const QString& eol);
    bool Modify(const std::function<bool(QStringList&)>& change);

    QString fileName_;
    mutable QString lastError_;
    int updateDepth_ = 0;
    QStringList pending_;
    QString pendingEol_;
    bool pendingLoaded_ = false;
    bool pendingDirty_ = false;
};

}  // namespace vexta
