// What the logbook window calls in windows built elsewhere (trackers, the DX Atlas link, the tracker
// assignment dialog, the country pickers, the user configuration and the program options). Each is an
// interface the other window implements next to its IBusWindow; the logbook finds it in the window
// registry, or takes the one a test or the program's wiring hands it. A link that is missing makes the
// call do nothing.
#pragma once

#include "core/ConfigList.h"
#include "core/StationLinks.h"
#include "logbook/LogServices.h"
#include "logbook/TrackerResync.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexta {

class TTable;
struct TCountryData;
struct TSpotData;

// The trackers window's tables (tracker index: 0 DXCC, 1 State, 2 Zone, 3 WPX, 4 IOTA, 5 Grid,
// 6 County, 7 Prefecture).
class ILogbookTrackers {
public:
    virtual ~ILogbookTrackers() = default;
    virtual void OpenTrackerFile(int tracker, const QString& fileName) = 0;
    virtual void CloseAllTrackers() = 0;
    // The path of the tracker's open table; empty when none is open.
    virtual QString TrackerFileName(int tracker) = 0;
};

// What the QSO entry asks of the trackers (same tracker index). Keys are the entity's text; the county
// tracker's key is the pair (county, state), the others leave key2 empty.
class IEntryTrackers {
public:
    virtual ~IEntryTrackers() = default;
    static constexpr std::uint8_t Needed = 7;
    // The entity's status on that band (BandCode) and mode (ModeCode); 3 for an index outside 0..7.
    virtual std::uint8_t GetStatus(int tracker, const QString& key, const QString& key2, int band, int mode,
                                   int flags) = 0;
    // A saved QSO: letter "C" card, "L" LoTW, "B" both, "W" worked.
    virtual void UpdateQso(int tracker, const QString& key, const QString& key2, int band, int mode, QChar letter,
                           int flags) = 0;
    virtual void SetControlsEnabled(int tracker, bool enabled) = 0;
    // The county tracker (6) shows the counties of that state.
    virtual void SelectCountyState(int tracker, const QString& state) = 0;
    // The open table of a tracker (the county list shows 6 and 7); nullptr when none is open.
    virtual TTable* TrackerTable(int tracker) = 0;
};

// A fresh copy of one tracker (every entity needed) that a rescan of the log merges into; Commit puts
// it in place of the tracker, and a copy dropped without Commit leaves the tracker as it was.
class ITrackerRescan {
public:
    virtual ~ITrackerRescan() = default;
    virtual std::uint8_t GetStatus(const QString& key, int band, int mode) = 0;
    virtual void UpdateQso(const QString& key, int band, int mode, QChar letter) = 0;
    // False, with the reason in *error, when the copy could not replace the tracker.
    virtual bool Commit(QString* error) = 0;
};

// What the QSL toggles and the whole-log scans ask of the trackers beyond the entry's calls (same
// tracker index).
class ILogTrackerScans {
public:
    virtual ~ILogTrackerScans() = default;
    virtual bool LocateEntity(int tracker, const QString& key, const QString& key2, int flags) = 0;
    virtual void SavePosition(int tracker) = 0;
    virtual void RestorePosition(int tracker) = 0;
    virtual QString GetTrackerName(int tracker) = 0;  // "Dx", "State", "Zone", "WPX", ...; empty for none
    // nullptr, with the reason shown, when the tracker has no table or no entities to fill it with.
    virtual std::unique_ptr<ITrackerRescan> StartRescan(int tracker) = 0;
    // The entity of the entry on its band and mode class counted again from the log's QSOs for that
    // tracker on its band (the others it passes over): after a QSO went or changed.
    virtual void ResyncStatus(const TTrackerEntry& entry, const std::vector<TTrackerEntry>& logQsos) = 0;
};

// The trackers rebuilt from the current page's log (after a merge brought QSOs in).
class ILogTrackerRebuild {
public:
    virtual ~ILogTrackerRebuild() = default;
    // Every open tracker from one read of the log; false when the log could not be read.
    virtual bool UpdateAllFromLog() = 0;
};

// The DX Atlas link's map.
class IAtlasLocator {
public:
    virtual ~IAtlasLocator() = default;
    virtual void LocateOnMap(const QString& latitude, const QString& longitude) = 0;
};

// The net list, told of a station it handed over once the QSO is saved.
class INetListLink {
public:
    virtual ~INetListLink() = default;
    virtual void UpdateLoggedCall(const QString& call, bool qslRcvd, const QTime& time, const QDate& date) = 0;
};

// The cluster window: shows a spot locally and sends it to every connection marked for spotting.
class ISpotSender {
public:
    virtual ~ISpotSender() = default;
    virtual void SendSpot(const TSpotData& spot) = 0;
};

// Everything the QSO entry is wired to; an empty one is looked up in the window registry.
struct TEntryLinks {
    IRadioLink* Radio = nullptr;
    IRotorLink* Rotor = nullptr;
    IEntryTrackers* Trackers = nullptr;
    IAtlasLocator* Atlas = nullptr;
    INetListLink* NetList = nullptr;
    ISpotSender* Cluster = nullptr;
    IAddressLookup* Address = nullptr;
    std::function<void(TCountryData&)> ShowCountryData;  // TShowCountryInfo::ShowCountryData
};

// "Assign Tracker Files": the dialog of the tracker assignment file of a log.
class IAssignTrackers {
public:
    virtual ~IAssignTrackers() = default;
    virtual void LoadAssignments(const QString& tableName) = 0;
    virtual bool Execute() = 0;  // modal; true on OK
    virtual void SaveAssignments() = 0;
    // Box n (0..8, the lines of the ".trk" file) takes a table path or "None".
    virtual void SetAssignment(int box, const QString& text) = 0;
};

// The DX Atlas link's pins.
class IAtlasPins {
public:
    virtual ~IAtlasPins() = default;
    // kind 1: one colour, 2: coloured by confirmation.
    virtual void LoadPinFile(const QString& fileName, int kind) = 0;
    virtual void ClearPins() = 0;
};

// The pickers the searches ask: a state name, a country's DXCC number.
class ILogSearchPickers {
public:
    virtual ~ILogSearchPickers() = default;
    // The state name chosen in the state picker; nothing on Cancel.
    virtual std::optional<QString> PickStateName() = 0;
    // The DXCC number of the country chosen in the country picker (looked up by its name); nothing on
    // Cancel or when the name is not found.
    virtual std::optional<int> PickCountryDxcc() = 0;
};

// The settings windows the logbook reads; an empty one is looked up in the window registry.
struct TLogbookSettingsLinks {
    std::function<TConfigList()> ConfigList;     // TUserConfig::GetConfigList
    std::function<bool()> SearchInResults;       // TUserConfig::SearchInResults
    std::function<QString()> DateFormat;         // TAppOptions::GetQtDateFormat, a Qt pattern
    std::function<QColor(const QColor&)> PickColor;  // TSettings::PickColor
    std::function<int()> CwSpeed;                // TKeyer.CwSpeed
    std::function<QString()> Power;              // TUserConfig::GetPower
    std::function<QString()> Operator;           // TUserConfig::GetOperator
    std::function<bool()> NetNameOnQsl;          // TUserConfig::GetNetNameOnQsl
    std::function<int()> QslNoteField;           // TUserConfig::GetQslNoteField
};

}  // namespace vexta
