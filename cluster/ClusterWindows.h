// Plugs the DX cluster side into the program's window registry: the cluster window, the spot filters,
// the general band map, the DX monitor, paging, the connection dialog, the history viewer and the Send
// Dx Spot dialog; the band-map spot time-out dialog joins the settings store.
#pragma once

namespace vexta {

class TWindowRegistry;

void RegisterCluster(TWindowRegistry& windows);

}  // namespace vexta
