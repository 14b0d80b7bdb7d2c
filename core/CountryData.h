// The result record of every country, grid and state lookup.
#pragma once

#include <QString>

#include <cstdint>

namespace vexta {

// ContinentCode: 0 AF, 1 AN, 2 AS, 3 EU, 4 NA, 5 OC, 6 SA, 7 other (a grid square), 8 unknown.
using ContinentCode = std::uint8_t;

// The country list a call lookup answers from. The DXCC list is the program's (logbook, trackers,
// exports); some contests count the WAE list's countries as well, the entities that the country table
// marks as counting there only (Sicily, Shetland Islands, European Turkey ...): their calls then answer
// with them instead of the DXCC entity of the same number.
enum class TCountryList { Dxcc, DxccAndWae };

struct TCountryData {
    // Literals, so that clearing a record (every lookup does) allocates nothing.
    QString Country = QStringLiteral("UNKNOWN");
    QString CqZone = QStringLiteral("0");
    QString ItuZone = QStringLiteral("0");
    QString Latitude = QStringLiteral("0");   // degrees, north positive
    QString Longitude = QStringLiteral("0");  // degrees, west positive
    QString Prefix = QStringLiteral("UNK");
    QString Heading = QStringLiteral("0");    // whole degrees from the station
    QString Distance = QStringLiteral("0");   // whole statute miles from the station
    ContinentCode Continent = 8;
    std::int32_t DxccNumber = 0;
    QString Grid;
    QString LookupKey;
    bool IsUsa = false;
    bool IsCanada = false;
    bool IsUsaOrCanada = false;
    bool IsLower48OrCanada = false;
    bool IsAlaskaOrHawaii = false;
    bool IsUsPossession = false;
    // 0 nothing found (also a maritime-mobile call), 1 country from a prefix, 2 grid square, 3 US state
    std::uint8_t Kind = 0;

    bool operator==(const TCountryData&) const = default;
};

// Sets the IsUsa ... IsUsPossession flags from DxccNumber.
void SetEntityFlags(TCountryData& data);

}  // namespace vexta
