// One award tracker: a table with one row per entity (country, state, zone, prefix, IOTA reference,
// grid square, county, prefecture) and, per band column and mode class, a status letter. The frame
// looks statuses up, merges QSOs (a status never goes down), rebuilds from the log, creates, opens,
// resets and fills its table, takes manual entries and prints its reports. Headless: the trackers
// window shows it through a TTrackerPage and hears of changes through the signals.
//
// Every status is also held in memory (read once when the table opens, kept in step by every write
// the frame makes), so a look-up costs a hash probe and never touches the file or moves the table: the
// spot pipeline asks for every spot. A rebuild merges in memory and writes each changed row once, in one
// transaction.
#pragma once

#include "platform/Table.h"
#include "trackers/TrackerStatus.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vexta {

class IProgressFactory;
struct TTrackerEntry;
struct TTrackerLogLists;

class TTrackerFrame : public QObject {
    Q_OBJECT
public:
    // UpdateQso results.
    static constexpr int uqNotMerged = 0;   // no column, untracked mode, bad key or entity not found
    static constexpr int uqMerged = 2;
    static constexpr int uqNoTable = 4;
    static constexpr int uqWriteFailed = 5;  // the row could not be edited or posted
    // LocateEntity flag: a missing entity is added (the WPX tracker).
    static constexpr int flAddMissing = 4;

    // One row as held in memory.
    struct TEntity {
        std::int64_t Id = 0;  // 0: added by a rebuild and not yet written
        QString Key, State;
        std::array<char, StatusFieldCount> Letters{};
        std::array<char, StatusFieldCount> Stored{};  // what the file holds, as far as the frame knows
        // Every status field of the file is null or the one ASCII letter of Stored (not a text of its
        // own, which Stored cannot show): a write may set them all from memory.
        bool StoredExactly = true;
        bool Dirty = false;
        char Letter(int fieldNumber) const { return Letters[size_t(fieldNumber - 1)]; }
    };

    using TLogReader = std::function<bool(int kind, TTrackerLogLists& lists)>;

    explicit TTrackerFrame(QObject* parent = nullptr);
    ~TTrackerFrame() override;

    // --- What each variant may supply ---------------------------------------------------------------
    // Fills the empty table with one row per entity, every status "N"; the base has no entities.
    virtual bool FillEntities();
    // The list file in the program folder that FillEntities reads; empty for a variant without one.
    virtual QString EntityListName() const { return {}; }
    // Replaces any table at path by an empty one of the variant's layout (the frame's table, closed).
    virtual bool CreateTableStructure(const QString& path);
    // The county tracker shows the counties of one state; nothing in the others.
    virtual void SelectState(const QString& abbrev);
    virtual void DefineFields();
    // Moves the table to the entity (adding it with flAddMissing); false leaves the row where it was.
    virtual bool LocateEntity(const QString& key, const QString& key2, int flags);
    virtual bool NewTrackerFile(const QString& logName);
    // The status of the entity on that BandCode and ModeCode; never moves the table.
    virtual std::uint8_t GetStatus(const QString& key, const QString& key2, int band, int mode, int flags);
    virtual void InitTracker(int index, const QString& name);
    // The current row changed: the variant works out its heading and distance (EntityInfoShown).
    virtual void ShowEntityInfo();

    // The grid's title over the key column ("Countries", "Grids" ...), the entity type heading of the
    // reports, the rebuild's line for a QSO whose entity is missing, the flags a rebuild merges with.
    virtual QString KeyColumnTitle() const = 0;
    virtual QString ReportEntityHeading() const { return name_; }
    virtual QString NotFoundText(const QString& key, const QString& key2) const = 0;
    virtual int RebuildFlags() const { return 1; }
    // The county tracker keys its rows by county and state.
    virtual bool KeyHasState() const { return false; }

    // --- Shared operations --------------------------------------------------------------------------
    int UpdateQso(const QString& key, const QString& key2, int band, int mode, QChar letter, int flags);
    // The status of the entry's entity on its band column and mode class counted afresh from the QSOs
    // (those of other entities, columns or classes are passed over): needed, merged with each QSO's
    // letter. The same results as UpdateQso.
    int ResyncStatus(const TTrackerEntry& entry, const std::vector<TTrackerEntry>& qsos);
    // Merges every QSO of the log (lists read by the log reader unless given). Errors gets a line per
    // QSO whose entity is missing and per row that could not be written. False when the table is closed,
    // the log could not be read, the run was cancelled (what was merged is kept) or nothing could be
    // stored.
    bool UpdateFromLog(QStringList& errors, const TTrackerLogLists* lists = nullptr);
    bool ResetTracker();
    void OpenTrackerFile(const QString& path);
    void CloseTracker();
    void OpenTrackerDialog();
    void AskNewTrackerFile();
    bool IsOpen() const { return table_.Active(); }
    // False holds the table's controls one level; true lets every level go, except those of a long
    // operation of the frame itself (a look-up during a rebuild must not wake the grid).
    void SetControlsEnabled(bool enabled);
    void SavePosition();
    void RestorePosition();
    void GoFirst();
    void RefreshLamps();
    // Brings the band page of a band forward (HF, VHF or USER).
    void ShowBandPage(int band);
    void SetBandPage(TBandPage page);
    TBandPage BandPage() const { return page_; }
    void RunReport(int modeSelection, int kind);
    void AddEntity(const QString& key, const QString& key2 = QString());
    // Every status field of the pending row "N".
    void SetRowNeeded();
    void SendMsg(int code);
    // A click on a status lamp in Manual Entry mode: the field's letter of the current row steps on.
    void ManualEntry(int fieldNumber);

    // Merging without touching the table: UpdateQso and LocateEntity work in memory until
    // FinishBatch writes every changed row in one transaction (errors get a line per row that failed).
    void BeginBatch();
    bool FinishBatch(QStringList& errors);
    bool InBatch() const { return batch_; }

    // --- State --------------------------------------------------------------------------------------
    int Index() const { return index_; }
    const QString& Name() const { return name_; }
    QString TableName() const { return table_.TableName(); }
    TTable& Table() { return table_; }
    int SavedRecNo() const { return savedRecNo_; }
    const std::vector<TEntity>& Entities() const { return entities_; }
    // The row of a key as LocateEntity would find it; nullptr when there is none.
    const TEntity* FindEntity(const QString& key, const QString& key2 = QString()) const;
    // The row the table stands on; nullptr when none.
    const TEntity* CurrentEntity() const;
    // The row of a table row id; nullptr when it is not held.
    const TEntity* EntityOfRowId(std::int64_t rowId) const;
    QString IniSection() const { return name_ + "Tracker"; }

    // The lines of a list file in the program folder (found whatever its letter case), blank lines and
    // comment lines ("#", where a supplied list names its source) left out; false when it cannot be read.
    static bool ReadListFile(const QString& name, QStringList& lines);

    void SetLogReader(TLogReader reader) { logReader_ = std::move(reader); }
    void SetProgressFactory(IProgressFactory* progress) { progress_ = progress; }
    IProgressFactory* ProgressFactory() const;

signals:
    void BandPageChanged(int page);
    void LampsChanged();
    void EntityInfoShown(const QString& heading, const QString& distance);
    void TableChanged();  // opened, closed or refilled
    void TitleChanged(const QString& title);

protected:
    // One row of a fill: the key and the variant's second field ("State", "Number"; empty for none).
    struct TFillRow {
        QString Key, Second;
    };
    // What a fill shows and says. resetError: the message when the table cannot be emptied; rowError:
    // the message for a row that cannot be written ("" + key appended); an empty progress text shows none.
    struct TFillPlan {
        QString ResetError = QStringLiteral("Cannot reset tracker");
        QString ProgressText;
        bool CanCancel = false;
        QString RowError;
        bool RowErrorNamesKey = true;
    };
    // Closes, empties and reopens the table, then appends the rows in one transaction with every status
    // "N". False on a failure (reported) or Cancel.
    bool FillTable(const std::vector<TFillRow>& rows, const TFillPlan& plan);
    // The rows of a "key,second" list file; an unreadable or empty file shows missingMessage and gives
    // false.
    static bool ReadPairList(const QString& name, const QString& missingMessage, std::vector<TFillRow>& rows);
    // The second field of the layout ("State", "Number"), empty when the base layout is used.
    virtual QString SecondFieldName() const { return QString(); }
    int StatusFieldIndexOffset() const { return SecondFieldName().isEmpty() ? 1 : 2; }
    // LocateEntity's checks and the form of the key it looks for; false when the key cannot be one.
    virtual bool CheckLocateKey(QString& key, QString& key2) const;
    // The grid, the lamps and the table as a file.
    std::vector<TFieldDef> fieldDefs_;
    QString indexFields_ = QStringLiteral("Country");
    TTable table_;

private:
    friend class TTrackerHold;
    QString EntityKey(const QString& key, const QString& key2) const;
    void LoadEntities();
    void ClearEntities();
    TEntity* FindEntityMutable(const QString& key, const QString& key2);
    // The row of a key that passed CheckLocateKey.
    TEntity* FindChecked(const QString& key, const QString& key2);
    TEntity* EntityOfRow(std::int64_t rowId);
    void TableOpened();
    void AttachHook();
    void DetachHook();
    void SaveIniState();
    bool WriteLetter(TEntity& entity, int fieldNumber, QChar letter, QString* why);
    // The row a rebuild merges a key (one CheckLocateKey passed) into, added when missing with
    // flAddMissing: its place in entities_, -1 for none.
    int BatchEntity(const QString& key, const QString& key2, int flags);
    // A rebuild's merge of a QSO's letter into a field of the row in memory.
    static void MergeLetter(TEntity& entity, int fieldNumber, QChar letter);
    bool FlushBatch(QStringList& errors);

    int index_ = -1;
    QString name_;
    TBandPage page_ = bpHf;
    int savedRecNo_ = 0;
    int longHolds_ = 0;
    bool batch_ = false;
    std::vector<TEntity> entities_;
    QHash<QString, int> byKey_;
    QHash<std::int64_t, int> byId_;
    TLogReader logReader_;
    IProgressFactory* progress_ = nullptr;
};

// Holds a frame's controls and its after-scroll hook for a long operation and lets them go again on
// every way out.
class TTrackerHold {
public:
    explicit TTrackerHold(TTrackerFrame& frame);
    ~TTrackerHold();
    TTrackerHold(const TTrackerHold&) = delete;
    TTrackerHold& operator=(const TTrackerHold&) = delete;

private:
    TTrackerFrame& frame_;
};

}  // namespace vexta
