// libFuzzer entry of the QRZ reply reader (built by a VEXTA_FUZZ build, run by tools/fuzz.sh).
#include "tests/logbook/exchange/fuzz/ExchangeFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vexta::test::FuzzQrzReply(data, size);
    return 0;
}
