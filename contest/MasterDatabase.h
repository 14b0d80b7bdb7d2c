// The call history of the contest log frame: the master database (a table of stations heard in earlier
// contests, one row per call with the exchange they sent) and the super-check-partial list (a text file
// of calls). Both feed the partial-call lists; the master database also pre-fills the exchange of a
// call the log does not hold yet. Lookups run on every keystroke and stay in memory: the table is read
// only for the one row found. Messages go to the user through the message service.
#pragma once

#include "contest/CallList.h"
#include "core/Calls.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vexta {

class IContestRules;
class IProgressFactory;
class TContestLogFrame;
class TMults;
class TTable;
struct TFieldDef;
struct TMasterData;

class TMasterDatabase {
public:
    explicit TMasterDatabase(TMults& mults);
    ~TMasterDatabase();
    TMasterDatabase(const TMasterDatabase&) = delete;
    TMasterDatabase& operator=(const TMasterDatabase&) = delete;

    void SetProgress(IProgressFactory* progress) { progress_ = progress; }

    // The 15 fields of the current layout.
    static std::vector<TFieldDef> MasterFields();
    // The file a chosen name creates: its first "_C8" turned into "_C9", or its extension replaced by
    // "_C9.db" (Master_Test.db gives Master_Test_C9.db).
    static QString MasterTableName(const QString& chosenName);

    // Creates and opens an empty master table under MasterTableName; an existing file is replaced only
    // on the user's Yes. False when declined or when the table cannot be made.
    bool CreateMasterDatabase(const QString& fileName);
    // Opens a master database (11 or 14 fields: converted into a new table first) and loads its calls.
    // False when it is not open afterwards: a missing file, a failed conversion, another layout.
    bool OpenMasterDatabase(const QString& fileName);
    bool ConvertOldMasterDatabase(const QString& fileName);
    void LoadMasterDatabase();
    void CloseMasterDatabase();
    // Adds every QSO of the open contest log (voided ones excepted) to the open master database; the
    // rule module fills each row. False when nothing could be added or a write failed.
    bool UpdateMasterDatabase(TContestLogFrame& log, IContestRules& rules);

    bool IsOpen() const;
    QString GetMasterFileName() const;
    TTable& Table() { return *table_; }

    // Makes the first master row whose call, cut at its suffix, equals the call cut the same way the
    // current row.
    bool FindMasterCall(const QString& call);
    // Whether FindMasterCall would find the call, from memory alone.
    bool HasMasterCall(const QString& call) const { return byCutCall_.contains(StripCallSuffix(call)); }
    // One field of the current row by ContestFieldCode, when it passes its plausibility test.
    QString ReadMasterField(int code);
    // The current master row.
    bool ReadMasterRow(TMasterData& row);

    // Replaces the super-check-partial list by the calls of the file ("#" lines and blank lines are
    // skipped). False when the file is missing or does not read.
    bool LoadScpFile(const QString& fileName);
    const QString& ScpFileName() const { return scpFile_; }

    void FindMasterPartials(const QString& text, QStringList& target) const { master_.AppendMatches(text, target); }
    void FindScpPartials(const QString& text, QStringList& target) const { scp_.AppendMatches(text, target); }
    const TCallList& MasterCalls() const { return master_; }
    const TCallList& ScpCalls() const { return scp_; }

    // The calls of a super-check-partial file's text.
    static QStringList ParseScpText(const QByteArray& text);

private:
    bool OpenCurrentLayout(const QString& fileName);
    void SetCalls(QStringList calls);

    TMults& mults_;
    IProgressFactory* progress_ = nullptr;
    std::unique_ptr<TTable> table_;
    TCallList master_;
    QHash<QString, int> byCutCall_;  // first entry of each cut call
    TCallList scp_;
    QString scpFile_;
};

}  // namespace vexta
