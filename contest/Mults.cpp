/*
 * Keeps the contest's multiplier bookkeeping in memory and mirrors it into a per-log table. The
 * valid list is held twice: `valid_` is sorted for display and binary search, and `validSet_` is
 * used for fast membership tests. Each booking folds its band into a slot and its mode into a
 * group, then records the name in that slot's worked sets. For valid names, `MarkMult` also passes
 * the booking to `UpdateNeededLists`, which removes the name from the needed lists and, when a
 * zone map is configured, updates the table row. Zones follow the same path through `MarkZone`.
 * The `marks_` hash decides what counts as new, and the table only displays it, so `LoadMultTable`
 * has to clear both before the log is replayed.
 */
#include "contest/Mults.h"

#include "contest/ContestConfig.h"
#include "core/Bands.h"
#include "core/ListFile.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableField.h"
#include "platform/TableTransaction.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace vexta {

namespace {

// These are the table's mark field names. Combined with the suffixes "", "CW" and "SSB", they give
// fields such as "160", "160CW" and "160SSB".
const char* const kBandColumns[] = {"160", "80", "40", "20", "15", "10"};
// These are band codes in the same order as `kBandColumns`, so an index here is both the any-mode
// bit of a row and, plus 6 or 12, its CW or SSB bit.
constexpr int kMarkBands[] = {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m};

// `lower_bound` only works on a sorted list, so callers must keep the list sorted; a name that is
// already present is not inserted twice.
void InsertSorted(QStringList& list, const QString& name)
{
    const auto it = std::lower_bound(list.begin(), list.end(), name);
    if (it == list.end() || *it != name)
        list.insert(it, name);
}

// Removes a name only when binary search finds an exact match; a missing name leaves the list
// unchanged.
void RemoveSorted(QStringList& list, const QString& name)
{
    const auto it = std::lower_bound(list.begin(), list.end(), name);
    if (it != list.end() && *it == name)
        list.erase(it);
}

// Any action other than `maBook` removes the name, so callers filter out unknown actions before
// calling this.
void Book(QSet<QString>& set, const QString& name, int action)
{
    if (action == TMults::maBook)
        set.insert(name);
    else
        set.remove(name);
}

}  // namespace

// Field 0 is "Entry", and fields 1..`MarkCount` are the boolean marks, shown in the grid as "X" or
// left empty.
TMults::TMults(const TContestConfig& config) : config_(config), table_(std::make_unique<TTable>())
{
    // Persistent fields: the grid's "X" marks stay attached whichever log's table is open.
    table_->SetFieldDefs(MultTableFields());
    for (int i = 1; i <= MarkCount; ++i)
        table_->Fields(i).SetOnGetText([](TField& field, QString& text, bool) {
            text = field.AsBoolean() ? QStringLiteral("X") : QString();
        });
}

TMults::~TMults() = default;

// Built once: "Entry" followed by 3 × 6 booleans, ordered as any-mode, then CW, then SSB, each in
// the band order 160..10. That makes 19 fields, and field i+1 holds bit i of a row's marks.
const std::vector<TFieldDef>& TMults::MultTableFields()
{
    static const std::vector<TFieldDef> fields = [] {
        std::vector<TFieldDef> f{{"Entry", ftString, 40}};
        for (const char* suffix : {"", "CW", "SSB"})
            for (const char* band : kBandColumns)
                f.push_back({QString::fromLatin1(band) + QLatin1String(suffix), ftBoolean, 0});
        return f;
    }();
    return fields;
}

// --- Valid multipliers ------------------------------------------------------------------------------

void TMults::AddValidMult(const QString& name)
{
    // Checking the set first keeps duplicates out, and each insert shifts the sorted list by one
    // place.
    if (validSet_.contains(name))
        return;
    validSet_.insert(name);
    InsertSorted(valid_, name);
}

// Names are appended unsorted and sorted once at the end. A name repeated inside `names` is
// skipped the second time, because it was already added to `validSet_`.
void TMults::AddValidMults(const QStringList& names)
{
    const qsizetype before = valid_.size();
    for (const QString& name : names) {
        if (!validSet_.contains(name)) {
            validSet_.insert(name);
            valid_ << name;
        }
    }
    // If nothing new was added, the list is still sorted and no sort is needed.
    if (valid_.size() != before)
        std::sort(valid_.begin(), valid_.end());
}

// `QSet::remove` returns false for a name it did not hold, so the list search is skipped in that
// case.
void TMults::RemoveValidMult(const QString& name)
{
    if (!validSet_.remove(name))
        return;
    RemoveSorted(valid_, name);
}

void TMults::ClearValidMults()
{
    valid_.clear();
    validSet_.clear();
}

// Worked sets and zones are cleared, but the needed lists are left as they are; `ResetNeededLists`
// refills them from `valid_`.
void TMults::SetValidMults(const QStringList& list)
{
    ForgetWorked();
    ClearValidMults();
    AddValidMults(list);
}

// Both failure returns happen before `SetValidMults`, so the worked state and the valid list stay
// as they were. Skipped lines are reported, but the remaining lines are still loaded.
bool TMults::LoadValidMults(const QString& fileName)
{
    const QString path = FindFileNoCase(ProgramDir(), fileName);
    if (!QFileInfo::exists(path)) {
        ShowError("File " + fileName + " not found");
        return false;
    }
    const TListFileRead read = ReadListFile(path, ListLineBytes, NameListFileBytes);
    if (!read.Ok()) {
        ShowError("Error reading " + fileName + ": " + read.Error);
        return false;
    }
    if (read.SkippedLines > 0)
        ShowError(read.SkippedText(fileName, ListLineBytes));
    SetValidMults(read.Lines);
    return true;
}

// Clears worked sets and zone lists only; the needed lists are kept.
void TMults::ForgetWorked()
{
    for (TSlot& slot : slots_) {
        slot.workedAll.clear();
        for (auto& set : slot.workedByMode)
            set.clear();
        slot.zones.clear();
    }
}

// Copies of `valid_` are sorted and duplicate-free, which `InsertSorted` and `RemoveSorted` rely
// on later.
void TMults::ResetNeededLists()
{
    ForgetWorked();
    for (TSlot& slot : slots_) {
        slot.neededAll = valid_;
        for (auto& list : slot.neededByMode)
            list = valid_;
    }
}

void TMults::ClearWorked()
{
    ForgetWorked();
    for (TSlot& slot : slots_) {
        slot.neededAll.clear();
        for (auto& list : slot.neededByMode)
            list.clear();
    }
}

// --- Multipliers ------------------------------------------------------------------------------------

int TMults::BookingSlot(int band) const
{
    // Band code 1 has no column: it stands for slot 17.
    return BandCodeToContestIndex(band);
}

// Group 4 (all modes) shares list 0 with CW, so an all-mode booking appears in the CW list.
int TMults::ModeListIndex(int group)
{
    switch (group) {
    case 1:
    case 4: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return -1;
    }
}

// Any digital mode other than RTTY becomes RTTY, so the later tests for 3 see all of them as one
// group. Non-digital modes pass through unchanged.
int TMults::DigitalAsRtty(int mode)
{
    // RTTY and the mode box's "DIG" (11) are one digital group.
    return mode != mdRTTY && IsDigitalMode(mode) ? int(mdRTTY) : mode;
}

// An empty name is never new.
bool TMults::IsNewMult(const QString& name, int band, int mode) const
{
    if (name.isEmpty())
        return false;
    mode = DigitalAsRtty(mode);
    // Mode 0 (no mode) counts as all modes.
    int group = mode == 0 ? 4 : mode;
    if (config_.RttyAsCw && mode == 3)
        group = 1;
    const bool once = config_.MultRule == 1;
    // MultRule 1 counts a multiplier once per contest, so the band is folded to code 1 and booked
    // in slot 17.
    if (once || config_.IsSingleBand())
        band = 1;
    if (config_.ContestMode != 0 || once)
        group = 4;
    const TSlot& slot = slots_[size_t(BookingSlot(band))];
    // For example, MultRule 3 with ContestMode 0 and a CW QSO on 20 m looks in the 20 m slot's
    // list 0. A group with no list, such as a non-digital mode outside 0–3, is always treated as
    // new.
    if (config_.MultRule == 1 || config_.MultRule == 2)
        return !slot.workedAll.contains(name);
    const int list = ModeListIndex(group);
    return list < 0 || !slot.workedByMode[size_t(list)].contains(name);
}

// The same name is booked in the all-modes set and in its group's set. The needed lists change
// only for valid names, so an invalid name still counts as worked.
void TMults::MarkMult(const QString& name, int band, int mode, int action)
{
    if ((action != maBook && action != maRelease) || name.isEmpty())
        return;
    mode = DigitalAsRtty(mode);
    int group = config_.RttyAsCw && mode == 3 ? 1 : mode;
    if (config_.IsSingleBand() || config_.MultRule == 1)
        band = 1;
    if (config_.MultRule == 2 || config_.ContestMode != 0)
        group = 4;
    if (IsValidMult(name))
        UpdateNeededLists(name, band, group, action);
    TSlot& slot = slots_[size_t(BookingSlot(band))];
    Book(slot.workedAll, name, action);
    if (const int list = ModeListIndex(group); list >= 0)
        Book(slot.workedByMode[size_t(list)], name, action);
}

// Booking removes the name from the needed lists and releasing puts it back in sorted order. A
// single release undoes the booking, however many QSOs made it.
void TMults::UpdateNeededLists(const QString& name, int band, int mode, int action)
{
    if (name.isEmpty() || !IsValidMult(name) || (action != maBook && action != maRelease))
        return;
    mode = DigitalAsRtty(mode);
    int group = config_.RttyAsCw && mode == 3 ? 1 : mode;
    if (config_.IsSingleBand() || config_.MultRule == 1)
        band = 1;
    if (config_.ContestMode != 0 || config_.MultRule == 1)
        group = 4;
    TSlot& slot = slots_[size_t(BookingSlot(band))];
    auto update = [&](QStringList& list) {
        if (action == maBook)
            RemoveSorted(list, name);
        else
            InsertSorted(list, name);
    };
    update(slot.neededAll);
    if (const int list = ModeListIndex(group); list >= 0)
        update(slot.neededByMode[size_t(list)]);
    // The table row follows the booking only when a zone map is configured.
    if (!config_.ZoneMapTitle.isEmpty())
        UpdateMultRow(name, band, group, action);
}

// An out-of-range slot counts 0. Group 0 or 4 reads the all-modes set, even though group-4
// bookings also go into list 0.
int TMults::CountMults(int slot, int group) const
{
    if (slot < 0 || slot >= SlotCount)
        return 0;
    const TSlot& s = slots_[size_t(slot)];
    if (group >= 1 && group <= 3)
        return int(s.workedByMode[size_t(group - 1)].size());
    return int(s.workedAll.size());
}

const QStringList* TMults::GetNeededList(int slot, int group) const
{
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    const TSlot& s = slots_[size_t(slot)];
    if (group >= 1 && group <= 3)
        return &s.neededByMode[size_t(group - 1)];
    return &s.neededAll;
}

QString TMults::NormalizeSection(const QString& section)
{
    if (section == u"EM")
        return QStringLiteral("EMA");
    if (section == u"WM")
        return QStringLiteral("WMA");
    if (section == u"MD")
        return QStringLiteral("MDC");
    if (section == u"NLD")
        return QStringLiteral("NL");
    return section;
}

// --- Zones ------------------------------------------------------------------------------------------

std::optional<int> TMults::ZoneNumber(const QString& zone) const
{
    // Digits only, read here: every QSO of a load asks.
    if (zone.isEmpty())
        return std::nullopt;
    // The value is capped at 1000 while reading, so a long string of digits cannot overflow. For
    // example, "07" gives 7, while "99999999999" reaches 1000 and is rejected below.
    int n = 0;
    for (const QChar c : zone) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = std::min(n * 10 + (c.unicode() - u'0'), 1000);  // past every zone
    }
    // The 255 limit matches the 256-entry text table in `ZoneNumberText`.
    if (n < 1 || n > config_.ZoneCount || n > 255)
        return std::nullopt;
    return n;
}

namespace {

// A zone's text as it is booked and kept ("7"), made once for each number.
const QString& ZoneNumberText(int n)
{
    // Every zone number is given one shared string, so a booking and a lookup of "7" use the same
    // text whether the input was "7" or "07".
    static const std::array<QString, 256> texts = [] {
        std::array<QString, 256> t;
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = QString::number(i);
        return t;
    }();
    // The mask keeps the index inside the table; callers pass numbers from `ZoneNumber`, which are
    // at most 255.
    return texts[size_t(n & 0xFF)];
}

}  // namespace

// Returns false, not new, when the table is closed, the zone is invalid, the zone has no row, or
// the band is outside 160–10 m.
bool TMults::IsNewZone(const QString& zone, int band, int mode) const
{
    const auto n = ZoneNumber(zone);
    if (!IsTableOpen() || !n)
        return false;
    const auto row = marks_.constFind(ZoneNumberText(*n));
    if (row == marks_.constEnd())
        return false;
    const int column = MarkColumn(band);
    if (column < 0)
        return false;
    // For example, zone "07" on 40 m CW under MultRule 3 reads row "7", column 2, bit 8. Any
    // digital or other mode gives false.
    const int group = config_.MultRule == 1 || config_.MultRule == 2 ? 4 : mode;
    switch (group) {
    case 0:
    case 4: return !row->test(size_t(column));
    case 1: return !row->test(size_t(column + 6));
    case 2: return !row->test(size_t(column + 12));
    default: return false;
    }
}

// Booking adds the normalized text once; releasing removes every copy. The slot comes straight
// from the band and is not folded for single-band contests, unlike multipliers.
void TMults::MarkZone(const QString& zone, int band, int mode, int action)
{
    const auto n = ZoneNumber(zone);
    if (!n || (action != maBook && action != maRelease))
        return;
    const QString& text = ZoneNumberText(*n);
    QStringList& zones = slots_[size_t(BandCodeToContestIndex(band))].zones;
    if (action == maBook) {
        if (!zones.contains(text))
            zones << text;
    } else {
        zones.removeAll(text);
    }
    UpdateMultRow(text, band, mode, action);
}

int TMults::CountZones(int slot) const
{
    if (slot < 0 || slot >= SlotCount)
        return 0;
    return int(slots_[size_t(slot)].zones.size());
}

// --- The multiplier table ---------------------------------------------------------------------------

int TMults::MarkColumn(int band)
{
    // Only the low seven bits of the band code are compared with the table's bands.
    for (int i = 0; i < 6; ++i)
        if (kMarkBands[i] == (band & 0x7F))
            return i;
    return -1;
}

// For example, "logs/cqww.log" becomes "logs/Mult_cqww.log" and "cqww.log" becomes
// "Mult_cqww.log". Only '/' is treated as a folder separator.
QString TMults::MultTableName(const QString& logFileName)
{
    const QFileInfo info(logFileName);
    if (info.fileName().toUpper().startsWith(QLatin1String("MULT_")))
        return logFileName;
    const QString name = QStringLiteral("Mult_") + info.fileName();
    return logFileName.contains(u'/') ? info.path() + u'/' + name : name;
}

// Bit i goes to field i+1, skipping "Entry". The table must be in edit or append state when this
// is called.
void TMults::Write(TTable& table, const std::bitset<MarkCount>& marks)
{
    for (int i = 0; i < MarkCount; ++i)
        table.Fields(i + 1).SetAsBoolean(marks.test(size_t(i)));
}

bool TMults::FillTable(TTable& table)
{
    QStringList entries;
    // A zone contest gets rows "1".."ZoneCount"; any other contest gets one row per valid
    // multiplier, in sorted order.
    if (config_.ZoneCount > 0) {
        for (int zone = 1; zone <= config_.ZoneCount; ++zone)
            entries << QString::number(zone);
    } else {
        entries = valid_;
    }
    // All rows are committed together. A table error throws out of this function, and
    // `CreateMultTable` handles it.
    TTableTransaction walk(table);
    for (const QString& entry : std::as_const(entries)) {
        table.Append();
        table.FieldByName("Entry").SetAsString(entry);
        Write(table, {});
        table.Post();
        marks_.insert(entry, {});
    }
    walk.Commit();
    table.First();
    return true;
}

bool TMults::CreateMultTable(const QString& logFileName)
{
    // Closing first also empties `marks_`, so the hash starts in step with the new table.
    CloseMultTable();
    const QString name = MultTableName(logFileName);
    try {
        table_->SetTableName(name);
        table_->CreateTable();
        table_->Open(MultTableFields());
        return FillTable(*table_);
    } catch (const ETableError& e) {
        CloseMultTable();
        ShowError("Error creating " + name + ": " + e.Message());
        return false;
    }
}

bool TMults::LoadMultTable(const QString& logFileName)
{
    // Needed lists are refilled before the table is opened, including on the paths that create a
    // new table or fail.
    ResetNeededLists();
    CloseMultTable();
    const QString name = MultTableName(logFileName);
    if (!TTable::TableExists(name)) {
        if (ShowMessageBox(QStringLiteral("Cannot open multiplier table. Create a new one?"), mtError, mbYesNo) != mrYes)
            return false;
        return CreateMultTable(logFileName);
    }
    try {
        table_->SetTableName(name);
        table_->Open(MultTableFields());
        // Grid updates are paused while every row's marks are cleared. The error path below turns
        // them back on before closing.
        table_->DisableControls();
        TTableTransaction walk(*table_);
        for (table_->First(); !table_->Eof(); table_->Next()) {
            table_->Edit();
            Write(*table_, {});
            table_->Post();
            marks_.insert(table_->FieldByName("Entry").AsString(), {});
        }
        walk.Commit();
        table_->First();
        table_->EnableAllControls();
        return true;
    } catch (const ETableError& e) {
        // Cancels any row left mid-edit so that `Close` does not meet a pending change.
        if (table_->Active() && table_->State() != dsBrowse)
            table_->Cancel();
        table_->EnableAllControls();
        CloseMultTable();
        ShowError("Error loading " + name + ": " + e.Message());
        return false;
    }
}

void TMults::CloseMultTable()
{
    // Emptying `marks_` together with the table makes `IsNewZone` and `UpdateMultRow` treat every
    // entry as unknown until a table is loaded.
    table_->Close();
    marks_.clear();
}

bool TMults::FindMultRow(const QString& entry)
{
    return IsTableOpen() && table_->Locate("Entry", entry);
}

void TMults::UpdateMultRow(const QString& entry, int band, int mode, int action)
{
    if (!IsTableOpen() || (action != maBook && action != maRelease))
        return;
    const auto row = marks_.find(entry);
    const int column = MarkColumn(band);
    if (row == marks_.end() || column < 0)
        return;
    // For example, booking a 20 m (column 3) CW QSO under MultRule 3 sets bits 3 and 9.
    std::bitset<MarkCount> marks = *row;
    const bool on = action == maBook;
    marks.set(size_t(column), on);
    // Rules 3 and 4 ask for the CW and SSB marks, so the QSO's mode column is kept as well.
    if (config_.MultRule == 3 || config_.MultRule == 4) {
        if (mode == 1)
            marks.set(size_t(column + 6), on);
        else if (mode == 2)
            marks.set(size_t(column + 12), on);
    }
    // If the marks are unchanged, the table is not written, which avoids an edit and a repaint.
    if (marks == *row)
        return;
    // The marks kept here decide what is new; the table is the window's display of them, so a write it
    // refuses leaves the bookkeeping right.
    *row = marks;
    try {
        // An entry missing from the table still keeps its updated marks in `marks_`.
        if (!table_->Locate("Entry", entry))
            return;
        table_->Edit();
        Write(*table_, marks);
        table_->Post();
    } catch (const ETableError&) {
        if (table_->State() != dsBrowse)
            table_->Cancel();
    }
}

std::bitset<TMults::MarkCount> TMults::RowMarks(const QString& entry) const
{
    // An entry that has no row returns a bitset with no marks set.
    return marks_.value(entry);
}

void TMults::SetTableControlsEnabled(bool enabled)
{
    if (enabled)
        table_->EnableAllControls();
    else
        table_->DisableControls();
}

}  // namespace vexta
