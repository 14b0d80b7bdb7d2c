// libFuzzer entry of the spot-line parser (built by a VEXTA_FUZZ build, run by tools/fuzz.sh).
#include "tests/cluster/fuzz/ClusterFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzSpotLine(data, size);
    return 0;
}
