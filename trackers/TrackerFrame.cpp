/*
 * Holds one tracker: a table with a key column (Country), an optional two-letter second column and
 * StatusFieldCount one-letter status fields. The table is mirrored in memory as TEntity rows with
 * two indexes: byKey_, by tracker key plus state where the key has one, and byId_, by table row
 * id. LoadEntities rebuilds the mirror from the table. Look-ups, status queries and merges read
 * the mirror, and single-field writes go through WriteLetter, which updates table and memory
 * together. A rebuild runs in batch mode: merges touch only memory, new rows carry id 0, Dirty
 * marks changes, and FinishBatch stores them in one transaction. TTrackerHold brackets long work.
 */
#include "trackers/TrackerFrame.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandBus.h"
#include "core/ListFile.h"
#include "core/Modes.h"
#include "logbook/LogInterfaceProgress.h"
#include "logbook/LogTrackerScan.h"
#include "logbook/TrackerResync.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableFieldWriter.h"
#include "platform/TableTransaction.h"
#include "platform/UserFile.h"
#include "trackers/TrackerFiles.h"
#include "trackers/TrackerReport.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <unordered_map>

namespace vexta {

namespace {

char LetterOf(const QString& text)
{
    // Returns the first character as a plain char. Empty text gives 0; NUL or any non-ASCII
    // character gives '?'.
    if (text.isEmpty())
        return 0;
    const char16_t c = text.front().unicode();
    return c > 0 && c < 128 ? char(c) : '?';
}

QChar AsQChar(char c)
{
    // 0 maps to a null QChar, so "no letter" stays distinct from every status letter.
    return c ? QChar(c) : QChar();
}

}  // namespace

// --- Holding the controls ------------------------------------------------------------------------------

TTrackerHold::TTrackerHold(TTrackerFrame& frame) : frame_(frame)
{
    // Holds nest, and longHolds_ counts them. Each hold disables the table's controls once and
    // detaches the after-scroll hook.
    ++frame_.longHolds_;
    frame_.table_.DisableControls();
    frame_.DetachHook();
}

TTrackerHold::~TTrackerHold()
{
    // Each EnableControls pairs with the constructor's DisableControls. The hook returns only when
    // the outermost hold ends while a table is open.
    --frame_.longHolds_;
    frame_.table_.EnableControls();
    if (frame_.longHolds_ == 0 && frame_.IsOpen())
        frame_.AttachHook();
}

// --- Lifecycle -------------------------------------------------------------------------------------------

TTrackerFrame::TTrackerFrame(QObject* parent) : QObject(parent) {}

TTrackerFrame::~TTrackerFrame()
{
    // The hook is cleared before closing, so no after-scroll callback can reach this frame while
    // it is torn down.
    table_.SetAfterScroll(nullptr);
    table_.Close();
}

IProgressFactory* TTrackerFrame::ProgressFactory() const
{
    // Without an injected factory, one function-static factory, made on first use, serves every
    // frame.
    static TLogInterfaceProgress dialogs;
    return progress_ ? progress_ : &dialogs;
}

void TTrackerFrame::InitTracker(int index, const QString& name)
{
    index_ = index;
    name_ = name;
    const int page = TIniFile(SettingsFileName()).ReadInteger(IniSection(), QStringLiteral("Page"), 0);
    // A stored page outside bpHf..bpUser falls back to bpHf.
    page_ = page >= bpHf && page <= bpUser ? TBandPage(page) : bpHf;
    // The field and index definitions are set before any open. A subclass must therefore set
    // indexFields_ before calling this, as the county tracker does.
    DefineFields();
    table_.SetFieldDefs(fieldDefs_);
    table_.SetIndexDefs({TIndexDef{QString(), indexFields_, true}});
    table_.EnableAllControls();
    // Opens only when a table name is already set. A failed open closes the table and reports the
    // file, but keeps the name.
    if (!table_.TableName().isEmpty()) {
        const QString file = table_.TableName();
        try {
            table_.Open(fieldDefs_);
            TableOpened();
        } catch (const ETableError&) {
            table_.Close();
            ShowError(name_ + " Tracker - Unable to open tracker file: " + file);
        }
    }
}

void TTrackerFrame::DefineFields()
{
    fieldDefs_.clear();
    // Every tracker names its key column Country, KeyFieldSize wide. The optional second field
    // holds 2 characters and each status field holds 1.
    fieldDefs_.push_back({QStringLiteral("Country"), ftString, KeyFieldSize});
    if (!SecondFieldName().isEmpty())
        fieldDefs_.push_back({SecondFieldName(), ftString, 2});
    for (int n = 1; n <= StatusFieldCount; ++n)
        fieldDefs_.push_back({StatusFieldName(n), ftString, 1});
}

void TTrackerFrame::TableOpened()
{
    // From here on, every post error on this table is answered with daAbort.
    table_.SetOnPostError([](TTable&, const ETableError&, TDataAction& action) { action = daAbort; });
    LoadEntities();
    // Inside a hold the hook is left off; the hold's destructor attaches it once the last hold
    // ends.
    if (longHolds_ == 0)
        AttachHook();
    emit TableChanged();
}

void TTrackerFrame::AttachHook()
{
    table_.SetAfterScroll([this](TTable&) { ShowEntityInfo(); });
}

void TTrackerFrame::DetachHook()
{
    table_.SetAfterScroll(nullptr);
}

void TTrackerFrame::SaveIniState()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    // Only the file name and the band page are stored; an empty name after CloseTracker is stored
    // as well.
    ini.WriteString(IniSection(), QStringLiteral("Filename"), table_.TableName());
    ini.WriteInteger(IniSection(), QStringLiteral("Page"), int(page_));
    ini.Commit();
}

// --- The rows in memory ----------------------------------------------------------------------------------

QString TTrackerFrame::EntityKey(const QString& key, const QString& key2) const
{
    // The tracker key alone, or the key, a U+001F separator and the tracker key of key2's first
    // two characters. "Cook" with "ILX" indexes as Cook, separator, IL.
    if (!KeyHasState())
        return TrackerKeyText(key);
    return TrackerKeyText(key) + QChar(0x1F) + TrackerKeyText(key2.left(2));
}

void TTrackerFrame::ClearEntities()
{
    // Both indexes point into entities_, so all three are cleared together.
    entities_.clear();
    byKey_.clear();
    byId_.clear();
}

void TTrackerFrame::LoadEntities()
{
    ClearEntities();
    if (!IsOpen())
        return;
    // The hold keeps the controls and the after-scroll hook quiet for the whole walk over the
    // table.
    TTrackerHold hold(*this);
    const bool filtered = table_.Filtered();
    try {
        // The state filter is lifted so the rows of every state enter memory. The filter is
        // restored below.
        if (filtered)
            table_.SetFiltered(false);
        TTableTransaction read(table_);
        TField& key = table_.FieldByName(QStringLiteral("Country"));
        TField* state = KeyHasState() ? &table_.FieldByName(QStringLiteral("State")) : nullptr;
        std::array<TField*, StatusFieldCount> fields{};
        for (int n = 1; n <= StatusFieldCount; ++n)
            fields[size_t(n - 1)] = &table_.FieldByName(StatusFieldName(n));
        // Reserving the record count avoids reallocation while the walk appends.
        entities_.reserve(size_t(table_.RecordCount()));
        for (table_.First(); !table_.Eof(); table_.Next()) {
            TEntity e;
            e.Id = table_.CurrentRowId();
            e.Key = key.AsString();
            if (state)
                e.State = state->AsString();
            for (int i = 0; i < StatusFieldCount; ++i) {
                const TField& field = *fields[size_t(i)];
                const QString text = field.AsString();
                const char letter = LetterOf(text);
                e.Letters[size_t(i)] = letter;
                // StoredExactly turns false when a non-null field is not one ASCII character. "NW"
                // reads as 'N' and "é" reads as '?', but neither stores exactly, so FlushBatch
                // later writes only the changed fields of such a row. A null field leaves the
                // letter 0 and counts as exact.
                if ((text.size() != 1 || text.front() != QLatin1Char(letter)) && !field.IsNull())
                    e.StoredExactly = false;
            }
            // Stored records what the file held, so later writes can tell which letters changed.
            e.Stored = e.Letters;
            const int at = int(entities_.size());
            const QString entityKey = EntityKey(e.Key, e.State);
            if (!byKey_.contains(entityKey))
                byKey_.insert(entityKey, at);  // a later row of the same key stays unreachable
            // byId_ takes every row, including later duplicates of a key.
            byId_.insert(e.Id, at);
            entities_.push_back(std::move(e));
        }
    } catch (const ETableError& e) {
        ShowError(name_ + " Tracker: " + e.Message());
    }
    try {
        if (filtered)
            table_.SetFiltered(true);
        // Even after a failed walk, the filter is restored and the cursor returns to the first
        // row.
        table_.First();
    } catch (const ETableError&) {
        // The state filter held before, so it holds again; the view stays as it is.
    }
}

TTrackerFrame::TEntity* TTrackerFrame::FindEntityMutable(const QString& key, const QString& key2)
{
    QString k = key, k2 = key2;
    // The look-up uses copies of the keys, because CheckLocateKey takes them by reference.
    return CheckLocateKey(k, k2) ? FindChecked(k, k2) : nullptr;
}

TTrackerFrame::TEntity* TTrackerFrame::FindChecked(const QString& key, const QString& key2)
{
    const auto it = byKey_.constFind(EntityKey(key, key2));
    return it == byKey_.cend() ? nullptr : &entities_[size_t(*it)];
}

const TTrackerFrame::TEntity* TTrackerFrame::FindEntity(const QString& key, const QString& key2) const
{
    // The const look-up reuses the mutable one through const_cast.
    return const_cast<TTrackerFrame*>(this)->FindEntityMutable(key, key2);
}

TTrackerFrame::TEntity* TTrackerFrame::EntityOfRow(std::int64_t rowId)
{
    const auto it = byId_.constFind(rowId);
    // Row id 0 marks a row not yet in the table, so it never resolves here.
    return it == byId_.cend() || rowId == 0 ? nullptr : &entities_[size_t(*it)];
}

const TTrackerFrame::TEntity* TTrackerFrame::EntityOfRowId(std::int64_t rowId) const
{
    return const_cast<TTrackerFrame*>(this)->EntityOfRow(rowId);
}

bool TTrackerFrame::ReadListFile(const QString& name, QStringList& lines)
{
    lines.clear();
    QStringList all;
    // The name is matched without regard to case in the program folder. The two byte limits are
    // passed to ReadUserLines.
    if (!ReadUserLines(FindFileNoCase(ProgramDir(), name), NameListFileBytes, ListLineBytes, all))
        return false;
    for (const QString& text : std::as_const(all)) {
        const QString line = text.trimmed();
        // Blank lines and lines starting with '#' are dropped after trimming.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return true;
}

bool TTrackerFrame::ReadPairList(const QString& name, const QString& missingMessage, std::vector<TFillRow>& rows)
{
    rows.clear();
    QStringList lines;
    // The result is not checked: a missing file and a file with no usable lines both end in
    // missingMessage.
    ReadListFile(name, lines);
    if (lines.isEmpty()) {
        ShowError(missingMessage);
        return false;
    }
    for (const QString& line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        // The line is split at its first comma, so "Cook, IL" gives ("Cook", "IL"). A line with no
        // comma keeps the whole line as key, because left(-1) returns the whole string, and gets
        // an empty second field.
        rows.push_back({line.left(comma).trimmed(), comma < 0 ? QString() : line.mid(comma + 1).trimmed()});
    }
    return true;
}

const TTrackerFrame::TEntity* TTrackerFrame::CurrentEntity() const
{
    if (!IsOpen() || table_.IsEmpty())
        return nullptr;
    // The current row is matched by row id, so a row appended since the last load and not indexed
    // gives null.
    return const_cast<TTrackerFrame*>(this)->EntityOfRow(table_.CurrentRowId());
}

// --- Look-ups and merges ---------------------------------------------------------------------------------

bool TTrackerFrame::CheckLocateKey(QString& key, QString&) const
{
    // The base check rejects only an empty key and ignores key2.
    return !key.isEmpty();
}

void TTrackerFrame::SelectState(const QString&) {}

void TTrackerFrame::ShowEntityInfo() {}

bool TTrackerFrame::LocateEntity(const QString& key, const QString& key2, int flags)
{
    // Outside a batch, locating is refused unless the table is browsing, so the cursor is never
    // moved during an edit or insert.
    if (!IsOpen() || (!batch_ && table_.State() != dsBrowse))
        return false;
    QString k = key, k2 = key2;
    if (!CheckLocateKey(k, k2))
        return false;
    // Outside a batch, the state is selected first so the county row is inside the filtered view
    // before it is located.
    if (KeyHasState() && !batch_)
        SelectState(k2);
    TEntity* e = FindEntityMutable(k, k2);
    // With flAddMissing, a missing row is added and looked up again.
    if (!e && (flags & flAddMissing)) {
        AddEntity(k, k2);
        e = FindEntityMutable(k, k2);
    }
    if (!e)
        return false;
    // In a batch only the row in memory matters; the table cursor stays put.
    if (batch_)
        return true;
    // Already standing on the row, so no Locate is needed.
    if (e->Id != 0 && table_.CurrentRowId() == e->Id)
        return true;
    try {
        QVariantList values{e->Key};
        if (KeyHasState())
            values << e->State;
        return table_.Locate(indexFields_, values);
    } catch (const ETableError&) {
        return false;
    }
}

std::uint8_t TTrackerFrame::GetStatus(const QString& key, const QString& key2, int band, int mode, int flags)
{
    // Column 0 means the band has no tracker column; mode class 0 likewise means the mode has
    // none.
    const int column = BandColumnOfBand(band);
    if (column == 0 || !IsOpen())
        return tsNotTracked;
    const int modeClass = TrackerModeClass(mode);
    if (modeClass == 0)
        return tsNotTracked;
    const TEntity* e = FindEntity(key, key2);
    if (!e) {
        if (!(flags & flAddMissing) || !LocateEntity(key, key2, flags))
            return tsNotTracked;
        if (!(e = FindEntity(key, key2)))
            return tsNotTracked;
    }
    char letter = 0;
    // Priority order: the first of CW, SSB and DIG holding B, C or L; otherwise W if any class
    // holds it; otherwise the CW letter. CW 'N', SSB 'W', DIG 'L' gives 'L'. CW 'C', DIG 'B' gives
    // 'C', because the CW class is checked first.
    if (IsVhfBand(band)) {
        // Above 50 MHz a contact on any mode counts: the best of the three classes.
        const int fields[3] = {StatusFieldNumber(column, TrackerClassCw), StatusFieldNumber(column, TrackerClassSsb),
                               StatusFieldNumber(column, TrackerClassDig)};
        for (int f : fields) {
            const char c = e->Letter(f);
            if (c == 'B' || c == 'C' || c == 'L') {
                letter = c;
                break;
            }
        }
        for (int f : fields) {
            if (!letter && e->Letter(f) == 'W')
                letter = 'W';
        }
        if (!letter)
            letter = e->Letter(fields[0]);
    } else {
        letter = e->Letter(StatusFieldNumber(column, modeClass));
    }
    // Only the letters C, N and W switch the band page to this band.
    if (letter == 'C' || letter == 'N' || letter == 'W')
        ShowBandPage(band);
    // A row that has no letter maps through the null QChar.
    return StatusOfLetter(AsQChar(letter));
}

int TTrackerFrame::UpdateQso(const QString& key, const QString& key2, int band, int mode, QChar letter, int flags)
{
    if (!IsOpen())
        return uqNoTable;
    const int column = BandColumnOfBand(band);
    const int modeClass = TrackerModeClass(mode);
    if (column == 0 || modeClass == 0)
        return uqNotMerged;
    QString k = key, k2 = key2;
    if (!CheckLocateKey(k, k2))
        return uqNotMerged;
    const int field = StatusFieldNumber(column, modeClass);
    // The field number follows from the band column and the mode class. The same field is used in
    // batch and in live merges.
    if (batch_) {
        // A rebuild: the row in memory, added when missing, the table left alone.
        const int at = BatchEntity(k, k2, flags);
        if (at < 0)
            return uqNotMerged;
        MergeLetter(entities_[size_t(at)], field, letter);
        return uqMerged;
    }
    // LocateEntity receives the original keys and checks them itself. FindChecked then uses the
    // already checked copies.
    TEntity* e = LocateEntity(key, key2, flags) ? FindChecked(k, k2) : nullptr;
    if (!e)
        return uqNotMerged;
    const QChar stored = AsQChar(e->Letter(field));
    const QChar merged = MergeStatusLetter(letter, stored);
    // An unchanged merge writes nothing and still counts as merged.
    if (merged == stored)
        return uqMerged;
    QString why;
    if (!WriteLetter(*e, field, merged, &why)) {
        ShowError("Field not found - " + ModeClassText(modeClass) + " " + QString::number(column) + "\n" + why);
        return uqWriteFailed;
    }
    return uqMerged;
}

int TTrackerFrame::ResyncStatus(const TTrackerEntry& entry, const std::vector<TTrackerEntry>& qsos)
{
    if (!IsOpen())
        return uqNoTable;
    const int column = BandColumnOfBand(entry.Band);
    const int modeClass = TrackerModeClass(entry.Mode);
    QString k = entry.Key, k2 = entry.Key2;
    // A rebuild is never resynced; batch mode is refused here.
    if (column == 0 || modeClass == 0 || batch_ || !CheckLocateKey(k, k2))
        return uqNotMerged;
    const TEntity* e = FindChecked(k, k2);
    if (!e)
        return uqNotMerged;
    // The letter is recomputed from scratch, starting at N. Every QSO on the same column and mode
    // class that resolves to the same entity is merged in.
    QChar letter('N');
    for (const TTrackerEntry& q : qsos) {
        if (BandColumnOfBand(q.Band) != column || TrackerModeClass(q.Mode) != modeClass)
            continue;
        QString qk = q.Key, qk2 = q.Key2;
        if (CheckLocateKey(qk, qk2) && FindChecked(qk, qk2) == e)
            letter = MergeStatusLetter(q.Letter, letter);
    }
    const int field = StatusFieldNumber(column, modeClass);
    // When the recomputed letter equals the stored one, nothing is written.
    if (AsQChar(e->Letter(field)) == letter)
        return uqMerged;
    // Located as a merge locates it: the county tracker shows the county's state first.
    TEntity* located = LocateEntity(entry.Key, entry.Key2, 0) ? FindChecked(k, k2) : nullptr;
    QString why;
    if (!located || !WriteLetter(*located, field, letter, &why)) {
        ShowError("Field not found - " + ModeClassText(modeClass) + " " + QString::number(column) + "\n" + why);
        return uqWriteFailed;
    }
    return uqMerged;
}

int TTrackerFrame::BatchEntity(const QString& key, const QString& key2, int flags)
{
    TEntity* e = FindChecked(key, key2);
    if (!e && (flags & flAddMissing)) {
        AddEntity(key, key2);
        e = FindChecked(key, key2);
    }
    // The index comes from pointer subtraction. The pointer is taken after any AddEntity, so it
    // points into the current storage even if push_back reallocated.
    return e ? int(e - entities_.data()) : -1;
}

void TTrackerFrame::MergeLetter(TEntity& entity, int fieldNumber, QChar letter)
{
    const QChar stored = AsQChar(entity.Letter(fieldNumber));
    const QChar merged = MergeStatusLetter(letter, stored);
    if (merged == stored)
        return;
    // Memory only. Dirty marks the row for FlushBatch, and Stored keeps the file's letter so the
    // change can be detected.
    entity.Letters[size_t(fieldNumber - 1)] = char(merged.unicode());
    entity.Dirty = true;
}

bool TTrackerFrame::WriteLetter(TEntity& entity, int fieldNumber, QChar letter, QString* why)
{
    try {
        // The table is located only when the cursor is not already on the entity's row.
        if (table_.CurrentRowId() != entity.Id) {
            QVariantList values{entity.Key};
            if (KeyHasState())
                values << entity.State;
            if (!table_.Locate(indexFields_, values))
                throw ETableError(entity.Key + " is not in " + table_.TableName());
        }
        table_.Edit();
        table_.FieldByName(StatusFieldName(fieldNumber)).SetAsString(QString(letter));
        table_.Post();
        // Memory is updated only after Post succeeds, so a failed write leaves Letters and Stored
        // unchanged.
        entity.Letters[size_t(fieldNumber - 1)] = char(letter.unicode());
        entity.Stored[size_t(fieldNumber - 1)] = char(letter.unicode());
        return true;
    } catch (const ETableError& e) {
        // A half-done edit or insert is cancelled so the table is back to browsing.
        if (table_.State() == dsEdit || table_.State() == dsInsert)
            table_.Cancel();
        if (why)
            *why = e.Message();
        return false;
    }
}

void TTrackerFrame::ManualEntry(int fieldNumber)
{
    // Works only for an open, non-empty table in browse state, and a field number in
    // 1..StatusFieldCount.
    if (!IsOpen() || table_.State() != dsBrowse || table_.IsEmpty() || fieldNumber < 1 ||
        fieldNumber > StatusFieldCount)
        return;
    TEntity* e = EntityOfRow(table_.CurrentRowId());
    if (!e)
        return;
    // The new letter comes from NextManualLetter applied to the current one.
    const QChar next = NextManualLetter(AsQChar(e->Letter(fieldNumber)));
    if (next.isNull())
        return;  // an empty field is left alone
    if (!WriteLetter(*e, fieldNumber, next, nullptr))
        ShowError(StatusFieldName(fieldNumber) + " not found");
}

void TTrackerFrame::AddEntity(const QString& key, const QString& key2)
{
    if (!IsOpen()) {
        ShowError("No " + name_ + " Table open");
        return;
    }
    TEntity e;
    // The key and state are cut to their field sizes, KeyFieldSize and 2, before they are indexed.
    e.Key = key.left(KeyFieldSize);
    if (KeyHasState())
        e.State = key2.left(2);
    // A new row starts needed in every field.
    e.Letters.fill('N');
    // In a batch the row stays in memory with Id 0 and Dirty set; FlushBatch appends it later.
    if (batch_) {
        e.Dirty = true;
    } else {
        try {
            table_.Append();
            table_.FieldByName(QStringLiteral("Country")).SetAsString(e.Key);
            if (KeyHasState())
                table_.FieldByName(QStringLiteral("State")).SetAsString(e.State);
            SetRowNeeded();
            table_.Post();
            // The row id is known only after Post.
            e.Id = table_.CurrentRowId();
            e.Stored = e.Letters;
        } catch (const ETableError&) {
            if (table_.State() == dsInsert)
                table_.Cancel();
            ShowError("Error adding " + key + " to " + name_ + " Tracking table");
            return;
        }
    }
    const int at = int(entities_.size());
    byKey_.insert(EntityKey(e.Key, e.State), at);
    // A row with id 0 stays out of byId_ until FlushBatch reloads.
    if (e.Id != 0)
        byId_.insert(e.Id, at);
    entities_.push_back(std::move(e));
}

void TTrackerFrame::SetRowNeeded()
{
    // Only a row being edited or inserted can take values.
    if (table_.State() != dsEdit && table_.State() != dsInsert)
        return;
    const QString needed = QStringLiteral("N");
    for (int n = 1; n <= StatusFieldCount; ++n)
        table_.Fields(StatusFieldIndexOffset() + n - 1).SetAsString(needed);
}

// --- Rebuilds --------------------------------------------------------------------------------------------

void TTrackerFrame::BeginBatch()
{
    batch_ = true;
}

bool TTrackerFrame::FinishBatch(QStringList& errors)
{
    // Batch mode ends before the flush, so anything the flush triggers runs in normal mode.
    batch_ = false;
    return FlushBatch(errors);
}

bool TTrackerFrame::FlushBatch(QStringList& errors)
{
    bool anyNew = false, anyDirty = false;
    for (const TEntity& e : entities_) {
        anyNew = anyNew || e.Id == 0;
        anyDirty = anyDirty || e.Dirty;
    }
    // With nothing dirty, or no table open, nothing is written and true is returned. In the closed
    // case the merges stay in memory only.
    if (!anyDirty || !IsOpen())
        return true;
    TTrackerHold hold(*this);
    const bool filtered = table_.Filtered();
    bool stored = true;
    bool reload = anyNew;
    try {
        // The filter is lifted so the rows of every state can be written; it is restored after the
        // transaction.
        if (filtered)
            table_.SetFiltered(false);
        TTableTransaction walk(table_);
        TField& keyField = table_.FieldByName(QStringLiteral("Country"));
        TField* stateField = KeyHasState() ? &table_.FieldByName(QStringLiteral("State")) : nullptr;
        const int first = StatusFieldIndexOffset();
        // A row the rebuild added gets every field.
        auto writeLetters = [&](const TEntity& e) {
            for (int i = 0; i < StatusFieldCount; ++i) {
                const char c = e.Letters[size_t(i)];
                // A letter 0 writes an empty string.
                table_.Fields(first + i).SetAsString(c ? QString(QChar(c)) : QString());
            }
        };
        // After a successful write, memory matches the file for that row.
        auto written = [](TEntity& e) {
            e.Stored = e.Letters;
            e.Dirty = false;
        };
        // Entities the rebuild added come first; they go where their key puts them.
        for (TEntity& e : entities_) {
            if (e.Id != 0)
                continue;
            try {
                table_.Append();
                keyField.SetAsString(e.Key);
                if (stateField)
                    stateField->SetAsString(e.State);
                writeLetters(e);
                table_.Post();
                e.Id = table_.CurrentRowId();
                written(e);
            } catch (const ETableError& err) {
                // A failed append is cancelled and recorded. The loop goes on with the next new
                // row.
                if (table_.State() == dsInsert)
                    table_.Cancel();
                errors << "Error adding " + e.Key + " to " + name_ + " Tracking table: " + err.Message();
            }
        }
        // A row the file holds keeps every field the rebuild did not change; it is written in place by
        // its row id.
        QStringList statusNames;
        for (int n = 1; n <= StatusFieldCount; ++n)
            statusNames << StatusFieldName(n);
        TTableFieldWriter letters(table_, statusNames);
        for (TEntity& e : entities_) {
            if (!e.Dirty || e.Id == 0)
                continue;
            try {
                // A row the file holds exactly gets every field (the quicker write).
                for (int i = 0; i < StatusFieldCount; ++i) {
                    // A changed field is always written; an exact row also gets its unchanged
                    // fields. With Letters N,W against Stored N,N, an inexact row writes only
                    // field 2.
                    if (e.StoredExactly || e.Letters[size_t(i)] != e.Stored[size_t(i)]) {
                        const QChar c = AsQChar(e.Letters[size_t(i)]);
                        letters.SetText(i, c.isNull() ? QStringView() : QStringView(&c, 1));
                    }
                }
                // The fields are written by row id, without moving the cursor.
                letters.Write(e.Id);
                written(e);
            } catch (const ETableError& err) {
                errors << "Error writing " + e.Key + " to " + name_ + " Tracking table: " + err.Message();
                // A failed row forces a reload so memory follows the file.
                reload = true;
            }
        }
        // The transaction is committed even when single rows failed; those rows appear only in
        // errors.
        walk.Commit();
    } catch (const ETableError& e) {
        // Any failure outside the per-row catches reports the whole store as failed and reloads.
        errors << name_ + " Tracker: the merged statuses could not be stored: " + e.Message();
        stored = false;
        reload = true;
    }
    try {
        if (filtered)
            table_.SetFiltered(true);
        table_.First();
    } catch (const ETableError&) {
    }
    if (reload)
        LoadEntities();  // memory follows the file again
    return stored;
}

bool TTrackerFrame::UpdateFromLog(QStringList& errors, const TTrackerLogLists* lists)
{
    if (!IsOpen())
        return false;
    TTrackerLogLists read;
    if (!lists) {
        // Without lists, the reader callback fills them for this tracker's index. With no reader,
        // or a reader that fails, the update returns false.
        if (!logReader_ || !logReader_(index_, read))
            return false;
        lists = &read;
    }
    const int total = lists->Count();
    auto progress = ProgressFactory()->Create();
    progress->Start(name_ + " Tracker: Processing log data", total, true);
    int done = 0;
    bool cancelled = false;
    bool stored = true;
    QString lastState;
    {
        TTrackerHold hold(*this);
        BeginBatch();
        const int flags = RebuildFlags();
        // UpdateQso's merge, with the row of each distinct key (and state) found once, by their numbers
        // in the lists: a log names the same few thousand entities over and over.
        std::unordered_map<std::uint64_t, int> rows;
        for (int i = 0; i < total; ++i) {
            const TTrackerLogQso& qso = lists->Qsos[size_t(i)];
            const QString& key = lists->KeyOf(qso);
            const QString& state = lists->StateOf(qso);
            const int band = BandNumberToCode(qso.BandNumber);
            const int column = BandColumnOfBand(band);
            const int modeClass = TrackerModeClass(qso.Mode);
            // A QSO on a band or mode no tracker column holds is not tracked, and so no error.
            if (column != 0 && modeClass != 0) {
                // Key and State are numbers into the lists, packed into one 64-bit key with Key in
                // the high 32 bits. Key 5 and State 2 give 0x0000000500000002.
                const std::uint64_t keys = std::uint64_t(std::uint32_t(qso.Key)) << 32 | std::uint32_t(qso.State);
                auto row = rows.find(keys);
                if (row == rows.end()) {
                    QString k = key, k2 = state;
                    // A failed resolve is cached as -1 as well. A missing key is therefore checked
                    // once but reported for every QSO that names it.
                    row = rows.emplace(keys, CheckLocateKey(k, k2) ? BatchEntity(k, k2, flags) : -1).first;
                }
                if (row->second >= 0)
                    MergeLetter(entities_[size_t(row->second)], StatusFieldNumber(column, modeClass), qso.Letter);
                else if (!key.isEmpty())
                    errors << NotFoundText(key, state);
                // The last state seen is kept so the county tracker can show it after the rebuild.
                if (KeyHasState() && !state.isEmpty())
                    lastState = state;
            }
            ++done;
            progress->StepIt();
            if (progress->Cancelled()) {
                cancelled = true;
                break;
            }
        }
        progress->Close();
        // FinishBatch runs inside the hold, so the controls stay disabled while the rows are
        // written.
        stored = FinishBatch(errors);
    }
    // Selecting the state happens after the hold has ended, so the filter change reaches the
    // controls.
    if (!lastState.isEmpty())
        SelectState(lastState);
    if (cancelled && done < total) {
        ShowMessage(name_ + " Tracker: update cancelled after " + QString::number(done) + " of " +
                    QString::number(total) + " QSOs; what was merged is kept, the other " +
                    QString::number(total - done) + " were not merged");
    }
    // A cancelled update returns false even though everything merged before the cancel was stored.
    return !cancelled && stored;
}

// --- Files -----------------------------------------------------------------------------------------------

bool TTrackerFrame::FillEntities()
{
    // The base frame has no list to fill it from.
    return false;
}

bool TTrackerFrame::FillTable(const std::vector<TFillRow>& rows, const TFillPlan& plan)
{
    TTrackerHold hold(*this);
    const QString file = table_.TableName();
    try {
        // Closing and reopening drops the filter and empties the mirror before refilling.
        table_.Close();
        ClearEntities();
        table_.Open(fieldDefs_);
        // Post errors abort here too, because the table was reopened.
        table_.SetOnPostError([](TTable&, const ETableError&, TDataAction& action) { action = daAbort; });
    } catch (const ETableError&) {
        table_.Close();
        if (!plan.ResetError.isEmpty())
            ShowError(plan.ResetError);
        emit TableChanged();
        return false;
    }
    auto progress = ProgressFactory()->Create();
    if (!plan.ProgressText.isEmpty())
        progress->Start(plan.ProgressText, int(rows.size()), plan.CanCancel);
    bool complete = true;
    try {
        // Emptied and filled in one transaction: a kill on the way leaves the table as it was.
        TTableTransaction fill(table_);
        try {
            table_.EmptyTable();
        } catch (const ETableError&) {
            // If the table cannot be emptied, the transaction is rolled back and memory is
            // reloaded from the unchanged table.
            fill.Rollback();
            progress->Close();
            LoadEntities();
            if (!plan.ResetError.isEmpty())
                ShowError(plan.ResetError);
            emit TableChanged();
            return false;
        }
        TField& key = table_.FieldByName(QStringLiteral("Country"));
        TField* second = SecondFieldName().isEmpty() ? nullptr : &table_.FieldByName(SecondFieldName());
        for (const TFillRow& row : rows) {
            try {
                table_.Append();
                key.SetAsString(row.Key);
                if (second)
                    second->SetAsString(row.Second);
                SetRowNeeded();
                table_.Post();
            } catch (const ETableError&) {
                // The failed row is cancelled and the fill stops; rows already posted remain.
                table_.Cancel();
                if (!plan.RowError.isEmpty())
                    ShowError(plan.RowErrorNamesKey ? plan.RowError + row.Key : plan.RowError);
                complete = false;
                break;
            }
            progress->StepIt();
            // A cancel is honoured only when the plan allows it, and it also ends the fill as
            // incomplete.
            if (plan.CanCancel && progress->Cancelled()) {
                complete = false;
                break;
            }
        }
        fill.Commit();  // what was filled stays, also after a failure or Cancel
    } catch (const ETableError& e) {
        ShowError(name_ + " Tracker: the table could not be filled\n" + e.Message());
        complete = false;
    }
    progress->Close();
    // Memory is reloaded from what was actually committed.
    LoadEntities();
    emit TableChanged();
    return complete;
}

bool TTrackerFrame::CreateTableStructure(const QString& path)
{
    DefineFields();
    try {
        table_.Close();
        ClearEntities();
        table_.SetTableName(path);
        // Any existing table at that path is deleted before the new structure is created.
        TTable::DeleteTable(path);
        table_.SetFieldDefs(fieldDefs_);
        table_.SetIndexDefs({TIndexDef{QString(), indexFields_, true}});
        table_.CreateTable();
        return true;
    } catch (const ETableError&) {
        ShowError(name_ + "Tracker: Error creating " + path);
        emit TableChanged();
        return false;
    }
}

bool TTrackerFrame::NewTrackerFile(const QString& logName)
{
    // The proposed file is named from the tracker name, "6_" and the log name, in the Trackers
    // folder.
    const QString proposed = Folders.TrackersDir + "/" + name_ + "6_" + logName + ".db";
    // The tracker's own files ("Dx6_...") show in the dialog, whatever their letter case.
    const std::optional<QString> chosen = GetSaveFileName(nullptr, "Save " + name_ + " Tracker File", proposed,
                                                          TrackerFileFilter(name_ + " Tracker Files", name_ + "*.db"));
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // ".db" is added only when the chosen name has no suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".db");
    // An existing file is overwritten only after the user confirms with Yes.
    if (QFileInfo::exists(ResolveInProgramDir(path)) &&
        ShowMessageBox("File " + path + " already exists. OVERWRITE?", mtConfirmation, mbYesNo) != mrYes)
        return false;
    if (!CreateTableStructure(path))
        return false;
    if (!FillEntities()) {
        ShowError(name_ + " Tracker: Error building database " + path);
        return false;
    }
    // When FillEntities left the table closed, it is opened here.
    if (!IsOpen()) {
        try {
            table_.Open(fieldDefs_);
            TableOpened();
        } catch (const ETableError&) {
            ShowError(name_ + " Tracker: Error building database " + path);
            return false;
        }
    }
    return true;
}

void TTrackerFrame::AskNewTrackerFile()
{
    QString name;
    if (!InputQuery("Create New " + name_ + " Tracker Table", QStringLiteral("Enter name for new table"), name) ||
        name.isEmpty())
        return;
    // The settings are stored only when the new file was built.
    if (NewTrackerFile(name))
        SaveIniState();
}

bool TTrackerFrame::ResetTracker()
{
    if (!IsOpen()) {
        ShowError(name_ + " Tracker: No tracker file open");
        return false;
    }
    // The hold spans the whole refill.
    TTrackerHold hold(*this);
    if (!FillEntities()) {
        ShowError(name_ + " Tracker: Unable to reset " + name_ + " tracker file");
        return false;
    }
    return true;
}

void TTrackerFrame::CloseTracker()
{
    table_.Close();
    table_.SetTableName(QString());
    ClearEntities();
    // The empty table name is stored, so the settings hold no file for this tracker.
    SaveIniState();
    emit TableChanged();
}

void TTrackerFrame::OpenTrackerFile(const QString& path)
{
    // An empty path or "NONE", in any letter case, closes the tracker.
    const bool none = path.isEmpty() || path.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0;
    const QString file = none ? QString() : ResolveTrackerPath(path);
    // The logbook assigns the trackers again on every page change: a table already open stays open (and
    // where it stood) instead of being read in again.
    if (!none && IsOpen() && QFileInfo(table_.FilePath()) == QFileInfo(ResolveInProgramDir(file)))
        return;
    // CloseTracker stores an empty file name; this method does not store the new name afterwards.
    CloseTracker();
    if (none)
        return;
    // A missing file leaves the tracker closed without a message.
    if (!QFileInfo::exists(ResolveInProgramDir(file)))
        return;
    try {
        table_.SetTableName(file);
        table_.Open(fieldDefs_);
        TableOpened();
    } catch (const ETableError& e) {
        table_.Close();
        table_.SetTableName(QString());
        ShowError("Error opening " + path + "\n" + e.Message());
        emit TableChanged();
    }
}

void TTrackerFrame::OpenTrackerDialog()
{
    const std::optional<QString> chosen =
        GetOpenFileName(nullptr, QStringLiteral("Open Tracker File"), Folders.TrackersDir + "/",
                        TrackerFileFilter(name_ + " Tracking Files", name_ + "*.db"));
    if (!chosen || chosen->isEmpty())
        return;
    // The current table is closed before the open is tried, so a failed open leaves no table.
    table_.Close();
    table_.SetTableName(QString());
    ClearEntities();
    const QString path = *chosen;
    if (QFileInfo::exists(ResolveInProgramDir(path))) {
        try {
            table_.SetTableName(path);
            table_.Open(fieldDefs_);
            TableOpened();
            // Only a successful open is stored in the settings.
            SaveIniState();
            return;
        } catch (const ETableError&) {
            table_.Close();
            table_.SetTableName(QString());
            ShowError(name_ + " Tracker - Unable to open tracker file: " + path);
        }
    }
    emit TableChanged();
}

// --- Position, controls, pages ---------------------------------------------------------------------------

void TTrackerFrame::SetControlsEnabled(bool enabled)
{
    if (!enabled) {
        table_.DisableControls();
        return;
    }
    // Enabling stops at longHolds_. A disable count of 3 with one hold gives two EnableControls,
    // keeping the hold's disable in place.
    while (table_.DisableCount() > longHolds_)
        table_.EnableControls();
}

void TTrackerFrame::SavePosition()
{
    // Closed gives 0, which RestorePosition skips.
    savedRecNo_ = IsOpen() ? table_.RecNo() : 0;
}

void TTrackerFrame::RestorePosition()
{
    if (IsOpen() && savedRecNo_ > 0)
        table_.SetRecNo(savedRecNo_);
}

void TTrackerFrame::GoFirst()
{
    if (!IsOpen() || table_.IsEmpty())
        return;
    table_.Next();
    table_.First();
}

void TTrackerFrame::RefreshLamps()
{
    emit LampsChanged();
}

void TTrackerFrame::ShowBandPage(int band)
{
    const TBandPage page = BandPageOfBand(band);
    if (page != bpNone)
        SetBandPage(page);
}

void TTrackerFrame::SetBandPage(TBandPage page)
{
    // Nothing is emitted when the page is unchanged or the band has no page.
    if (page == page_ || page == bpNone)
        return;
    page_ = page;
    emit BandPageChanged(int(page));
}

void TTrackerFrame::RunReport(int modeSelection, int kind)
{
    // The report runs on this frame.
    TTrackerReport(*this).Run(modeSelection, kind);
}

void TTrackerFrame::SendMsg(int code)
{
    // The qualified call reaches the free function; an unqualified call would resolve to this
    // member and call itself.
    vexta::SendMsg(code);
}

}  // namespace vexta
