// The user configuration as the logbook and the contest windows read it.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace vexta {

struct TConfigList {
    std::array<QString, 16> Boxes;      // captions of the 16 option boxes
    std::array<QString, 3> Groups;      // captions of the three option lists
    std::array<QString, 5> UserBands;   // names of BandCode 30..34
    std::array<QString, 5> UserFields;  // captions of the five user fields
    std::array<QString, 5> UserModes;
    // The items of the three option lists: owned by the user configuration, shared, not copied.
    std::array<const QStringList*, 3> GroupItems = {nullptr, nullptr, nullptr};
    int QslNoteField = 0;  // 0 none, 1..5 user field n, 6 add to the QSO notes
};

}  // namespace vexta
