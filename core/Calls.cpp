#include "core/Calls.h"

#include <QStringList>

namespace vexta {

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool HasDigit(const QString& text)
{
    for (QChar c : text)
        if (IsDigit(c))
            return true;
    return false;
}

// Suffixes that say how or where a station operates, not which prefix it counts for.
bool IsOperatingSuffix(const QString& text)
{
    static const QStringList suffixes{"AA", "AE", "AG", "P", "M", "MM", "AM", "QRP", "QRPP", "LH"};
    return suffixes.contains(text);
}

// Leading letters and the digits after them, or, for a base that begins with a digit, its leading
// digits, the letters after them and the digits after those.
QString PrefixOf(const QString& base)
{
    qsizetype i = 0;
    auto skip = [&](bool (*is)(QChar)) {
        while (i < base.size() && is(base[i]))
            ++i;
    };
    if (base.isEmpty())
        return QString();
    if (IsLetter(base[0])) {
        skip(IsLetter);
        skip(IsDigit);
    } else if (IsDigit(base[0])) {
        skip(IsDigit);
        skip(IsLetter);
        skip(IsDigit);
    }
    return base.left(i);
}

}  // namespace

bool LooksLikeCall(const QString& text)
{
    bool digit = false, letter = false;
    for (QChar c : text) {
        digit = digit || IsDigit(c);
        letter = letter || IsLetter(c);
    }
    return text.size() > 2 && digit && letter;
}

QString StripCallSuffix(const QString& call)
{
    const qsizetype slash = call.indexOf(u'/');
    if (slash >= 0 && slash + 1 > call.size() / 2)
        return call.left(slash);
    return call;
}

QString LastDigit(const QString& text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (IsDigit(text[i]))
            return QString(text[i]);
    return QString();
}

QString WpxPrefix(const QString& call)
{
    const QString upper = call.toUpper();
    QString left = upper, right;
    const qsizetype slash = upper.indexOf(u'/');
    if (slash >= 0) {
        left = upper.left(slash);
        right = upper.mid(slash + 1);
    }
    if (IsOperatingSuffix(right))
        right.clear();
    if (left.size() < right.size())
        std::swap(left, right);
    else if (left.size() == right.size())
        return QStringLiteral("Unknown");

    QString base;
    if (right.size() == 1 && IsLetter(right[0]))
        base = right;
    else
        base = right.size() < 2 ? left : right;
    if (!HasDigit(base))
        return base.left(2) + u'0';

    // Left is the longer part, so the shorter of the two is right.
    base = right.size() < 2 ? left : right;
    QString prefix = PrefixOf(base);
    if (right.size() == 1 && IsDigit(right[0]) && !prefix.isEmpty())
        prefix[prefix.size() - 1] = right[0];  // a call area designator
    return prefix;
}

}  // namespace vexta
