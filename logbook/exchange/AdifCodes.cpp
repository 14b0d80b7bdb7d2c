#include "logbook/exchange/AdifCodes.h"

namespace vexta {

namespace {

bool ReadDigits(QStringView text, int& value)
{
    if (text.isEmpty())
        return false;
    value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}

struct BandName {
    const char* name;
    int code;
};

// Reading accepts "35CM" beside "33CM" (older files); writing gives the ADIF name, which is listed first.
constexpr BandName kBands[] = {
    {"160M", 3},   {"80M", 4},    {"60M", 5},    {"40M", 6},   {"30M", 7},   {"20M", 8},
    {"17M", 9},    {"15M", 10},   {"12M", 11},   {"10M", 12},  {"6M", 13},   {"2M", 14},
    {"1.25M", 15}, {"70CM", 16},  {"33CM", 17},  {"35CM", 17}, {"23CM", 18}, {"13CM", 19},
    {"9CM", 20},   {"6CM", 21},   {"3CM", 22},   {"1.25CM", 23}, {"6MM", 24}, {"4MM", 25},
    {"2.5MM", 26}, {"2MM", 27},   {"1MM", 28},   {"SAT", 29},
};

}  // namespace

bool AdifDateToDate(const QString& text, QDate& date)
{
    int y = 0, m = 0, d = 0;
    if (text.size() < 8 || !ReadDigits(QStringView(text).mid(0, 4), y) ||
        !ReadDigits(QStringView(text).mid(4, 2), m) || !ReadDigits(QStringView(text).mid(6, 2), d))
        return false;
    const QDate read(y, m, d);
    if (!read.isValid())
        return false;
    date = read;
    return true;
}

bool AdifTimeToTime(const QString& text, QTime& time)
{
    if (text.size() != 4 && text.size() != 6)
        return false;
    int h = 0, n = 0, s = 0;
    if (!ReadDigits(QStringView(text).mid(0, 2), h) || !ReadDigits(QStringView(text).mid(2, 2), n))
        return false;
    if (text.size() == 6 && !ReadDigits(QStringView(text).mid(4, 2), s))
        return false;
    if (!QTime::isValid(h, n, s))
        return false;
    time = QTime(h, n, s);
    return true;
}

int AdifBandToCode(const QString& text)
{
    const QString name = text.trimmed().toUpper();
    for (const BandName& b : kBands)
        if (name == QLatin1String(b.name))
            return b.code;
    return 0;
}

QString BandCodeToAdifBand(int code)
{
    code &= 0x7F;
    if (code == 29)  // satellite is a propagation mode in ADIF, not a band
        return {};
    for (const BandName& b : kBands)
        if (b.code == code)
            return QString::fromLatin1(b.name);
    return {};
}

bool AdifHasEor(const QString& text)
{
    return text.contains(QLatin1String("<EOR>"), Qt::CaseInsensitive);
}

}  // namespace vexta
