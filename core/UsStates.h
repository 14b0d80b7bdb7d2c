// The 50 US states with their zones and centres, and the 40 CQ zone centres.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vexta {

struct TUsState {
    const char* Abbrev;
    const char* Name;
    int CqZone;
    int ItuZone;          // 0: the state is split between ITU zones
    const char* Centre;   // "AL,32.8,86.7": abbreviation, latitude north, longitude west
};

// `UsStateTable`, in table order (alphabetical by name).
extern const std::array<TUsState, 50> UsStateTable;

// The four columns of the table as texts, 50 entries each, in table order.
const QStringList& UsStateAbbrevs();
const QStringList& UsStateNames();
const QStringList& UsStateCqZones();
const QStringList& UsStateItuZones();

// `CqZoneCentres`: "zone,latitude,longitude" (north and west positive), zones 1..40 in order. The
// first entry carries a fourth field that readers ignore.
const QStringList& CqZoneCentres();

// Case-insensitive searches.
bool IsUsState(const QString& text);
// The state of an abbreviation; nullptr when it is not one of the 50.
const TUsState* FindUsState(const QString& abbrev);
QString StateAbbrevToName(const QString& abbrev);   // empty when not one of the 50
QString StateNameToAbbrev(const QString& name);     // the input itself when no name matches

}  // namespace vexta
