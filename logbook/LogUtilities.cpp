/*
 * Runs the log-wide maintenance commands of a logbook: renumbering DXCC ids, deriving countries
 * from calls, renaming a country, filling QSO fields from an address lookup (held sources first,
 * then an online queue), replacing or search-and-replacing a grid field, writing pin files of
 * coordinates, and locating the current call on a map. Almost every change to the log goes through
 * WalkLog, which snapshots row ids, lifts the filter, visits the records in one transaction and
 * then restores the filter and the current record. Most commands check that the log is ready and
 * ask the user first, then call a worker that returns a count or a flag and shows its own errors.
 * The pending online lookup lives in queue_, so a second address update is refused while one runs.
 */
#include "logbook/LogUtilities.h"

#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/Modes.h"
#include "core/PickCountry.h"
#include "core/UsStates.h"
#include "logbook/GridColumns.h"
#include "logbook/LogInterface.h"
#include "logbook/LogSearch.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2Links.h"
#include "logbook/PickList.h"
#include "platform/MessageService.h"
#include "platform/SafeFile.h"
#include "platform/TableTransaction.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace vexta {

namespace {

// Failed means a table error stopped the walk before Commit was reached; Cancelled still reaches
// Commit, so the records changed before the cancel are kept.
enum class TWalkEnd { Done, Cancelled, Failed };

// Error holds the table error's message, set only when End is Failed.
struct TWalkOutcome {
    TWalkEnd End = TWalkEnd::Done;
    QString Error;
};

// One walk over the records the log shows: a snapshot of their row ids taken first, each visited with
// the log standing on it (the filter is off meanwhile, so a record that a change takes out of the
// filter is not skipped nor visited twice), all in one transaction. each edits and posts itself when
// it changes the record. askCancel, when given, confirms a Cancel (false: go on). With only, the walk
// visits those records (row ids) instead, the ones that are still there.
TWalkOutcome WalkLog(TLogInterface& frame, const QString& progressText, bool backwards,
                     const std::function<void(TTable&)>& each, const std::function<bool()>& askCancel = {},
                     const std::vector<std::int64_t>* only = nullptr)
{
    TWalkOutcome outcome;
    TTable& log = frame.Log();
    // The handlers stay off until the function returns, which covers the restore of the filter and
    // the position at the end as well.
    THandlersOff off(frame);
    std::vector<std::int64_t> rows;
    // With only, the row ids are taken in the caller's order, and ids no longer in the log are
    // dropped later by the positions lookup.
    if (only) {
        rows = *only;
    } else {
        // The snapshot is taken while the filter is still on, so only the records the user sees
        // are visited; record numbers start at 1.
        const int shown = log.RecordCount();
        rows.reserve(size_t(shown));
        for (int r = 1; r <= shown; ++r)
            rows.push_back(log.RowIdAt(r));
    }
    const bool filtered = log.Filtered();
    // keep is the record the user stood on; it is found again by id after Refresh, because its
    // record number changes once the filter returns.
    const std::int64_t keep = log.CurrentRowId();
    if (filtered)
        log.SetFiltered(false);
    // Each row id of the unfiltered log maps to its record number, built once so that each visit
    // is a single lookup: a log whose ids are 7, 9 and 12 gives {7:1, 9:2, 12:3}.
    std::unordered_map<std::int64_t, int> positions;
    positions.reserve(size_t(log.RecordCount()));
    for (int r = 1; r <= log.RecordCount(); ++r)
        positions.emplace(log.RowIdAt(r), r);

    // Without a progress service the walk runs to the end and cannot be cancelled.
    std::unique_ptr<IProgress> progress = frame.Services().Progress ? frame.Services().Progress->Create() : nullptr;
    if (progress)
        progress->Start(progressText, int(rows.size()), true);
    try {
        TTableTransaction walk(log);
        for (size_t k = 0; k < rows.size(); ++k) {
            // backwards visits the snapshot from its end: with rows {7, 9, 12}, k = 0 gives 12 and
            // k = 2 gives 7.
            const std::int64_t row = rows[backwards ? rows.size() - 1 - k : k];
            // A row id missing from positions, such as a record deleted meanwhile, is skipped but
            // still counts as a progress step.
            if (const auto at = positions.find(row); at != positions.end()) {
                log.SetRecNo(at->second);
                each(log);
            }
            if (progress) {
                progress->StepIt();
                if (progress->Cancelled()) {
                    // Without askCancel any Cancel ends the walk; when askCancel answers no,
                    // ProgressCancelled is reset and the walk goes on.
                    if (!askCancel || askCancel()) {
                        outcome.End = TWalkEnd::Cancelled;
                        break;
                    }
                    ProgressCancelled = false;
                }
            }
        }
        walk.Commit();
    } catch (const ETableError& e) {
        // An error thrown mid-record can leave the record in edit or insert state; it is cancelled
        // so that the half-made change is not left pending.
        if (log.State() == dsEdit || log.State() == dsInsert)
            log.Cancel();
        outcome.End = TWalkEnd::Failed;
        outcome.Error = e.Message();
    }
    if (progress)
        progress->Close();
    // A failure to filter again is swallowed, so the walk's own outcome is what the caller
    // reports.
    if (filtered) {
        try {
            log.SetFiltered(true);
        } catch (const ETableError&) {
        }
    }
    // When the kept row was deleted during the walk, no match is found and the log stays wherever
    // Refresh leaves it.
    log.Refresh();
    for (int r = 1; r <= log.RecordCount(); ++r) {
        if (log.RowIdAt(r) == keep) {
            log.SetRecNo(r);
            break;
        }
    }
    return outcome;
}

// A Freq that holds a band number from an old log (-9 .. 99) is no frequency.
void ClearShortFreq(TTable& log)
{
    // "14" or "-9" become 0, while a real frequency such as "7030" is left alone.
    TField& freq = log.FieldByName(QStringLiteral("Freq"));
    if (!freq.IsNull() && freq.AsString().size() < 3)
        freq.SetAsInteger(0);
}

// Selects the QSOs whose Country is UNKNOWN, the text the DXCC and country scans write when no
// country is found.
QString UnknownCountryFilter()
{
    return "Country = " + TLogSearch::Quoted(QStringLiteral("UNKNOWN"));
}

// The zone a text gives, only when it is a known zone: "0" or nothing never replaces one.
void SetKnownZone(TField& field, const QString& zone)
{
    // "05" sets 5; "0", "" or "x" leave the field as it was.
    bool ok = false;
    const int value = zone.toInt(&ok);
    if (ok && value > 0)
        field.SetAsInteger(value);
}

// An address into the record being edited: only fields that are empty (a 4-character grid the address
// grid extends), and the zones of a US state.
void FillFromAddress(TTable& log, const IAddressLookup::Address& address)
{
    // fill writes only when the record's field is empty and the address has a value, so nothing
    // the record already holds is overwritten.
    auto field = [&log](const char* name) -> TField& { return log.FieldByName(QString::fromLatin1(name)); };
    auto fill = [&](const char* name, const QString& value) {
        if (field(name).AsString().isEmpty() && !value.isEmpty())
            field(name).SetAsString(value);
    };
    fill("Name", address.FirstName);
    fill("Qth", address.City);
    fill("Route", address.Route);
    fill("State", address.State);
    // The county is taken only when the record's state, possibly filled just above, equals the
    // address state ignoring case, so a county never lands under another state.
    if (field("County").AsString().isEmpty() && field("State").AsString().toUpper() == address.State.toUpper())
        fill("County", address.County);
    // Record "FN31" with address "fn31pr" becomes "FN31PR"; record "FN31" with address "FN42ab"
    // stays; a 6-character grid in the record is never replaced.
    if (address.Grid.size() > 3) {
        const QString grid = field("Grid").AsString();
        if (grid.isEmpty() || (grid.size() == 4 && grid.toUpper() == address.Grid.left(4).toUpper()))
            field("Grid").SetAsString(address.Grid.toUpper());
    }
    // The abbreviation list and the two zone lists are parallel: index n of a state gives its CQ
    // and ITU zone texts, and a state not in the list leaves the zones as they are.
    const qsizetype n = UsStateAbbrevs().indexOf(field("State").AsString().toUpper());
    if (n >= 0) {
        SetKnownZone(field("CQ_Zone"), UsStateCqZones()[n]);
        SetKnownZone(field("ITU_Zone"), UsStateItuZones()[n]);
    }
}

// What the sources hold for a call, asking no one (the map and the pin lists: an online answer carries
// no position).
bool AddressAtHand(IAddressLookup* lookup, const QString& call, IAddressLookup::Address& address)
{
    // askOnline is read and dropped: the caller wants only what is held, so nothing is queued.
    bool askOnline = false;
    return lookup && lookup->LookupHeldAddress(call, address, askOnline);
}

}  // namespace

TLogUtilities::TLogUtilities(TLogbook2& logbook) : logbook_(logbook)
{
    // Installs the default dialogs at once, so list_ and country_ are never empty when a command
    // runs.
    SetPickers({}, {});
}

void TLogUtilities::SetPickers(TListPicker list, TCountryPicker country)
{
    // An empty picker is replaced by a dialog: the list returns the chosen item, or empty text
    // when not accepted; the country picker returns nothing without CountryInfo, on cancel or when
    // no name was picked.
    list_ = list ? std::move(list) : TListPicker([this](const QStringList& items) {
        TPickList dialog(&logbook_);
        dialog.SetItems(items);
        return dialog.exec() == QDialog::Accepted ? dialog.GetSelected() : QString();
    });
    country_ = country ? std::move(country) : TCountryPicker([this]() -> std::optional<TCountryData> {
        if (!CountryInfo)
            return std::nullopt;
        TPickCountry picker(*CountryInfo, &logbook_);
        if (picker.exec() != QDialog::Accepted || picker.GetCountryName().isEmpty())
            return std::nullopt;
        return picker.GetCountryData();
    });
}

TLogInterface& TLogUtilities::Frame() const
{
    // Fetched anew on each call, so a command acts on whichever frame is current when it runs.
    return logbook_.CurrentFrame();
}

IAddressLookup* TLogUtilities::Address() const
{
    // address_, when set, takes the place of the logbook's own lookup.
    return address_ ? address_ : logbook_.AddressLookup();
}

QString TLogUtilities::PinFileName(const TTable& log, const QString& extension)
{
    // The pin files sit beside the log file with its base name: "/logs/my.log.db" with ".qsl"
    // gives "/logs/my.log.qsl", since completeBaseName drops only the last suffix.
    const QFileInfo table(log.FilePath());
    return table.path() + "/" + table.completeBaseName() + extension;
}

void TLogUtilities::ShowUnknownCountries(int unknown)
{
    // 0, and the -1 the workers return on failure, show nothing; any other count filters the grid
    // to the unknown countries.
    if (unknown <= 0)
        return;
    logbook_.ApplyFilter(UnknownCountryFilter());
    ShowMessage(QStringLiteral("Grid now shows all Qsos with undetermined country.\nYou may edit the countries of these "
                               "Qsos \nor click the Clear Filters button to return to your log"));
}

// --- DXCC numbers and countries ----------------------------------------------------------------------

void TLogUtilities::UpdateDxccIds()
{
    if (!Frame().CheckLogReady())
        return;
    if (!AskYesNo(QStringLiteral("Do you wish to scan the entire log and update all Dxcc Id Numbers?")))
        return;
    ShowUnknownCountries(UpdateDxccNumbers());
    logbook_.UpdateStatus();
}

// Returns the number of records marked UNKNOWN, or -1 when the log is closed, there is no country
// data or a record failed; after a cancel it returns the count so far. Each distinct Country text
// is looked up once and a name that is not found maps to 0.
int TLogUtilities::UpdateDxccNumbers()
{
    TLogInterface& frame = Frame();
    if (!frame.Log().Active() || !CountryInfo)
        return -1;
    int unknown = 0;
    std::unordered_map<QString, int> numbers;  // country name -> DXCC number, looked up once each
    const TWalkOutcome outcome = WalkLog(frame, QStringLiteral("Updating Dxcc ID Numbers"), false, [&](TTable& log) {
        const QString name = log.FieldByName(QStringLiteral("Country")).AsString();
        auto known = numbers.find(name);
        if (known == numbers.end()) {
            TCountryData data;
            known = numbers.emplace(name, CountryInfo->LookupCountryName(name, data) ? data.DxccNumber : 0).first;
        }
        // Every visited record is edited and posted, even when its number stays the same.
        log.Edit();
        if (known->second != 0) {
            log.FieldByName(QStringLiteral("DxccNumber")).SetAsInteger(known->second);
            ClearShortFreq(log);
        } else {
            ++unknown;
            log.FieldByName(QStringLiteral("Country")).SetAsString(QStringLiteral("UNKNOWN"));
        }
        log.Post();
    });
    if (outcome.End == TWalkEnd::Failed) {
        ShowError("Error updating record\n" + outcome.Error);
        return -1;
    }
    return unknown;
}

void TLogUtilities::DetermineCountryFromCall()
{
    if (!Frame().CheckLogReady())
        return;
    if (!AskYesNo(QStringLiteral("Do you wish to scan the entire log and update the country based on the callsign?")))
        return;
    ShowUnknownCountries(DetermineCountries());
    logbook_.UpdateStatus();
}

// Like UpdateDxccNumbers, but the country comes from each record's call: a found country
// overwrites number, name and prefix, and the zones only when they are known.
int TLogUtilities::DetermineCountries()
{
    TLogInterface& frame = Frame();
    if (!frame.Log().Active() || !CountryInfo)
        return -1;
    int unknown = 0;
    // The country display is switched off for the walk and back on before the failure check, so it
    // returns even when a record failed.
    logbook_.SendMsg(cmd::CountryDisplayOff);
    const TWalkOutcome outcome = WalkLog(frame, QStringLiteral("Determining Countries"), false, [&](TTable& log) {
        TCountryData data;
        CountryInfo->LookupCall(log.FieldByName(QStringLiteral("Call")).AsString(), data);
        log.Edit();
        if (data.DxccNumber == 0) {
            ++unknown;
            log.FieldByName(QStringLiteral("Country")).SetAsString(QStringLiteral("UNKNOWN"));
        } else {
            log.FieldByName(QStringLiteral("DxccNumber")).SetAsInteger(data.DxccNumber);
            log.FieldByName(QStringLiteral("Country")).SetAsString(data.Country);
            log.FieldByName(QStringLiteral("Prefix")).SetAsString(data.Prefix);
            SetKnownZone(log.FieldByName(QStringLiteral("CQ_Zone")), data.CqZone);
            SetKnownZone(log.FieldByName(QStringLiteral("ITU_Zone")), data.ItuZone);
            ClearShortFreq(log);
        }
        log.Post();
    });
    logbook_.SendMsg(cmd::CountryDisplayOn);
    if (outcome.End == TWalkEnd::Failed) {
        ShowError("Error updating record\n" + outcome.Error);
        return -1;
    }
    return unknown;
}

void TLogUtilities::FindUnknownCountries()
{
    if (!Frame().CheckLogReady())
        return;
    // The filter is cleared first so the search covers the whole log; when nothing matches, it is
    // cleared again rather than leaving an empty grid.
    logbook_.ClearFilter();
    if (logbook_.ApplyFilter(UnknownCountryFilter()) <= 0) {
        ShowMessage(QStringLiteral("No qsos with unknown countries found"));
        logbook_.ClearFilter();
    }
    logbook_.UpdateStatus();
}

void TLogUtilities::ChangeCountryName()
{
    TLogInterface& frame = Frame();
    if (!frame.CheckLogReady())
        return;
    TTable& log = frame.Log();
    if (log.Filtered() && AskYesNo(QStringLiteral("Log is currently filtered. Clear filters before continuing?")))
        logbook_.ClearFilter();
    QStringList names;
    try {
        QSet<QString> seen;
        // Names are compared ignoring case and the first spelling met is kept; the walk then
        // matches oldName exactly, so other spellings of the same country are not renamed.
        for (const QString& name : log.FieldTexts(QStringLiteral("Country"))) {
            if (!seen.contains(name.toUpper())) {
                seen.insert(name.toUpper());
                names << name;
            }
        }
    } catch (const ETableError& e) {
        ShowError("Error reading country data\n" + e.Message());
        return;
    }
    names.sort();
    // A cancelled list or country pick returns before any record is touched.
    const QString oldName = list_(names);
    if (oldName.isEmpty())
        return;
    const std::optional<TCountryData> picked = country_();
    if (!picked || picked->Country.isEmpty())
        return;
    const TWalkOutcome outcome = WalkLog(
        frame, QStringLiteral("Updating log file"), false,
        [&](TTable& t) {
            if (t.FieldByName(QStringLiteral("Country")).AsString() != oldName)
                return;
            t.Edit();
            t.FieldByName(QStringLiteral("Country")).SetAsString(picked->Country);
            t.FieldByName(QStringLiteral("DxccNumber")).SetAsInteger(picked->DxccNumber);
            t.Post();
        },
        [] { return AskYesNo(QStringLiteral("Log updating still in progress. Cancel the operation?")); });
    if (outcome.End == TWalkEnd::Failed)
        ShowError("Error writing new country data\n" + outcome.Error);
    // The filter is cleared whatever the outcome, so the grid then shows the whole log, standing
    // on its last record.
    logbook_.ClearFilter();
    log.Last();
    logbook_.UpdateStatus();
}

// --- The address database ----------------------------------------------------------------------------

void TLogUtilities::UpdateFromAddresses()
{
    if (!Frame().CheckLogReady())
        return;
    if (!AskYesNo(QStringLiteral("Do you wish to update all qso data from your address database?")))
        return;
    UpdateFromAddressDatabase();
    logbook_.UpdateStatus();
}

// Two phases: a walk that fills what the held sources know, then an online queue for the calls
// only the callbook can answer. Returns false when the log is closed, a lookup is still running or
// the walk failed; true otherwise, also after a cancel or once a queue has started.
bool TLogUtilities::UpdateFromAddressDatabase()
{
    TLogInterface& frame = Frame();
    if (!frame.Log().Active() || OnlineLookupRunning())
        return false;
    IAddressLookup* lookup = Address();
    // The calls only the online callbook could answer, with the records that wait for each.
    QStringList online;
    std::unordered_map<QString, std::vector<std::int64_t>> waiting;
    const TWalkOutcome outcome = WalkLog(frame, QStringLiteral("Scanning log"), false, [&](TTable& log) {
        auto field = [&log](const char* name) -> TField& { return log.FieldByName(QString::fromLatin1(name)); };
        // An empty or one-character report becomes 59 for phone modes and 599 for the others: Sent
        // "5" on CW becomes "599".
        const bool phone = IsPhoneMode(ModeTextToCode(field("Mode").AsString()));
        const QString report = phone ? QStringLiteral("59") : QStringLiteral("599");
        bool editing = false;
        // edit opens the record once, so a record that needs no change is neither edited nor
        // posted.
        auto edit = [&] {
            if (!editing)
                log.Edit();
            editing = true;
        };
        for (const char* name : {"Sent", "Rcvd"}) {
            if (field(name).AsString().size() < 2) {
                edit();
                field(name).SetAsString(report);
            }
        }
        const QString call = field("Call").AsString();
        IAddressLookup::Address address;
        bool askOnline = false;
        if (lookup && lookup->LookupHeldAddress(call, address, askOnline)) {
            edit();
            FillFromAddress(log, address);
        } else if (askOnline) {
            std::vector<std::int64_t>& rows = waiting[call];
            if (rows.empty())
                online << call;
            rows.push_back(log.CurrentRowId());
        }
        if (editing)
            log.Post();
    });
    if (outcome.End == TWalkEnd::Failed) {
        ShowError("Error updating qso data\n" + outcome.Error);
        return false;
    }
    // A cancelled scan sends nothing online.
    if (outcome.End == TWalkEnd::Cancelled || online.isEmpty() || !lookup)
        return true;

    // The rest one request at a time. The answers are written when the queue ends, in a walk of their own.
    std::unique_ptr<IProgress> progress = frame.Services().Progress ? frame.Services().Progress->Create() : nullptr;
    // The callback runs after this call returns; it keeps the frame and the log's path so that
    // WriteOnlineAddresses can tell whether the same log is still open, and it owns waiting.
    TLogInterface* asking = &frame;
    const QString path = frame.Log().FilePath();
    // The new queue replaces queue_; the check on entry ensures none is running then.
    queue_ = std::make_unique<TAddressQueue>(
        *lookup, online, std::move(progress),
        [this, asking, path, waiting = std::move(waiting)](TAddressQueue::TEnd end, const TAddressQueue::TAnswers& found) {
            if (end == TAddressQueue::TEnd::NoConnection)
                ShowError(QStringLiteral("Connection to QRZ database not available"));
            WriteOnlineAddresses(*asking, path, waiting, found);
            logbook_.UpdateStatus();
        });
    // A negative requestGapMs_ keeps the queue's own gap between requests.
    if (requestGapMs_ >= 0)
        queue_->SetRequestGap(requestGapMs_);
    queue_->Start(QStringLiteral("Looking up addresses on QRZ online"));
    return true;
}

bool TLogUtilities::OnlineLookupRunning() const
{
    return queue_ && queue_->Running();
}

void TLogUtilities::WriteOnlineAddresses(TLogInterface& frame, const QString& path,
                                         const std::unordered_map<QString, std::vector<std::int64_t>>& waiting,
                                         const TAddressQueue::TAnswers& found)
{
    // Writes the answers of the online queue into the log's records that waited for them, in one
    // walk over just those records.
    if (found.isEmpty())
        return;
    // The answers go only into the log they were asked for, never into a record being entered, and each
    // record is read again: one whose call changed meanwhile or that was deleted is left alone, and what
    // the record holds now is kept (only empty fields are filled).
    TTable& log = frame.Log();
    if (!log.Active() || log.FilePath() != path) {
        ShowError("The log " + path + " was closed before the addresses from QRZ online came in: they were not "
                  "written");
        return;
    }
    if (log.State() == dsEdit || log.State() == dsInsert) {
        ShowError(QStringLiteral("A QSO is being entered in the log: the addresses from QRZ online were not "
                                 "written (they are held now: update the log again to write them)"));
        return;
    }
    // Calls that got no answer are absent from found, so their records are left untouched;
    // askedFor keeps the call each row was queued for, checked again on visit.
    std::vector<std::int64_t> rows;
    std::unordered_map<std::int64_t, QString> askedFor;
    for (auto it = found.begin(); it != found.end(); ++it) {
        const auto at = waiting.find(it.key());
        if (at == waiting.end())
            continue;
        for (const std::int64_t row : at->second) {
            rows.push_back(row);
            askedFor.emplace(row, it.key());
        }
    }
    // Sorted ascending, the order in which the walk then visits them.
    std::sort(rows.begin(), rows.end());
    const TWalkOutcome outcome = WalkLog(
        frame, QStringLiteral("Writing addresses"), false,
        [&](TTable& t) {
            const auto asked = askedFor.find(t.CurrentRowId());
            // A row now holding another call, for instance one corrected meanwhile, keeps its
            // data.
            if (asked == askedFor.end() || t.FieldByName(QStringLiteral("Call")).AsString() != asked->second)
                return;
            t.Edit();
            FillFromAddress(t, found.value(asked->second));
            t.Post();
        },
        {}, &rows);
    if (outcome.End == TWalkEnd::Failed)
        ShowError("Error updating qso data\n" + outcome.Error);
}

// --- Replacing ---------------------------------------------------------------------------------------

QString TLogUtilities::PickGridField() const
{
    QStringList fields;
    // The choices are the grid's columns in grid order.
    for (const TGridColumn& column : logbook_.Columns().Columns())
        fields << column.FieldName;
    return list_(fields);
}

// A dry run: the value is put into the current record inside an edit that is then cancelled, so a
// value the field rejects stops the command before any record is touched.
bool TLogUtilities::CheckFieldValue(const QString& field, const QString& value)
{
    TTable& log = Frame().Log();
    if (!log.Active() || log.IsEmpty())
        return true;  // the walk says what there is to say
    THandlersOff off(Frame());
    try {
        log.Edit();
        log.FieldByName(field).SetAsString(value);
        log.Cancel();
        return true;
    } catch (const ETableError& e) {
        if (log.State() == dsEdit)
            log.Cancel();
        ShowError("\"" + value + "\" cannot be stored in " + field + "\n" + e.Message());
        return false;
    }
}

void TLogUtilities::Replace()
{
    if (!Frame().CheckLogReady())
        return;
    const QString field = PickGridField();
    if (field.isEmpty())
        return;
    QString value;
    if (!InputQuery("Replace " + field, "New data for " + field, value))
        return;  // a cancelled box changes nothing
    if (!CheckFieldValue(field, value))
        return;
    if (AskYesNo("Replace all data in " + field + " with " + value + "?"))
        ReplaceField(field, value);
    logbook_.UpdateStatus();
}

bool TLogUtilities::ReplaceField(const QString& field, const QString& value)
{
    TLogInterface& frame = Frame();
    TTable& log = frame.Log();
    if (!log.Active()) {
        ShowError(QStringLiteral("No log open"));
        return false;
    }
    if (log.IsEmpty()) {
        ShowError(QStringLiteral("No data to change"));
        return false;
    }
    // Walks backwards and sets every record, also those that already hold the value.
    const TWalkOutcome outcome = WalkLog(frame, "Replacing " + field, true, [&](TTable& t) {
        t.Edit();
        t.FieldByName(field).SetAsString(value);
        t.Post();
    });
    // The call index is rebuilt after a cancelled walk too, since records before the cancel were
    // changed.
    if (field.compare(QLatin1String("Call"), Qt::CaseInsensitive) == 0 && outcome.End != TWalkEnd::Failed)
        frame.BuildCallIndex();
    if (outcome.End == TWalkEnd::Failed) {
        ShowError("Error updating record\n" + outcome.Error);
        return false;
    }
    return true;
}

void TLogUtilities::SearchAndReplace()
{
    if (!Frame().CheckLogReady())
        return;
    const QString field = PickGridField();
    if (field.isEmpty())
        return;
    QString oldText;
    if (!InputQuery(QStringLiteral("Search and Replace"), QStringLiteral("Data to find:"), oldText) || oldText.isEmpty())
        return;
    QString newText;
    if (!InputQuery("Replace " + field, "New data for " + field, newText))
        return;
    if (!CheckFieldValue(field, newText))
        return;
    if (!AskYesNo("Replace all occurances of " + oldText + " in " + field + " with " + newText + "?"))
        return;
    const int count = SearchAndReplace(field, oldText, newText);
    logbook_.UpdateStatus();
    if (count >= 0)
        ShowMessage(QString::number(count) + " records updated");
}

// Only whole, case-sensitive matches are replaced: "K1AB" changes "K1AB" but not "K1ABC" or
// "k1ab". Returns the records changed (also after a cancel), -1 on failure, or 0 with an error
// when no log is open.
int TLogUtilities::SearchAndReplace(const QString& field, const QString& oldText, const QString& newText)
{
    TLogInterface& frame = Frame();
    if (!frame.Log().Active()) {
        ShowError(QStringLiteral("No log open"));
        return 0;
    }
    int count = 0;
    const TWalkOutcome outcome = WalkLog(frame, QStringLiteral("Scanning log"), false, [&](TTable& t) {
        TField& f = t.FieldByName(field);
        if (f.AsString() != oldText)
            return;
        t.Edit();
        f.SetAsString(newText);
        t.Post();
        ++count;
    });
    // The index is rebuilt only when some call actually changed.
    if (count > 0 && field.compare(QLatin1String("Call"), Qt::CaseInsensitive) == 0 && outcome.End != TWalkEnd::Failed)
        frame.BuildCallIndex();
    if (outcome.End == TWalkEnd::Failed) {
        ShowError("Error updating record\n" + outcome.Error);
        return -1;
    }
    return count;
}

// --- DX Atlas ----------------------------------------------------------------------------------------

void TLogUtilities::BuildPinList()
{
    if (!Frame().CheckLogReady())
        return;
    BuildPinLists();
}

// Writes four files of coordinate lines, a pair per QSO: all QSOs, card confirmed, LoTW confirmed,
// and either. It only reads, so it steps through the records the log shows by number instead of
// using WalkLog; the country position is cached per country name and a held address position with
// both texts longer than 2 characters takes its place.
bool TLogUtilities::BuildPinLists()
{
    TLogInterface& frame = Frame();
    TTable& log = frame.Log();
    if (!log.Active())
        return false;
    IAddressLookup* lookup = Address();
    static const char* const extensions[] = {".wkd", ".qsl", ".ltw", ".cfm"};
    std::array<QByteArray, 4> pins;
    std::unordered_map<QString, std::pair<QString, QString>> countries;
    THandlersOff off(frame);
    std::unique_ptr<IProgress> progress = frame.Services().Progress ? frame.Services().Progress->Create() : nullptr;
    if (progress)
        progress->Start(QStringLiteral("Updating pin list from Logbook"), log.RecordCount(), true);
    TField& country = log.FieldByName(QStringLiteral("Country"));
    TField& call = log.FieldByName(QStringLiteral("Call"));
    TField& qsl = log.FieldByName(QStringLiteral("QRcvd"));
    TField& lotw = log.FieldByName(QStringLiteral("LotwRcvd"));
    for (int r = 1; r <= log.RecordCount(); ++r) {
        log.WithRecord(r, [&] {
            QString latitude = QStringLiteral("0"), longitude = QStringLiteral("0");
            const QString name = country.AsString();
            auto known = countries.find(name);
            if (known == countries.end()) {
                TCountryData data;
                std::pair<QString, QString> at{QStringLiteral("0"), QStringLiteral("0")};
                if (CountryInfo && CountryInfo->LookupCountryName(name, data))
                    at = {data.Latitude, data.Longitude};
                known = countries.emplace(name, at).first;
            }
            latitude = known->second.first;
            longitude = known->second.second;
            IAddressLookup::Address address;
            if (AddressAtHand(lookup, call.AsString(), address) && address.Latitude.size() > 2 &&
                address.Longitude.size() > 2) {
                latitude = address.Latitude;
                longitude = address.Longitude;
            }
            // Latitude "41.5" and longitude "-72.1" give "41.5\r\n-72.1\r\n".
            const QByteArray lines = latitude.toUtf8() + "\r\n" + longitude.toUtf8() + "\r\n";
            const bool byCard = qsl.AsBoolean();
            const bool byLotw = lotw.AsBoolean();
            pins[0] += lines;
            if (byCard)
                pins[1] += lines;
            if (byLotw)
                pins[2] += lines;
            if (byCard || byLotw)
                pins[3] += lines;
        });
        if (progress) {
            progress->StepIt();
            if (progress->Cancelled())
                break;  // the files keep what was read
        }
    }
    if (progress)
        progress->Close();
    bool written = true;
    // The files are written in order and the first failure stops the rest, which then keep their
    // earlier contents; false is returned.
    for (int k = 0; k < 4; ++k) {
        QString error;
        const QString file = PinFileName(log, QString::fromLatin1(extensions[k]));
        if (!WriteFileSafely(file, pins[size_t(k)], &error)) {
            ShowError("Error writing " + file + "\n" + error);
            written = false;
            break;
        }
    }
    return written;
}

void TLogUtilities::ShowLocationInAtlas()
{
    TTable& log = Frame().Log();
    if (!log.Active() || log.IsEmpty())
        return;
    const QString call = log.FieldByName(QStringLiteral("Call")).AsString();
    if (call.isEmpty())
        return;
    // atlas_, when set, takes the place of the logbook's locator; without either nothing is shown.
    IAtlasLocator* atlas = atlas_ ? atlas_ : logbook_.AtlasLocator();
    if (!atlas)
        return;
    TCountryData data;
    if (CountryInfo)
        CountryInfo->LookupCall(call, data);
    IAddressLookup::Address address;
    // A held address position is used when both its texts are present; otherwise the position
    // comes from the country data looked up for the call.
    if (AddressAtHand(Address(), call, address) && !address.Latitude.isEmpty() && !address.Longitude.isEmpty())
        atlas->LocateOnMap(address.Latitude, address.Longitude);
    else
        atlas->LocateOnMap(data.Latitude, data.Longitude);
}

TLogUtilities& InstallLogUtilities(TLogbook2& logbook)
{
    // The instance is owned by the command closures that capture tools; the returned reference
    // stays valid while they are kept.
    auto tools = std::make_shared<TLogUtilities>(logbook);
    logbook.InstallCommand(cmd::logbook::ChangeCountryName, [tools] { tools->ChangeCountryName(); });
    logbook.InstallCommand(cmd::logbook::DetermineCountryFromCall, [tools] { tools->DetermineCountryFromCall(); });
    logbook.InstallCommand(cmd::logbook::FindUnknownCountries, [tools] { tools->FindUnknownCountries(); });
    logbook.InstallCommand(cmd::logbook::UpdateDxccId, [tools] { tools->UpdateDxccIds(); });
    logbook.InstallCommand(cmd::logbook::UpdateFromAddressDatabase, [tools] { tools->UpdateFromAddresses(); });
    logbook.InstallCommand(cmd::logbook::Replace, [tools] { tools->Replace(); });
    logbook.InstallCommand(cmd::logbook::SearchAndReplace, [tools] { tools->SearchAndReplace(); });
    logbook.InstallCommand(cmd::logbook::BuildPinList, [tools] { tools->BuildPinList(); });
    logbook.InstallCommand(cmd::logbook::ShowLocationInAtlas, [tools] { tools->ShowLocationInAtlas(); });
    return *tools;
}

}  // namespace vexta
