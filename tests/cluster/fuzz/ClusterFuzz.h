// The bodies of the cluster's two fuzz targets: the spot-line parser (with the local line and the Hz of
// a frequency text) and the connection's line buffer fed raw telnet bytes. They check the promises of
// the code they drive and abort on a broken one; the normal test run replays the seeds and every saved
// crash input (ClusterFuzzReplayTest), the fuzz targets (tools/fuzz.sh) call them from LLVMFuzzerTestOneInput.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexta::test {

void FuzzSpotLine(const std::uint8_t* data, std::size_t size);
void FuzzLineBuffer(const std::uint8_t* data, std::size_t size);

}  // namespace vexta::test
