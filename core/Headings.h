// Great-circle beam heading and distance from the station (or from a grid square's centre).
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace vexta {

// Heading in whole degrees 0..359 and distance in whole statute miles, as texts ("0" = not determined).
struct THeadings {
    QString Heading;
    QString Distance;
};

// A distance text of THeadings as a window shows it, with its unit ("4721 mi"); an empty text stays
// empty.
QString DistanceWithUnit(const QString& miles);

// One half of the station position as the settings store keeps it: the hemisphere is the sign of
// Degrees (south latitude and east longitude negative); minutes and seconds are never negative.
struct TDms {
    int32_t Degrees = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;
};

// A position in degrees, latitude north positive and longitude west positive.
struct TGeoPoint {
    double Latitude = 0;
    double Longitude = 0;
    bool operator==(const TGeoPoint&) const = default;
};

// sign(Degrees) x (abs(Degrees) + Minutes / 60 + Seconds / 3600).
double DmsToDegrees(const TDms& half);

// The great-circle distance in statute miles, unrounded (0 for equal points).
double GreatCircleMiles(const TGeoPoint& origin, const TGeoPoint& target);
// The heading and distance from origin to target; nullopt when the two points are equal.
std::optional<THeadings> HeadingsBetween(const TGeoPoint& origin, const TGeoPoint& target);

// The station's position from the installed source, else the store's default, 39 N 95 W.
TGeoPoint StationOrigin();

// Headings from the station, or from the centre of grid when it is a grid square, to the position
// given as texts. Headings is left as it was when a text is empty or not a number, or when the target
// is the origin.
void CalcHeadings(const QString& latitude, const QString& longitude, const QString& grid, THeadings& headings);

// Where CalcHeadings finds its origin. The settings store installs StationPosition and the country
// service GridCentre (the centre only: it must not call CalcHeadings); until then the station stands
// at the store's default, 39 N 95 W, and a grid's centre is computed from the
// square itself (GridSquareCentre).
struct THeadingSources {
    std::function<TGeoPoint()> StationPosition;
    std::function<std::optional<TGeoPoint>(const QString& grid)> GridCentre;
};
THeadingSources& HeadingSources();

}  // namespace vexta
