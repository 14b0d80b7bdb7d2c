// Mode codes and their texts, and the phone and digital mode sets.
//
// ModeTextToCode and ModeCodeToText are not inverses: several texts share one code, "PSK" reads as 10
// and "PSK31" as 35 while both print "PSK31", and 5/6 (LSB/USB) come only from radios and band maps.
// Functions taking a ModeCode ignore its bit 7.
#pragma once

#include <QString>

namespace vexta {

// Mode classes used where no full mode is at hand (radio windows, band maps, spots).
constexpr int ModeClassCw = 1;
constexpr int ModeClassPhone = 2;
constexpr int ModeClassDigital = 3;

// ModeCode values that callers name.
enum TModeCode : int {
    mdNone = 0, mdCW = 1, mdSSB = 2, mdRTTY = 3, mdLSB = 5, mdUSB = 6, mdAM = 7, mdFM = 8, mdPKT = 9,
    mdPSK = 10, mdSSTV = 12, mdATV = 18, mdJT65 = 26, mdPSK31 = 35,
};

int ModeTextToCode(const QString& text);
QString ModeCodeToText(int code);

// `PhoneModes`: 2, 5, 6, 7, 8, 12, 18 (default report "59"). `DigitalModes`: 3, 9, 10, 11, 17, 19..24,
// 26..33, 35, 36, 37, 40. A mode in neither set and not CW is not tracked. The code is taken as it
// stands (no bit is masked): a set test, as the callers make it.
bool IsPhoneMode(int modeCode);
bool IsDigitalMode(int modeCode);

}  // namespace vexta
