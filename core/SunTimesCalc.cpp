/*
 * Computes sunrise and sunset for one place and day from a closed-form solar model, and formats
 * minutes of the day as "HH:MM" text.
 */
#include "core/SunTimesCalc.h"

#include <cmath>

namespace vexta {

TSunRiseSet CalcSunRiseSet(int dayOfYear, double latitude, double longitudeWest)
{
    // A low-precision solar model good to about a minute; its constants are kept as they were fitted.
    constexpr double pi = 3.1415927;
    const double phi = latitude * pi / 180;
    const double l = dayOfYear * 0.01721420632103996;
    const double q = l - 1.3449463;
    const double r = 1 - 0.03343 * std::cos(l);
    const double s = 0.99944 * std::sin(l) / r;
    const double c = (std::cos(l) - 0.03343) / r;
    const double x = -0.97460409 * c + 0.22393492 * s;
    const double y = 0.22393492 * c + 0.97460409 * s;
    const double sinDelta = 0.397777 * x;
    const double k = -0.014834754 - std::sin(phi) * sinDelta;
    const double d = std::cos(phi) * std::cos(phi) * (1 - sinDelta * sinDelta) - k * k;
    TSunRiseSet result;
    // With no real solution the sun stays up or down all day, so the result stays invalid.
    if (d <= 0)
        return result;
    const double h = std::atan(k / std::sqrt(d)) - 1.57079635;
    const double e = std::atan((0.91748213 * std::cos(q) * x - std::sin(q) * y) /
                               (0.91748213 * std::sin(q) * x + std::cos(q) * y));
    // Turns an angle into UTC minutes at 720/pi minutes per radian, so a full turn is 1440
    // minutes; results are wrapped into 0..1439.
    auto minutes = [&](double hourAngle) {
        double t = e + hourAngle + longitudeWest * pi / 180 + pi;
        if (t < 0)
            t += 6.2831854;
        int m = int(t * 720 / pi + 0.5);
        if (m > 1439)
            m -= 1440;
        return m;
    };
    result.Valid = true;
    result.Rise = minutes(h);
    result.Set = minutes(-h);
    return result;
}

QString SunTimeText(int minutes)
{
    const int h = minutes / 60;
    int m = minutes - 60 * h;
    // Hours of 24 and more wrap; for example, 1500 minutes gives "01:00".
    int hour = h;
    while (hour >= 24)
        hour -= 24;
    return QString("%1:%2").arg(hour, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0'));
}

}  // namespace vexta
