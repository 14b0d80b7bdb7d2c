// libFuzzer entry of the ".CBU" line reader (built by a VEXTA_FUZZ build, run by tools/fuzz.sh).
#include "tests/contest/fuzz/ContestFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzBackupLine(data, size);
    return 0;
}
