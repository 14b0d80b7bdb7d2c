/*
 * Holds the pure mappings that every tracker shares. Band codes (bit 7 masked off) map to the 27
 * band columns, and columns map to pages. A column and a mode class give a status field number
 * from 1 to 81. Status letters merge, map to outward codes and cycle on manual entry. Keys are
 * normalised for comparison. Nothing here keeps state.
 */
#include "trackers/TrackerStatus.h"

#include "core/Modes.h"

#include <algorithm>
#include <array>

namespace vexta {

namespace {

constexpr std::array<const char*, BandColumnCount> kSuffixes = {
    "160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "SAT", "6", "144", "222",
    "432", "902", "1296", "2304", "3456", "5760", "10G", "24G", "USER1", "USER2", "USER3", "USER4", "USER5"};

}  // namespace

int BandColumnOfBand(int bandCode)
{
    // Examples: 3 gives column 1 (160), 12 gives 10 (10 m), 29 gives 11 (SAT), 13 gives 12 (6 m),
    // 30 gives 23 (USER1). 0x83 gives column 1 as well. Codes 24 to 28 give 0.
    const int code = bandCode & 0x7F;
    if (code >= 3 && code <= 12)
        return code - 2;  // 160 m .. 10 m
    if (code == 29)
        return 11;        // satellite
    if (code >= 13 && code <= 23)
        return code - 1;  // 6 m .. 24 GHz
    if (code >= 30 && code <= 34)
        return code - 7;  // the five user bands
    return 0;
}

QString BandColumnSuffix(int column)
{
    if (column < 1 || column > BandColumnCount)
        return QString();
    // kSuffixes is indexed from 0, so column 1 reads "160" and column 27 reads "USER5".
    return QString::fromLatin1(kSuffixes[size_t(column - 1)]);
}

TBandPage BandPageOfColumn(int column)
{
    if (column >= 1 && column <= 11)
        return bpHf;
    if (column >= 12 && column <= 22)
        return bpVhf;
    if (column >= 23 && column <= BandColumnCount)
        return bpUser;
    return bpNone;
}

int FirstColumnOfPage(TBandPage page)
{
    switch (page) {
    case bpHf: return 1;
    case bpVhf: return 12;
    case bpUser: return 23;
    default: return 0;
    }
}

int ColumnCountOfPage(TBandPage page)
{
    switch (page) {
    case bpHf:
    case bpVhf: return 11;
    case bpUser: return 5;
    default: return 0;
    }
}

TBandPage BandPageOfBand(int bandCode)
{
    const int code = bandCode & 0x7F;
    if ((code >= 3 && code <= 12) || code == 29)
        return bpHf;
    if (code >= 13 && code <= 23)
        return bpVhf;
    if (code >= 30 && code <= 34)
        return bpUser;
    return bpNone;
}

bool IsVhfBand(int bandCode)
{
    const int code = bandCode & 0x7F;
    return code >= 13 && code <= 23;
}

int TrackerModeClass(int modeCode)
{
    if (modeCode == 1)
        return TrackerClassCw;
    if (IsPhoneMode(modeCode))
        return TrackerClassSsb;
    if (IsDigitalMode(modeCode))
        return TrackerClassDig;
    return 0;
}

QString ModeClassText(int modeClass)
{
    switch (modeClass) {
    case TrackerClassCw: return QStringLiteral("CW");
    case TrackerClassSsb: return QStringLiteral("SSB");
    case TrackerClassDig: return QStringLiteral("DIG");
    default: return QString();
    }
}

int StatusFieldNumber(int column, int modeClass)
{
    if (column < 1 || column > BandColumnCount)
        return 0;
    switch (modeClass) {
    case TrackerClassCw: return column;
    // Each class takes a block of 27 fields; for example column 6 (20 m) is field 6 for CW, 33 for
    // SSB and 60 for DIG.
    case TrackerClassSsb: return BandColumnCount + column;
    case TrackerClassDig: return 2 * BandColumnCount + column;
    default: return 0;
    }
}

QString StatusFieldName(int number)
{
    if (number < 1 || number > StatusFieldCount)
        return QString();
    static const int classes[] = {TrackerClassCw, TrackerClassSsb, TrackerClassDig};
    // This inverts StatusFieldNumber. For field 33, (32 % 27) + 1 gives column 6 and 32 / 27 gives
    // class index 1 (SSB), so the name is "SSB20".
    const int column = (number - 1) % BandColumnCount + 1;
    return ModeClassText(classes[(number - 1) / BandColumnCount]) + BandColumnSuffix(column);
}

QChar MergeStatusLetter(QChar incoming, QChar stored)
{
    // Statuses only rise. B always wins. C over L (or L over C) becomes B. W only replaces N. An
    // unknown incoming letter keeps the stored one.
    switch (incoming.unicode()) {
    case 'B': return QChar('B');
    case 'C': return stored == u'L' || stored == u'B' ? QChar('B') : QChar('C');
    case 'L': return stored == u'C' || stored == u'B' ? QChar('B') : QChar('L');
    case 'W': return stored == u'N' ? QChar('W') : stored;
    default: return stored;
    }
}

TTrackerStatus StatusOfLetter(QChar letter)
{
    switch (letter.unicode()) {
    case 'B': return tsConfirmedBoth;
    case 'C': return tsConfirmedQsl;
    case 'L': return tsConfirmedLotw;
    case 'N': return tsNeeded;
    case 'W': return tsWorked;
    default: return tsNotTracked;
    }
}

QChar NextManualLetter(QChar letter)
{
    // The manual cycle is N, W, L, C, B and back to N. An empty field stays empty.
    switch (letter.unicode()) {
    case 0: return QChar();
    case 'C': return QChar('B');
    case 'L': return QChar('C');
    case 'N': return QChar('W');
    case 'W': return QChar('L');
    default: return QChar('N');
    }
}

QString TrackerKeyText(const QString& key)
{
    QString text;
    // The key is cut to 40 characters before the leading blanks are skipped, so those blanks count
    // toward the limit.
    const qsizetype size = std::min<qsizetype>(key.size(), KeyFieldSize);
    text.reserve(size);
    qsizetype i = 0;
    while (i < size && key[i] == u' ')
        ++i;
    for (; i < size; ++i) {
        const QChar c = key[i];
        if (c == u'\'')
            continue;
        const char16_t u = c.unicode();
        // ASCII letters are raised by subtracting 32 and other ASCII is kept. Only non-ASCII
        // characters go through toUpper, so "  Prince George's" becomes "PRINCE GEORGES".
        text.append(u >= 'a' && u <= 'z' ? QChar(u - 32) : (u < 128 ? c : c.toUpper()));
    }
    return text;
}

}  // namespace vexta
