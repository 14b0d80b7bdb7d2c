// How a mode in the log compares with a mode as LoTW reports it: LoTW reports phone sideband QSOs as
// SSB and many digital modes as a mode with a submode (MFSK with FT4, PSK with PSK31).
#pragma once

#include <QString>

namespace vexta {

// logMode is the log's Mode text; mode and submode are the report's MODE and SUBMODE.
bool LotwModeMatches(const QString& logMode, const QString& mode, const QString& submode);

// LoTW's mode groups (PHONE, DATA, IMAGE, CW), which stand for any mode of their kind.
bool IsLotwModeGroup(const QString& mode);

}  // namespace vexta
