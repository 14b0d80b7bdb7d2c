// A log frame: the store behind one log page of the logbook. It owns the page's log table `Log`, a
// scratch history table, the log's call index and a 250 ms timer, and every operation on the log as a
// whole. Headless: the windows around it are reached through TLogServices.
//
// Record numbers are 1-based positions. The call index always follows the physical order of the
// table (every record, filter or no filter); the cursor operations follow what the log shows.
#pragma once

#include "logbook/CallIndex.h"
#include "logbook/LogServices.h"
#include "logbook/QsoData.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace vexta {

class TLogInterface : public QObject {
    Q_OBJECT
public:
    explicit TLogInterface(TLogServices services = {}, QObject* parent = nullptr);
    ~TLogInterface() override;

    void SetServices(const TLogServices& services) { services_ = services; }
    const TLogServices& Services() const { return services_; }

    // Frame number 1..6: opens "History" + n + ".db" of the program folder emptied, or makes it afresh
    // (at start-up after the control panel's first paint, or at the first lookup before it).
    void SetupFrame(int frameNo);
    int FrameNumber() const { return frameNo_; }

    // The 61 definitions of the current layout, in the table's order.
    void DefineLogFields();
    const std::vector<TFieldDef>& FieldDefinitions() const { return fieldDefs_; }

    // --- The log as a whole -------------------------------------------------------------------------
    // A new empty log under that name (a bare name lives in the program folder), open as `Log`.
    // "Error creating " + name on failure.
    bool CreateLog(const QString& tableName);
    // Opens a log, converting the two older layouts ("Log63_", 50 fields; "Log80_", 60 fields) into a
    // new "Log10_" table in the program folder first. A file of any other layout is refused with a
    // message that names it. Otherwise shows nothing: callers report "Unable to open " + name.
    bool OpenLog(const QString& fileName);
    // An open at start-up (before the control panel's first paint) leaves the whole-file check of a
    // log changed since its last check running while the other windows are made; the logbook settles
    // it before it shows itself, a write waits for it, and the first paint settles it at the latest.
    // False, with LastError() saying why, when the check found the log damaged: the log is closed, as
    // by an open that failed.
    bool SettleOpenCheck();
    bool ConvertLog63(const QString& fileName);
    bool ConvertLog80(const QString& fileName);
    void CloseLog();

    QString GetLogName() const;
    QString GetTableName() const;
    int GetRecordCount() const;  // honouring the filter; -1 with no log open
    int GetRecNo() const;        // 0 with no log open
    void SetRecNo(int recNo);

    // A log is open and no QSO entry is pending (asks to cancel a pending one).
    bool CheckLogReady();

    // The program's date format (a Qt pattern, empty: the table's default) for the `Date` fields of the
    // log and the history: how they are shown and typed, now and in every log opened later. Grids
    // showing them are told to show their records again.
    void SetDateFormat(const QString& pattern);
    const QString& DateFormat() const { return dateFormat_; }

    // --- Conversions and controls -------------------------------------------------------------------
    void AttachFieldHandlers();
    void DetachFieldHandlers();
    bool FieldHandlersAttached() const { return handlersAttached_; }
    void SetScrollHandler(bool attach);
    void SetControlsEnabled(bool enabled);

    // --- Filter and records -------------------------------------------------------------------------
    int ApplyFilter(const QString& expression);  // the filtered record count
    void ClearFilter();
    const QString& PartialCallText() const { return partialCallText_; }
    void SetPartialCallText(const QString& text) { partialCallText_ = text; }

    void BeginAppend();
    // A new entry starts with every option box and QSL flag off and no option list item chosen.
    void ResetEntryFlags();
    // The trackers follow the current record (nothing without trackers).
    void UpdateTrackerStatus();
    bool BeginEdit();
    // Posts the pending record and keeps the call index line of it; a failed post throws ETableError
    // (with its reason) and leaves the record pending for the caller.
    void PostRecord();
    // Deletes the current record and its index line; throws ETableError when the table refuses.
    void DeleteRecord();

    void SendMsg(int code);

    // --- QSO records and the call index -------------------------------------------------------------
    // The one writer of new log records. Leaves the call index to the caller. On failure the pending
    // record is cancelled, LastError() says why and, when showError, "Error writing qso" is shown.
    bool AppendQso(const TQsoData& qso, bool showError);
    // After AppendQso: "NAME 20" for each text that did not fit its field (the record holds what fits).
    QStringList CutFields() const;
    // The line an import's error file gives a record written with cut texts: "CUT TO FIELD SIZE (NAME
    // 20, QTH 40): " and the record; empty when nothing was cut.
    static QString CutFieldsLine(const QStringList& cut, const QString& record);

    // Reads the index file and compares every line with the table. While start-up holds its work until
    // the control panel has painted (core/AfterFirstPaint.h), both wait until then; every reader and
    // writer of the index runs them first (EnsureCallIndex).
    void CheckCallIndex();
    // The reading and comparison a start-up open left for later, now, when they have not run yet.
    void EnsureCallIndex();
    void BuildCallIndex();
    // After a bulk walk that appended these calls (each as stored, in order) to a log empty before it:
    // they are the index when the table holds exactly as many records, else the table is read.
    void BuildCallIndex(QStringList appendedCalls);
    void UpdateCallIndex();  // after a post: the line of the current record
    // Writes the index file; a failure (the old file stays) is shown once until a save succeeds again.
    // appended: only a new record's line changed the index since its last save (its line goes onto the
    // file's end).
    bool SaveCallIndex(bool appended = false);
    const TCallIndex& CallIndex()
    {
        EnsureCallIndex();
        return index_;
    }
    QString CallIndexFileName() const;
    // After AppendQso of one record: its line is added to the index and the index saved.
    void AddToCallIndex();

    int FastCallSearch(const QString& call, bool partial);
    int ReadQsoHistory(TQsoData& qso);
    int CheckNetCall(int listNo, int itemIndex, TQsoData& qso);
    bool LocateQso(const QString& call, const QDate& date, const QTime& time);
    void ReadFieldList(const QString& fieldName, QStringList& list);

    // --- Tables and state ---------------------------------------------------------------------------
    TTable& Log() { return *log_; }
    const TTable& Log() const { return *log_; }
    // At start-up the history table opens after the control panel's first paint (its grids follow it
    // then); EnsureHistory opens it at once.
    TTable& HistoryTable() { return *history_; }
    void EnsureHistory();
    const QString& LastError() const { return lastError_; }

    // Runs body with the log showing every record (a filter switched off meanwhile and on again,
    // the current record kept).
    void WithoutFilter(const std::function<void()>& body);

    // The 250 ms tick: the Station Info window follows the record where scrolling stopped.
    void Timer1Timer();
    QTimer& Timer() { return timer_; }

private:
    friend class TLogConversion;
    friend class THandlersOff;

    void LogAfterScroll(TTable& table);
    void LogOpened();
    void ApplyDateFormat(TTable& table);
    // Keeps the index line of a posted record (row 0: one appended at the end) and saves the index;
    // an index found out of step is rebuilt.
    void UpdateIndexLine(std::int64_t rowId);
    void AttachBandFreq(TTable& table);
    void AttachLogHandlers();
    void RemoveLogHandlers();
    bool CreateTableFile(TTable& table, const QString& tableName);
    std::unique_ptr<IProgress> MakeProgress() const;

    // Position (1-based) of a row id in what the log shows; 0 when absent.
    int PositionOfRow(std::int64_t rowId) const;
    // Copies fields 1..59 of the log's record at recNo into a new history record.
    bool CopyToHistory(int recNo);
    // Empties the history table inside a transaction that FinishHistory commits; null when the
    // history cannot be used.
    std::unique_ptr<TTableTransaction> RestartHistory();
    void FinishHistory(std::unique_ptr<TTableTransaction> walk);
    // The `Call` of every record in physical order (the log's view must be unfiltered).
    TCallIndex ReadCalls();
    bool ReuseHistory(const QString& tableName);  // the history file of the last run, emptied
    void SetupHistory();  // the frame's history table opened, reused or made

    TLogServices services_;
    int frameNo_ = 0;
    std::vector<TFieldDef> fieldDefs_;
    std::unique_ptr<TTable> log_;
    std::unique_ptr<TTable> history_;
    TCallIndex index_;
    QTimer timer_;
    bool handlersAttached_ = false;
    bool indexWriteFailed_ = false;  // the last save of the index failed (and was reported)
    bool indexUnchecked_ = false;   // read from its file, not yet compared with the table
    bool indexUnread_ = false;      // a start-up open's: its file not read yet
    bool openCheckPending_ = false; // a start-up open's: its whole-file check not settled yet
    bool historyUnready_ = false;   // a start-up frame's: its history table not opened yet
    int countdown_ = 0;
    QString pendingCall_;
    QString partialCallText_;
    QString dateFormat_;
    QString lastError_;
};

// Detaches a frame's field handlers for the life of the guard and attaches them again on every way
// out, unless they were already detached when it was made (so walks nest).
class THandlersOff {
public:
    explicit THandlersOff(TLogInterface& frame);
    ~THandlersOff();
    THandlersOff(const THandlersOff&) = delete;
    THandlersOff& operator=(const THandlersOff&) = delete;

private:
    TLogInterface& frame_;
    bool owner_;
};

}  // namespace vexta
