// The rule core every contest module is made of: the module's settings as data (TModuleSetup), the
// exchange questions with their policies, the point models by distance class, the score layouts, and
// the Cabrillo category scripts and columns. A module is a small class over TRuleModule that fills
// these tables and adds code only where its contest really differs.
#pragma once

#include "contest/ContestData.h"
#include "contest/ContestRules.h"
#include "contest/rules/RulesHost.h"
#include "core/TextUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vexta {

// What a module sets when it is created.
struct TModuleSetup {
    int ContestId = 0;
    QString ContestName, LogPrefix, LogFilter, RulesFile;
    QList<int> Bands;          // BandCodes; empty keeps the six HF contest bands
    QList<int> BoxModes;       // the mode box's modes; empty: no mode box
    int ContestMode = 0;       // 0 from the mode box, 44 from the log name, else that ModeCode
    QList<int> LogNameModes;   // 1 CW, 2 SSB, 3 RTTY offered for a new log's name; empty: none
    QList<int> ScoreRows, ScoreColumns;  // TContestIdentity bits
    int DupeRule = 2, MultRule = 2, ZoneCount = 0;
    bool ShowReports = true, ShowMult = false, SerialNumbers = false;
    std::array<QString, 4> Titles;
    std::array<int, 4> Widths{40, 40, 40, 40};
    int ZoneFieldId = 0, HqFieldId = 0;
    QString ZoneMapTitle, MultTitle, NeededTitle, MyExchangeLabel;
    QList<int> MultModes;      // empty with MultModesFromLog: the log's mode
    bool MultModesFromLog = false;
    bool UseStates = false, IncludeDC = false;
    bool WaeCountries = false;  // the rules count the WAE list's countries beside the DXCC entities
    bool ExcludeAKHI = true;   // the states list without "AK" and "HI"
    bool UseSections = false;  // the multipliers are the sections of "Section.lst"
    bool RttyAsCw = false;
    bool AutoParseEnabled = false;
    bool PrefillFromLog = true;
    int OffTimeMinutes = 30;
    QStringList ExtraMults;    // added by LoadExtraMultipliers, in this order
    int CountyCount = 0;       // the county pick list's length (LoadCountyList fills it)
    int MultFieldId = 0;       // the box the pick list fills
    int DupeFieldId = 0;       // the exchange box the dupe test also compares
    bool SerialPerBand = false;
    int AutoSpotField = 0;
    QString AutoSpotPrefix;
};

// A file-dialog filter "description|pattern[|description|pattern]" as the Qt dialogs take it:
// "description (pattern)" entries joined by ";;".
QString QtFileFilter(const QString& filter);

// Writes a setup into the configuration (reset by the window before) and the module's identity.
void ApplyModuleSetup(const TModuleSetup& setup, TContestConfig& config, TContestIdentity& identity);

// A question about a doubtful exchange box, ending in "Correct it now?".
struct TExchangeQuestion {
    enum TPolicy {
        YesCorrects,     // Yes focuses the box and refuses the QSO; No accepts what was typed
        AlwaysRefuses,   // the QSO is refused whatever the answer; Yes also focuses the box
    };
    int Box = fcField1;  // field code of the box
    QString Text;
    TPolicy Policy = YesCorrects;
};

// Points by the distance class of a contact: same DXCC entity, same continent, other continent. Low
// bands (when listed) have a row of their own; a same-continent contact between two North American
// stations is multiplied by the factor.
struct TPointModel {
    struct TRow {
        int SameEntity = 0, SameContinent = 0, OtherContinent = 0;
    };
    TRow Points;
    TRow LowBandPoints;
    QList<int> LowBands;
    int NorthAmericaFactor = 1;
};

int DistancePoints(const TPointModel& model, const TOwnStation& own, const TCountryData& worked, int band);

// What a score-grid column shows for a band.
enum class TScoreValue { Qsos, CwQsos, SsbQsos, Mults, Zones, MultsAndZones, Points, CwSsbPoints, Blank };

// A score grid: one row per contest band (the single-band contests count in slot 17), then a total
// row; score = (multipliers + zones) x points of the total.
struct TScoreModel {
    QList<TScoreValue> Columns;
    bool TotalRow = true;
    // Multipliers of the total from that slot in place of the sum (WPX: prefixes once); the band rows
    // then leave the multiplier column blank.
    int TotalMultSlot = -1;
    // The needed list shown: the entry band's slot, or a fixed slot; none when false.
    bool NeededList = false;
    int NeededSlot = -1;
    // Its mode group (1 CW, 2 SSB, 3 digital, 4 all modes); 0: the entry line's mode.
    int NeededGroup = 4;
    // What the band rows show, when they show less than the total row (empty: the same columns).
    QList<TScoreValue> BandColumns;
};

// The category questions of Make Cabrillo: Single-Op (2) asks the band, then the overlay, then, on
// all bands (or any band with PowerOnEveryBand), the mode and the power; everything not asked keeps
// the preset.
struct TCategoryScript {
    QList<int> Operators;
    QList<int> Bands;     // empty: no band question
    QList<int> Overlays;  // empty: no overlay question
    QList<int> Modes;     // empty: no mode question
    QList<int> Powers;    // empty: no power question
    bool PowerOnEveryBand = false;
    QList<int> NoPowerOperators;  // these set no power category
    QList<int> PowerAskedOf;      // operator categories beyond Single-Op that are asked the power
    QList<int> AskedAsSingleOp;   // operator categories beyond Single-Op asked every question it is
    int PresetBand = 1;
    int PresetPower = 3;
};

// One QSO line's columns beyond those the writer fills itself.
struct TCabrilloColumns {
    struct TField {
        int Code = 0;    // field code
        int Column = 0;  // start column
        int Width = 0;   // > 0: right-aligned in that many columns
        QString Empty;   // written for an empty field, so that the later values keep their columns
    };
    std::vector<TField> Fields;
    std::vector<std::pair<QString, int>> Texts;  // literal text, start column
};

// The layout of the contests that exchange a report: sent report at 45, call at 56, received report at
// 70 and exchange box 1 at 74 (the sent exchange at 49 is the module's).
TCabrilloColumns ReportColumns();

// Make Cabrillo as data. The steps every contest takes run once in TRuleModule::MakeCabrilloFile: the log
// must be open, its name must give one of the plan's modes, the category pickers are answered; then the
// contest word, the module's own step, the columns and the writer. A module gives its plan and changes
// only the columns where its own side differs from the report layout.
struct TCabrilloPlan {
    static constexpr int ModeOfLog = -1;
    // The modes the log's name must give (1 CW, 2 SSB, 3 RTTY), else "Cannot determine mode from
    // filename"; empty: the name's mode is not needed.
    QList<int> LogModes;
    // The contest word by the log's mode; the entry of mode 0 for every other.
    std::map<int, QString> Contest;
    int Mode = 0;  // the mode category; ModeOfLog: the log's mode
    TCategoryScript Categories;
    // The number columns and widths, and the contest's own header lines.
    TCabrilloHeader Header;
    TCabrilloColumns Columns = ReportColumns();
    // The module's own step after the pickers (a dialog, the month of the log's name); false writes
    // nothing.
    std::function<bool(TCabrilloHeader&, TCabrilloColumns&)> Complete;
};

class TRuleModule : public TContestRules {
public:
    explicit TRuleModule(IRulesHost& host);

    void LoadExtraMultipliers() override;
    void UpdateScore() override;

    const TModuleSetup& Setup() const { return setup_; }
    QString ClaimedScore() const { return claimed_; }

    // Make Cabrillo by the module's plan (a module with a procedure of its own overrides this).
    void MakeCabrilloFile() override;
    // The module's Make Cabrillo plan (made before the log is checked, from the own station and the
    // module's state); none for a contest that writes no Cabrillo file.
    virtual std::optional<TCabrilloPlan> CabrilloPlan() { return std::nullopt; }

protected:
    IRulesHost& Host() { return host_; }
    TOwnStation Own() { return host_.OwnStation(); }
    // The own station's entity as the country service describes one: DXCC number, continent and the
    // entity flags (IsUsaOrCanada ...).
    TCountryData OwnEntity();
    // Fills the configuration and identity from the setup (creation step 3).
    void Configure(const TModuleSetup& setup);
    TModuleSetup& MutableSetup() { return setup_; }
    void SetScoreModel(const TScoreModel& model) { score_ = model; }
    // The needed-multiplier list of a slot (-1: the entry band's) and mode group (0: the entry line's
    // mode), when the list is shown.
    void ShowNeeded(int slot, int group);
    // The score label and the Cabrillo claimed score, for a module that lays its score out itself.
    void SetClaimed(const QString& score);

    // The mode of the open log's name (0 none).
    int LogMode();
    // The setup's MultModes for the open log's mode (MultModesFromLog).
    void ApplyLogModeMults();

    // Puts the question; true when the QSO goes on.
    bool Ask(const TExchangeQuestion& question);
    // The own exchange (the own-exchange box) the contest needs: when it is not valid, the error is
    // shown and the focus goes to the box. Returns valid.
    bool RequireOwnExchange(bool valid, const QString& error);
    // Exchange box 1 holding the worked station's grid square: into the logbook and the master database
    // when it is one, and back from the master database (only a grid square when onlyGrid).
    static void GridToLogbook(const TContestData& data, TQsoData& qso);
    static void GridToMaster(const TContestData& data, TMasterData& row);
    void GridFromMaster(TContestData& data, bool onlyGrid);
    // What the module decides starts empty: the entry line's record carries the look-up's multipliers.
    static void ClearResult(TContestData& data);
    // The worked station's country (looked up again from its call); false when unknown.
    bool Worked(const TContestData& data, TCountryData& country);

    // Make Cabrillo: the log must be open ("No Contest Log Open"); then the category script, the header
    // and the columns, and the writer. False when stopped.
    bool RequireLog();
    // The log's mode among the allowed ones, else "Cannot determine mode from filename" and 0.
    int CabrilloLogMode(const QList<int>& allowed);
    bool PickCategories(const TCategoryScript& script, TCabrilloHeader& header);
    // The sent exchange at column 49 of the report contests: the own state, or the stored serial of a
    // station that sends a number.
    void SendStateOrSerial(bool sendsState, TCabrilloHeader& header, TCabrilloColumns& columns);
    // The header with the fields' widths and empty texts, the columns, and the writer.
    void WriteCabrillo(TCabrilloHeader header, const TCabrilloColumns& columns);

private:
    IRulesHost& host_;
    TModuleSetup setup_;
    TScoreModel score_;
    QString claimed_;
};

// --- Shared rule data and checks ------------------------------------------------------------------

// What a Cabrillo line writes for a station outside the contest's states and sections, in place of an
// exchange it has none of: the columns after it keep their place.
inline const QString kDxText = QStringLiteral("DX");
// The text, or kDxText when it is empty.
QString OrDx(const QString& text);

// A zone of one digit padded to two with a leading "0".
QString TwoDigitZone(const QString& zone);
// The 13 Canadian areas of the US/VE multiplier lists, and the 14 with "NU".
const QStringList& CanadianAreas13();
const QStringList& CanadianAreas14();
// The CQ zone of a country when it is a whole number above 0, else empty.
QString PositiveZone(const QString& zone);
// Two texts naming the same grid square: their first four characters, in either case.
bool SameGrid(const QString& a, const QString& b);

}  // namespace vexta
