// libFuzzer entry of the ".LBU" record parser (built by build.sh, not by the project).
#include "tests/logbook/exchange/fuzz/ExchangeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzBackupParser(data, size);
    return 0;
}
