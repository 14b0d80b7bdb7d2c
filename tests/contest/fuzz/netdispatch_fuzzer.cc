// libFuzzer entry of the contest network's dispatchers, master and slave, over loopback TCP (built by a
// VEXTA_FUZZ build, run by tools/fuzz.sh).
#include "tests/contest/fuzz/NetworkFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzNetworkDispatch(data, size);
    return 0;
}
