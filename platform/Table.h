// A table of the program: one SQLite database file per table, with a cursor over its records.
//
// A table is opened by file name (a bare name lives in the program folder) and walked record by record:
// First/Next/Eof, RecNo (the 1-based position: append order, or key order for a keyed table), Locate,
// filters. Records change through Append/Insert/Edit, the fields and Post; every post outside a
// TTableTransaction is committed to disk before it returns. Failures throw ETableError with a message
// for the user.
//
// The view of the table (its records in order, after the filter) is kept in memory as a list of row
// ids (platform/TableRowIds.h: runs of consecutive ids where they pay), so RecNo, RecordCount and moving
// are quick; records are read from the file on demand.
#pragma once

#include "platform/StoredValue.h"
#include "platform/TableField.h"
#include "platform/TableRowIds.h"
#include "platform/TableTypes.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vexta {

class TTableCheck;
class TTableSync;
class TTableFile;
class TTableFilter;

class TTable : public QObject {
    Q_OBJECT
public:
    using TDataSetEvent = std::function<void(TTable& table)>;
    using TPostErrorEvent = std::function<void(TTable& table, const ETableError& error, TDataAction& action)>;
    using TFilterRecordEvent = std::function<bool(TTable& table)>;  // true keeps the record

    explicit TTable(QObject* parent = nullptr);
    ~TTable() override;

    // --- The file -----------------------------------------------------------------------------------
    void SetTableName(const QString& fileName);  // only while closed
    const QString& TableName() const { return tableName_; }
    QString FilePath() const;  // the name resolved in the program folder

    // Field and index definitions for CreateTable. Field definitions also make the fields persistent:
    // they exist (FieldByName, handlers attached) while the table is closed, keep their handlers across
    // Close and Open, and Open refuses a file that lacks one of them or holds it with another type.
    void SetFieldDefs(std::vector<TFieldDef> defs);
    const std::vector<TFieldDef>& FieldDefs() const { return fieldDefs_; }
    void SetIndexDefs(std::vector<TIndexDef> defs);
    const std::vector<TIndexDef>& IndexDefs() const { return indexDefs_; }
    // The layout of the open file (empty while closed).
    const std::vector<TFieldDef>& Layout() const { return layout_; }
    const std::vector<TIndexDef>& LayoutIndexes() const { return layoutIndexes_; }

    bool Exists() const;
    // Creates the file from the definitions, replacing an existing table of ours (a file that is not one
    // of our tables is refused and left alone); the table stays closed.
    void CreateTable();
    void DeleteTable();  // closed tables only; a missing file is no error
    void EmptyTable();   // open or closed; removes every record
    // Copies the file (with its committed records) to another name, replacing a table there.
    void CopyTable(const QString& targetFileName);

    // The layout of an existing file, read without changing it; throws for a foreign file.
    static TTableInfo Probe(const QString& fileName);
    static bool TableExists(const QString& fileName);
    static void DeleteTable(const QString& fileName);
    static void CopyTable(const QString& sourceFileName, const QString& targetFileName);

    // Opens the file and adopts its layout; the cursor stands on the first record.
    void Open();
    // Opens the file only when its fields are these (names, types and text sizes); else ETableError.
    void Open(const std::vector<TFieldDef>& expectedLayout);
    // Open for a reader that goes on reading before it shows or writes anything (the log's open and
    // call index check): a file changed since its last check is checked whole on a connection of its
    // own meanwhile. FinishCheck waits for that check; the first write waits for it too.
    void OpenCheckingAside();
    // Nothing while no check runs; a damaged file is closed and ETableError says so, with how to recover.
    void FinishCheck();
    void Close();  // a pending edit or insert is cancelled
    bool Active() const { return db_ != nullptr; }
    void SetActive(bool active);
    bool ReadOnly() const { return readOnly_; }  // the file could be opened for reading only

    // --- Durability ---------------------------------------------------------------------------------
    // Deferred, the commits of this table do not wait for the disk: TTableSync makes each durable on a
    // thread of its own right after it, and checkpoints there. Kept across Close and Open; Close waits
    // until every commit is durable. DurableMark() reaches CommitMark() once every commit so far is on
    // the disk (without deferring: at each commit); Durable() is sent on the table's thread as it grows.
    void SetDeferredSync(bool on);
    bool DeferredSync() const { return deferredSync_; }
    std::uint64_t CommitMark() const;
    std::uint64_t DurableMark() const;
    void WaitDurable() const;

    // --- Fields -------------------------------------------------------------------------------------
    int FieldCount() const { return int(fields_.size()); }
    TField& Fields(int index)  // 0-based; inline, as record writers reach every field by it
    {
        if (index < 0 || index >= FieldCount())
            FailFieldIndex(index);
        return *fields_[size_t(index)];
    }
    TField& FieldByName(const QString& name);  // without regard to case; ETableError when absent
    TField* FindField(const QString& name);    // nullptr when absent
    QStringList FieldNames() const;

    // --- Cursor -------------------------------------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);  // returns the distance actually moved
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return view_.empty(); }
    int RecNo() const;            // 1-based position in the view; 0 when empty or inserting
    void SetRecNo(int recNo);     // clamped to the view; posts a pending edit first
    int RecordCount() const;      // records of the view (honouring the filter); 0 while closed
    int TotalRecordCount() const; // every record of the file, ignoring the filter
    void Refresh();               // re-reads the view from the file, keeping the current record
    // Refresh only when another connection has changed the file since the view was read (this table's
    // own posts keep its view in step): a load right after the open does not read the ids twice.
    void RefreshIfChangedElsewhere();

    // Moves to the first record of the view whose fields (";"-separated names) equal the values.
    // loCaseInsensitive compares texts without regard to case; loPartialKey lets a text field begin with
    // the value. Returns false (cursor unmoved) when there is none.
    bool Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options = 0);
    bool Locate(const QString& keyField, const QVariant& value, TLocateOptions options = 0);

    // --- Editing ------------------------------------------------------------------------------------
    TDataSetState State() const { return state_; }
    bool Modified() const { return modified_; }
    void Append();  // a new empty record, shown at the end until posted
    void Insert();  // the same as Append: records keep their append order (or key order when keyed)
    void Edit();    // the current record; ETableError on an empty view
    // SetRecNo and Edit in one step that reads the record once (as Edit reads it: from the file).
    void EditAt(int recNo);
    // Writes the pending record and commits it (unless a transaction is open); on failure the state
    // stays edit/insert and ETableError (or EAbort) says why. Browse state: nothing to do.
    void Post();
    bool TryPost(QString* why = nullptr);  // Post that reports failure by result instead of throwing
    void Cancel();
    void Delete();  // the current record (a pending insert is cancelled instead)
    void CheckBrowseMode();  // posts a pending edit or insert
    // The text fields whose value was cut to the field's size since the record's Append or Edit began,
    // in the order they were cut (each once): what an import or hand-over tells the user.
    const QStringList& CutFields() const { return cutFields_; }
    const QString& LastError() const { return lastError_; }
    void FlushBuffers() {}  // every post is already on disk

    // --- Filters ------------------------------------------------------------------------------------
    // Expressions: Field = 'text' (a doubled quote for a quote; a trailing "*" means begins-with),
    // Field = true/false, comparisons (= <> < <= > >=) of numbers, dates and times, AND, OR, NOT and
    // brackets; texts compare without regard to case. Field names are checked against the table and
    // values only ever reach SQLite as bound parameters.
    void SetFilter(const QString& expression);  // applied at once while Filtered; ETableError if bad
    const QString& Filter() const { return filterText_; }
    void SetFiltered(bool filtered);  // ETableError for a bad expression (filtering stays off)
    bool Filtered() const { return filtered_; }
    void SetOnFilterRecord(TFilterRecordEvent handler);  // used while Filtered, with the expression
    bool HasFilterRecord() const { return bool(onFilterRecord_); }
    // The pattern of dates in filter texts beside ISO "yyyy-MM-dd" (Qt pattern); also the default
    // display of date fields.
    void SetShortDateFormat(const QString& qtPattern);
    const QString& ShortDateFormat() const { return shortDateFormat_; }

    // --- Events -------------------------------------------------------------------------------------
    void SetAfterPost(TDataSetEvent handler) { afterPost_ = std::move(handler); }
    void SetAfterScroll(TDataSetEvent handler) { afterScroll_ = std::move(handler); }
    void SetAfterDelete(TDataSetEvent handler) { afterDelete_ = std::move(handler); }
    void SetOnPostError(TPostErrorEvent handler) { onPostError_ = std::move(handler); }
    bool HasAfterPost() const { return bool(afterPost_); }
    bool HasAfterScroll() const { return bool(afterScroll_); }

    // --- Data-aware controls ------------------------------------------------------------------------
    // While disabled (nested), grids and bound controls do not follow the table; the last
    // EnableControls tells them to show the table afresh.
    void DisableControls();
    void EnableControls();
    void EnableAllControls();  // undoes every level of disabling
    bool ControlsDisabled() const { return disableCount_ > 0; }
    int DisableCount() const { return disableCount_; }

    // --- Transactions (see TTableTransaction) -------------------------------------------------------
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }
    // Inside a transaction: the file's secondary indexes (not a key's, which goes on refusing repeats
    // at every post) are dropped now and built anew, each in one sorted pass, as the transaction
    // commits. For a bulk load into a large table, where an index kept up to date at every post costs
    // more than the load itself. A rollback, a failed commit or a killed process leaves the indexes as
    // they were, and no other connection ever sees the table without them; until the commit, searches
    // on those fields read the whole table. orderToo: the record order's index (ixorder) as well, for a
    // walk that fills an empty table: built once from the ids, it is the index the posts would have
    // built, where kept up at every post it is a search and an insert more for each.
    void DeferIndexes(bool orderToo = false);

    // Appends every record the source shows (its filtered records when filtered), field by field by
    // name, in one transaction; records that fail are counted, never abort the run. With include, only
    // the records (1-based positions in the source's view) it accepts are read and counted.
    TBatchMoveResult BatchAppend(TTable& source, const std::function<bool(int recNo)>& include = {});

    // --- For grids, filters and binders -------------------------------------------------------------
    // Runs body with the fields reading row recNo (1-based) of the view, without moving the cursor or
    // firing events; the text handlers see that row. False when recNo is outside the view.
    bool WithRecord(int recNo, const std::function<void()>& body);
    // One field's text (as TField::AsString gives it) for every record of the view, in view order,
    // read in one pass that loads no whole record: a check of one column over a large table.
    QStringList FieldTexts(const QString& fieldName);
    // The same texts as UTF-8, handed one by one to each (valid until it returns): no string is made
    // for a text column's values.
    void ForEachFieldText(const QString& fieldName, const std::function<void(const char* utf8, qsizetype size)>& each);
    // Runs body for every record of the view, in view order, with the fields reading that record, until
    // it returns false: one pass over the file, without moving the cursor or firing events (a load or an
    // export of the whole table). The body must not change the table; ETableError when a record of the
    // view has gone from the file.
    void ForEachRecord(const std::function<bool(int recNo)>& body);
    // The same pass reading only the named fields: every other field reads as empty in the body (a
    // walk that needs a few columns of a wide table). ETableError for a name the table does not have.
    void ForEachRecord(const QStringList& fieldNames, const std::function<bool(int recNo)>& body);

    // One record of ForEachRecordValues: the named fields by their place in the list, read as
    // TField::AsString, AsInteger and AsBoolean read them. A text field's text and an integer or Boolean
    // field's number come from the file as they are, with no value or string made for them; anything
    // else is read through the field. A text is UTF-8 and valid until the body returns.
    class TRecordValues {
    public:
        std::string_view Text(int column) const;
        int Integer(int column) const;
        bool Boolean(int column) const;
        // As TField::AsDate and AsTime read them; a date or time field's stored number is read as it is.
        QDate Date(int column) const;
        QTime Time(int column) const;
        bool IsNull(int column) const;
        std::int64_t RowId() const;  // the record's row id

    private:
        friend class TTable;
        // The field of a column, reading this record's stored value.
        const TField& Through(int column) const;
        TTable* table_ = nullptr;
        sqlite3_stmt* stmt_ = nullptr;
        std::vector<int> read_;  // layout positions of the columns
        mutable std::vector<TStoredValue> row_;
        mutable std::vector<QByteArray> converted_;  // Text of a column read through its field
        mutable std::vector<std::array<char, 24>> numbers_;
    };
    // The pass of ForEachRecord over the named fields, handing each record's values to body without
    // loading them into the fields (which go on reading the current record): a walk over the few
    // columns of a large table that would otherwise make a value and a string for every field of every
    // record (the trackers' read of the log).
    void ForEachRecordValues(const QStringList& fieldNames, const std::function<bool(const TRecordValues&)>& body);
    std::int64_t RowIdAt(int recNo) const;  // 0 outside the view
    // Changes whenever the view's records or their order change, not when only their values do.
    std::uint64_t ViewVersion() const { return view_.Version(); }
    std::int64_t CurrentRowId() const;      // 0 when none (or inserting)

signals:
    // For data-aware controls; none of these is sent while the controls are disabled.
    void DataSetChanged();   // the view changed as a whole (open, close, refresh, filter, enable)
    // A post added one record to the view, at recNo, and made it the current one; the other records
    // kept their order. (While the controls are disabled it counts as a change of the whole view.)
    void RecordInserted(int recNo);
    void RecordChanged();    // the current record's values changed (edit, post, cancel)
    void Scrolled();         // the cursor moved to another record
    void StateChanged();     // browse/edit/insert/inactive
    void Durable();          // DurableMark() grew (deferred sync)

private:
    friend class TField;
    friend class TTableFieldWriter;
    friend class TTableTransaction;
    struct Statements;

    // While it lives, the fields read row in place of the record they read before.
    class TReadingRow {
    public:
        TReadingRow(TTable& table, const std::vector<TStoredValue>& row) : table_(table), saved_(table.active_)
        {
            table.active_ = &row;
        }
        ~TReadingRow() { table_.active_ = saved_; }
        TReadingRow(const TReadingRow&) = delete;
        TReadingRow& operator=(const TReadingRow&) = delete;

    private:
        TTable& table_;
        const std::vector<TStoredValue>* saved_;
    };

    // Record buffer of the fields: the current record, or the row a WithRecord look is showing.
    const TStoredValue& ActiveValue(int index) const { return (*active_)[size_t(index)]; }
    // The slot of field index in the record being edited, for a store; Stored once the value is in.
    // Inline, as a record writer stores every field of every record.
    TStoredValue& SlotToStore(int index)
    {
        if ((state_ != dsEdit && state_ != dsInsert) || active_ != &current_)
            FailStore();
        return current_[size_t(index)];
    }
    void Stored()
    {
        modified_ = true;
        NotifyRecord();
    }
    [[noreturn]] void FailStore() const;
    // ForEachRecord over the fields of these layout positions.
    void ReadEachRecord(const std::vector<int>& read, const std::function<bool(int recNo)>& body);
    void NoteCut(int index);

    // With expected: a file of another layout is refused before anything else is read or changed.
    void OpenFile(bool checkAside = false, const std::vector<TFieldDef>* expected = nullptr);
    // layoutRead: the file's layout when the open read it already (null: read here).
    void OpenChecked(TTableFile& file, std::unique_ptr<TTableCheck>& check, std::vector<TFieldDef>* layoutRead,
                     std::vector<TIndexDef>* indexesRead);
    // A statement that writes (or reads a record's key for a keyed post), made at its first use.
    enum class TWrite { Insert, Update, Remove, SelectKey };
    sqlite3_stmt* WriteStatement(TWrite which) const;
    void SettleCheck(std::unique_ptr<TTableCheck> check);
    void BuildFields();
    void Exec(const char* sql);
    void RequireActive() const;
    [[noreturn]] void Fail(const QString& what) const;
    [[noreturn]] void FailFieldIndex(int index) const;
    QString SqliteError() const;

    QString Col(int layoutIndex) const;  // the quoted column of a field of the layout
    QString ViewOrder() const;
    // Without a filter the ids are read through a small page cache, not the memory map, so that reading
    // them leaves none of the file resident.
    void RebuildView(std::int64_t keepRowId);
    void RebuildKeepingPosition();
    bool DenseIds();
    void PlaceAfterRebuild(std::int64_t keepRowId);
    bool LoadRow(std::int64_t rowId, std::vector<TStoredValue>& into) const;
    void LoadCurrent();
    void SetPosition(int index, bool fireScroll);
    bool RowPassesFilter(std::int64_t rowId);
    int KeyInsertPosition(std::int64_t rowId, const std::vector<TStoredValue>& values);
    int CompareRowKey(std::int64_t rowId, const std::vector<TStoredValue>& values, std::int64_t valuesId) const;
    std::int64_t WriteValues(bool insert, std::int64_t rowId, const std::vector<TStoredValue>& values);
    // The error of a write that SQLite refused (rc, with the system's errno and SQLite's text taken
    // before the statement was reset).
    [[noreturn]] void FailWrite(int rc, int systemErrno, const QString& message) const;
    void WriteRecord();
    void PlaceAfterPost(std::int64_t rowId, bool isNew, bool keyKept);
    // Edit state over the record just read into current_.
    void EnterEditState();
    // Whether the record being edited still has the key values it was read with.
    bool EditKeepsKey() const;
    void NotifyDataSet();
    void NotifyScroll();
    void NotifyRecord()  // at every field stored: inline
    {
        if (disableCount_ == 0)
            emit RecordChanged();
    }
    void NotifyState();
    void ApplyFilter();

    QString tableName_;
    std::vector<TFieldDef> fieldDefs_;
    std::vector<TIndexDef> indexDefs_;
    std::vector<TFieldDef> layout_;
    std::vector<TIndexDef> layoutIndexes_;
    std::vector<int> keyFields_;  // layout indexes of the primary key, in key order

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    bool deferredSync_ = false;
    std::unique_ptr<TTableSync> sync_;  // while deferred and open for writing
    std::uint64_t commits_ = 0;         // commits of closed opens and of undeferred ones: durable
    void StartSync();
    void StopSync();
    static int AfterCommit(void* table, sqlite3* db, const char* name, int frames);
    std::unique_ptr<TTableCheck> check_;  // the check OpenCheckingAside left running
    bool readOnly_ = false;
    bool hasOrderIndex_ = false;
    bool inTransaction_ = false;
    std::vector<QByteArray> deferredIndexes_;  // CREATE INDEX statements run at the commit
    bool orderDeferred_ = false;                // ixorder among them
    void ForgetDeferredIndexes();

    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<TStoredValue> current_;
    std::vector<TStoredValue> editSaved_;
    const std::vector<TStoredValue>* active_ = &current_;

    TTableRowIds view_;
    std::int64_t viewDataVersion_ = -1;  // the file's data version when the view was read
    std::int64_t DataVersion() const;
    int pos_ = -1;  // index into view_, -1 when empty
    bool eof_ = true;
    bool bof_ = true;
    TDataSetState state_ = dsInactive;
    bool modified_ = false;
    QStringList cutFields_;
    int insertReturnPos_ = -1;
    QString lastError_;

    QString filterText_;
    bool filtered_ = false;
    std::unique_ptr<TTableFilter> filter_;
    TFilterRecordEvent onFilterRecord_;
    QString shortDateFormat_ = QStringLiteral("MM/dd/yyyy");

    TDataSetEvent afterPost_;
    TDataSetEvent afterScroll_;
    TDataSetEvent afterDelete_;
    TPostErrorEvent onPostError_;
    int disableCount_ = 0;
    bool pendingDataSetChange_ = false;
};

}  // namespace vexta
