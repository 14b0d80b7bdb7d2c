// libFuzzer entry of the contest network's QSO text parser (built by a VEXTA_FUZZ build, run by tools/fuzz.sh).
#include "tests/contest/fuzz/ContestFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzNetworkQso(data, size);
    return 0;
}
