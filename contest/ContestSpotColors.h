// The contest spot colours, shared by the contest spots window and both contest band maps: text and
// background per class (new multiplier, new station, worked, not classified) and the lists' own
// background, in INI section [MultMonitor] as Windows colour integers (a system colour stays one).
#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace vexta {

struct TContestSpotColors {
    enum TIndex : int {
        NewMultColor, NewStationColor, WorkedColor, UnknownColor,
        NewMultBackground, NewStationBackground, WorkedBackground, UnknownBackground,
        Background,  // SpotListBackground
        Count
    };

    std::array<int, Count> Values = Defaults();

    static std::array<int, Count> Defaults();
    static const char* Key(int index);
    QColor Color(int index) const;
    // Text and background of a band-map status character ('0' new multiplier, '1' new station,
    // '2' worked, anything else not classified).
    QColor TextOfStatus(char status) const;
    QColor BackgroundOfStatus(char status) const;

    // Reads the keys and writes them all back, so that the file always holds every one.
    void Load();
    bool Save() const;
};

}  // namespace vexta
