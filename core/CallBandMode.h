// A station to work, handed between windows (band maps, DX monitor, digital terminals, logbook, contest).
#pragma once

#include <QString>

#include <cstdint>

namespace vexta {

struct TCallBandMode {
    QString Call;
    QString FreqHz;        // the frequency in Hz, as decimal text
    int32_t FreqKHz = 0;   // whole kHz
    QString FreqText;      // the frequency as written in the spot or row
    int Band = 0;          // BandCode
    int Mode = 0;          // ModeCode, or the mode class 1 CW, 2 phone, 3 digital
    int SubBand = 0;       // SubBandCode
    QString Comment;
};

}  // namespace vexta
