// Band codes, band numbers, band texts, contest band columns and the log's frequency value.
//
// Every subsystem stores and compares bands as a BandCode and converts only at logs, displays and file
// formats. Functions taking a BandCode ignore its bit 7.
#pragma once

#include <QString>

#include <functional>

namespace vexta {

// BandCode values that callers name.
enum TBandCode : int {
    bcNone = 0,
    bc160m = 3, bc80m = 4, bc60m = 5, bc40m = 6, bc30m = 7, bc20m = 8, bc17m = 9, bc15m = 10, bc12m = 11,
    bc10m = 12, bc6m = 13, bc2m = 14, bc222 = 15, bc432 = 16, bc902 = 17, bc1296 = 18, bc2304 = 19,
    bc3456 = 20, bc5760 = 21, bc10G = 22, bc24G = 23,
    bcSat = 29, bcUser1 = 30, bcUser5 = 34,
    bcVhf = 35,  // rotor band assignment only
    bcSwl = 36,  // a frequency outside every band
};

// BandNumber values beyond the plain metres/MHz numbers.
constexpr int bnSat = 10001;
constexpr int bnUser1 = 10002;
constexpr int bnSwl = 10007;  // the logbook's stored "SWL"; it has no BandCode

// Number of contest band columns: 0..16 are real bands, 17 collects every other band.
constexpr int ContestBandCount = 18;

int BandCodeToNumber(int code);
QString BandCodeToNumberText(int code);
int BandNumberToCode(int number);
QString BandNumberToText(int number);
int BandTextToCode(const QString& text);
int BandCodeToContestIndex(int code);
int KHzToBandCode(double kHz);

// SubBandCode -> BandCode (0 for 60 m, 6 m and up, and none) and -> mode class (1 CW, 2 phone, 3 digital).
int SubBandToBandCode(int subBand);
int SubBandToModeCode(int subBand);

// The log's Freq value of a frequency text in kHz: whole kHz, or minus tenths of kHz for a text with a
// point (14025.5 -> -140255); 0 for a text that is not a decimal number.
int FreqTextToLogFreq(const QString& text);

// The user band names come from the user configuration. It installs these; until then no user band
// has a name and no text is a user band. UserBandCode is consulted only while AppRunning.
struct TUserBandHooks {
    std::function<QString(int code)> UserBandName;      // code 30..34 -> name
    std::function<int(const QString& text)> UserBandCode;  // exact name -> 30..34, else 0
};
TUserBandHooks& UserBandHooks();

}  // namespace vexta
