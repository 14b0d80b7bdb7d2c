#include "logbook/exchange/LogEqfReader.h"

#include "core/Grid.h"
#include "core/UsStates.h"
#include "logbook/exchange/ImportCountry.h"

#include <cmath>

namespace vexta {

namespace {

constexpr int kMinQsoLine = 271;

// Columns from-to, 1-based and inclusive; "" past the end of the line.
QString Cols(const QString& line, int from, int to)
{
    return line.mid(from - 1, to - from + 1);
}

QChar At(const QString& line, int pos)
{
    return pos >= 1 && pos <= line.size() ? line[pos - 1] : QChar();
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

template <typename Pred>
QString ReadWhile(const QString& text, int pos, Pred keep)
{
    QString out;
    for (int i = std::max(pos, 1); i <= text.size() && keep(text[i - 1]); ++i)
        out += text[i - 1];
    return out;
}

bool Number(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

}  // namespace

QString TLogEqfReader::ReadDigitsAt(const QString& text, int pos)
{
    return ReadWhile(text, pos, IsAsciiDigit);
}

QString TLogEqfReader::ReadNumberAt(const QString& text, int pos)
{
    return ReadWhile(text, pos, [](QChar c) { return IsAsciiDigit(c) || c == u'-' || c == u'.'; });
}

QString TLogEqfReader::ReadAlnumAt(const QString& text, int pos)
{
    return ReadWhile(text, pos, [](QChar c) { return IsAsciiDigit(c) || IsAsciiLetter(c); });
}

QString TLogEqfReader::TrimTrailingSpaces(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    return text.left(n);
}

int TLogEqfReader::MHzToBandCode(const QString& freqText)
{
    bool ok = false;
    const double mhz = freqText.toDouble(&ok);
    if (!ok || !std::isfinite(mhz) || mhz < 0 || mhz > 1.0e6)
        return 0;
    const int m = int(std::floor(mhz));
    switch (m) {
    case 1: return 3;
    case 3: return 4;
    case 5: return 5;
    case 7: return 6;
    case 10: return 7;
    case 14: return 8;
    case 18: return 9;
    case 21: return 10;
    case 24: return 11;
    case 28: return 12;
    default: break;
    }
    struct Range {
        int from, to, code;
    };
    constexpr Range ranges[] = {{50, 53, 13},      {144, 147, 14},     {220, 224, 15},
                                {420, 449, 16},    {902, 927, 17},     {1240, 1299, 18},
                                {2300, 2449, 19},  {3300, 3499, 20},   {5650, 5924, 21},
                                {10000, 10499, 22}};
    for (const Range& r : ranges)
        if (m >= r.from && m <= r.to)
            return r.code;
    return 0;
}

int TLogEqfReader::ModeTextToEqfCode(const QString& mode)
{
    if (mode.contains(QLatin1String("SB")))
        return 2;
    if (mode.contains(QLatin1String("CW")))
        return 1;
    if (mode.contains(QLatin1String("RT")))
        return 3;
    if (mode.contains(QLatin1String("PSK")))
        return 35;
    if (mode.contains(QLatin1String("A3")))
        return 2;
    if (mode.contains(QLatin1String("A1")))
        return 1;
    return 0;
}

QString TLogEqfReader::Report(const QString& text, int modeCode)
{
    if (text.size() > 1) {
        if (text[1] == u'-')
            return QStringLiteral("59");
        if (text.size() > 2 && text[2] == u'-')
            return QStringLiteral("599");
        return text;
    }
    return modeCode == 1 || modeCode == 3 ? QStringLiteral("599") : QStringLiteral("59");
}

TLogEqfReader::TResult TLogEqfReader::ReadLine(const QString& line, TQsoData& qso, QString& countryName)
{
    if (line.size() < kMinQsoLine)
        return leSkipped;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!Number(Cols(line, 1, 4), y) || !Number(Cols(line, 5, 6), mo) || !Number(Cols(line, 7, 8), d) ||
        !Number(Cols(line, 9, 10), h) || !Number(Cols(line, 11, 12), mi) || !Number(Cols(line, 13, 14), s) ||
        !QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, s))
        return leBadDate;
    qso.Date = QDate(y, mo, d);
    qso.Time = QTime(h, mi, s);

    qso.Call = TrimTrailingSpaces(Cols(line, 21, 32)).trimmed().toUpper();
    const QString freq = ReadNumberAt(line, 187);
    qso.Band = std::uint8_t(MHzToBandCode(freq));
    bool ok = false;
    const double mhz = freq.toDouble(&ok);
    if (ok && std::isfinite(mhz) && std::fabs(mhz) < 2.0e6)
        qso.Freq = std::int32_t(std::trunc(mhz * 1000.0 + 1e-6));  // cut to a whole kHz
    qso.Mode = std::uint8_t(ModeTextToEqfCode(ReadAlnumAt(line, 196).toUpper()));
    qso.Name = TrimTrailingSpaces(Cols(line, 33, 52));
    qso.Qth = TrimTrailingSpaces(Cols(line, 58, 82));
    const QString state = Cols(line, 83, 84).toUpper();
    if (IsUsState(state))
        qso.State = state;
    qso.WPX = ReadAlnumAt(line, 163);
    countryName = TrimTrailingSpaces(Cols(line, 96, 119)).trimmed();

    if (IsAsciiLetter(At(line, 120)))
        qso.IOTA = TrimTrailingSpaces(Cols(line, 120, 125)).toUpper();
    const QChar g = At(line, 126).toUpper();
    if (g >= u'A' && g <= u'R') {
        const QString grid = Cols(line, 126, IsAsciiLetter(At(line, 130)) ? 131 : 129).toUpper();
        if (IsGridSquare(grid))
            qso.Grid = grid;
    }
    const QChar z = At(line, 132);
    if (z >= u'0' && z <= u'4')
        qso.CQ_Zone = ReadDigitsAt(line, 132);
    if (!At(line, 137).isSpace() && !At(line, 137).isNull())
        qso.County = TrimTrailingSpaces(Cols(line, 137, 156));
    if (!At(line, 221).isSpace() && !At(line, 221).isNull())
        qso.Notes.append(TrimTrailingSpaces(Cols(line, 221, 267)));

    const QString power = Cols(line, 200, 203).toUpper();
    if (power.contains(QLatin1String("KW")))
        qso.Power = 1000;
    else
        qso.Power = ReadDigitsAt(line, 200).left(5).toInt();
    qso.Sent = Report(ReadNumberAt(line, 167).left(3), qso.Mode);
    qso.Rcvd = Report(ReadNumberAt(line, 177).left(3), qso.Mode);
    qso.QSent = At(line, 204) == u'Y';
    qso.QRcvd = At(line, 205) == u'Y';
    return leRead;
}

void TLogEqfReader::ApplyCountry(const TImportCountry& country, TQsoData& qso)
{
    qso.Country = country.Country;
    qso.Prefix = country.Prefix;
    qso.DxccNumber = country.DxccNumber;
    qso.ITU_Zone = country.ItuZone;
}

}  // namespace vexta
