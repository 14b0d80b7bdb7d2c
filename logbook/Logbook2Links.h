// What the logbook window calls in windows built elsewhere (trackers, the DX Atlas link, the tracker
// assignment dialog, the country pickers, the user configuration and the program options). Each is an
// interface the other window implements next to its IBusWindow; the logbook finds it in the window
// registry, or takes the one a test or the program's wiring hands it. A link that is missing makes the
// call do nothing.
#pragma once

#include "core/ConfigList.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace vexta {

// The trackers window's tables (tracker index: 0 DXCC, 1 State, 2 Zone, 3 WPX, 4 IOTA, 5 Grid,
// 6 County, 7 Prefecture).
class ILogbookTrackers {
public:
    virtual ~ILogbookTrackers() = default;
    virtual void OpenTrackerFile(int tracker, const QString& fileName) = 0;
    virtual void CloseAllTrackers() = 0;
};

// "Assign Tracker Files": the dialog of the tracker assignment file of a log.
class IAssignTrackers {
public:
    virtual ~IAssignTrackers() = default;
    virtual void LoadAssignments(const QString& tableName) = 0;
    virtual bool Execute() = 0;  // modal; true on OK
    virtual void SaveAssignments() = 0;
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
};

}  // namespace vexta
