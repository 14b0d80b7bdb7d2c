// The DXCC tracker status a spot carries through the pipeline to the band map, the DX monitor and paging,
// and the colour each view paints it in (the program-wide status colours; white when not tracked).
#pragma once

#include <QColor>

namespace vexta::spot_status {

constexpr int NotTracked = 3;
constexpr int Needed = 7;
constexpr int Worked = 8;
constexpr int ConfirmedQsl = 11;
constexpr int ConfirmedLotw = 12;
constexpr int ConfirmedBoth = 13;

// The background of a status: StatusColorNeeded .. StatusColorBoth, white for every other value.
QColor Background(int status);

}  // namespace vexta::spot_status
