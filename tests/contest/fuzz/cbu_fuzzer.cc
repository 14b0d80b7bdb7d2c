// libFuzzer entry of the ".CBU" line reader (built by build.sh, not by the project).
#include "tests/contest/fuzz/ContestFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzBackupLine(data, size);
    return 0;
}
