// libFuzzer entry of the ".LBU" record parser (built by a VEXTA_FUZZ build, run by tools/fuzz.sh).
#include "tests/logbook/exchange/fuzz/ExchangeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzBackupParser(data, size);
    return 0;
}
