// A contest defined by the user in the contest builder: its definition file (".cni", an INI file in
// Contesting/Definitions, named after the contest) with the province list beside it (".prv"), and what
// the definition means to the contest engine: the station rules' four bytes and the rule module's setup.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace vexta {

struct TContestDefinition {
    // [General]
    QString Name = "Custom Contest", Rules, LogPrefix;
    // [Fields]
    int FieldCount = 1;  // 0..4
    bool UseReports = true;
    std::array<QString, 4> Titles;
    std::array<int, 4> Widths{40, 40, 40, 40};
    std::array<int, 4> Types{};  // 0 any text, 1 alpha, 2 number, 3 alpha numeric, 4 multiplier list
    bool SerialNumbers = false;
    // [Bands], in the band table's order: 160, 80, 40, 20, 15, 10, 50, 144, 222, 432, 902, 1296, 2304,
    // 3456, 5760, 10G, 24G.
    std::array<bool, 17> Bands{true, true, true, true, true, true};
    // [Modes]
    bool UseCW = true, UsePhone = true, UseDigital = false;
    int EventType = 1;  // 0 single mode, 1 multi mode
    // [Zones]
    int ZoneType = 0;    // 0 none, 1 CQ, 2 ITU, 3 other
    int ZonesCount = 0;  // 0 do not count, 1 once, 2 per band, 3 per mode, 4 per band and mode
    int TotalZones = 0;
    int ZoneField = 0;   // 0..4
    // [Multipliers]
    std::array<int, 4> FieldMultTypes{};  // 0 not used, 1 US states, 2 ARRL sections, 3 DXCC countries, 4 custom list
    bool MultIsPrefix = false, MultIsCountry = false;
    int MultCount = 0;  // 0 none, 1 once, 2 per band, 3 per mode, 4 per band and mode
    QString NameFile, AbbrFile;
    bool IncludeAlaska = false, IncludeHawaii = false, IncludeDC = false, UseProvinces = false;
    int MaxDx = 0;
    // [Stations]
    bool AllStations = true, OwnCountry = false, OwnContinent = false, OtherCountry = false,
         OtherContinent = false, OutsideUsVe = false, InsideUsVe = false;
    // Africa, Asia, Europe, North America, South America, Oceania.
    std::array<bool, 6> InContinents{};
    bool InAlaska = false, InHawaii = false;
    int StationCount = 0;  // 0 once, 1 per band, 2 per mode, 3 per band and mode
    // [Scoring]
    bool BandsForRows = true;
    std::array<int, 4> ColumnData{1, 5, 7, 0};  // 0 none, 1 all QSOs, 2 CW, 3 SSB, 4 DIG, 5 mults, 6 zones, 7 points
    int ColumnCount = 3;                        // 2..4
    bool MultsPerColumn = false;
    // Points by mode (CW, SSB, digital) for: every QSO, own country, another country of the own
    // continent, own continent, other continents, own zone, other zones.
    enum TPointKind { ptAll, ptInCountry, ptOutCountry, ptInContinent, ptOutContinent, ptInZone, ptOutZone };
    std::array<std::array<int, 3>, 7> Points{};
    // The province list (".prv").
    QStringList Provinces;
    // The lines of AbbrFile, read when the contest starts (ReadAbbreviations); never written.
    QStringList Abbreviations;

    // Reads a definition; a missing key keeps its default, a number out of its range is clamped into it.
    // False, with why in *problem, when the file or its province list cannot be read (not a file, larger
    // than any definition).
    bool Load(const QString& fileName, QString* problem = nullptr);
    // Fills Abbreviations from AbbrFile: a name in the program folder (or a path inside the program's
    // folders: a definition may come from elsewhere, and names no other file of the user's), one
    // abbreviation a line, each once. False, with why in *problem, when it cannot be read; true with
    // *problem naming the lines left out (longer than any abbreviation), or empty.
    bool ReadAbbreviations(QString* problem = nullptr);
    // Writes every key, then the province list beside it (deleted when the list is empty). False, with
    // error, when a write failed.
    bool Save(const QString& fileName, QString* error = nullptr) const;

    // The four bytes of the station rules that the Stations section gives.
    std::array<std::uint8_t, 4> StationRules() const;

    bool operator==(const TContestDefinition&) const = default;
};

// The band codes of the definition's band list, in order; and the texts the builder shows for them.
const std::array<int, 17>& DefinitionBandCodes();
const QStringList& DefinitionBandTexts();
// A contest name as a file name: blanks become "_", and so do the characters a file name may not hold
// (path separators, wildcards, a leading dot).
QString SafeDefinitionName(const QString& contestName);
// The definition file's name for a contest name: blanks become "_", and so do the characters a file
// name may not hold (path separators, wildcards, a leading dot); ".cni" appended.
QString DefinitionFileName(const QString& contestName);
// The province list beside a definition file.
QString ProvinceFileName(const QString& definitionFile);
// The definitions in the folder (Contesting/Definitions), by file name.
QStringList DefinitionFiles();

}  // namespace vexta
