/*
 * Converts the stored date and time patterns to Qt patterns and formats dates with them. Tokenize
 * splits a pattern into runs of one field letter, quoted or plain literal text, and an am/pm
 * marker. DelphiToQtFormat maps each run to Qt's letters, using its neighbours to tell a minute
 * "m" from a month "m". Quote protects literal letters, and FormatDate applies the result in the C
 * locale.
 */
#include "core/DateFormats.h"

#include <QLocale>

namespace vexta {

const QStringList& DateFormatPatterns()
{
    static const QStringList patterns = {"mm/dd/yy",   "mm-dd-yy",    "mm/dd/yyyy", "mm-dd-yyyy",
                                         "yy/mm/dd",   "yy-mm-dd",    "yyyy/mm/dd", "yyyy-mm-dd",
                                         "dd-mmm-yy",  "dd-mmm-yyyy", "dd mmm yy",  "dd mmm yyyy"};
    return patterns;
}

QString DateFormatPattern(int index)
{
    const QStringList& all = DateFormatPatterns();
    // An index outside the list falls back to the first pattern, so index 12 or -1 gives
    // "mm/dd/yy".
    return index >= 0 && index < all.size() ? all[index] : all[0];
}

namespace {

struct Token {
    QChar letter;  // lower case; 0 for literal text
    int count = 0;
    QString text;  // literal text
};

// A run of the same field letter in either case becomes one token with its length. Text between
// matching quotes, or to the end when none closes it, stays literal, and "am/pm" becomes an 'a'
// token. So "hh:nn" gives h×2, ":" and n×2.
QList<Token> Tokenize(const QString& p)
{
    QList<Token> out;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        if (c == '"' || c == '\'') {
            const int end = p.indexOf(p[i], i + 1);
            const int stop = end < 0 ? int(p.size()) : end;
            out.append({QChar(), 0, p.mid(i + 1, stop - i - 1)});
            i = stop + 1;
        } else if (QStringLiteral("dmyhnsz").contains(c)) {
            int n = 1;
            while (i + n < p.size() && p[i + n].toLower() == c)
                ++n;
            out.append({c, n, QString()});
            i += n;
        } else if (p.mid(i, 5).compare("am/pm", Qt::CaseInsensitive) == 0) {
            out.append({QChar('a'), 1, QString()});
            i += 5;
        } else {
            out.append({QChar(), 0, QString(p[i])});
            ++i;
        }
    }
    return out;
}

// Letters are gathered into single-quoted runs so Qt reads them as text, not fields, and a quote
// becomes Qt's doubled quote. So "at 5" gives "'at' 5".
QString Quote(const QString& text)
{
    QString out;
    QString pending;
    auto flush = [&] {
        if (!pending.isEmpty())
            out += '\'' + pending + '\'';
        pending.clear();
    };
    for (QChar c : text) {
        if (c == '\'') {
            flush();
            out += "''";
        } else if (c.isLetter()) {
            pending += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

}  // namespace

QString DelphiToQtFormat(const QString& pattern)
{
    const QList<Token> tokens = Tokenize(pattern);
    // The whole pattern is checked first because an hour that comes before the am/pm marker must
    // already become 12-hour "h" rather than 24-hour "H".
    bool ampm = false;
    for (const Token& t : tokens)
        ampm = ampm || t.letter == 'a';

    QString out;
    QChar lastField;  // the previous date or time field, to tell minutes from months
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.letter.isNull()) {
            out += Quote(t.text);
            continue;
        }
        const char l = char(t.letter.unicode());
        switch (l) {
        case 'd':
            out += QString(std::min(t.count, 4), 'd');
            break;
        case 'y':
            // One or two y's give a two-digit year, and three or more give four digits.
            out += t.count <= 2 ? "yy" : "yyyy";
            break;
        case 'h':
            out += QString(std::min(t.count, 2), ampm ? 'h' : 'H');
            break;
        case 'n':
            out += QString(std::min(t.count, 2), 'm');
            break;
        case 's':
            out += QString(std::min(t.count, 2), 's');
            break;
        case 'z':
            out += "zzz";
            break;
        case 'a':
            out += "AP";
            break;
        // An "m" is a minute when it follows an hour or the next field is seconds, and only in
        // runs of at most two. The search for the next field skips literal tokens. So "hh:mm:ss"
        // without am/pm gives "HH:mm:ss", "mm/dd/yy" gives "MM/dd/yy", and "mmm" stays "MMM", the
        // short month name.
        case 'm': {
            QChar next;
            for (int j = i + 1; j < tokens.size() && next.isNull(); ++j)
                next = tokens[j].letter;
            const bool minute = (lastField == 'h' || next == 's') && t.count <= 2;
            out += QString(std::min(t.count, 4), minute ? 'm' : 'M');
            break;
        }
        }
        lastField = t.letter;
    }
    return out;
}

QString FormatDate(const QDate& date, const QString& pattern)
{
    return QLocale::c().toString(date, DelphiToQtFormat(pattern));
}

}  // namespace vexta
