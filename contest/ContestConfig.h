// The configuration every part of the contest engine reads: what the open contest offers and how it
// counts. A rule module fills it in its creation step, right after ResetContestConfig; the engine only
// reads it.
//
// One instance serves the whole program (the contest facade owns it and hands it to each contest
// window); the engine's parts take it by reference, so tests give each part a configuration of its own.
#pragma once

#include "core/CountryData.h"

#include <QString>
#include <QStringList>

#include <array>
#include <bitset>
#include <cstdint>

namespace vexta {

// Layout of an entry line.
struct TEntryConfig {
    bool ShowMult = false;     // the mult box is shown
    bool ShowReports = false;  // Sent and Rcvd are shown and checked when a QSO is saved
    std::array<QString, 4> Titles;  // captions of exchange boxes 1..4 at [0]..[3]; empty hides the box
    std::array<int, 4> Widths{40, 40, 40, 40};  // pixels
};

// Score-grid texts kept for modules that draw their own score rows.
struct TScoreFormat {
    std::array<QString, 15> RowTitles;
    std::array<QString, 5> ColTitles;
    std::array<int, 12> Widths{};
};

using TBandSet = std::bitset<40>;  // of BandCode
using TModeSet = std::bitset<48>;  // of ModeCode (44 = the mode of the log)

// ContestMode values beyond a fixed ModeCode.
constexpr int ContestModeFromBox = 0;       // also 14
constexpr int ContestModeFromLogName = 44;

// ContestId values the engine tests.
constexpr int ContestIdFieldDay = 10;
constexpr int ContestIdArrlVhf = 16;
constexpr int ContestIdStatePartyCqp = 17;
constexpr int ContestIdRttyRoundup = 18;
constexpr int ContestIdStewPerry = 19;

struct TContestConfig {
    TBandSet BandSet;
    TModeSet ModeSet;
    bool IncludeDC = false;
    TModeSet LogNameModes;  // 0 no mode in the name; 1, 2, 3 offer CW, SSB, RTTY; 15 ask the month
    std::uint8_t ContestMode = 0;
    bool RttyAsCw = false;
    std::uint8_t DupeRule = 0;  // 1 once, 2 per band, 3 per mode, 4 per band and mode
    std::uint8_t MultRule = 0;  // 1 once, 2 per band, 3 and 4 per band and mode
    int ZoneCount = 0;
    bool PrefillFromLog = true;
    bool ExcludeAKHI = true;
    bool UseStates = false;
    bool UseSections = false;
    TEntryConfig Entry;
    bool SerialPerBand = false;
    int ZoneFieldId = 0;
    bool SerialNumbers = false;
    int MultFieldId = 0;
    int CountyCount = 0;
    int ExtraMultCount = 0;
    bool AutoParseEnabled = false;
    QString ZoneMapTitle;
    int AutoSpotField = 0;
    QString AutoSpotPrefix;
    QString MyExchangeLabel;
    QString MultTitle;
    TModeSet MultModes;
    QString NeededTitle;
    int OffTimeMinutes = 30;
    TScoreFormat Score;
    int HqFieldId = 0;
    QString LastSentCw;
    QString LastSentPhone;
    std::uint8_t ContestId = 0;
    bool RoverAllowed = false;
    QStringList ContestBands;  // band texts of BandSet in band order; one entry = a single-band contest
    QStringList ContestModes;  // "CW", "SSB", "DIG" as ModeSet holds 1, 2, 11
    bool WaeCountries = false;  // the contest's countries are the DXCC and the WAE list's
    // The exchange field (21..24) the dupe test also compares, 0 none: a station worked again with
    // another text there (a mobile in a new county) is no dupe.
    int DupeFieldId = 0;
    // The four bytes of a user-defined contest's station rules (which stations count).
    std::array<std::uint8_t, 4> StationRules{};

    // The defaults: the six HF contest bands, no mode box, the score grid's preset titles.
    TContestConfig();

    // Exactly one contest band: every QSO counts in the slot of "other bands".
    bool IsSingleBand() const { return ContestBands.size() == 1; }
    // Whether an entry line offers a choice of band (two contest bands or more) and of mode (the mode
    // is not fixed): a QSO without one cannot be saved then.
    bool OffersBandChoice() const;
    bool OffersModeChoice() const { return !ModeSet.test(0); }
    // The country list the contest's call lookups answer from.
    TCountryList Countries() const { return WaeCountries ? TCountryList::DxccAndWae : TCountryList::Dxcc; }
};

// The defaults of every field above, except ContestId, RoverAllowed, HqFieldId, LastSentCw,
// LastSentPhone, ContestBands and ContestModes, which keep their values.
void ResetContestConfig(TContestConfig& config);

// Rebuilds ContestBands and ContestModes from BandSet and ModeSet.
void RebuildContestLists(TContestConfig& config);

}  // namespace vexta
