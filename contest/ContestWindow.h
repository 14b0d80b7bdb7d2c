// What the contest engine and the rule modules ask of the open contest window. The contest window fills
// it; the engine's parts below the window (the contest log, the multipliers, their windows) and the rule
// modules reach the window only through it, and tests hand them a double.
#pragma once

#include "contest/ContestData.h"

#include <QString>

#include <cstdint>

namespace vexta {

struct TCallBandMode;
class TCabrilloWriter;

class IContestWindow {
public:
    virtual ~IContestWindow() = default;

    // --- Services for the rule modules --------------------------------------------------------------
    // BandCode and ModeCode of the active entry line.
    virtual std::uint8_t GetCurrentBand() = 0;
    virtual std::uint8_t GetCurrentMode() = 0;
    // Shows where a call and its multiplier were worked in the multiplier status frame.
    virtual void UpdateMultStatus(const QString& call, const QString& mult) = 0;
    // The call's last QSO in the log (call cut at its suffix: its four exchange fields and, when it has
    // one, its zone), else its master-database fields; false when neither has it.
    virtual bool LookupPreviousExchange(const QString& call, TContestData& data) = 0;
    // One field of the current master-database row by ContestFieldCode.
    virtual void GetMasterField(int code, QString& text) = 0;
    virtual void ClearEntry() = 0;
    virtual void ApplyContestConfig() = 0;
    virtual void ApplyEntryLayout() = 0;
    virtual bool OpenContestLog(const QString& fileName) = 0;
    // A command code: below 10000 to the window itself, from 10000 up to the control panel.
    virtual void PostCommand(int code) = 0;
    // The Cabrillo writer's column and literal tables (at most 10 entries each) and the writer itself.
    virtual void AddCabrilloField(int code, int column) = 0;
    virtual void AddCabrilloText(const QString& text, int column) = 0;
    virtual void WriteCabrilloLog() = 0;
    // The Cabrillo members the module sets (categories, contest name, claimed score, header lines,
    // number columns) and the category pickers.
    virtual TCabrilloWriter& Cabrillo() = 0;

    // --- The common behaviour of the rule operations that a module may extend -----------------------
    // Setting the window up from the contest configuration and the settings file.
    virtual void InitContestBase() = 0;
    virtual void ArrangePanelsBase() = 0;
    // Shows the active line's multipliers as new or worked.
    virtual void ShowMultiplierStatusBase() = 0;
    // Classifies a cluster spot (new multiplier, new station, worked) for the spot views and relays it.
    virtual void ClassifySpotBase(const TCallBandMode& spot, const QString& line) = 0;

    // --- What the contest log and the multiplier window call ----------------------------------------
    // The log moved to another row while browsing (not while loading or with the grid stopped).
    virtual void LogAfterScroll() = 0;
    virtual void ShowBandMap() = 0;        // 1001 of the multiplier window
    virtual void ShowContestSpots() = 0;   // 1003
    virtual void ShowPartials() = 0;       // 1004
};

}  // namespace vexta
