#include "trackers/TrackerWindows.h"

#include "core/SuppliedData.h"
#include "core/WindowRegistry.h"
#include "trackers/AssignTrackers.h"
#include "trackers/AtlasInterface.h"
#include "trackers/GridMap.h"
#include "trackers/StatusColors.h"
#include "trackers/Trackers.h"

namespace vexta {

void RegisterTrackers(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::Trackers, [] {
        // The county and prefecture lists come with the program (the IOTA list is the user's).
        InstallSuppliedFile(QStringLiteral("Counties.lst"));
        InstallSuppliedFile(QStringLiteral("Prefecture.lst"));
        return std::make_unique<TTrackers>();
    });
    windows.SetCreator(TWindowId::StatusColors, [] { return std::make_unique<TStatusColors>(); });
    windows.SetCreator(TWindowId::AtlasInterface, [] { return std::make_unique<TAtlasInterface>(); });
    windows.SetCreator(TWindowId::AssignTrackers, [] { return std::make_unique<TAssignTrackers>(); });
    windows.SetCreator(TWindowId::GridMap, [] { return std::make_unique<TGridMap>(); });
    // The status colours are read at start by their window; the others wait for the first paint or their
    // first use (the trackers answer status look-ups from then on).
    for (TWindowId id : {TWindowId::Trackers, TWindowId::AtlasInterface, TWindowId::AssignTrackers, TWindowId::GridMap})
        windows.SetMadeLater(id);
}

}  // namespace vexta
