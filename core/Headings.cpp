#include "core/Headings.h"

#include "core/Grid.h"
#include "core/TextUtils.h"

#include <cmath>

namespace vexta {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rad = Pi / 180;
// The mean radius of the earth, 6371.0088 km, in statute miles.
constexpr double EarthRadiusMiles = 6371.0088 / 1.609344;

// Within a fifth of a mile of the antipode every direction is a great circle: the bearing is 180.
constexpr double AntipodeTolerance = 1e-9;

}  // namespace

double DmsToDegrees(const TDms& half)
{
    // Degrees 0 reads as north/west: a position less than one degree south or east cannot be stored.
    const double sign = half.Degrees < 0 ? -1.0 : 1.0;
    return sign * (std::abs(double(half.Degrees)) + half.Minutes / 60.0 + half.Seconds / 3600.0);
}

THeadingSources& HeadingSources()
{
    static THeadingSources sources;
    return sources;
}

namespace {

// The angle between two points and the bearing from the first; the bearing is 0..360.
struct TGreatCircle {
    double Angle = 0;  // radians
    double Bearing = 0;
};

TGreatCircle GreatCircle(const TGeoPoint& origin, const TGeoPoint& target)
{
    const double a1 = origin.Latitude * Rad;
    const double a2 = target.Latitude * Rad;
    // Longitudes are west positive: origin minus target is the target's offset to the east.
    const double dl = (origin.Longitude - target.Longitude) * Rad;
    const double sin1 = std::sin(a1), cos1 = std::cos(a1);
    const double sin2 = std::sin(a2), cos2 = std::cos(a2);
    const double sinDl = std::sin(dl), cosDl = std::cos(dl);

    // The angle between the two points from atan2 of its sine and cosine: exact near 0 and near 180
    // degrees alike, where an arc cosine loses its digits.
    const double east = cos2 * sinDl;
    const double north = cos1 * sin2 - sin1 * cos2 * cosDl;
    const double c = sin1 * sin2 + cos1 * cos2 * cosDl;
    const double d = std::atan2(std::hypot(east, north), c);

    double bearing;
    if (c <= -1.0 + AntipodeTolerance)
        bearing = 180.0;
    else if (east == 0.0 && north == 0.0)
        bearing = origin.Latitude > 0 ? 180.0 : 0.0;  // from a pole every target lies south or north
    else
        bearing = std::atan2(east, north) / Rad;
    if (bearing < 0)
        bearing += 360.0;
    return {d, bearing};
}

}  // namespace

double GreatCircleMiles(const TGeoPoint& origin, const TGeoPoint& target)
{
    return GreatCircle(origin, target).Angle * EarthRadiusMiles;
}

QString DistanceWithUnit(const QString& miles)
{
    const QString text = miles.trimmed();
    return text.isEmpty() ? text : text + QStringLiteral(" mi");
}

std::optional<THeadings> HeadingsBetween(const TGeoPoint& origin, const TGeoPoint& target)
{
    if (origin == target)
        return std::nullopt;
    const auto [d, bearing] = GreatCircle(origin, target);
    THeadings result;
    const int64_t miles = RoundHalfEven(d * EarthRadiusMiles);
    if (miles < 1) {
        result.Heading = QStringLiteral("0");
        result.Distance = QStringLiteral("0");
    } else {
        result.Heading = QString::number(RoundHalfEven(bearing) % 360);
        result.Distance = QString::number(miles);
    }
    return result;
}

TGeoPoint StationOrigin()
{
    // Until the settings store installs the station, it stands at the store's default, 39 N 95 W.
    const THeadingSources& sources = HeadingSources();
    return sources.StationPosition ? sources.StationPosition() : TGeoPoint{39.0, 95.0};
}

void CalcHeadings(const QString& latitude, const QString& longitude, const QString& grid, THeadings& headings)
{
    const THeadingSources& sources = HeadingSources();
    TGeoPoint origin = StationOrigin();
    if (IsGridSquare(grid)) {
        const auto centre = sources.GridCentre ? sources.GridCentre(grid) : GridSquareCentre(grid);
        if (centre)
            origin = *centre;
    }

    if (latitude.isEmpty() || longitude.isEmpty())
        return;
    TGeoPoint target;
    if (!TryStrToFloat(latitude, target.Latitude) || !TryStrToFloat(longitude, target.Longitude))
        return;
    if (const auto result = HeadingsBetween(origin, target))
        headings = *result;
}

}  // namespace vexta
