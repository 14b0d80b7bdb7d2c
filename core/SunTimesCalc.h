// Sunrise and sunset of one place on one day, in UTC minutes of the day.
#pragma once

#include <QString>

namespace vexta {

struct TSunRiseSet {
    bool Valid = false;  // false: the sun neither rises nor sets that day (polar day or night)
    int Rise = 0;        // 0..1439
    int Set = 0;
};

// dayOfYear 1..366; latitude north positive, longitude west positive, in degrees.
TSunRiseSet CalcSunRiseSet(int dayOfYear, double latitude, double longitudeWest);

// "HH:MM" of a minute of the day (390 gives "06:30").
QString SunTimeText(int minutes);

}  // namespace vexta
