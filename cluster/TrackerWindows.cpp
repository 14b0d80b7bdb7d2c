#include "cluster/TrackerWindows.h"

#include "cluster/AssignTrackers.h"
#include "cluster/AtlasInterface.h"
#include "cluster/GridMap.h"
#include "cluster/StatusColors.h"
#include "cluster/Trackers.h"
#include "core/WindowRegistry.h"

namespace vexta {

void RegisterTrackers(TWindowRegistry& windows)
{
    windows.SetCreator(TWindowId::Trackers, [] { return std::make_unique<TTrackers>(); });
    windows.SetCreator(TWindowId::StatusColors, [] { return std::make_unique<TStatusColors>(); });
    windows.SetCreator(TWindowId::AtlasInterface, [] { return std::make_unique<TAtlasInterface>(); });
    windows.SetCreator(TWindowId::AssignTrackers, [] { return std::make_unique<TAssignTrackers>(); });
    windows.SetCreator(TWindowId::GridMap, [] { return std::make_unique<TGridMap>(); });
}

}  // namespace vexta
