#include "logbook/TrackerResync.h"

#include "core/Bands.h"
#include "core/Modes.h"
#include "core/UsStates.h"
#include "logbook/EntryHelpers.h"
#include "logbook/LogInterface.h"
#include "logbook/LogTrackerScan.h"
#include "logbook/Logbook2Links.h"

#include <QSet>

namespace vexta {

namespace {

const QStringList& TrackerColumns()
{
    static const QStringList columns{"Country", "State", "CQ_Zone", "WPX",  "IOTA",  "Grid",
                                     "DxccNumber", "County", "Band", "Mode", "QRcvd", "LotwRcvd"};
    return columns;
}

}  // namespace

std::vector<TTrackerEntry> TrackerEntriesOf(const TTrackerRecord& r)
{
    std::vector<TTrackerEntry> entries;
    const TTrackerEntry shared{0, {}, {}, BandNumberToCode(r.BandNumber), ModeTextToCode(r.Mode),
                               TLogTrackerScan::QslLetter(r.QslRcvd, r.LotwRcvd)};
    auto add = [&](int tracker, const QString& key, const QString& key2 = QString()) {
        TTrackerEntry e = shared;
        e.Tracker = tracker;
        e.Key = key;
        e.Key2 = key2;
        entries.push_back(std::move(e));
    };
    if (!r.Country.isEmpty() && r.Country != QLatin1String("UNKNOWN"))
        add(0, r.Country);
    if (const QString state = StateAbbrevToName(r.State); !state.isEmpty())
        add(1, state);
    if (r.Zone >= 1)
        add(2, QString::number(r.Zone));
    if (!r.Wpx.isEmpty())
        add(3, r.Wpx);
    if (r.Iota.size() == 6)
        add(4, r.Iota);
    if (r.Grid.size() >= 4)
        add(5, r.Grid.left(4).toUpper());
    if (TEntryHelpers::IsUsEntity(r.Dxcc) && IsUsState(r.State) && r.County.size() >= 2)
        add(6, r.County, r.State);
    if (TEntryHelpers::IsJapaneseEntity(r.Dxcc) && !r.County.isEmpty())
        add(7, r.County);
    return entries;
}

std::vector<TTrackerEntry> TrackerEntriesOfRecord(TTable& log)
{
    TTrackerRecord r;
    r.Country = log.FieldByName("Country").AsString();
    r.State = log.FieldByName("State").AsString();
    r.Zone = log.FieldByName("CQ_Zone").AsInteger();
    r.Wpx = log.FieldByName("WPX").AsString();
    r.Iota = log.FieldByName("IOTA").AsString();
    r.Grid = log.FieldByName("Grid").AsString();
    r.Dxcc = log.FieldByName("DxccNumber").AsInteger();
    r.County = log.FieldByName("County").AsString();
    r.BandNumber = log.FieldByName("Band").AsInteger();
    r.Mode = log.FieldByName("Mode").AsString();
    r.QslRcvd = log.FieldByName("QRcvd").AsBoolean();
    r.LotwRcvd = log.FieldByName("LotwRcvd").AsBoolean();
    return TrackerEntriesOf(r);
}

void ResyncTrackers(TLogInterface& frame, ILogTrackerScans& scans, const std::vector<TTrackerEntry>& entries)
{
    TTable& log = frame.Log();
    if (entries.empty() || !log.Active())
        return;
    // Only QSOs on a band one of the entries is on can count for them: the others are passed over
    // without a string made for them.
    QSet<int> bands;
    QSet<int> trackers;
    for (const TTrackerEntry& e : entries) {
        bands.insert(e.Band);
        trackers.insert(e.Tracker);
    }
    std::vector<std::vector<TTrackerEntry>> qsos(8);
    enum { cCountry, cState, cZone, cWpx, cIota, cGrid, cDxcc, cCounty, cBand, cMode, cQslRcvd, cLotwRcvd };
    auto text = [](const TTable::TRecordValues& v, int column) {
        const std::string_view utf8 = v.Text(column);
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    };
    THandlersOff off(frame);
    frame.WithoutFilter([&] {
        log.ForEachRecordValues(TrackerColumns(), [&](const TTable::TRecordValues& v) {
            const int bandNumber = v.Integer(cBand);
            if (!bands.contains(BandNumberToCode(bandNumber)))
                return true;
            TTrackerRecord r;
            r.Country = text(v, cCountry);
            r.State = text(v, cState);
            r.Zone = v.Integer(cZone);
            r.Wpx = text(v, cWpx);
            r.Iota = text(v, cIota);
            r.Grid = text(v, cGrid);
            r.Dxcc = v.Integer(cDxcc);
            r.County = text(v, cCounty);
            r.BandNumber = bandNumber;
            r.Mode = text(v, cMode);
            r.QslRcvd = v.Boolean(cQslRcvd);
            r.LotwRcvd = v.Boolean(cLotwRcvd);
            for (TTrackerEntry& e : TrackerEntriesOf(r)) {
                if (trackers.contains(e.Tracker))
                    qsos[size_t(e.Tracker)].push_back(std::move(e));
            }
            return true;
        });
    });
    for (const TTrackerEntry& e : entries)
        scans.ResyncStatus(e, qsos[size_t(e.Tracker)]);
}

}  // namespace vexta
