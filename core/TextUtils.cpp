/*
 * Small text helpers: checks and conversions for whole and decimal numbers, rounding, hex digits,
 * and 1-based field and substring handling. Each function stands alone. The private AllDigits and
 * DigitsToInt64 back the whole-number checks.
 */
#include "core/TextUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vexta {

namespace {

// ASCII digits only; empty text, any sign and any blank give false.
bool AllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The value of a digits-only text; false when it does not fit a signed 64-bit integer.
bool DigitsToInt64(const QString& text, int64_t& value)
{
    int64_t v = 0;
    for (QChar c : text) {
        const int d = c.unicode() - u'0';
        // Checks before multiplying: v * 10 + d fits exactly when v <= (max - d) / 10. So
        // 9223372036854775807 is read and 9223372036854775808 is refused.
        if (v > (std::numeric_limits<int64_t>::max() - d) / 10)
            return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

}  // namespace

bool IsInteger(const QString& text)
{
    int64_t v;
    return AllDigits(text) && DigitsToInt64(text, v);
}

bool IsWholeNumber(const QString& text)
{
    return IsInteger(text);
}

// Nine digits at most keeps toInt inside int. Leading zeros count toward the length, so
// "0000000001" is refused.
bool IsNumberIn(const QString& text, int lo, int hi)
{
    if (!IsWholeNumber(text) || text.size() > 9)
        return false;
    const int value = text.toInt();
    return value >= lo && value <= hi;
}

bool TryStrToFloat(const QString& text, double& value)
{
    // Blanks around the number are allowed, as typed fields often carry them; a leading "+" too.
    QByteArray bytes = text.trimmed().toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    bool plus = false;
    if (first != last && *first == '+') {
        ++first;
        plus = true;
    }
    // Rejects empty text, a lone "+" and "+-5", since from_chars itself takes a leading "-".
    if (first == last || (plus && *first == '-'))
        return false;
    double v = 0;
    // from_chars ignores the process locale, so a decimal-comma desktop still reads "14025.5".
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Trailing text such as "14.0kHz" is refused, and so are the infinity and NaN that from_chars
    // can read.
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool IsFloat(const QString& text)
{
    double v;
    return TryStrToFloat(text, v);
}

// Reads a number written with either a decimal point or a comma, with blanks around it allowed;
// for example, "14025,5" reads as 14025.5.
bool ReadPointOrCommaNumber(const QString& text, double& value)
{
    // The usual short ASCII number is read in place (a backup's restore reads some per QSO); anything
    // else goes through QString's reader.
    char buf[64] = {};
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].isSpace())
        ++from;
    while (to > from && text[to - 1].isSpace())
        --to;
    // The fast path takes trimmed text under 64 characters that is all ASCII; a non-ASCII
    // character sends the text to the QString reader.
    if (to - from < qsizetype(sizeof buf)) {
        qsizetype n = 0;
        bool ascii = true;
        for (qsizetype i = from; i < to && ascii; ++i) {
            const char16_t c = text[i].unicode();
            ascii = c < 128;
            buf[n++] = c == u',' ? '.' : char(c);
        }
        if (ascii) {
            const char* begin = buf;
            // A leading "+" is skipped unless a "-" follows, so "+-5" fails in from_chars.
            if (n > 1 && buf[0] == '+' && buf[1] != '-')
                ++begin;
            const auto res = std::from_chars(begin, buf + n, value);
            // n > 0 rejects blank text, and the whole buffer must be consumed.
            return n > 0 && res.ec == std::errc() && res.ptr == buf + n && std::isfinite(value);
        }
    }
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value);
}

// Digits and points only, so signs, exponents and blanks are refused before the full parse;
// "1.2.3" passes the scan but fails the parse.
bool IsDecimal(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return false;
    double v;
    return TryStrToFloat(text, v);
}

// Gives 0 for empty or signed text and for values over INT_MAX.
int StrToIntOrZero(const QString& text)
{
    int64_t v = 0;
    if (!AllDigits(text) || !DigitsToInt64(text, v) || v > std::numeric_limits<int>::max())
        return 0;
    return int(v);
}

int64_t RoundHalfEven(double value)
{
    double r = std::round(value);
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0);
    return int64_t(r);
}

QString FloatToStr(double value)
{
    // Up to 15 significant digits, switching to exponent form for very large or very small values.
    return QString::number(value, 'g', 15);
}

// Only uppercase A to F count as letters. Any other character, lowercase included, gives 0, as '0'
// does by falling through.
int HexDigitValue(QChar c)
{
    if (c >= u'1' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return 0;
}

int HexToByte(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // A single digit is the high nibble, so "A" gives 160, while "1F" gives 31.
    return 16 * HexDigitValue(text[0]) + (text.size() > 1 ? HexDigitValue(text[1]) : 0);
}

// pos is 1-based and is left just past the delimiter. On "a,b" from 1 it returns "a" with pos 3,
// then "b" with pos 4, then empty. Empty text returns empty without touching pos.
QString NextField(const QString& text, QChar delimiter, int& pos)
{
    if (text.isEmpty())
        return QString();
    if (pos < 1)
        pos = 1;
    const qsizetype start = pos - 1;
    if (start >= text.size()) {
        pos = int(text.size()) + 1;
        return QString();
    }
    const qsizetype at = text.indexOf(delimiter, start);
    if (at < 0) {
        pos = int(text.size()) + 1;
        return text.mid(start);
    }
    pos = int(at) + 2;
    return text.mid(start, at - start);
}

QString UpCaseStr(const QString& text)
{
    QString s = text;
    // Only ASCII letters change; others, such as accented letters, are kept.
    for (QChar& c : s)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return s;
}

QString LeftStr(const QString& text, int count)
{
    return count <= 0 ? QString() : text.left(count);
}

QString RightStr(const QString& text, int count)
{
    return count <= 0 ? QString() : text.right(count);
}

// pos is 1-based. Characters falling outside text are dropped, so text never grows.
void OverwriteStr(QString& text, const QString& source, int pos)
{
    for (qsizetype i = 0; i < source.size(); ++i) {
        const qsizetype at = qsizetype(pos) - 1 + i;
        if (at >= 0 && at < text.size())
            text[at] = source[i];
    }
}

QString PadLeftZeros(const QString& text, int len)
{
    // Longer text is kept whole, not cut to len.
    return text.rightJustified(len, u'0');
}

QString StripControlChars(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Drops codes below 32, tab and newline included, and DEL.
        if (c.unicode() >= 32 && c.unicode() != 127)
            out.append(c);
    }
    return out;
}

}  // namespace vexta
