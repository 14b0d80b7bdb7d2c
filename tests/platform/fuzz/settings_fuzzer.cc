// libFuzzer entry of the settings file reader and writer (built by a VEXTA_FUZZ build, run by tools/fuzz.sh).
#include "tests/platform/fuzz/PlatformFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzSettingsFile(data, size);
    return 0;
}
