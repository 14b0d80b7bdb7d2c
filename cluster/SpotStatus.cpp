#include "cluster/SpotStatus.h"

#include "core/AppState.h"

namespace vexta::spot_status {

QColor Background(int status)
{
    switch (status) {
    case Needed: return StatusColorNeeded;
    case Worked: return StatusColorWorked;
    case ConfirmedQsl: return StatusColorQsl;
    case ConfirmedLotw: return StatusColorLotw;
    case ConfirmedBoth: return StatusColorBoth;
    default: return Qt::white;
    }
}

}  // namespace vexta::spot_status
