// The bodies of the fuzz targets (the ADIF reader, the ".LBU" record parser and the QRZ reply reader). They check the
// readers' own promises and abort on a broken one; the normal test run replays the seed corpus and
// every saved crash input through them (ExchangeFuzzReplayTest), the fuzz targets (tools/fuzz.sh) call them
// from LLVMFuzzerTestOneInput.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexta::test {

void FuzzAdifReader(const std::uint8_t* data, std::size_t size);
void FuzzBackupParser(const std::uint8_t* data, std::size_t size);
void FuzzQrzReply(const std::uint8_t* data, std::size_t size);

}  // namespace vexta::test
