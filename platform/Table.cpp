#include "platform/Table.h"

#include "platform/ProgramDir.h"
#include "platform/TableCheck.h"
#include "platform/TableSync.h"
#include "platform/TableFile.h"
#include "platform/TableFilter.h"
#include "platform/TableSql.h"
#include "platform/TableTransaction.h"
#include "platform/TableValues.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace vexta {

namespace {

const char* const kTableMmapOn = "PRAGMA mmap_size=1073741824";
const char* const kTableCacheSize = "PRAGMA cache_size=-16384";
// Records of a pass through the memory map between two lettings go of it: a few MB of a log's file.
constexpr int kTableMappedBlock = 16384;

// Lets go of the file's memory map and of every page a read made resident in it (the next read maps
// the file afresh); nothing while a statement still holds a page of it.
void ReleaseTableMap(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kTableMmapOn, nullptr, nullptr, nullptr);
}

}  // namespace

struct TTable::Statements {
    TBoundRecord insertBound;  // before the statements, which are finalized first
    TBoundRecord updateBound;
    TTableSql select;    // every field of one record by id
    TTableSql insert;
    TTableSql update;
    TTableSql remove;
    TTableSql selectKey; // key columns by id
};

TTable::TTable(QObject* parent) : QObject(parent) {}

TTable::~TTable()
{
    check_.reset();
    StopSync();
    if (db_) {
        if (inTransaction_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        stmts_.reset();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------------
// The file

void TTable::SetTableName(const QString& fileName)
{
    if (Active())
        Fail(QStringLiteral("Cannot change the name of the open table %1").arg(FilePath()));
    tableName_ = fileName;
}

QString TTable::FilePath() const
{
    return ResolveInProgramDir(tableName_);
}

void TTable::SetFieldDefs(std::vector<TFieldDef> defs)
{
    if (Active())
        Fail(QStringLiteral("Cannot change the fields of the open table %1").arg(FilePath()));
    fieldDefs_ = std::move(defs);
    BuildFields();
}

void TTable::SetIndexDefs(std::vector<TIndexDef> defs)
{
    indexDefs_ = std::move(defs);
}

bool TTable::Exists() const
{
    return !tableName_.isEmpty() && QFileInfo::exists(FilePath());
}

bool TTable::TableExists(const QString& fileName)
{
    return QFileInfo::exists(ResolveInProgramDir(fileName));
}

TTableInfo TTable::Probe(const QString& fileName)
{
    return TTableFile::Probe(ResolveInProgramDir(fileName));
}

void TTable::CreateTable()
{
    if (Active())
        Fail(QStringLiteral("Cannot create %1 while it is open").arg(FilePath()));
    if (tableName_.isEmpty())
        Fail(QStringLiteral("Cannot create a table without a name"));
    try {
        TTableFile::CreateTable(FilePath(), fieldDefs_, indexDefs_);
    } catch (const ETableError& e) {
        Fail(e.Message());
    }
}

void TTable::DeleteTable()
{
    if (Active())
        Fail(QStringLiteral("Cannot delete %1 while it is open").arg(FilePath()));
    DeleteTable(tableName_);
}

void TTable::DeleteTable(const QString& fileName)
{
    TTableFile::DeleteTable(ResolveInProgramDir(fileName));
}

void TTable::EmptyTable()
{
    if (!Active()) {
        TTableFile::EmptyTable(FilePath());
        return;
    }
    if (state_ != dsBrowse)
        Cancel();
    FinishCheck();
    if (readOnly_)
        Fail(QStringLiteral("Cannot empty %1: the file is read-only").arg(FilePath()));
    char* err = nullptr;
    if (sqlite3_exec(db_, "DELETE FROM data", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = TTableSql::ErrorText(db_, err);
        sqlite3_free(err);
        Fail(QStringLiteral("Cannot empty %1: %2").arg(FilePath(), why));
    }
    RebuildView(0);
    NotifyDataSet();
}

void TTable::CopyTable(const QString& targetFileName)
{
    FinishCheck();
    CheckBrowseMode();
    CopyTable(tableName_, targetFileName);
}

void TTable::CopyTable(const QString& sourceFileName, const QString& targetFileName)
{
    TTableFile::CopyTable(ResolveInProgramDir(sourceFileName), ResolveInProgramDir(targetFileName));
}

// ---------------------------------------------------------------------------------------------------
// Open and close

void TTable::Open()
{
    OpenFile();
}

void TTable::Open(const std::vector<TFieldDef>& expectedLayout)
{
    // One connection for the layout check and the open: a second one costs the schema read again, and
    // the logbook and the trackers open a dozen tables this way at every start.
    if (!Active())
        OpenFile(false, &expectedLayout);
}

void TTable::SetActive(bool active)
{
    if (active && !Active())
        Open();
    else if (!active && Active())
        Close();
}

void TTable::OpenCheckingAside()
{
    OpenFile(true);
}

void TTable::OpenFile(bool checkAside, const std::vector<TFieldDef>* expected)
{
    if (Active())
        return;
    if (tableName_.isEmpty())
        Fail(QStringLiteral("No table name given"));
    const QString path = FilePath();
    TTableFile c;
    c.OpenExisting(path, false);
    // The layout checked against the expected one is the layout the open adopts: read once.
    bool layoutRead = false;
    std::vector<TFieldDef> layout;
    std::vector<TIndexDef> indexes;
    if (expected) {
        c.ReadLayout(path, layout, indexes);
        layoutRead = true;
        bool same = layout.size() == expected->size();
        for (size_t i = 0; same && i < expected->size(); ++i) {
            const TFieldDef& a = layout[i];
            const TFieldDef& b = (*expected)[i];
            same = a.Name.compare(b.Name, Qt::CaseInsensitive) == 0 && a.DataType == b.DataType
                && ((a.DataType != ftString && a.DataType != ftMemo) || a.Size == b.Size);
        }
        if (!same)
            Fail(QStringLiteral("%1 is a table of another layout (%2 fields)").arg(path).arg(int(layout.size())));
    }
    std::unique_ptr<TTableCheck> check;
    if (TTableFile::NeedsCheck(path)) {
        // Beside the reading only in write-ahead mode, where nothing of the open writes to the file;
        // a file of another mode is checked before it becomes one.
        if (c.InWalMode()) {
            check = TTableCheck::TakeAhead(path);
            if (!check)
                check = std::make_unique<TTableCheck>(path);
        } else {
            c.CheckIntact(path);
        }
    }
    try {
        OpenChecked(c, check, layoutRead ? &layout : nullptr, &indexes);
    } catch (const ETableError&) {
        // Damage read before the check ended: said as the check says it, whatever the read made of it.
        QString problem;
        if (check && check->Wait(problem) && !problem.isEmpty())
            Fail(TTableFile::DamagedMessage(path, problem));
        throw;
    }
    if (check) {
        if (checkAside)
            check_ = std::move(check);
        else
            SettleCheck(std::move(check));
    }
    pos_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    LoadCurrent();
    NotifyState();
    NotifyDataSet();
    if (afterScroll_)
        afterScroll_(*this);
}

void TTable::SettleCheck(std::unique_ptr<TTableCheck> check)
{
    QString problem;
    const bool ran = check->Wait(problem);
    check.reset();
    try {
        if (!ran)
            TTableFile::CheckIntact(db_, FilePath());
        else if (!problem.isEmpty())
            throw ETableError(TTableFile::DamagedMessage(FilePath(), problem));
    } catch (const ETableError& e) {
        Close();
        Fail(e.Message());
    }
}

void TTable::FinishCheck()
{
    if (check_)
        SettleCheck(std::move(check_));
}

void TTable::OpenChecked(TTableFile& c, std::unique_ptr<TTableCheck>& check, std::vector<TFieldDef>* layoutRead,
                         std::vector<TIndexDef>* indexesRead)
{
    const QString path = FilePath();
    std::vector<TFieldDef> layout;
    std::vector<TIndexDef> indexes;
    if (layoutRead) {
        layout = std::move(*layoutRead);
        indexes = std::move(*indexesRead);
    } else {
        c.ReadLayout(path, layout, indexes);
    }
    if (check && c.NumberedColumns()) {
        // The conversion writes: the check ends first.
        QString problem;
        if (!check->Wait(problem))
            c.CheckIntact(path);
        else if (!problem.isEmpty())
            Fail(TTableFile::DamagedMessage(path, problem));
        check.reset();
    }
    c.NameColumns(path, layout);
    for (size_t i = 0; i < fieldDefs_.size(); ++i) {
        const TFieldDef& def = fieldDefs_[i];
        // Mostly the same place in the file as in the definitions.
        const int at = i < layout.size() && layout[i].Name.compare(def.Name, Qt::CaseInsensitive) == 0
                           ? int(i)
                           : TTableFile::FindDef(layout, def.Name);
        if (at < 0)
            Fail(QStringLiteral("Field '%1' not found in %2").arg(def.Name, path));
        if (layout[size_t(at)].DataType != def.DataType)
            Fail(QStringLiteral("Type mismatch for field '%1' in %2: expecting %3, the file holds %4")
                     .arg(def.Name, path, FieldTypeName(def.DataType), FieldTypeName(layout[size_t(at)].DataType)));
    }
    sqlite3* db = c.get();
    readOnly_ = sqlite3_db_readonly(db, "main") == 1;
    if (!readOnly_) {
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    // Whole-table scans (the view, Locate, filters) read the file through memory mapping; a bulk walk
    // keeps its pages in a cache of its own size instead of spilling them to the journal early.
    sqlite3_exec(db, kTableMmapOn, nullptr, nullptr, nullptr);
    sqlite3_exec(db, kTableCacheSize, nullptr, nullptr, nullptr);
    layout_ = std::move(layout);
    layoutIndexes_ = std::move(indexes);
    keyFields_.clear();
    for (const TIndexDef& index : layoutIndexes_)
        if (index.Primary)
            for (const QString& name : TTableFile::SplitFieldList(index.Fields))
                keyFields_.push_back(TTableFile::FindDef(layout_, name));

    {
        TTableSql order(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'ixorder'"));
        hasOrderIndex_ = !c.ThroughView() && order && sqlite3_step(order.get()) == SQLITE_ROW;
    }
    // The writing statements (and the key read of a keyed post) are made at the first write: most
    // tables a start opens are only read, and a statement over every column costs a parse of them all.
    auto stmts = std::make_unique<Statements>();
    QStringList cols;
    for (size_t i = 0; i < layout_.size(); ++i)
        cols << Col(int(i));
    if (!stmts->select.Prepare(db, QStringLiteral("SELECT %1 FROM data WHERE id = ?").arg(cols.join(QLatin1Char(',')))))
        Fail(QStringLiteral("%1 is damaged: %2").arg(path, TTableSql::ErrorText(db)));

    db_ = c.Release();
    stmts_ = std::move(stmts);
    if (deferredSync_)
        StartSync();
    BuildFields();
    state_ = dsBrowse;
    modified_ = false;
    try {
        if (filtered_)
            ApplyFilter();
        RebuildView(0);
    } catch (const ETableError&) {
        // A filter that does not fit this file (or a file that cannot be read) leaves it closed.
        Close();
        throw;
    }
}

sqlite3_stmt* TTable::WriteStatement(TWrite which) const
{
    RequireActive();
    TTableSql& stmt = which == TWrite::Insert   ? stmts_->insert
                      : which == TWrite::Update ? stmts_->update
                      : which == TWrite::Remove ? stmts_->remove
                                                : stmts_->selectKey;
    if (stmt)
        return stmt.get();
    QStringList cols, marks, sets, keys;
    for (size_t i = 0; i < layout_.size(); ++i) {
        cols << Col(int(i));
        marks << QStringLiteral("?");
        sets << Col(int(i)) + QStringLiteral(" = ?");
    }
    for (int k : keyFields_)
        keys << Col(k);
    QString sql;
    switch (which) {
    case TWrite::Insert:
        sql = QStringLiteral("INSERT INTO data(%1) VALUES(%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        break;
    case TWrite::Update: sql = QStringLiteral("UPDATE data SET %1 WHERE id = ?").arg(sets.join(QLatin1Char(','))); break;
    case TWrite::Remove: sql = QStringLiteral("DELETE FROM data WHERE id = ?"); break;
    case TWrite::SelectKey: sql = QStringLiteral("SELECT %1 FROM data WHERE id = ?").arg(keys.join(QLatin1Char(','))); break;
    }
    if (!stmt.Prepare(db_, sql))
        Fail(QStringLiteral("%1 is damaged: %2").arg(FilePath(), SqliteError()));
    return stmt.get();
}

void TTable::Close()
{
    check_.reset();  // its outcome no longer matters
    if (!Active())
        return;
    if (state_ == dsEdit || state_ == dsInsert) {
        state_ = dsBrowse;
        modified_ = false;
    }
    if (inTransaction_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        ForgetDeferredIndexes();
    }
    stmts_.reset();
    StopSync();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    readOnly_ = false;
    view_.clear();
    pos_ = -1;
    eof_ = bof_ = true;
    state_ = dsInactive;
    layout_.clear();
    layoutIndexes_.clear();
    keyFields_.clear();
    BuildFields();
    NotifyState();
    NotifyDataSet();
}

// ---------------------------------------------------------------------------------------------------
// Durability

void TTable::SetDeferredSync(bool on)
{
    deferredSync_ = on;
    if (on)
        StartSync();
    else
        StopSync();
}

void TTable::StartSync()
{
    if (sync_ || !db_ || readOnly_)
        return;
    sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sync_ = std::make_unique<TTableSync>(FilePath(), commits_);
    sync_->OnSynced = [this](std::uint64_t) { QMetaObject::invokeMethod(this, [this] { emit Durable(); }, Qt::QueuedConnection); };
    // In place of the connection's own automatic checkpoint, which would wait for the disk here.
    sqlite3_wal_hook(db_, &TTable::AfterCommit, this);
}

void TTable::StopSync()
{
    if (!sync_)
        return;
    sync_->WaitDurable();
    commits_ = sync_->CommitMark();
    sync_.reset();
    if (db_) {
        sqlite3_wal_autocheckpoint(db_, 1000);  // SQLite's own default
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
}

int TTable::AfterCommit(void* table, sqlite3*, const char*, int frames)
{
    if (TTableSync* sync = static_cast<TTable*>(table)->sync_.get())
        sync->Committed(frames);
    return SQLITE_OK;
}

std::uint64_t TTable::CommitMark() const { return sync_ ? sync_->CommitMark() : commits_; }

std::uint64_t TTable::DurableMark() const { return sync_ ? sync_->DurableMark() : commits_; }

void TTable::WaitDurable() const
{
    if (sync_)
        sync_->WaitDurable();
}

void TTable::BuildFields()
{
    const std::vector<TFieldDef>& defs = Active() ? layout_ : fieldDefs_;
    std::vector<std::unique_ptr<TField>> old = std::move(fields_);
    fields_.clear();
    for (size_t i = 0; i < defs.size(); ++i) {
        std::unique_ptr<TField> field;
        for (auto& candidate : old) {
            if (candidate && candidate->FieldName().compare(defs[i].Name, Qt::CaseInsensitive) == 0) {
                field = std::move(candidate);
                break;
            }
        }
        if (field) {
            field->index_ = int(i);
            field->def_ = defs[i];
        } else {
            field = std::make_unique<TField>(*this, int(i), defs[i]);
        }
        fields_.push_back(std::move(field));
    }
    current_.assign(fields_.size(), TStoredValue());
    editSaved_.clear();
    active_ = &current_;
}

// ---------------------------------------------------------------------------------------------------
// Fields

void TTable::FailFieldIndex(int index) const
{
    Fail(QStringLiteral("Field index %1 out of range in %2").arg(index).arg(FilePath()));
}

TField* TTable::FindField(const QString& name)
{
    // The length first: record writers look fields up by name for every record.
    for (auto& field : fields_)
        if (field->FieldName().size() == name.size() && field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField& TTable::FieldByName(const QString& name)
{
    TField* field = FindField(name);
    if (!field)
        Fail(QStringLiteral("Field '%1' not found in %2").arg(name, FilePath()));
    return *field;
}

QStringList TTable::FieldNames() const
{
    QStringList names;
    for (const auto& field : fields_)
        names << field->FieldName();
    return names;
}

void TTable::FailStore() const
{
    if (state_ != dsEdit && state_ != dsInsert)
        Fail(QStringLiteral("%1 is not in edit or insert state").arg(FilePath()));
    Fail(QStringLiteral("Cannot change a field of %1 while another record is being read").arg(FilePath()));
}

// ---------------------------------------------------------------------------------------------------
// Errors

void TTable::Fail(const QString& what) const
{
    const_cast<TTable*>(this)->lastError_ = what;
    throw ETableError(what);
}

QString TTable::SqliteError() const
{
    return db_ ? TTableSql::ErrorText(db_) : QString();
}

void TTable::Exec(const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = TTableSql::ErrorText(db_, err);
        sqlite3_free(err);
        Fail(QStringLiteral("%1: %2").arg(FilePath(), why));
    }
}


// ---------------------------------------------------------------------------------------------------
// The view

QString TTable::Col(int layoutIndex) const
{
    return TTableFilter::Column(layout_[size_t(layoutIndex)].Name);
}

QString TTable::ViewOrder() const
{
    QStringList cols;
    for (int k : keyFields_)
        cols << Col(k);
    cols << QStringLiteral("id");
    return QStringLiteral(" ORDER BY ") + cols.join(QLatin1Char(','));
}

bool TTable::DenseIds()
{
    // Without a key, filter or deletions the ids are 1..count: no need to read them one by one.
    TTableSql stmt(db_, QStringLiteral("SELECT (SELECT count(*) FROM data), (SELECT min(id) FROM data), (SELECT max(id) FROM data)"));
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW)
        return false;
    const std::int64_t count = sqlite3_column_int64(stmt.get(), 0);
    if (count == 0)
        return true;
    if (sqlite3_column_int64(stmt.get(), 1) != 1 || sqlite3_column_int64(stmt.get(), 2) != count)
        return false;
    view_.AssignRange(1, size_t(count));
    return true;
}

void TTable::RebuildView(std::int64_t keepRowId)
{
    view_.clear();
    const bool useFilter = filtered_ && filter_ && !filter_->IsEmpty();
    const bool useCallback = filtered_ && bool(onFilterRecord_);
    // Counting the ids, or reading them from an index (the key's, the record order's), touches the
    // index's pages all over the file; through the map each would bring its neighbours into the process
    // with it. A filter reads the records themselves, through the map, the quickest way.
    std::optional<TPageCacheRead> past;
    if (!useFilter && !useCallback && (!keyFields_.empty() || hasOrderIndex_))
        past.emplace(db_);
    if (!useFilter && !useCallback && keyFields_.empty() && DenseIds()) {
        PlaceAfterRebuild(keepRowId);
        return;
    }
    QString sql = QStringLiteral("SELECT id");
    if (useCallback)
        for (size_t i = 0; i < layout_.size(); ++i)
            sql += QLatin1Char(',') + Col(int(i));
    sql += QStringLiteral(" FROM data");
    if (!useFilter && !useCallback && keyFields_.empty() && hasOrderIndex_ && !orderDeferred_)
        sql += QStringLiteral(" INDEXED BY ixorder");
    if (useFilter)
        sql += QStringLiteral(" WHERE ") + filter_->Sql();
    sql += ViewOrder();
    TTableSql stmt(db_, sql);
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    if (useFilter)
        for (size_t i = 0; i < filter_->Parameters().size(); ++i)
            TTableSql::Bind(stmt.get(), int(i) + 1, filter_->Parameters()[i]);
    std::vector<TStoredValue> row(layout_.size());
    struct Restore {
        TTable* t;
        const std::vector<TStoredValue>* saved;
        ~Restore() { t->active_ = saved; }
    } restore{this, active_};
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(stmt.get(), 0);
        if (useCallback) {
            for (size_t i = 0; i < row.size(); ++i)
                TTableSql::ReadColumn(stmt.get(), int(i) + 1, row[i]);
            active_ = &row;
            if (!onFilterRecord_(*this))
                continue;
        }
        view_.push_back(id);
    }
    view_.Squeeze();
    if (rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    PlaceAfterRebuild(keepRowId);
}

std::int64_t TTable::DataVersion() const
{
    // Changes when another connection commits to the file; this connection's own commits leave it.
    TTableSql stmt(db_, QStringLiteral("PRAGMA data_version"));
    return stmt && sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : -1;
}

void TTable::PlaceAfterRebuild(std::int64_t keepRowId)
{
    viewDataVersion_ = DataVersion();
    pos_ = -1;
    if (keepRowId != 0)
        pos_ = int(view_.Find(keepRowId));
    if (pos_ < 0 && !view_.empty())
        pos_ = 0;
    eof_ = view_.empty();
    bof_ = view_.empty() || pos_ == 0;
}

void TTable::RebuildKeepingPosition()
{
    const std::int64_t keep = CurrentRowId();
    const int oldPos = pos_;
    RebuildView(keep);
    if (CurrentRowId() != keep && !view_.empty())
        pos_ = std::clamp(oldPos, 0, int(view_.size()) - 1);
    LoadCurrent();
}

bool TTable::LoadRow(std::int64_t rowId, std::vector<TStoredValue>& into) const
{
    sqlite3_stmt* s = stmts_->select.get();
    sqlite3_bind_int64(s, 1, rowId);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    into.resize(layout_.size());
    for (size_t i = 0; i < into.size(); ++i) {
        if (found)
            TTableSql::ReadColumn(s, int(i), into[i]);
        else
            into[i].Clear();
    }
    sqlite3_reset(s);
    return found;
}

void TTable::LoadCurrent()
{
    if (pos_ >= 0 && pos_ < int(view_.size()))
        LoadRow(view_[size_t(pos_)], current_);
    else
        current_.assign(fields_.size(), TStoredValue());
}

int TTable::RecNo() const
{
    if (!Active() || state_ == dsInsert || pos_ < 0)
        return 0;
    return pos_ + 1;
}

int TTable::RecordCount() const
{
    return Active() ? int(view_.size()) : 0;
}

int TTable::TotalRecordCount() const
{
    if (!Active())
        return 0;
    TTableSql stmt(db_, QStringLiteral("SELECT count(*) FROM data"));
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW)
        return 0;
    return sqlite3_column_int(stmt.get(), 0);
}

std::int64_t TTable::RowIdAt(int recNo) const
{
    if (recNo < 1 || recNo > int(view_.size()))
        return 0;
    return view_[size_t(recNo - 1)];
}

std::int64_t TTable::CurrentRowId() const
{
    if (state_ == dsInsert || pos_ < 0 || pos_ >= int(view_.size()))
        return 0;
    return view_[size_t(pos_)];
}

bool TTable::WithRecord(int recNo, const std::function<void()>& body)
{
    if (!Active() || recNo < 1 || recNo > int(view_.size()))
        return false;
    std::vector<TStoredValue> row;
    if (!LoadRow(view_[size_t(recNo - 1)], row))
        return false;
    struct Restore {
        TTable* t;
        const std::vector<TStoredValue>* saved;
        ~Restore() { t->active_ = saved; }
    } restore{this, active_};
    active_ = &row;
    body();
    return true;
}

QStringList TTable::FieldTexts(const QString& fieldName)
{
    QStringList texts;
    texts.reserve(qsizetype(view_.size()));
    ForEachFieldText(fieldName, [&](const char* utf8, qsizetype size) { texts.append(QString::fromUtf8(utf8, size)); });
    return texts;
}

void TTable::ForEachFieldText(const QString& fieldName, const std::function<void(const char*, qsizetype)>& each)
{
    RequireActive();
    TField& field = FieldByName(fieldName);
    const int index = field.Index();
    // Read through the memory map, the quickest way through the file; but every page read through it
    // stays resident until the map is let go, and a pass over a large log would keep the whole file.
    // In record order the file is read a block of records at a time and the map let go after each (all
    // in one read transaction, so the pass sees one state of the file); in key order, once at the end.
    const bool inBlocks = keyFields_.empty();
    QString sql = QStringLiteral("SELECT id,") + Col(index) + QStringLiteral(" FROM data");
    if (inBlocks)
        sql += QStringLiteral(" WHERE id >= ?1");
    sql += ViewOrder();
    if (inBlocks)
        sql += QStringLiteral(" LIMIT ?2");
    struct ReadTransaction {
        sqlite3* db;
        bool own;
        ~ReadTransaction()
        {
            if (own)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            ReleaseTableMap(db);
        }
    } transaction{db_, inBlocks && sqlite3_get_autocommit(db_) != 0};
    if (transaction.own)
        Exec("BEGIN");
    TTableSql stmt(db_, sql);
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    // The view is the file's records in this same order, less those a filter leaves out.
    std::vector<TStoredValue> row(layout_.size());
    struct Restore {
        TTable* t;
        const std::vector<TStoredValue>* saved;
        ~Restore() { t->active_ = saved; }
    } restore{this, active_};
    active_ = &row;
    // A text column's text is its stored value: no conversion needed.
    const bool text = field.DataType() == ftString || field.DataType() == ftMemo;
    sqlite3_stmt* s = stmt.get();
    size_t next = 0;
    std::int64_t from = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        if (inBlocks) {
            sqlite3_bind_int64(s, 1, from);
            sqlite3_bind_int(s, 2, kTableMappedBlock);
        }
        int rows = 0;
        std::int64_t id = 0;
        int rc = SQLITE_ROW;
        while (next < view_.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++rows;
            id = sqlite3_column_int64(s, 0);
            if (id != view_[next])
                continue;
            if (text && sqlite3_column_type(s, 1) == SQLITE_TEXT) {
                each(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1));
            } else {
                TTableSql::ReadColumn(s, 1, row[size_t(index)]);
                const QByteArray utf8 = field.AsString().toUtf8();
                each(utf8.constData(), utf8.size());
            }
            ++next;
        }
        sqlite3_reset(s);
        // A block read whole, with records after it: the next block, after its pages are let go.
        if (!inBlocks || rc != SQLITE_DONE || rows < kTableMappedBlock || next == view_.size()
            || id == std::numeric_limits<std::int64_t>::max())
            break;
        ReleaseTableMap(db_);
        from = id + 1;
    }
    if (next < view_.size())
        Fail(QStringLiteral("Cannot read %1: a record has gone from the file").arg(FilePath()));
}

void TTable::ForEachRecord(const std::function<bool(int recNo)>& body)
{
    std::vector<int> all(layout_.size());
    std::iota(all.begin(), all.end(), 0);
    ReadEachRecord(all, body);
}

void TTable::ForEachRecord(const QStringList& fieldNames, const std::function<bool(int recNo)>& body)
{
    std::vector<int> read;
    read.reserve(size_t(fieldNames.size()));
    for (const QString& name : fieldNames)
        read.push_back(FieldByName(name).Index());
    ReadEachRecord(read, body);
}

void TTable::ReadEachRecord(const std::vector<int>& read, const std::function<bool(int recNo)>& body)
{
    RequireActive();
    CheckBrowseMode();
    QString sql = QStringLiteral("SELECT id");
    for (int i : read)
        sql += QLatin1Char(',') + Col(i);
    const TPageCacheRead pass(db_);  // each page is read once
    TTableSql stmt(db_, sql + QStringLiteral(" FROM data") + ViewOrder());
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    std::vector<TStoredValue> row(layout_.size());
    struct Restore {
        TTable* t;
        const std::vector<TStoredValue>* saved;
        ~Restore() { t->active_ = saved; }
    } restore{this, active_};
    active_ = &row;
    // The view is the file's records in this same order, less those a filter leaves out. Texts equal to
    // the record before keep that record's string: a log repeats most of its texts row after row.
    std::vector<std::string> lastText(layout_.size());
    sqlite3_stmt* s = stmt.get();
    size_t next = 0;
    int rc = SQLITE_ROW;
    while (next < view_.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_int64(s, 0) != view_[next])
            continue;
        for (size_t c = 0; c < read.size(); ++c) {
            const size_t i = size_t(read[c]);
            // The column's value once, its type and bytes from it: three sqlite3_column_ calls a column,
            // each finding the column and checking the statement anew, came to a tenth of a contest
            // log's load.
            sqlite3_value* value = sqlite3_column_value(s, int(c) + 1);
            if (sqlite3_value_type(value) != SQLITE_TEXT) {
                TTableSql::ReadValue(value, row[i]);
                lastText[i].clear();
                continue;
            }
            const char* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const std::string_view bytes(text, size_t(sqlite3_value_bytes(value)));
            if (bytes.empty() || bytes != lastText[i] || row[i].Kind() != TStoredValue::Text) {
                row[i] = TStoredValue(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
                lastText[i].assign(bytes);
            }
        }
        ++next;
        if (!body(int(next)))
            return;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    if (next < view_.size())
        Fail(QStringLiteral("Cannot read %1: a record has gone from the file").arg(FilePath()));
}

void TTable::ForEachRecordValues(const QStringList& fieldNames, const std::function<bool(const TRecordValues&)>& body)
{
    RequireActive();
    CheckBrowseMode();
    TRecordValues values;
    values.table_ = this;
    for (const QString& name : fieldNames)
        values.read_.push_back(FieldByName(name).Index());
    QString sql = QStringLiteral("SELECT id");
    for (int i : values.read_)
        sql += QLatin1Char(',') + Col(i);
    // Through SQLite's small page cache, as ReadEachRecord reads: the file's pages do not stay resident.
    const TPageCacheRead pass(db_);
    TTableSql stmt(db_, sql + QStringLiteral(" FROM data") + ViewOrder());
    if (!stmt)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    sqlite3_stmt* s = stmt.get();
    values.stmt_ = s;
    values.row_.resize(layout_.size());
    values.converted_.resize(values.read_.size());
    values.numbers_.resize(values.read_.size());
    // The view is the file's records in this same order, less those a filter leaves out.
    size_t next = 0;
    int rc = SQLITE_ROW;
    while (next < view_.size() && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_int64(s, 0) != view_[next])
            continue;
        ++next;
        if (!body(values))
            return;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
    if (next < view_.size())
        Fail(QStringLiteral("Cannot read %1: a record has gone from the file").arg(FilePath()));
}

namespace {

bool IsTextType(TFieldType type)
{
    return type == ftString || type == ftMemo;
}

bool IsWholeNumberType(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftBoolean;
}

}  // namespace

const TField& TTable::TRecordValues::Through(int column) const
{
    const int index = read_[size_t(column)];
    TTableSql::ReadColumn(stmt_, column + 1, row_[size_t(index)]);
    return *table_->fields_[size_t(index)];
}

std::string_view TTable::TRecordValues::Text(int column) const
{
    // One call for the column's value, then its type and bytes from it: every row of a pass asks.
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const TFieldType type = table_->layout_[size_t(read_[size_t(column)])].DataType;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return {};
    case SQLITE_TEXT:
        if (IsTextType(type))
            return {reinterpret_cast<const char*>(sqlite3_value_text(value)), size_t(sqlite3_value_bytes(value))};
        break;
    case SQLITE_INTEGER:
        if (type == ftBoolean)
            return sqlite3_value_int64(value) ? "True" : "False";
        if (IsWholeNumberType(type)) {
            std::array<char, 24>& digits = numbers_[size_t(column)];
            const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), sqlite3_value_int64(value)).ptr;
            return {digits.data(), size_t(end - digits.data())};
        }
        break;
    default: break;
    }
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    QByteArray& text = converted_[size_t(column)];
    text = field.AsString().toUtf8();
    return {text.constData(), size_t(text.size())};
}

int TTable::TRecordValues::Integer(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return 0;
    if (type == SQLITE_INTEGER && IsWholeNumberType(table_->layout_[size_t(read_[size_t(column)])].DataType))
        return int(sqlite3_value_int64(value));
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsInteger();
}

bool TTable::TRecordValues::Boolean(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return false;
    if (type == SQLITE_INTEGER && IsWholeNumberType(table_->layout_[size_t(read_[size_t(column)])].DataType))
        return sqlite3_value_int64(value) != 0;
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsBoolean();
}

QDate TTable::TRecordValues::Date(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_INTEGER && table_->layout_[size_t(read_[size_t(column)])].DataType == ftDate)
        return TTableValues::DaysToDate(sqlite3_value_int64(value));
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsDate();
}

QTime TTable::TRecordValues::Time(int column) const
{
    sqlite3_value* value = sqlite3_column_value(stmt_, column + 1);
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return {};
    if (type == SQLITE_INTEGER && table_->layout_[size_t(read_[size_t(column)])].DataType == ftTime)
        return TTableValues::MsToTime(sqlite3_value_int64(value));
    const TField& field = Through(column);
    const TTable::TReadingRow reading(*table_, row_);
    return field.AsTime();
}

bool TTable::TRecordValues::IsNull(int column) const
{
    return sqlite3_column_type(stmt_, column + 1) == SQLITE_NULL;
}

std::int64_t TTable::TRecordValues::RowId() const
{
    return sqlite3_column_int64(stmt_, 0);
}

void TTable::Refresh()
{
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildKeepingPosition();
    NotifyDataSet();
}

void TTable::RefreshIfChangedElsewhere()
{
    if (!Active())
        return;
    const std::int64_t version = DataVersion();
    if (version < 0 || version != viewDataVersion_) {
        Refresh();
        return;
    }
    CheckBrowseMode();
    NotifyDataSet();
}

// ---------------------------------------------------------------------------------------------------
// Cursor

void TTable::RequireActive() const
{
    if (!Active())
        Fail(QStringLiteral("Cannot perform this operation on a closed table (%1)").arg(FilePath()));
}

void TTable::SetPosition(int index, bool fireScroll)
{
    const bool moved = index != pos_;
    pos_ = index;
    LoadCurrent();
    if (moved || fireScroll) {
        NotifyScroll();
        if (afterScroll_)
            afterScroll_(*this);
    }
}

void TTable::First()
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    bof_ = true;
    eof_ = n == 0;
    SetPosition(n ? 0 : -1, true);
}

void TTable::Last()
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    eof_ = true;
    bof_ = n == 0;
    SetPosition(n - 1, true);
}

void TTable::Next()
{
    MoveBy(1);
}

void TTable::Prior()
{
    MoveBy(-1);
}

int TTable::MoveBy(int distance)
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    if (n == 0) {
        eof_ = bof_ = true;
        return 0;
    }
    const long long target = static_cast<long long>(pos_) + distance;
    int to = int(std::clamp<long long>(target, 0, n - 1));
    eof_ = distance > 0 && target > n - 1;
    bof_ = distance < 0 && target < 0;
    if (distance > 0)
        bof_ = false;
    if (distance < 0)
        eof_ = false;
    const int moved = to - pos_;
    if (moved != 0)
        SetPosition(to, false);
    return moved;
}

void TTable::SetRecNo(int recNo)
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    if (n == 0)
        return;
    const int to = std::clamp(recNo, 1, n) - 1;
    eof_ = bof_ = false;
    if (to != pos_)
        SetPosition(to, false);
}

bool TTable::Locate(const QString& keyField, const QVariant& value, TLocateOptions options)
{
    return Locate(keyField, QVariantList{value}, options);
}

bool TTable::Locate(const QString& keyFields, const QVariantList& values, TLocateOptions options)
{
    RequireActive();
    CheckBrowseMode();
    const QStringList names = TTableFile::SplitFieldList(keyFields);
    if (names.isEmpty() || names.size() != values.size())
        Fail(QStringLiteral("Locate on %1: %2 fields but %3 values").arg(FilePath()).arg(names.size()).arg(values.size()));
    const bool noCase = options & loCaseInsensitive;
    const bool partial = options & loPartialKey;
    QStringList terms;
    std::vector<QVariant> params;
    if (filtered_ && filter_ && !filter_->IsEmpty()) {
        terms << filter_->Sql();
        params = filter_->Parameters();
    }
    for (int i = 0; i < names.size(); ++i) {
        const int f = TTableFile::FindDef(layout_, names[i]);
        if (f < 0)
            Fail(QStringLiteral("Field '%1' not found in %2").arg(names[i], FilePath()));
        const QString col = Col(f);
        const QVariant& v = values[i];
        const TFieldType type = layout_[size_t(f)].DataType;
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty() && (type == ftString || type == ftMemo || !partial))) {
            terms << QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col);
            continue;
        }
        if (type == ftString || type == ftMemo) {
            const QString text = v.toString();
            const QString collate = noCase ? QStringLiteral(" COLLATE VXNOCASE") : QString();
            if (partial) {
                terms << QStringLiteral("(substr(%1, 1, ?) = ?%2)").arg(col, collate);
                params.push_back(qint64(text.size()));
            } else {
                terms << QStringLiteral("(%1 = ?%2)").arg(col, collate);
            }
            params.push_back(text);
            continue;
        }
        // Other types: the value is converted as the field would store it.
        std::vector<TStoredValue> probe(layout_.size());
        TField converter(*this, f, layout_[size_t(f)]);
        const std::vector<TStoredValue>* savedActive = active_;
        const TDataSetState savedState = state_;
        std::vector<TStoredValue> savedCurrent;
        savedCurrent.swap(current_);
        current_ = probe;
        state_ = dsEdit;
        const bool savedModified = modified_;
        bool ok = true;
        ++disableCount_;
        try {
            converter.SetValue(v);
        } catch (const ETableError&) {
            ok = false;
        }
        --disableCount_;
        const QVariant stored = current_[size_t(f)].ToVariant();
        current_.swap(savedCurrent);
        state_ = savedState;
        modified_ = savedModified;
        active_ = savedActive;
        if (!ok)
            return false;
        terms << QStringLiteral("(%1 = ?)").arg(col);
        params.push_back(stored);
    }
    const QString sql = QStringLiteral("SELECT id FROM data WHERE ") + terms.join(QStringLiteral(" AND ")) + ViewOrder();
    TTableSql stmt(db_, sql);
    if (!stmt)
        Fail(QStringLiteral("Cannot search %1: %2").arg(FilePath(), SqliteError()));
    for (size_t i = 0; i < params.size(); ++i)
        TTableSql::Bind(stmt.get(), int(i) + 1, params[i]);
    const bool sortedById = keyFields_.empty();
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(stmt.get(), 0);
        const int index = int(sortedById ? view_.FindAscending(id) : view_.Find(id));
        if (index < 0)
            continue;  // left out by the record callback
        eof_ = bof_ = false;
        SetPosition(index, true);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Editing

void TTable::NoteCut(int index)
{
    const QString& name = fields_[size_t(index)]->FieldName();
    if (!cutFields_.contains(name))
        cutFields_ << name;
}

void TTable::Append()
{
    RequireActive();
    FinishCheck();
    CheckBrowseMode();
    insertReturnPos_ = pos_;
    // Every field null; a text's room stays for the text the next record sets.
    current_.resize(fields_.size());
    for (TStoredValue& value : current_)
        value.Clear();
    state_ = dsInsert;
    modified_ = false;
    cutFields_.clear();
    NotifyState();
    NotifyRecord();
}

void TTable::Insert()
{
    Append();
}

void TTable::Edit()
{
    RequireActive();
    FinishCheck();
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    if (view_.empty() || pos_ < 0)
        Fail(QStringLiteral("Cannot edit %1: there is no record").arg(FilePath()));
    LoadCurrent();
    EnterEditState();
}

void TTable::EnterEditState()
{
    editSaved_ = current_;
    state_ = dsEdit;
    modified_ = false;
    cutFields_.clear();
    NotifyState();
}

void TTable::EditAt(int recNo)
{
    RequireActive();
    CheckBrowseMode();
    const int n = int(view_.size());
    if (n == 0 || afterScroll_) {
        // A scroll handler may read or move the cursor between the two steps: they are taken as they are.
        SetRecNo(recNo);
        Edit();
        return;
    }
    FinishCheck();
    const int to = std::clamp(recNo, 1, n) - 1;
    eof_ = bof_ = false;
    const bool moved = to != pos_;
    pos_ = to;
    LoadCurrent();
    if (moved)
        NotifyScroll();
    EnterEditState();
}

void TTable::CheckBrowseMode()
{
    if (!Active())
        return;
    if (state_ == dsEdit || state_ == dsInsert) {
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TTable::Cancel()
{
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    const bool wasInsert = state_ == dsInsert;
    state_ = dsBrowse;
    modified_ = false;
    if (wasInsert && !view_.empty())
        pos_ = std::clamp(insertReturnPos_, 0, int(view_.size()) - 1);
    LoadCurrent();
    editSaved_.clear();
    NotifyState();
    NotifyRecord();
}

bool TTable::TryPost(QString* why)
{
    try {
        Post();
        return true;
    } catch (const ETableError& e) {
        if (why)
            *why = e.Message();
        return false;
    }
}

void TTable::Post()
{
    RequireActive();
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    for (int attempt = 0;; ++attempt) {
        try {
            WriteRecord();
            break;
        } catch (const ETableError& e) {
            lastError_ = e.Message();
            TDataAction action = daFail;
            if (onPostError_)
                onPostError_(*this, e, action);
            if (action == daRetry && attempt < 10)
                continue;
            if (action == daAbort)
                throw EAbort(e.Message());
            throw;
        }
    }
    lastError_.clear();
    if (afterPost_)
        afterPost_(*this);
}

std::int64_t TTable::WriteValues(bool insert, std::int64_t rowId, const std::vector<TStoredValue>& values)
{
    FinishCheck();
    if (readOnly_)
        throw ETableError(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    if (!keyFields_.empty() && std::any_of(keyFields_.begin(), keyFields_.end(), [&](int k) { return values[size_t(k)].IsNull(); })) {
        // SQLite lets records with blank key fields repeat; a key with blanks is still one key here.
        QStringList terms;
        for (int k : keyFields_)
            terms << Col(k) + QStringLiteral(" IS ?");
        TTableSql same(db_, QStringLiteral("SELECT 1 FROM data WHERE %1 AND id <> ?").arg(terms.join(QStringLiteral(" AND "))));
        int n = 1;
        for (int k : keyFields_)
            TTableSql::Bind(same.get(), n++, values[size_t(k)]);
        sqlite3_bind_int64(same.get(), n, insert ? 0 : rowId);
        if (same && sqlite3_step(same.get()) == SQLITE_ROW) {
            QStringList names;
            for (int k : keyFields_)
                names << layout_[size_t(k)].Name;
            throw EKeyViolation(QStringLiteral("Key violation in %1: a record with the same %2 exists already")
                                    .arg(FilePath(), names.join(QLatin1Char(';'))));
        }
    }
    sqlite3_stmt* s = WriteStatement(insert ? TWrite::Insert : TWrite::Update);
    (insert ? stmts_->insertBound : stmts_->updateBound).Bind(s, values);
    if (!insert)
        sqlite3_bind_int64(s, int(values.size()) + 1, rowId);
    const int rc = sqlite3_step(s);
    const int systemErrno = rc == SQLITE_DONE ? 0 : sqlite3_system_errno(db_);
    const QString message = rc == SQLITE_DONE ? QString() : SqliteError();
    sqlite3_reset(s);  // the values stay bound for the next record
    if (rc != SQLITE_DONE)
        FailWrite(rc, systemErrno, message);
    if (!insert && sqlite3_changes(db_) == 0)
        throw ETableError(QStringLiteral("Cannot write to %1: the record was deleted meanwhile").arg(FilePath()));
    return insert ? sqlite3_last_insert_rowid(db_) : rowId;
}

void TTable::FailWrite(int rc, int systemErrno, const QString& message) const
{
    const int primary = rc & 0xff;
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        QStringList names;
        for (int k : keyFields_)
            names << layout_[size_t(k)].Name;
        throw EKeyViolation(QStringLiteral("Key violation in %1: a record with the same %2 exists already")
                                .arg(FilePath(), names.join(QLatin1Char(';'))));
    }
    QString why = message;
    if (primary == SQLITE_READONLY)
        why = QStringLiteral("the file is read-only (%1)").arg(why);
    else if (primary == SQLITE_FULL)
        why = QStringLiteral("the disk is full (%1)").arg(why);
    else if (primary == SQLITE_IOERR && systemErrno != 0)
        why = QStringLiteral("%1 (%2)").arg(why, QString::fromLocal8Bit(std::strerror(systemErrno)));
    throw ETableError(QStringLiteral("Cannot write to %1: %2").arg(FilePath(), why));
}

void TTable::WriteRecord()
{
    const bool isNew = state_ == dsInsert;
    const std::int64_t oldId = isNew ? 0 : CurrentRowId();
    const std::int64_t id = WriteValues(isNew, oldId, current_);
    const bool keyKept = !isNew && EditKeepsKey();
    state_ = dsBrowse;
    modified_ = false;
    editSaved_.clear();
    PlaceAfterPost(id, isNew, keyKept);
    const bool inView = CurrentRowId() == id;
    if (!inView)
        LoadCurrent();  // the posted record left the view; current_ already holds what was written
    const int insertedAt = pos_ + 1;
    NotifyState();
    // A new record in the view is all that changed: a grid adds its row instead of reading every row anew.
    if (isNew && inView && disableCount_ == 0)
        emit RecordInserted(insertedAt);
    else
        NotifyDataSet();
}

int TTable::CompareRowKey(std::int64_t rowId, const std::vector<TStoredValue>& values, std::int64_t valuesId) const
{
    sqlite3_stmt* s = WriteStatement(TWrite::SelectKey);
    sqlite3_bind_int64(s, 1, rowId);
    int result = 0;
    if (sqlite3_step(s) == SQLITE_ROW) {
        TStoredValue stored;
        for (size_t k = 0; k < keyFields_.size() && result == 0; ++k) {
            TTableSql::ReadColumn(s, int(k), stored);
            result = TTableValues::Compare(stored, values[size_t(keyFields_[k])]);
        }
    }
    sqlite3_reset(s);
    if (result == 0)
        result = rowId < valuesId ? -1 : (rowId > valuesId ? 1 : 0);
    return result;
}

int TTable::KeyInsertPosition(std::int64_t rowId, const std::vector<TStoredValue>& values)
{
    // New records mostly come last (a log written in time order): try the end first.
    if (view_.empty() || CompareRowKey(view_.back(), values, rowId) < 0)
        return int(view_.size());
    int lo = 0;
    int hi = int(view_.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (CompareRowKey(view_[size_t(mid)], values, rowId) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

bool TTable::RowPassesFilter(std::int64_t rowId)
{
    if (!filtered_)
        return true;
    if (filter_ && !filter_->IsEmpty()) {
        TTableSql stmt(db_, QStringLiteral("SELECT 1 FROM data WHERE id = ? AND ") + filter_->Sql());
        if (!stmt)
            return false;
        sqlite3_bind_int64(stmt.get(), 1, rowId);
        for (size_t i = 0; i < filter_->Parameters().size(); ++i)
            TTableSql::Bind(stmt.get(), int(i) + 2, filter_->Parameters()[i]);
        if (sqlite3_step(stmt.get()) != SQLITE_ROW)
            return false;
    }
    if (onFilterRecord_) {
        std::vector<TStoredValue> row;
        LoadRow(rowId, row);
        struct Restore {
            TTable* t;
            const std::vector<TStoredValue>* saved;
            ~Restore() { t->active_ = saved; }
        } restore{this, active_};
        active_ = &row;
        return onFilterRecord_(*this);
    }
    return true;
}

bool TTable::EditKeepsKey() const
{
    if (editSaved_.size() != current_.size())
        return false;
    for (int k : keyFields_)
        if (TTableValues::Compare(editSaved_[size_t(k)], current_[size_t(k)]) != 0)
            return false;
    return true;
}

void TTable::PlaceAfterPost(std::int64_t rowId, bool isNew, bool keyKept)
{
    int oldIndex = isNew ? insertReturnPos_ : pos_;
    const bool inView = !isNew && pos_ >= 0 && pos_ < int(view_.size()) && view_[size_t(pos_)] == rowId;
    const bool passes = RowPassesFilter(rowId);
    // An edited record that stays in the view with its key (or in a table in append order) keeps its
    // place, as the view is in key order: taking it out and putting it back would move the whole tail of
    // the view twice, and search the key's place anew, for every post of a walk.
    if (inView && passes && (keyFields_.empty() || keyKept)) {
        eof_ = bof_ = false;
        return;
    }
    if (inView)
        view_.erase(size_t(pos_));
    if (passes) {
        int at;
        if (!keyFields_.empty())
            at = KeyInsertPosition(rowId, current_);
        else if (isNew)
            at = int(view_.size());
        else
            at = std::clamp(oldIndex, 0, int(view_.size()));
        view_.insert(size_t(at), rowId);
        pos_ = at;
    } else {
        pos_ = view_.empty() ? -1 : std::clamp(oldIndex, 0, int(view_.size()) - 1);
    }
    eof_ = bof_ = view_.empty();
}

void TTable::Delete()
{
    RequireActive();
    FinishCheck();
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (state_ == dsEdit)
        Cancel();
    if (view_.empty() || pos_ < 0)
        Fail(QStringLiteral("Cannot delete from %1: there is no record").arg(FilePath()));
    if (readOnly_)
        Fail(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    sqlite3_stmt* s = WriteStatement(TWrite::Remove);
    sqlite3_bind_int64(s, 1, view_[size_t(pos_)]);
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        Fail(QStringLiteral("Cannot write to %1: %2").arg(FilePath(), SqliteError()));
    view_.erase(size_t(pos_));
    if (view_.empty())
        pos_ = -1;
    else if (pos_ >= int(view_.size()))
        pos_ = int(view_.size()) - 1;
    eof_ = view_.empty();
    bof_ = view_.empty();
    LoadCurrent();
    NotifyDataSet();
    if (afterDelete_)
        afterDelete_(*this);
    if (afterScroll_)
        afterScroll_(*this);
}

// ---------------------------------------------------------------------------------------------------
// Filters

void TTable::ApplyFilter()
{
    filter_ = std::make_unique<TTableFilter>(filterText_, layout_, shortDateFormat_);
}

void TTable::SetFilter(const QString& expression)
{
    if (filterText_ == expression && (!filtered_ || filter_))
        return;
    if (filtered_ && Active()) {
        CheckBrowseMode();
        auto parsed = std::make_unique<TTableFilter>(expression, layout_, shortDateFormat_);
        filterText_ = expression;
        filter_ = std::move(parsed);
        RebuildView(0);
        LoadCurrent();
        NotifyDataSet();
        if (afterScroll_)
            afterScroll_(*this);
        return;
    }
    filterText_ = expression;
    filter_.reset();
}

void TTable::SetFiltered(bool filtered)
{
    if (filtered == filtered_ && (!filtered || filter_ || !Active()))
        return;
    if (!Active()) {
        filtered_ = filtered;
        filter_.reset();
        return;
    }
    CheckBrowseMode();
    if (filtered)
        ApplyFilter();  // throws for a bad expression, leaving filtering off
    else
        filter_.reset();
    filtered_ = filtered;
    RebuildView(0);
    LoadCurrent();
    NotifyDataSet();
    if (afterScroll_)
        afterScroll_(*this);
}

void TTable::SetOnFilterRecord(TFilterRecordEvent handler)
{
    onFilterRecord_ = std::move(handler);
    if (Active() && filtered_) {
        CheckBrowseMode();
        RebuildView(0);
        LoadCurrent();
        NotifyDataSet();
    }
}

void TTable::SetShortDateFormat(const QString& qtPattern)
{
    shortDateFormat_ = qtPattern.isEmpty() ? QStringLiteral("MM/dd/yyyy") : qtPattern;
}

// ---------------------------------------------------------------------------------------------------
// Data-aware controls

void TTable::DisableControls()
{
    ++disableCount_;
}

void TTable::EnableControls()
{
    if (disableCount_ == 0)
        return;
    if (--disableCount_ == 0) {
        pendingDataSetChange_ = false;
        emit DataSetChanged();
    }
}

void TTable::EnableAllControls()
{
    while (disableCount_ > 0)
        EnableControls();
}

void TTable::NotifyDataSet()
{
    if (disableCount_ > 0)
        pendingDataSetChange_ = true;
    else
        emit DataSetChanged();
}

void TTable::NotifyScroll()
{
    if (disableCount_ == 0)
        emit Scrolled();
}

void TTable::NotifyState()
{
    if (disableCount_ == 0)
        emit StateChanged();
}

// ---------------------------------------------------------------------------------------------------
// Transactions and batch moves

void TTable::StartTransaction()
{
    RequireActive();
    FinishCheck();
    if (inTransaction_)
        Fail(QStringLiteral("%1 is already in a transaction").arg(FilePath()));
    CheckBrowseMode();
    if (readOnly_)
        Fail(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    Exec("BEGIN IMMEDIATE");
    inTransaction_ = true;
}

void TTable::Commit()
{
    RequireActive();
    if (!inTransaction_)
        return;
    CheckBrowseMode();
    auto rolledBack = [this](const QString& why) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        inTransaction_ = false;
        ForgetDeferredIndexes();
        RebuildKeepingPosition();
        NotifyDataSet();
        Fail(why);
    };
    if (sqlite3_get_autocommit(db_)) {
        // SQLite gave the transaction up after an I/O error or a full disk.
        rolledBack(QStringLiteral("Cannot write to %1: the changes were rolled back after an error").arg(FilePath()));
    }
    auto run = [this](const char* sql, QString& why) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK)
            return true;
        why = TTableSql::ErrorText(db_, err);
        sqlite3_free(err);
        return false;
    };
    QString why;
    for (const QByteArray& sql : deferredIndexes_)
        if (!run(sql.constData(), why))
            rolledBack(QStringLiteral("Cannot write to %1: %2; the changes were rolled back").arg(FilePath(), why));
    ForgetDeferredIndexes();
    if (!run("COMMIT", why))
        rolledBack(QStringLiteral("Cannot write to %1: %2; the changes were rolled back").arg(FilePath(), why));
    inTransaction_ = false;
}

void TTable::DeferIndexes(bool orderToo)
{
    RequireActive();
    if (!inTransaction_)
        Fail(QStringLiteral("Cannot defer the indexes of %1 outside a transaction").arg(FilePath()));
    // ixorder stays unless asked for: it is the record order, and it grows at its end only.
    std::vector<std::pair<QString, QByteArray>> found;
    {
        TTableSql list(db_, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                           "AND tbl_name = 'data' AND sql IS NOT NULL%1")
                                .arg(orderToo ? QString() : QStringLiteral(" AND name <> 'ixorder'")));
        if (!list)
            Fail(QStringLiteral("Cannot read %1: %2").arg(FilePath(), SqliteError()));
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const QString name = TTableSql::Column(list.get(), 0).toString();
            const QByteArray sql = TTableSql::Column(list.get(), 1).toString().toUtf8();
            if (!sql.simplified().toUpper().startsWith("CREATE UNIQUE"))
                found.emplace_back(name, sql);
        }
    }
    for (const auto& [name, sql] : found) {
        Exec((QStringLiteral("DROP INDEX ") + TTableFilter::Column(name)).toUtf8().constData());
        deferredIndexes_.push_back(sql);
        if (name == QLatin1String("ixorder"))
            orderDeferred_ = true;  // the view is read without it until it is back
    }
}

void TTable::ForgetDeferredIndexes()
{
    deferredIndexes_.clear();
    orderDeferred_ = false;
}

void TTable::Rollback()
{
    if (!Active() || !inTransaction_)
        return;
    if (state_ == dsEdit || state_ == dsInsert)
        Cancel();
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    ForgetDeferredIndexes();  // the rollback brought them back
    RebuildKeepingPosition();
    NotifyDataSet();
}

TBatchMoveResult TTable::BatchAppend(TTable& source, const std::function<bool(int recNo)>& include)
{
    RequireActive();
    source.RequireActive();
    if (&source == this)
        Fail(QStringLiteral("Cannot append %1 to itself").arg(FilePath()));
    CheckBrowseMode();
    source.CheckBrowseMode();
    if (readOnly_)
        Fail(QStringLiteral("Cannot write to %1: the file is read-only").arg(FilePath()));
    std::vector<int> from(fields_.size(), -1);
    for (size_t i = 0; i < fields_.size(); ++i)
        if (TField* f = source.FindField(fields_[i]->FieldName()))
            from[i] = f->Index();
    TBatchMoveResult result;
    const std::int64_t keep = CurrentRowId();
    TTableTransaction walk(*this);
    {
        // The records are written straight to the file: no events, no controls, no post per record.
        struct Restore {
            TTable* t;
            std::vector<TStoredValue> saved;
            TDataSetState state;
            bool modified;
            ~Restore()
            {
                t->state_ = state;
                t->modified_ = modified;
                t->current_ = std::move(saved);
                --t->disableCount_;
            }
        } restore{this, current_, state_, modified_};
        ++disableCount_;
        state_ = dsInsert;
        for (int r = 1; r <= source.RecordCount(); ++r) {
            if (include && !include(r))
                continue;
            ++result.Moved;
            current_.assign(fields_.size(), TStoredValue());
            bool ok = true;
            source.WithRecord(r, [&] {
                for (size_t i = 0; i < fields_.size() && ok; ++i) {
                    if (from[i] < 0)
                        continue;
                    TField& src = source.Fields(from[i]);
                    try {
                        if (src.DataType() == fields_[i]->DataType() && src.DataType() != ftString)
                            current_[i] = source.ActiveValue(from[i]);
                        else
                            fields_[i]->SetValue(src.Value());
                    } catch (const ETableError&) {
                        ok = false;
                    }
                }
            });
            if (!ok) {
                ++result.Problems;
                continue;
            }
            try {
                WriteValues(true, 0, current_);
            } catch (const EKeyViolation&) {
                ++result.KeyViolations;
            } catch (const ETableError&) {
                if (sqlite3_get_autocommit(db_))
                    throw;  // the transaction is gone: an I/O fault, not a bad record
                ++result.Problems;
            }
        }
    }
    walk.Commit();
    RebuildView(keep);
    LoadCurrent();
    NotifyDataSet();
    return result;
}

}  // namespace vexta
