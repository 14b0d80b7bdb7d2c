// libFuzzer entry of the spot-line parser (built by build.sh, not by the project).
#include "tests/cluster/fuzz/ClusterFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzSpotLine(data, size);
    return 0;
}
