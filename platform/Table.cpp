#include "platform/Table.h"

#include "platform/ProgramDir.h"
#include "platform/TableCheck.h"
#include "platform/TableConnection.h"
#include "platform/TableFile.h"
#include "platform/TableFilter.h"
#include "platform/TableSql.h"
#include "platform/TableSync.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

// TTable: the file and its fields (create, open and close, durability, the fields, errors). The view and
// the cursor are in TableCursor.cpp, the whole-table walks in TableWalks.cpp, editing, notifications and
// transactions in TableEditing.cpp.
namespace vexta {

namespace {

const char* const kTableCacheSize = "PRAGMA cache_size=-16384";

}  // namespace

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

void TTable::RequireActive() const
{
    if (!Active())
        Fail(QStringLiteral("Cannot perform this operation on a closed table (%1)").arg(FilePath()));
}

}  // namespace vexta
