/*
 * Maidenhead helpers built on three character tests. IsGridSquare checks a 4- or 6-character
 * locator, GridSquares builds the ordered list of 4-character squares once, NormalizeGrid fixes
 * letter case by length, and GridSquareCentre turns a valid square into degrees, west positive.
 */
#include "core/Grid.h"

#include "platform/MessageService.h"

namespace vexta {

namespace {

bool IsFieldLetter(QChar c)
{
    // ASCII at once (every call looked up passes here); Qt's case mapping for the rest.
    const QChar u = c.unicode() < 0x80 ? QChar(c.unicode() & ~0x20 & 0x7F) : c.toUpper();
    return u >= u'A' && u <= u'R';
}

bool IsGridDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u >= u'A' && u <= u'Z';
}

}  // namespace

const QStringList& GridSquares()
{
    static const QStringList squares = [] {
        QStringList list;
        list.reserve(18 * 18 * 100);
        // Nesting gives index = first*1800 + second*100 + digits: AB12 sits at 0*1800 + 1*100 + 12
        // = 112.
        for (char a = 'A'; a <= 'R'; ++a)
            for (char b = 'A'; b <= 'R'; ++b)
                for (char c = '0'; c <= '9'; ++c)
                    for (char d = '0'; d <= '9'; ++d) {
                        const char square[] = {a, b, c, d};
                        list.append(QString::fromLatin1(square, 4));
                    }
        return list;
    }();
    return squares;
}

bool IsGridSquare(const QString& text)
{
    if (text.size() != 4 && text.size() != 6)
        return false;
    if (!IsFieldLetter(text[0]) || !IsFieldLetter(text[1]) || !IsGridDigit(text[2]) || !IsGridDigit(text[3]))
        return false;
    // A subsquare is two letters: calls such as DL100R or MD047R begin like a square but go on in digits.
    return text.size() == 4 || (IsAsciiLetter(text[4]) && IsAsciiLetter(text[5]));
}

QString NormalizeGrid(const QString& text)
{
    switch (text.size()) {
    case 0: return text;
    case 4: return text.toUpper();
    // Only case is changed and nothing is validated: "fn42AB" becomes "FN" + "42ab" = "FN42ab".
    case 6: return text.left(2).toUpper() + text.mid(2).toLower();
    default:
        ShowError(QStringLiteral("Invalid grid"));
        return text;
    }
}

std::optional<TGeoPoint> GridSquareCentre(const QString& grid)
{
    if (!IsGridSquare(grid))
        return std::nullopt;
    const QString g = grid.toUpper();
    TGeoPoint p;
    // F is 5 and the digit is 4, so 179 - 100 - 8 = 71, the middle of the two-degree column from
    // 72 W to 70 W.
    p.Longitude = 179 - 20 * (g[0].unicode() - u'A') - 2 * (g[2].unicode() - u'0');
    // N is 13 and the digit is 2, so 130 - 89.5 + 2 = 42.5, the middle of the one-degree row;
    // characters 5 and 6 are never read.
    p.Latitude = 10 * (g[1].unicode() - u'A') - 89.5 + (g[3].unicode() - u'0');
    return p;
}

}  // namespace vexta
