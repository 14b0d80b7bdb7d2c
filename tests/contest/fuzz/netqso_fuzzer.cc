// libFuzzer entry of the contest network's QSO text parser (built by build.sh, not by the project).
#include "tests/contest/fuzz/ContestFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzNetworkQso(data, size);
    return 0;
}
