// Plugs the station windows into the program's window registry: the port registry, the radio hub with
// its two radio links, the rotators and the rotor control; and the radio options dialog into the
// settings store.
#pragma once

namespace vexta {

class TWindowRegistry;

void RegisterStation(TWindowRegistry& windows);

}  // namespace vexta
