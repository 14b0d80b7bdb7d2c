// One radio's state as its link last read it. The radio hub keeps one per radio and hands copies to
// the windows that follow the radio (logbook, contest window, band maps, the DX-pedition entry).
#pragma once

#include <QString>

#include <cstdint>

namespace vexta {

struct TRadioData {
    QString FreqHz = QStringLiteral("0");   // decimal digits as the protocol gave them
    QString FreqKHz = QStringLiteral("0");  // whole kHz, no leading zeros
    std::uint8_t Mode = 0;                  // ModeCode; 0 unknown
    std::uint8_t Band = 0;                  // BandCode; 36 outside every band, 0 silent
    QString BandName;
    bool Connected = false;
    std::int32_t RadioNumber = 0;           // 1 or 2
    QString DisplayFreq;                    // kHz with one decimal ("14195.0")
};

}  // namespace vexta
