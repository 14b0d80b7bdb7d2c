// The contest log: one table of contest QSOs (primary key Date;Time;Call), the in-memory index that
// mirrors it row by row, the dupe test, the partial-call search, the band score table, the QSO rates
// and the operating time. Every other part of the contest engine and every rule module reads and
// writes contest QSOs only through it, as TContestData records. Headless: the contest window shows its
// `Log` table in the QSO grid.
//
// Record numbers are 1-based positions in key order. The index follows the key order on every post,
// also when a QSO sorts before the last one (a network QSO from a slow clock); a row that cannot be
// read on load keeps its place as a blank entry. While a log loads, converts or is restored, writes
// from outside (saves, network QSOs) are refused, with IsBusy() telling the caller to queue them.
#pragma once

#include "contest/ContestData.h"
#include "contest/ContestIndexRows.h"
#include "contest/ContestLogIndex.h"
#include "contest/ContestRates.h"
#include "contest/ContestScoreTable.h"
#include "contest/MasterDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace vexta {

struct TContestConfig;
class IContestRules;
class IContestWindow;
class IProgressFactory;
class TContestRules;
class TField;
class TMults;
class TTable;

class TContestLogFrame {
public:
    enum TWriteAction { waEdit = 2, waInsert = 3 };

    TContestLogFrame(TContestConfig& config, TMults& mults);
    ~TContestLogFrame();
    TContestLogFrame(const TContestLogFrame&) = delete;
    TContestLogFrame& operator=(const TContestLogFrame&) = delete;

    // The rule module (whose RescoreLoadedQso and ConvertOldLogRecord the log runs), the contest window
    // (told of browsing moves) and the progress dialogs; without them the log uses the common rules, tells
    // no one and shows no progress.
    void SetRules(IContestRules* rules) { rules_ = rules; }
    void SetWindow(IContestWindow* window) { window_ = window; }
    void SetProgress(IProgressFactory* progress)
    {
        progress_ = progress;
        master_.SetProgress(progress);
    }
    IProgressFactory* Progress() const { return progress_; }

    // --- Open, create, close ------------------------------------------------------------------------
    // A new empty log (an existing table of that name is replaced), open; with a title, also its
    // multiplier table. False with LastError() when it cannot be made.
    bool CreateContestLog(const QString& fileName, const QString& multTableTitle);
    // Opens an existing log: 28 fields directly, 31 fields (the previous layout) by conversion into a
    // new log; any other file stays closed. "Cannot open " + name when the file does not read.
    bool OpenLogTable(const QString& fileName, const QString& multTableTitle);
    // Rebuilds the index, the multiplier state and the statistics from the open table, writing the
    // recomputed NewMult / NewZone flags in one transaction. "Cannot open " + name on failure; rows that
    // do not read are named in one message.
    bool LoadContestLog();
    void CloseContestLog();
    void SetLogFileName(const QString& fileName);
    const QString& GetLogFileName() const { return fileName_; }
    bool IsLogOpen() const;
    int GetRecordCount() const;
    int GetRecordNumber() const;
    int GetQsoCount() const { return index_.Count(); }
    // Loading, converting or restoring: the index is being built.
    bool IsBusy() const { return busy_ > 0; }

    // --- Records ------------------------------------------------------------------------------------
    // Record 0 (or less) is the current row; another row is read without moving the table. False when
    // there is no such row.
    bool ReadContestRecord(int recordNumber, TContestData& data);
    // waInsert adds a row; waEdit rewrites row recordNumber (the current row for 0). True when posted
    // and on disk. False, with the reason in LastError(), when refused (no log, busy, a duplicate key,
    // a full disk, a locked file): nothing is written and the QSO stays with the caller.
    bool WriteContestRecord(int recordNumber, int action, const TContestData& data);
    const QString& LastError() const { return lastError_; }
    // The network text of the current row.
    QString ContestRecordText();
    // Whether a write keeps the QSO's multiplier texts as they are (none is cut to its field).
    bool KeepsMultipliers(const TContestData& data) const;
    static void ClearContestData(TContestData& data) { vexta::ClearContestData(data); }
    void CancelEdit();

    // --- Navigation ---------------------------------------------------------------------------------
    void FirstQso();
    void NextQso();
    void LastQso();
    bool IsEndOfLog() const;
    void SaveLogPosition();
    void RestoreLogPosition();
    bool RestoreLogPositionIfWithin(int count);
    // false stops the grid's updates one level more; true undoes every level.
    void SetLogControlsEnabled(bool enabled);

    // --- Index queries ------------------------------------------------------------------------------
    QString GetIndexEntry(int kind, int row) const { return index_.Entry(kind, row); }
    int FindIndexEntry(int kind, const QString& text) const { return index_.Find(kind, text); }
    TContestLogIndex::TLists GetIndexLists() const { return index_.Lists(); }  // made anew: not for every key
    const TContestLogIndex& Index() const { return index_; }
    void VoidIndexEntry(int row) { index_.Void(row); }
    // The log moves to an index row (0-based).
    void GotoIndexRow(int row);
    // Record number of the last QSO whose call, cut at its suffix, equals call (cut by the caller).
    int FindLastQso(const QString& call) const { return index_.FindLastCall(call) + 1; }
    // Whether the call was worked under the contest's dupe rule; unless noMove, the log moves to the
    // earlier QSO.
    bool IsDupe(const QString& call, int band, bool noMove, int mode);
    // Whether a QSO is a dupe of a row before beforeRow (0-based; -1 any row but its own, found by Sync):
    // the call under the DupeRule and, where the contest sets DupeFieldId, the same text in that field.
    bool IsDupeQso(const TContestData& qso, int beforeRow = -1);
    void FindPartials(const QString& text, QStringList& target) const { index_.FindPartials(text, target); }

    // --- Statistics ---------------------------------------------------------------------------------
    void ComputeScoreTable();
    void GetBandTotals(int group, TBandScoreRows& rows) const { rows = score_.GetBandTotals(group); }
    // The QSO number of the last QSO on the band's contest slot; -1 for band 0.
    int GetLastQsoOnBand(int band) const;
    bool ComputeRates(int upToRow, int& hourCount, int& tenMinuteCount) const;
    void SetOffTime(int minutes) { operating_.SetOffTime(minutes); }
    double GetOperatingTime() const { return operating_.OperatingTime(); }  // days
    // Days on the band of the last QSO; 0 while no QSO set the band.
    double GetTimeOnBand() const;
    int CurrentBand() const { return currentBand_; }
    void SetDateDisplayFormat(const QString& qtPattern);

    // --- Backups ------------------------------------------------------------------------------------
    // The backup line of the current row.
    QString BackupLine();
    // Writes a whole backup; a cancel or an error keeps the backup that was there.
    bool BackupLog(const QString& fileName);
    // Rebuilds a contest log from a backup into a log the user names; true when the window should open
    // and load newLogName.
    bool RestoreBackup(const QString& fileName, QString& newLogName);
    // Appends the backup line of a record to the real-time backup, on disk before it returns; false
    // with the reason when it could not be written.
    bool AppendBackupLine(const QString& backupFile, int recordNumber, QString* error);
    // Adds the lines of the QSOs the backup misses (TContestBackup::CatchUp); their number, -1 on error.
    int CatchUpBackup(const QString& backupFile, QString* error);

    // --- Call history: the master database and the super-check-partial list -----------------------
    TMasterDatabase& Master() { return master_; }
    const TMasterDatabase& Master() const { return master_; }
    bool CreateMasterDatabase(const QString& fileName) { return master_.CreateMasterDatabase(fileName); }
    bool OpenMasterDatabase(const QString& fileName) { return master_.OpenMasterDatabase(fileName); }
    void LoadMasterDatabase() { master_.LoadMasterDatabase(); }
    bool UpdateMasterDatabase() { return master_.UpdateMasterDatabase(*this, Rules()); }
    QString GetMasterFileName() const { return master_.GetMasterFileName(); }
    bool FindMasterCall(const QString& call) { return master_.FindMasterCall(call); }
    QString ReadMasterField(int code) { return master_.ReadMasterField(code); }
    bool LoadScpFile(const QString& fileName) { return master_.LoadScpFile(fileName); }
    void FindMasterPartials(const QString& text, QStringList& target) const { master_.FindMasterPartials(text, target); }
    void FindScpPartials(const QString& text, QStringList& target) const { master_.FindScpPartials(text, target); }

    TTable& Log() { return *log_; }
    const TTable& Log() const { return *log_; }
    TMults& Mults() { return mults_; }
    TContestConfig& Config() { return config_; }

    // Marks the log busy for the life of the scope (walks of the log's own).
    class TBusyScope {
    public:
        explicit TBusyScope(TContestLogFrame& frame) : frame_(frame) { ++frame_.busy_; }
        ~TBusyScope() { --frame_.busy_; }
        TBusyScope(const TBusyScope&) = delete;
        TBusyScope& operator=(const TBusyScope&) = delete;

    private:
        TContestLogFrame& frame_;
    };

private:
    friend class TContestBackup;
    friend class TContestLogConversion;

    enum TFieldId {
        fDate, fTime, fCall, fQso, fBand, fMode, fSent, fRcvd, fPrefix, fCountry, fDxcc, fNewZone, fNewMult,
        fPoints, fRadio, fFrequency, fOperator, fSync, fField1, fField2, fField3, fField4, fMult1, fMult2,
        fNotes, fNumber, fZone, fUserInfo, fCount
    };

    IContestRules& Rules();
    void AttachTable();
    void ClearState();
    void ReadCurrent(TContestData& data) const;
    // The fields of a record; the time to the second, and keyMs milliseconds past it.
    void SetFields(const TContestData& data, bool insert, int keyMs = 0);
    // The post itself, also for the log's own walks (conversion, restore); throws ETableError. A QSO
    // whose Date;Time;Call another QSO (another Sync) holds is stored in the first free millisecond of
    // its second.
    void PostRecord(int recordNumber, int action, const TContestData& data);
    void PostRecordAt(int recordNumber, int action, const TContestData& data, int keyMs);
    void AfterWrite(int action, const TContestData& data);
    void LogAfterPost();
    void LogAfterScroll();
    bool OpenExisting(const QString& fileName);

    TContestConfig& config_;
    TMults& mults_;
    IContestRules* rules_ = nullptr;
    std::unique_ptr<TContestRules> commonRules_;
    IContestWindow* window_ = nullptr;
    IProgressFactory* progress_ = nullptr;

    std::unique_ptr<TTable> log_;
    std::array<TField*, fCount> fields_{};
    QString fileName_;
    TContestLogIndex index_;
    TIndexRowMaker rowMaker_;
    TContestScoreTable score_;
    TOperatingTime operating_;
    int currentBand_ = 0;
    QDateTime bandEntered_;
    int savedRecNo_ = 0;
    int busy_ = 0;
    bool loading_ = false;
    QString lastError_;
    TMasterDatabase master_{mults_};
};

}  // namespace vexta
