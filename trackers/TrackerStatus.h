// What every award tracker shares about its statuses: the band columns of a tracker table, the mode
// classes, the status letters kept in the fields and the codes reported outward, and the merge rule
// that lets a status only ever go up.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

namespace vexta {

// The status of an entity on one band and mode class, as reported outward.
enum TTrackerStatus : std::uint8_t {
    tsNotTracked = 3,       // no table, no column, untracked mode, unknown entity, empty or other letter
    tsNeeded = 7,           // N
    tsWorked = 8,           // W
    tsConfirmedQsl = 11,    // C
    tsConfirmedLotw = 12,   // L
    tsConfirmedBoth = 13,   // B
};

// Tracker index of every call into the trackers.
enum TTrackerIndex : int {
    tiDx = 0, tiState = 1, tiZone = 2, tiWpx = 3, tiIota = 4, tiGrid = 5, tiCounty = 6, tiPrefecture = 7
};
constexpr int TrackerCount = 8;

constexpr int BandColumnCount = 27;
constexpr int StatusFieldCount = 3 * BandColumnCount;  // CW 1..27, SSB 28..54, DIG 55..81
constexpr int KeyFieldSize = 40;

// Mode classes inside the trackers.
constexpr int TrackerClassCw = 1;
constexpr int TrackerClassSsb = 2;
constexpr int TrackerClassDig = 11;

// The band pages of a tracker: HF columns 1..11, VHF 12..22, USER 23..27.
enum TBandPage : int { bpNone = -1, bpHf = 0, bpVhf = 1, bpUser = 2 };

// The column (1..27) of a BandCode (bit 7 ignored); 0 when the band has none.
int BandColumnOfBand(int bandCode);
// "160" ... "USER5": the field name suffix of a column, also its report heading.
QString BandColumnSuffix(int column);
// The page a column is shown on; the first column of a page.
TBandPage BandPageOfColumn(int column);
int FirstColumnOfPage(TBandPage page);
int ColumnCountOfPage(TBandPage page);
// The page GetStatus and UpdateQso bring forward for a band: 3..12 and 29 HF, 13..23 VHF, 30..34 USER.
TBandPage BandPageOfBand(int bandCode);
// Band codes 13..23 (6 m up to 24 GHz): a look-up there ignores the mode class.
bool IsVhfBand(int bandCode);

// 1 CW, 2 SSB (PhoneModes), 11 DIG (DigitalModes); 0 for a mode that is not tracked.
int TrackerModeClass(int modeCode);
// "CW", "SSB", "DIG".
QString ModeClassText(int modeClass);
// The status field (1..81) of a column and class; 0 when either is none.
int StatusFieldNumber(int column, int modeClass);
// "CW160", "SSB160", "DIG160", "CW80", ...
QString StatusFieldName(int number);

// The letter kept after a QSO with letter `incoming` meets the stored one.
QChar MergeStatusLetter(QChar incoming, QChar stored);
// The code of a stored letter (case matters: "n" is no status).
TTrackerStatus StatusOfLetter(QChar letter);
// Manual entry: C -> B, L -> C, N -> W, W -> L, any other letter -> N; nothing for none.
QChar NextManualLetter(QChar letter);

// Keys compare without regard to case or apostrophes ("Prince George's" finds "PRINCE GEORGES"), leading
// blanks dropped, cut to the key field's size first.
QString TrackerKeyText(const QString& key);

}  // namespace vexta
