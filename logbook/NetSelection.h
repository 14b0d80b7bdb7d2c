// A radio net chosen from the user's option lists; the net list hands it to the logbook with each
// station to work.
#pragma once

#include <QString>

namespace vexta {

struct TNetSelection {
    int ListNo = 0;  // 1..3, 0 none
    int ItemIndex = -1;
    QString ItemText;  // the net's name
};

}  // namespace vexta
