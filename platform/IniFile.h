// The settings file: a Windows-INI reader and writer.
//
// Sections and keys match without regard to case and keep the case they were first written in; values
// are trimmed and lose one pair of enclosing quotes, as Windows reads them. Booleans are "1"/"0", numbers
// are C-locale. Each line is decoded on its own (UTF-8, else Latin-1); lines longer than 64 KiB are no
// entries: they are not held in memory, and a write copies their bytes from the file as they stand. A
// write changes only the lines it writes, every other line keeps its bytes. A path that is not a regular
// file (a folder, a FIFO) is never opened nor written over: reads give the defaults, writes fail. The file
// is parsed again only when it changed on disk (all TIniFile objects of one file share what was read or
// written; one changed within the file system's clock tick is known again by its bytes, not a second
// parse), and every write replaces it through WriteFileSafely, so a crash or a full disk never leaves
// half a file behind.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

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

    // Each write returns false, with LastError() telling why, when the file could not be replaced (or a
    // value would make a line too long to be read again).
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

    // Told when a write of a settings file fails, once until a write succeeds again: the program shows
    // it to the user, whichever window's write it was. Empty = nobody is told.
    using TWriteFailureHandler = std::function<void(const QString& error)>;
    static void SetWriteFailureHandler(TWriteFailureHandler handler);

    // Why the file at path cannot serve as a settings file (it exists but is no regular file), or empty.
    static QString NotAFileProblem(const QString& path);

    // One line of the file as read (its bytes) and as understood.
    struct TLine {
        enum TKind { Other, Section, Key };
        QByteArray raw;  // as read, without the "\n"; written anew when written is set
        QString text;
        TKind kind = Other;
        QString name;   // section or key
        QString value;  // of a key
        bool written = false;
        // A line too long to be an entry: where its bytes (without the "\n") stand in the file; raw and
        // text stay empty.
        qint64 longAt = -1;
        qint64 longSize = 0;
        void SetText(const QString& newText);
        void Parse();
    };
    using TLines = std::vector<TLine>;

private:
    struct TRange {
        int header = -1;
        int end = -1;
    };
    static TRange FindSection(const TLines& lines, const QString& section);
    static int FindKey(const TLines& lines, const TRange& r, const QString& key);

    std::shared_ptr<const TLines> Load() const;  // nullptr when the file cannot be read
    bool Store(const TLines& lines);
    bool TellFailure(const QString& why);
    bool Modify(const std::function<bool(TLines&)>& change);

    QString fileName_;
    mutable QString lastError_;
    int updateDepth_ = 0;
    std::shared_ptr<const TLines> pending_;
    bool pendingDirty_ = false;
};

}  // namespace vexta
