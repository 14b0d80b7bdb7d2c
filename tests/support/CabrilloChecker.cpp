#include "tests/support/CabrilloChecker.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace vexta::test {
namespace {

QSet<QString> Words(std::initializer_list<const char*> words)
{
    QSet<QString> set;
    for (const char* w : words)
        set.insert(QString::fromLatin1(w));
    return set;
}

// The header tags of the published Cabrillo format; "X-" tags are the sponsors' own and pass.
const QSet<QString>& KnownTags()
{
    static const QSet<QString> tags = Words({
        "START-OF-LOG", "END-OF-LOG", "CALLSIGN", "CONTEST", "CATEGORY-ASSISTED", "CATEGORY-BAND",
        "CATEGORY-MODE", "CATEGORY-OPERATOR", "CATEGORY-POWER", "CATEGORY-STATION", "CATEGORY-TIME",
        "CATEGORY-TRANSMITTER", "CATEGORY-OVERLAY", "CERTIFICATE", "CLAIMED-SCORE", "CLUB", "CREATED-BY",
        "EMAIL", "GRID-LOCATOR", "LOCATION", "NAME", "ADDRESS", "ADDRESS-CITY", "ADDRESS-STATE-PROVINCE",
        "ADDRESS-POSTALCODE", "ADDRESS-COUNTRY", "OPERATORS", "OFFTIME", "SOAPBOX", "QSO", "X-QSO", "DEBUG",
        // Version 2.0 tags a version 3.0 reader still takes.
        "CATEGORY", "ARRL-SECTION", "QTH", "IOTA-ISLAND-NAME",
        // The RSGB IOTA contest's own.
        "CATEGORY-DXPEDITION",
    });
    return tags;
}

// Tags that may appear more than once.
const QSet<QString>& RepeatedTags()
{
    static const QSet<QString> tags = Words({"ADDRESS", "SOAPBOX", "OPERATORS", "OFFTIME", "QSO", "X-QSO", "DEBUG"});
    return tags;
}

const QMap<QString, QSet<QString>>& CategoryValues()
{
    static const QMap<QString, QSet<QString>> values{
        {"CATEGORY-ASSISTED", Words({"ASSISTED", "NON-ASSISTED"})},
        {"CATEGORY-BAND", Words({"ALL", "160M", "80M", "40M", "20M", "15M", "10M", "6M", "4M", "2M", "222", "432",
                                 "902", "1.2G", "2.3G", "3.4G", "5.7G", "10G", "24G", "47G", "75G", "122G", "134G",
                                 "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"})},
        {"CATEGORY-MODE", Words({"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"})},
        {"CATEGORY-OPERATOR", Words({"SINGLE-OP", "MULTI-OP", "CHECKLOG"})},
        {"CATEGORY-POWER", Words({"HIGH", "LOW", "QRP"})},
        {"CATEGORY-STATION", Words({"DISTRIBUTED", "FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED",
                                    "ROVER-UNLIMITED", "EXPEDITION", "HQ", "SCHOOL", "EXPLORER"})},
        {"CATEGORY-TIME", Words({"6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS"})},
        {"CATEGORY-TRANSMITTER", Words({"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"})},
        {"CATEGORY-OVERLAY", Words({"CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH", "OVER-50"})},
        {"CERTIFICATE", Words({"YES", "NO"})},
    };
    return values;
}

// The one-line CATEGORY of version 2.0: operator, band, power, then an optional mode.
const QSet<QString>& OperatorWords2()
{
    static const QSet<QString> words =
        Words({"SINGLE-OP", "SINGLE-OP-ASSISTED", "MULTI-ONE", "MULTI-TWO", "MULTI-MULTI", "SCHOOL-CLUB", "SWL",
               "CHECKLOG", "SINGLE-OP-PORTABLE", "ROVER", "MULTI-LIMITED", "MULTI-UNLIMITED",
               // The UK DX RTTY contest's own, the power in the word.
               "SOAB-LP", "SOAB-HP", "MOST_HP"});
    return words;
}
const QSet<QString>& BandWords2()
{
    static const QSet<QString> words = Words({"ALL", "160M", "80M", "40M", "20M", "15M", "10M", "LIMITED"});
    return words;
}

const QRegularExpression& CallPattern()
{
    // Letters and digits with portable parts; at least one letter and one digit.
    static const QRegularExpression re(QStringLiteral("^(?=.*[A-Z])(?=.*[0-9])[A-Z0-9]+(/[A-Z0-9]+)*$"));
    return re;
}

bool IsHfKilohertz(const QString& text)
{
    bool ok = false;
    const int khz = text.toInt(&ok);
    if (!ok || text.startsWith('0'))
        return false;
    static const int edges[][2] = {{1800, 2000},   {3500, 4000},   {5330, 5410},   {7000, 7300},   {10100, 10150},
                                   {14000, 14350}, {18068, 18168}, {21000, 21450}, {24890, 24990}, {28000, 29700}};
    for (const auto& band : edges)
        if (khz >= band[0] && khz <= band[1])
            return true;
    return false;
}

QString FieldError(const TCabrilloField& field, const QString& value)
{
    static const QSet<QString> bands = Words({"50", "70", "144", "222", "432", "902", "1.2G", "2.3G", "3.4G", "5.7G",
                                              "10G", "24G", "47G", "75G", "122G", "134G", "241G", "LIGHT"});
    static const QSet<QString> modes = Words({"CW", "PH", "FM", "RY", "DG"});
    static const QRegularExpression report(QStringLiteral("^[1-5][1-9][1-9]?$"));
    static const QRegularExpression time(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression state(QStringLiteral("^([A-Z]{2}|DX)$"));
    bool good = true;
    switch (field.Kind) {
    case TCabrilloFieldKind::Frequency: good = IsHfKilohertz(value) || bands.contains(value); break;
    case TCabrilloFieldKind::Mode: good = modes.contains(value); break;
    case TCabrilloFieldKind::Date:
        good = value.size() == 10 && QDate::fromString(value, QStringLiteral("yyyy-MM-dd")).isValid();
        break;
    case TCabrilloFieldKind::Time:
        good = time.match(value).hasMatch() && QTime::fromString(value, QStringLiteral("HHmm")).isValid();
        break;
    case TCabrilloFieldKind::Call: good = CallPattern().match(value).hasMatch(); break;
    case TCabrilloFieldKind::Report: good = report.match(value).hasMatch(); break;
    case TCabrilloFieldKind::CqZone: {
        bool ok = false;
        const int zone = value.toInt(&ok);
        good = ok && value.size() <= 2 && zone >= 1 && zone <= 40;
        break;
    }
    case TCabrilloFieldKind::StateOrDx: good = state.match(value).hasMatch(); break;
    case TCabrilloFieldKind::Text: good = !value.isEmpty(); break;
    }
    return good ? QString() : field.Name + " \"" + value + "\" is not valid";
}

struct TToken {
    QString Text;
    int Column;  // 1-based
};

std::vector<TToken> Tokens(const QString& text, int firstColumn)
{
    std::vector<TToken> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const qsizetype start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        if (i > start)
            tokens.push_back({text.mid(start, i - start), firstColumn + int(start)});
    }
    return tokens;
}

void CheckQso(int lineNo, const QString& line, const TCabrilloTemplate& qsoTemplate, TCabrilloCheck& check,
              QString& lastMoment)
{
    auto fail = [&](const QString& what) { check.Errors << "line " + QString::number(lineNo) + ": " + what; };
    const std::vector<TToken> tokens = Tokens(line.mid(4), 5);  // after "QSO:"
    if (line.size() < 5 || line[4] != ' ')
        fail("no blank after QSO:");
    QStringList fields;
    for (const TToken& t : tokens)
        fields << t.Text;
    check.Qsos.push_back(fields);
    // The template's fields, optionally followed by the transmitter number of multi-transmitter logs.
    if (tokens.size() != qsoTemplate.size() && tokens.size() != qsoTemplate.size() + 1) {
        fail("QSO has " + QString::number(tokens.size()) + " fields, the template " +
             QString::number(qsoTemplate.size()));
        return;
    }
    int previousEnd = 4;  // "QSO:" ends in column 4
    for (size_t i = 0; i < qsoTemplate.size() && i < tokens.size(); ++i) {
        const TCabrilloField& field = qsoTemplate[i];
        const TToken& token = tokens[i];
        const QString error = FieldError(field, token.Text);
        if (!error.isEmpty())
            fail(error);
        if (field.Column > 0) {
            // In its column; or, when the value before reached into it, one blank after that value.
            const bool pushed = previousEnd >= field.Column - 1;
            const int expected = pushed ? previousEnd + 2 : field.Column;
            if (field.Kind == TCabrilloFieldKind::Frequency && !pushed) {
                // Right-aligned within its five columns.
                if (token.Column + token.Text.size() - 1 != field.Column + 4 && token.Column != field.Column)
                    fail(field.Name + " is not in columns " + QString::number(field.Column) + "-" +
                         QString::number(field.Column + 4));
            } else if (field.Width > 0 && !pushed) {
                if (token.Column + token.Text.size() - 1 != field.Column + field.Width - 1)
                    fail(field.Name + " is not right-aligned in columns " + QString::number(field.Column) + "-" +
                         QString::number(field.Column + field.Width - 1));
            } else if (token.Column != expected) {
                fail(field.Name + " starts in column " + QString::number(token.Column) + ", expected " +
                     QString::number(expected));
            }
        }
        previousEnd = token.Column + int(token.Text.size()) - 1;
    }
    if (tokens.size() == qsoTemplate.size() + 1 && !QRegularExpression("^[01]$").match(tokens.back().Text).hasMatch())
        fail("transmitter number \"" + tokens.back().Text + "\" is not 0 or 1");
    // QSOs in time order.
    int dateAt = -1, timeAt = -1;
    for (size_t i = 0; i < qsoTemplate.size(); ++i) {
        if (qsoTemplate[i].Kind == TCabrilloFieldKind::Date && dateAt < 0)
            dateAt = int(i);
        if (qsoTemplate[i].Kind == TCabrilloFieldKind::Time && timeAt < 0)
            timeAt = int(i);
    }
    if (dateAt >= 0 && timeAt >= 0) {
        const QString moment = tokens[size_t(dateAt)].Text + " " + tokens[size_t(timeAt)].Text;
        if (moment < lastMoment)
            fail("QSO at " + moment + " is earlier than the one before (" + lastMoment + ")");
        lastMoment = moment;
    }
}

void CheckHeaderValue(int lineNo, const QString& tag, const QString& value, const QString& version,
                      TCabrilloCheck& check)
{
    auto fail = [&](const QString& what) { check.Errors << "line " + QString::number(lineNo) + ": " + what; };
    const QString trimmed = value.trimmed();
    if (tag == u"CALLSIGN") {
        if (!CallPattern().match(trimmed).hasMatch())
            fail("CALLSIGN \"" + trimmed + "\" is not a call");
    } else if (tag == u"CONTEST") {
        if (!QRegularExpression("^[A-Z0-9][A-Z0-9-]*$").match(trimmed).hasMatch())
            fail("CONTEST \"" + trimmed + "\" is not a contest name");
    } else if (tag == u"CLAIMED-SCORE") {
        if (!QRegularExpression("^[0-9]+$").match(trimmed).hasMatch())
            fail("CLAIMED-SCORE \"" + trimmed + "\" is not a whole number");
    } else if (tag == u"OPERATORS") {
        for (QString call : trimmed.split(' ', Qt::SkipEmptyParts)) {
            if (call.startsWith('@'))
                call.remove(0, 1);  // the host station
            if (!CallPattern().match(call).hasMatch())
                fail("OPERATORS entry \"" + call + "\" is not a call");
        }
    } else if (tag == u"CATEGORY") {
        const QStringList words = trimmed.split(' ');
        if (words.contains(QString()))
            fail("CATEGORY has an empty word: \"" + value + "\"");
        static const QSet<QString> powers = Words({"HIGH", "LOW", "QRP"});
        static const QSet<QString> modes = Words({"CW", "SSB", "MIXED", "RTTY", "DIGI", "FM"});
        if (words.size() < 1 || words.size() > 4)
            fail("CATEGORY needs operator, band and power words (and a mode): \"" + value + "\"");
        if (words.size() >= 1 && !OperatorWords2().contains(words[0]))
            fail("CATEGORY operator \"" + words[0] + "\" is not valid");
        if (words.size() >= 2 && !BandWords2().contains(words[1]))
            fail("CATEGORY band \"" + words[1] + "\" is not valid");
        if (words.size() >= 3 && !powers.contains(words[2]))
            fail("CATEGORY power \"" + words[2] + "\" is not valid");
        if (words.size() >= 4 && !modes.contains(words[3]))
            fail("CATEGORY mode \"" + words[3] + "\" is not valid");
    } else if (CategoryValues().contains(tag)) {
        QSet<QString> allowed = CategoryValues().value(tag);
        if (tag == u"CATEGORY-OVERLAY" && version == u"2.0")
            allowed.insert(QStringLiteral("BAND-LIMITED"));
        if (!allowed.contains(trimmed.toUpper()))
            fail(tag + " \"" + trimmed + "\" is not valid");
    }
}

}  // namespace

TCabrilloTemplate CqWwTemplate(bool rtty)
{
    using K = TCabrilloFieldKind;
    TCabrilloTemplate t{{"freq", K::Frequency, 6}, {"mo", K::Mode, 12},     {"date", K::Date, 15},
                        {"time", K::Time, 26},     {"call sent", K::Call, 31}, {"rst sent", K::Report, 45},
                        {"zone sent", K::CqZone, 49}};
    if (rtty)
        t.push_back({"state sent", K::StateOrDx, 52});
    t.push_back({"call rcvd", K::Call, 56});
    t.push_back({"rst rcvd", K::Report, 70});
    t.push_back({"zone rcvd", K::CqZone, 74});
    if (rtty)
        t.push_back({"state rcvd", K::StateOrDx, 77});
    return t;
}

TCabrilloCheck CheckCabrillo(const QStringList& lines, const TCabrilloTemplate& qsoTemplate)
{
    TCabrilloCheck check;
    auto fail = [&](int lineNo, const QString& what) {
        check.Errors << "line " + QString::number(lineNo) + ": " + what;
    };
    static const QRegularExpression tagLine(QStringLiteral("^([A-Z0-9-]+):( (.*))?$"));
    bool seenQso = false, ended = false;
    QString lastMoment;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString& line = lines[i];
        if (ended) {
            if (!line.trimmed().isEmpty())
                fail(lineNo, "text after END-OF-LOG:");
            continue;
        }
        for (QChar c : line)
            if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
                fail(lineNo, "character " + QString::number(c.unicode()) + " is not printable ASCII");
                break;
            }
        const QRegularExpressionMatch m = tagLine.match(line);
        if (!m.hasMatch()) {
            fail(lineNo, "not a \"TAG: value\" line: \"" + line + "\"");
            continue;
        }
        const QString tag = m.captured(1);
        const QString value = m.captured(3);
        if (!KnownTags().contains(tag) && !tag.startsWith(u"X-"))
            fail(lineNo, "unknown tag " + tag);
        if (i == 0 && tag != u"START-OF-LOG")
            fail(lineNo, "the log does not start with START-OF-LOG:");
        if (tag == u"START-OF-LOG") {
            if (i != 0)
                fail(lineNo, "START-OF-LOG: is not the first line");
            check.Version = value.trimmed();
            if (check.Version != u"2.0" && check.Version != u"3.0")
                fail(lineNo, "version \"" + check.Version + "\" is not 2.0 or 3.0");
            continue;
        }
        if (tag == u"END-OF-LOG") {
            ended = true;
            continue;
        }
        if (tag == u"QSO") {
            seenQso = true;
            CheckQso(lineNo, line, qsoTemplate, check, lastMoment);
            continue;
        }
        if (seenQso && tag != u"X-QSO")
            fail(lineNo, "header tag " + tag + " after the QSO lines");
        if (check.Tags.contains(tag) && !RepeatedTags().contains(tag))
            fail(lineNo, tag + " appears more than once");
        check.Tags[tag] << value;
        CheckHeaderValue(lineNo, tag, value, check.Version, check);
    }
    if (!ended)
        check.Errors << "the log does not end with END-OF-LOG:";
    for (const char* required : {"CALLSIGN", "CONTEST"})
        if (check.Tags.value(QString::fromLatin1(required)).value(0).trimmed().isEmpty())
            check.Errors << QString::fromLatin1(required) + " is missing";
    if (check.Version == u"2.0" && !check.Tags.contains("CATEGORY") && !check.Tags.contains("CATEGORY-OPERATOR"))
        check.Errors << "no category";
    return check;
}

TCabrilloCheck CheckCabrilloFile(const QString& fileName, const TCabrilloTemplate& qsoTemplate)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        TCabrilloCheck check;
        check.Errors << "cannot read " + fileName + ": " + file.errorString();
        return check;
    }
    QString text = QString::fromLatin1(file.readAll());
    text.replace("\r\n", "\n");
    if (text.endsWith('\n'))
        text.chop(1);
    return CheckCabrillo(text.split('\n'), qsoTemplate);
}

}  // namespace vexta::test
