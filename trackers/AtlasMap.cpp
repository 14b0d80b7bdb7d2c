/*
 * Supplies the one connector here, which always throws EAtlasUnavailable.
 */
#include "trackers/AtlasMap.h"

namespace vexta {

std::unique_ptr<IAtlasMap> ConnectAtlasUnavailable()
{
    throw EAtlasUnavailable("DX Atlas is not available on this system");
}

}  // namespace vexta
