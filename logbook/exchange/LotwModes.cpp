#include "logbook/exchange/LotwModes.h"

namespace vexta {

namespace {

bool IsSideband(const QString& mode)
{
    return mode.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0 ||
           mode.compare(QLatin1String("USB"), Qt::CaseInsensitive) == 0 ||
           mode.compare(QLatin1String("LSB"), Qt::CaseInsensitive) == 0;
}

bool Same(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

bool LotwModeMatches(const QString& logMode, const QString& mode, const QString& submode)
{
    const QString log = logMode.trimmed();
    if (Same(log, mode.trimmed()) || Same(log, submode.trimmed()))
        return true;
    return IsSideband(log) && (IsSideband(mode.trimmed()) || IsSideband(submode.trimmed()));
}

bool IsLotwModeGroup(const QString& mode)
{
    for (const char* group : {"PHONE", "DATA", "IMAGE"}) {
        if (mode.compare(QLatin1String(group), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

}  // namespace vexta
