// The rule interface: the 22 operations by which a contest module changes what the common contest
// window does, in their order, and TContestRules, the base every module derives from, with the common
// behaviour of each. The module changes the window otherwise only through the contest configuration.
#pragma once

#include "contest/ContestData.h"

#include <QString>

namespace vexta {

struct TCallBandMode;
struct TContestConfig;
struct TQsoData;
class IContestWindow;
class TMults;

class IContestRules {
public:
    virtual ~IContestRules() = default;

    virtual void InitContest() = 0;                                   // 1
    virtual void ArrangePanels() = 0;                                 // 2
    virtual void AddQsoMultipliers(const TContestData& data) = 0;     // 3
    virtual void MakeCabrilloFile() = 0;                              // 4
    // Checks the exchange of a QSO about to be saved and sets its points, multipliers (with their field
    // codes and kinds) and zone; false keeps it unsaved.
    virtual bool ValidateExchange(TContestData& data) = 0;           // 5
    virtual void LoadExtraMultipliers() = 0;                          // 6
    virtual void SetupForLogMode() = 0;                               // 7
    virtual void LoadCountyList() = 0;                                // 8
    virtual void UpdateScore() = 0;                                   // 9
    virtual void GetFieldsFromMasterDatabase(TContestData& data) = 0; // 10
    // Sets the call's multipliers, field codes, kinds and zone; false: the station may not be worked.
    virtual bool GetCallMultipliers(const QString& call, TContestData& data) = 0;  // 11
    // True when a rover may be worked on that band (VHF contests only).
    virtual bool CheckRoverDupe(const QString& call, int band, int flag, int mode) = 0;  // 12
    virtual bool CheckRoverGridDupe(const QString& call, int band) = 0;                 // 13
    virtual void ShowMultiplierStatus() = 0;                          // 14
    virtual void PutDigitalText(const QString& word) = 0;             // 15
    virtual void ClassifySpot(const TCallBandMode& spot, const QString& line) = 0;  // 16
    virtual void FillExchangeFromLookup() = 0;                        // 17
    // Decides NewMult and NewZone of a QSO while a log loads, booking what it finds new. The load reads
    // only what decides them: date, time, call, QSO number, band, mode, points, sync, the multipliers,
    // zone, the flags and Field1..Field4; every other field of data is empty.
    virtual void RescoreLoadedQso(TContestData& data) = 0;           // 18
    virtual void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) = 0;        // 19
    virtual void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) = 0;         // 20
    virtual void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) = 0;  // 21
    // A void, an edit or a cancelled edit made the window recount the QSO's two multipliers and zone from
    // the live rows; a module that books more of a QSO than those recounts its own here.
    virtual void RecountQso(const TContestData& data) = 0;           // 22
};

// The common behaviour. Operations of the window's own (1, 2, 14, 16) go to the window's common code;
// without a window they do nothing.
class TContestRules : public IContestRules {
public:
    TContestRules(TContestConfig& config, TMults& mults, IContestWindow* window = nullptr);

    void InitContest() override;
    void ArrangePanels() override;
    void AddQsoMultipliers(const TContestData&) override {}
    // A contest without a Cabrillo writer says so: Make Cabrillo Log never ends without a word.
    void MakeCabrilloFile() override;
    bool ValidateExchange(TContestData&) override { return false; }
    void LoadExtraMultipliers() override {}
    void SetupForLogMode() override {}
    void LoadCountyList() override {}
    void UpdateScore() override {}
    void GetFieldsFromMasterDatabase(TContestData&) override {}
    // Empties both multipliers and their field codes; every station may be worked.
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool CheckRoverDupe(const QString&, int, int, int) override { return false; }
    bool CheckRoverGridDupe(const QString&, int) override { return false; }
    void ShowMultiplierStatus() override;
    void PutDigitalText(const QString&) override {}
    void ClassifySpot(const TCallBandMode& spot, const QString& line) override;
    void FillExchangeFromLookup() override {}
    // NewMult when Multiplier1 or a non-empty Multiplier2 is new (each booked); NewZone when zones count
    // and the zone is new (booked).
    void RescoreLoadedQso(TContestData& data) override;
    void FormatFieldsForMainLog(const TContestData&, TQsoData&) override {}
    void ConvertOldLogRecord(const TOldLogData&, TContestData&) override {}
    void FormatFieldsForMasterDatabase(const TContestData&, TMasterData&) override {}
    void RecountQso(const TContestData&) override {}

protected:
    TContestConfig& Config() { return config_; }
    TMults& Mults() { return mults_; }
    IContestWindow* Window() { return window_; }

private:
    TContestConfig& config_;
    TMults& mults_;
    IContestWindow* window_;
};

}  // namespace vexta
