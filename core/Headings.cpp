#include "core/Headings.h"

#include "core/Grid.h"
#include "core/TextUtils.h"

#include <cmath>

namespace vexta {

namespace {

constexpr double K = 57.2957795;       // degrees per radian
constexpr double H = 1.57059;          // stands in for pi/2 in the distance and bearing terms
constexpr double Pi = 3.1415926543;
constexpr double MilesPerDegree = 69.041;

// Within about a fifth of a mile of the antipode every direction is a great circle.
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

std::optional<THeadings> HeadingsBetween(const TGeoPoint& origin, const TGeoPoint& target)
{
    if (origin == target)
        return std::nullopt;

    const double a1 = origin.Latitude / K;
    const double a2 = target.Latitude / K;
    const double dl = (origin.Longitude - target.Longitude) / K;

    const double c = std::sin(a1) * std::sin(a2) + std::cos(a1) * std::cos(a2) * std::cos(dl);
    const bool antipodal = c <= -1.0 + AntipodeTolerance;
    double d;
    if (c >= 1.0)
        d = H - Pi / 2;
    else if (c <= -1.0)
        d = H + Pi / 2;
    else
        d = H - std::atan(c / std::sqrt(1.0 - c * c));

    double bearing;
    const double denominator = std::sin(d) * std::cos(a1);
    if (antipodal) {
        bearing = 180.0;
    } else if (std::abs(std::cos(a1)) < 1e-9 || denominator == 0.0) {
        bearing = origin.Latitude > 0 ? 180.0 : 0.0;  // from a pole every target lies south or north
    } else {
        const double q = (std::sin(a2) - std::sin(a1) * c) / denominator;
        double b;
        if (q >= 1.0)
            b = 0.0;
        else if (q <= -1.0)
            b = Pi;
        else
            b = H - std::atan(q / std::sqrt(1.0 - q * q));
        bearing = b * K;
        if (std::sin(dl) < 0)
            bearing = 360.0 - bearing;
    }

    THeadings result;
    const int64_t miles = RoundHalfEven(d * MilesPerDegree * K);
    if (miles < 1) {
        result.Heading = QStringLiteral("0");
        result.Distance = QStringLiteral("0");
    } else {
        result.Heading = QString::number(RoundHalfEven(bearing) % 360);
        result.Distance = QString::number(miles);
    }
    return result;
}

void CalcHeadings(const QString& latitude, const QString& longitude, const QString& grid, THeadings& headings)
{
    const THeadingSources& sources = HeadingSources();
    // Until the settings store installs the station, it stands at the store's default, 39 N 95 W.
    TGeoPoint origin = sources.StationPosition ? sources.StationPosition() : TGeoPoint{39.0, 95.0};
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
