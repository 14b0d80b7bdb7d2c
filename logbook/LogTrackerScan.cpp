#include "logbook/LogTrackerScan.h"

#include "core/Bands.h"
#include "core/Grid.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/EntryHelpers.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QslListLink.h"
#include "platform/MessageService.h"
#include "platform/TableTransaction.h"

#include <QHash>

namespace vexta {

namespace {

constexpr int kTrackerCount = 8;

class TQuietProgress : public IProgress {
public:
    void Start(const QString&, int, bool) override {}
    void StepIt() override {}
    bool Cancelled() const override { return false; }
    void Close() override {}
};

std::unique_ptr<IProgress> MakeProgress(TLogInterface& frame)
{
    if (IProgressFactory* factory = frame.Services().Progress) {
        if (auto progress = factory->Create())
            return progress;
    }
    return std::make_unique<TQuietProgress>();
}

// Closes a progress window on every way out.
struct TProgressClose {
    IProgress& progress;
    ~TProgressClose() { progress.Close(); }
};

bool IsUsEntity(int dxcc) { return TEntryHelpers::IsUsEntity(dxcc); }
bool IsJapaneseEntity(int dxcc) { return TEntryHelpers::IsJapaneseEntity(dxcc); }

}  // namespace

TLogTrackerScan::TLogTrackerScan(TLogInterface& frame, const TLogTrackerLinks& links) : frame_(frame), links_(links) {}

QChar TLogTrackerScan::QslLetter(bool qslRcvd, bool lotwRcvd)
{
    if (qslRcvd)
        return lotwRcvd ? QChar('B') : QChar('C');
    return lotwRcvd ? QChar('L') : QChar('W');
}

TQSLData TLogTrackerScan::CurrentQslData()
{
    TTable& log = frame_.Log();
    TQSLData data;
    data.Date = log.FieldByName("Date").AsDateTime();
    data.Time = log.FieldByName("Time").AsDateTime();
    data.Call = log.FieldByName("Call").AsString();
    const int freq = log.FieldByName("Freq").AsInteger();
    data.Band = freq != 0 ? freq : log.FieldByName("Band").AsInteger();
    data.Mode = log.FieldByName("Mode").AsString();
    data.Prefix = log.FieldByName("Prefix").AsString();
    data.Sent = log.FieldByName("Sent").AsString();
    data.Rcvd = log.FieldByName("Rcvd").AsString();
    data.QRcvd = log.FieldByName("QRcvd").AsBoolean();
    if (links_.QslNoteField >= 1 && links_.QslNoteField <= 5)
        data.AutoComment = log.FieldByName("User" + QString::number(links_.QslNoteField)).AsString();
    data.NotesLine1 = log.FieldByName("Notes").AsString().section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    return data;
}

namespace {

std::optional<bool> ToggleFlag(TLogInterface& frame, const char* field)
{
    TTable& log = frame.Log();
    if (!log.Active() || log.State() != dsBrowse || log.IsEmpty())
        return std::nullopt;
    try {
        log.Edit();
        TField& flag = log.FieldByName(QString::fromLatin1(field));
        const bool value = !flag.AsBoolean();
        flag.SetAsBoolean(value);
        log.Post();
        log.FlushBuffers();
        log.Refresh();
        return value;
    } catch (const ETableError&) {
        log.Cancel();
        return std::nullopt;
    }
}

}  // namespace

std::optional<bool> TLogTrackerScan::ToggleQRcvd()
{
    return ToggleFlag(frame_, "QRcvd");
}

std::optional<bool> TLogTrackerScan::ToggleQSent()
{
    return ToggleFlag(frame_, "QSent");
}

bool TLogTrackerScan::ReportQslReceived()
{
    IEntryTrackers* trackers = links_.Trackers;
    if (!trackers)
        return true;
    try {
        TTable& log = frame_.Log();
        const int band = BandNumberToCode(log.FieldByName("Band").AsInteger());
        const int mode = ModeTextToCode(log.FieldByName("Mode").AsString());
        const QChar c('C');
        auto update = [&](int tracker, const QString& key, const QString& key2 = {}) {
            trackers->SetControlsEnabled(tracker, true);
            trackers->UpdateQso(tracker, key, key2, band, mode, c, 0);
        };
        const int dxcc = log.FieldByName("DxccNumber").AsInteger();
        const QString state = log.FieldByName("State").AsString();
        const QString county = log.FieldByName("County").AsString();
        update(0, log.FieldByName("Country").AsString());
        if (IsUsEntity(dxcc) && IsUsState(state)) {
            update(1, StateAbbrevToName(state));
            trackers->SelectCountyState(6, state);
            if (!county.isEmpty())
                update(6, county, state);
        }
        if (IsJapaneseEntity(dxcc))
            update(7, county);
        const QString grid = log.FieldByName("Grid").AsString();
        if (grid.size() > 3)
            update(5, grid);
        const QString iota = log.FieldByName("IOTA").AsString();
        if (iota.size() == 6)
            update(4, iota);
        const int zone = log.FieldByName("CQ_Zone").AsInteger();
        if (zone > 0)
            update(2, QString::number(zone));
        const QString wpx = log.FieldByName("WPX").AsString();
        if (!wpx.isEmpty())
            update(3, wpx);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TLogTrackerScan::QueueNewBandModeQsls()
{
    TTable& log = frame_.Log();
    if (!log.Active())
        return;
    auto progress = MakeProgress(frame_);
    TProgressClose closeProgress{*progress};
    progress->Start(QStringLiteral("Scanning log for new band/modes"), log.RecordCount(), true);
    struct TQslListHold {
        IQslList* list;
        explicit TQslListHold(IQslList* l) : list(l) { if (list) list->SetControlsEnabled(false); }
        ~TQslListHold() { if (list) list->SetControlsEnabled(true); }
    } hold(links_.QslList);
    bool complete = true;
    {
        THandlersOff off(frame_);
        TField& newBandMode = log.FieldByName("NewBandMode");
        TField& sent = log.FieldByName("QSent");
        TField& rcvd = log.FieldByName("QRcvd");
        for (log.First(); !log.Eof(); log.Next()) {
            if (newBandMode.AsBoolean() && !sent.AsBoolean() && !rcvd.AsBoolean())
                frame_.SendMsg(cmdToggleQslSent);
            progress->StepIt();
            if (progress->Cancelled()) {
                complete = false;
                break;
            }
        }
    }
    if (complete)
        frame_.SendMsg(cmdShowQslList);
}

bool TLogTrackerScan::RescanNewBandModes()
{
    TTable& log = frame_.Log();
    if (!log.Active())
        return false;
    std::unique_ptr<ITrackerRescan> dx = links_.Scans ? links_.Scans->StartRescan(0) : nullptr;
    if (!dx) {
        ShowError(QStringLiteral("Unable to reset Dx Tracker file"));
        return false;
    }
    // Every record takes part, as in every whole-log reader.
    frame_.ClearFilter();
    auto progress = MakeProgress(frame_);
    TProgressClose closeProgress{*progress};
    progress->Start(QStringLiteral("Scanning Log for New Band/Modes"), log.RecordCount(), true);
    if (links_.Scans)
        links_.Scans->SavePosition(0);
    if (links_.Trackers)
        links_.Trackers->SetControlsEnabled(0, false);
    struct TRestore {
        TLogTrackerScan& scan;
        ~TRestore()
        {
            scan.frame_.Log().Refresh();
            if (scan.links_.Scans)
                scan.links_.Scans->RestorePosition(0);
            if (scan.links_.Trackers)
                scan.links_.Trackers->SetControlsEnabled(0, true);
        }
    } restore{*this};

    QString error;
    try {
        THandlersOff off(frame_);
        const int remembered = log.RecNo();
        TTableTransaction walk(log);
        TField& band = log.FieldByName("Band");
        TField& mode = log.FieldByName("Mode");
        TField& country = log.FieldByName("Country");
        TField& newBandMode = log.FieldByName("NewBandMode");
        TField& qslRcvd = log.FieldByName("QRcvd");
        TField& lotwRcvd = log.FieldByName("LotwRcvd");
        for (log.First(); !log.Eof(); log.Next()) {
            const int bandCode = BandNumberToCode(band.AsInteger());
            const int modeCode = ModeTextToCode(mode.AsString());
            const QString name = country.AsString();
            log.Edit();
            newBandMode.SetAsBoolean(dx->GetStatus(name, bandCode, modeCode) == IEntryTrackers::Needed);
            dx->UpdateQso(name, bandCode, modeCode, QslLetter(qslRcvd.AsBoolean(), lotwRcvd.AsBoolean()));
            log.Post();
            progress->StepIt();
            if (progress->Cancelled())
                return false;  // the walk rolls back; the copy is dropped
        }
        if (!dx->Commit(&error)) {
            ShowError("Unable to reset Dx Tracker file\n" + error);
            return false;
        }
        walk.Commit();
        if (remembered > 0)
            log.SetRecNo(remembered);
        return true;
    } catch (const ETableError& e) {
        if (log.State() == dsEdit)
            log.Cancel();
        error = e.Message();
    }
    ShowError("The log could not be rescanned for new band/modes: " + error);
    return false;
}

void TLogTrackerScan::UpdateTrackerStatus()
{
    IEntryTrackers* trackers = links_.Trackers;
    ILogTrackerScans* scans = links_.Scans;
    TTable& log = frame_.Log();
    if (!trackers || !scans || !log.Active() || log.IsEmpty())
        return;
    auto locate = [&](int tracker, const QString& key, const QString& key2 = {}) {
        trackers->SetControlsEnabled(tracker, true);
        scans->LocateEntity(tracker, key, key2, 0);
    };
    try {
        const QString country = log.FieldByName("Country").AsString();
        if (!country.isEmpty())
            locate(0, country);
        const QString state = log.FieldByName("State").AsString();
        if (state.size() == 2) {
            locate(1, StateAbbrevToName(state));
            trackers->SelectCountyState(6, state);
        }
        const QString wpx = log.FieldByName("WPX").AsString();
        if (!wpx.isEmpty())
            locate(3, wpx);
        const int zone = log.FieldByName("CQ_Zone").AsInteger();
        if (zone > 0)
            locate(2, QString::number(zone));
        const QString grid = log.FieldByName("Grid").AsString();
        if (grid.size() > 3) {
            // The grid normaliser reports any length but 4 and 6; a stored 5-character square is simply
            // located by its first four here, without a message on every move.
            locate(5, grid.size() == 4 || grid.size() == 6 ? NormalizeGrid(grid) : grid.toUpper());
        }
        const QString iota = log.FieldByName("IOTA").AsString();
        if (iota.size() == 6)
            locate(4, iota);
        const int dxcc = log.FieldByName("DxccNumber").AsInteger();
        const QString county = log.FieldByName("County").AsString();
        if (IsUsEntity(dxcc)) {
            if (IsUsState(state) && county.size() > 1)
                locate(6, county, state);
        } else if (IsJapaneseEntity(dxcc) && !county.isEmpty()) {
            locate(7, county);
        }
    } catch (const ETableError&) {
        // A record that cannot be read leaves the trackers where they were.
    }
}

bool TLogTrackerScan::ReadLogForTrackers(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists,
                                         const QString& progressText)
{
    lists.assign(kinds.size(), TTrackerLogLists());
    TTable& log = frame_.Log();
    if (!log.Active())
        return false;
    frame_.ClearFilter();
    auto progress = MakeProgress(frame_);
    TProgressClose closeProgress{*progress};
    const int total = log.RecordCount();
    progress->Start(progressText, total, false);
    THandlersOff off(frame_);
    for (TTrackerLogLists& l : lists)
        l.Qsos.reserve(size_t(total));
    TField& country = log.FieldByName("Country");
    TField& state = log.FieldByName("State");
    TField& zone = log.FieldByName("CQ_Zone");
    TField& wpx = log.FieldByName("WPX");
    TField& iota = log.FieldByName("IOTA");
    TField& grid = log.FieldByName("Grid");
    TField& dxcc = log.FieldByName("DxccNumber");
    TField& county = log.FieldByName("County");
    TField& band = log.FieldByName("Band");
    TField& mode = log.FieldByName("Mode");
    TField& qslRcvd = log.FieldByName("QRcvd");
    TField& lotwRcvd = log.FieldByName("LotwRcvd");
    const QStringList read{"Country", "State", "CQ_Zone", "WPX", "IOTA", "Grid", "DxccNumber", "County",
                           "Band", "Mode", "QRcvd", "LotwRcvd"};
    // A log holds a handful of mode texts: each is converted once.
    QHash<QString, int> modeCodes;
    QHash<int, QString> zones;
    bool complete = true;
    // One pass over the columns the trackers read; the cursor stays where it is.
    log.ForEachRecord(read, [&](int) {
        int bandNumber = 0, modeCode = 0;
        QChar letter;
        bool shared = false;  // band, mode and letter are read once per record, when a kind wants them
        for (size_t k = 0; k < kinds.size(); ++k) {
            QString key, keyState;
            bool qualifies = false;
            switch (kinds[k]) {
            case 0:
                key = country.AsString();
                qualifies = !key.isEmpty() && key != QLatin1String("UNKNOWN");
                break;
            case 1:
                key = StateAbbrevToName(state.AsString());
                qualifies = !key.isEmpty();
                break;
            case 2: {
                const int z = zone.AsInteger();
                qualifies = z >= 1;
                if (qualifies) {
                    auto it = zones.constFind(z);
                    if (it == zones.cend())
                        it = zones.insert(z, QString::number(z));
                    key = *it;
                }
                break;
            }
            case 3:
                key = wpx.AsString();
                qualifies = !key.isEmpty();
                break;
            case 4:
                key = iota.AsString();
                qualifies = key.size() == 6;
                break;
            case 5:
                key = grid.AsString();
                qualifies = key.size() >= 4;
                key = key.left(4).toUpper();
                break;
            case 6: {
                const int d = dxcc.AsInteger();
                keyState = state.AsString();
                key = county.AsString();
                qualifies = IsUsEntity(d) && IsUsState(keyState) && key.size() >= 2;
                break;
            }
            case 7:
                qualifies = IsJapaneseEntity(dxcc.AsInteger());
                key = county.AsString();
                break;
            default: break;
            }
            if (!qualifies)
                continue;
            if (!shared) {
                bandNumber = band.AsInteger();
                const QString modeText = mode.AsString();
                auto it = modeCodes.constFind(modeText);
                if (it == modeCodes.cend())
                    it = modeCodes.insert(modeText, ModeTextToCode(modeText));
                modeCode = *it;
                letter = QslLetter(qslRcvd.AsBoolean(), lotwRcvd.AsBoolean());
                shared = true;
            }
            lists[k].Qsos.push_back({key, keyState, bandNumber, modeCode, letter});
        }
        progress->StepIt();
        complete = !progress->Cancelled();
        return complete;
    });
    return complete;
}

}  // namespace vexta
