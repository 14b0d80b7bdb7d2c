#include "logbook/QsoData.h"

namespace vexta {

void ClearQsoData(TQsoData& qso)
{
    qso = TQsoData{};
}

}  // namespace vexta
