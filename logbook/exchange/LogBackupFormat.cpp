#include "logbook/exchange/LogBackupFormat.h"

#include "core/TextUtils.h"

#include <cmath>

namespace vexta {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr const char* kEscapedMark = "1";

QString Escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '*': out += QLatin1String("\\*"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        default: out += c;
        }
    }
    return out;
}

// Splits at every "*" that is a separator; the text after the last "*" is no value.
QStringList SplitValues(const QString& line, bool escaped)
{
    // A value without a backslash is copied whole (one allocation, not one growth per character).
    QStringList values;
    values.reserve(64);
    const qsizetype size = line.size();
    qsizetype start = 0;
    while (start <= size) {
        qsizetype end = start;
        bool hasEscape = false;
        while (end < size && line[end] != u'*') {
            if (escaped && line[end] == u'\\' && end + 1 < size) {
                hasEscape = true;
                ++end;  // the escaped character, a "*" too, belongs to the value
            }
            ++end;
        }
        if (end == size && start == size)
            break;  // nothing after the last separator
        if (!hasEscape) {
            values.append(line.mid(start, end - start));
        } else {
            QString value;
            value.reserve(end - start);
            for (qsizetype i = start; i < end; ++i) {
                const QChar c = line[i];
                if (c == u'\\' && i + 1 < end) {
                    const QChar n = line[++i];
                    if (n == u'r')
                        value += u'\r';
                    else if (n == u'n')
                        value += u'\n';
                    else if (n == u'*' || n == u'\\')
                        value += n;
                    else
                        value += c, value += n;
                    continue;
                }
                value += c;
            }
            values.append(value);
        }
        if (end == size)
            break;  // a line cut short still gives its last value
        start = end + 1;
    }
    return values;
}

}  // namespace

const std::array<TLogBackupFormat::TColumn, TLogBackupFormat::ColumnCount>& TLogBackupFormat::Columns()
{
    static const std::array<TColumn, ColumnCount> columns = {{
        {"Date", bkDate},           {"Time", bkTime},           {"Call", bkText},
        {"Band", bkNumber},         {"Mode", bkText},           {"Power", bkNumber},
        {"Sent", bkText},           {"Rcvd", bkText},           {"QSent", bkFlagX},
        {"QRcvd", bkFlagX},         {"Qth", bkText},            {"Name", bkText},
        {"Route", bkText},          {"Grid", bkText},           {"Country", bkText},
        {"Prefix", bkText},         {"CQ_Zone", bkNumber},      {"ITU_Zone", bkNumber},
        {"State", bkText},          {"County", bkText},         {"OptionButtons1", bkNumber},
        {"OptionButtons2", bkNumber}, {"OptionButtons3", bkNumber},
        {"OptionBox1", bkTrueFalse},  {"OptionBox2", bkTrueFalse},  {"OptionBox3", bkTrueFalse},
        {"OptionBox4", bkTrueFalse},  {"OptionBox5", bkTrueFalse},  {"OptionBox6", bkTrueFalse},
        {"OptionBox7", bkTrueFalse},  {"OptionBox8", bkTrueFalse},  {"OptionBox9", bkTrueFalse},
        {"OptionBox10", bkTrueFalse}, {"OptionBox11", bkTrueFalse}, {"OptionBox12", bkTrueFalse},
        {"OptionBox13", bkTrueFalse}, {"OptionBox14", bkTrueFalse}, {"OptionBox15", bkTrueFalse},
        {"OptionBox16", bkTrueFalse},
        {"WPX", bkText},            {"Freq", bkNumber},         {"IOTA", bkText},
        {"Operator", bkText},       {"DxccNumber", bkNumber},   {"User1", bkText},
        {"User2", bkText},          {"User3", bkText},          {"User4", bkText},
        {"User5", bkText},          {"LotwSent", bkFlagX},      {"LotwRcvd", bkFlagX},
        {"QslSentDate", bkDayOrNone}, {"QslRcvdDate", bkDayOrNone}, {"LotwSentDate", bkDayOrNone},
        {"LotwRcvdDate", bkDayOrNone}, {"SatName", bkText},     {"SatMode", bkText},
        {"PropMode", bkText},       {"NewBandMode", bkTrueFalse},
    }};
    return columns;
}

QString TLogBackupFormat::CountLine(int count)
{
    return QString::number(count) + '*' + QLatin1String(kEscapedMark);
}

void TLogBackupFormat::ParseCountLine(const QString& line, int& count, bool& escaped)
{
    const QStringList parts = line.trimmed().split(u'*');
    bool ok = false;
    count = parts.value(0).trimmed().toInt(&ok);
    if (!ok || count < 0)
        count = 0;
    escaped = parts.size() > 1 && parts[1].trimmed() == QLatin1String(kEscapedMark);
}

QString TLogBackupFormat::DayNumber(const QDate& date)
{
    return date.isValid() ? QString::number(kDayZero.daysTo(date)) : QString();
}

QString TLogBackupFormat::DayFraction(const QTime& time)
{
    if (!time.isValid())
        return QString();
    return QString::number(time.msecsSinceStartOfDay() / 86400000.0, 'g', 15);
}

bool TLogBackupFormat::ReadDayNumber(const QString& text, QDate& date)
{
    date = QDate();
    if (text.trimmed().isEmpty())
        return true;
    double v = 0;
    if (!ReadPointOrCommaNumber(text, v) || std::fabs(v) > 3.0e6)
        return false;
    date = kDayZero.addDays(static_cast<qint64>(std::floor(v)));
    return true;
}

bool TLogBackupFormat::ReadDayFraction(const QString& text, QTime& time)
{
    time = QTime();
    if (text.trimmed().isEmpty())
        return true;
    double v = 0;
    if (!ReadPointOrCommaNumber(text, v) || std::fabs(v) > 3.0e6)
        return false;
    // Rounded to the second: a fraction written with 15 digits reads back to the time it was.
    long long seconds = std::llround((v - std::floor(v)) * 86400.0);
    seconds = std::clamp(seconds, 0LL, 86399LL);
    time = QTime(0, 0).addSecs(int(seconds));
    return true;
}

QString TLogBackupFormat::FormatRecord(const TBackupRecord& record)
{
    QString line;
    line.reserve(256);
    const auto& columns = Columns();
    for (int i = 0; i < ColumnCount; ++i) {
        const QVariant v = i < int(record.Values.size()) ? record.Values[size_t(i)] : QVariant();
        switch (columns[size_t(i)].Kind) {
        case bkDate: line += DayNumber(v.toDate()); break;
        case bkDayOrNone: line += DayNumber(v.toDate()); break;
        case bkTime: line += DayFraction(v.toTime()); break;
        case bkText: line += Escape(v.toString()); break;
        case bkNumber:
            if (!v.isNull())
                line += QString::number(v.toLongLong());
            break;
        case bkFlagX:
            if (v.toBool())
                line += u'X';
            break;
        case bkTrueFalse: line += v.toBool() ? QLatin1String("True") : QLatin1String("False"); break;
        }
        line += u'*';
    }
    if (record.Notes.isEmpty())
        line += u'*';
    for (const QString& note : record.Notes)
        line += Escape(note) + u'*';
    return line;
}

bool TLogBackupFormat::ParseRecord(const QString& line, bool escaped, TBackupRecord& record, QString& why)
{
    const QStringList values = SplitValues(line, escaped);
    const auto& columns = Columns();
    record.Values.assign(ColumnCount, QVariant());
    record.Notes.clear();
    for (int i = 0; i < ColumnCount; ++i) {
        const QString text = values.value(i);
        const TColumn& col = columns[size_t(i)];
        QVariant& out = record.Values[size_t(i)];
        switch (col.Kind) {
        case bkDate: {
            QDate d;
            if (!ReadDayNumber(text, d)) {
                why = QString("%1 is no date: %2").arg(col.Field, text);
                return false;
            }
            if (d.isValid())
                out = d;
            break;
        }
        case bkDayOrNone: {
            QDate d;
            // Anything but a day after day 0 restores as no date.
            if (ReadDayNumber(text, d) && d.isValid() && d > kDayZero)
                out = d;
            break;
        }
        case bkTime: {
            QTime t;
            if (!ReadDayFraction(text, t)) {
                why = QString("%1 is no time: %2").arg(col.Field, text);
                return false;
            }
            if (t.isValid())
                out = t;
            break;
        }
        case bkText: out = text; break;
        case bkNumber: {
            if (text.trimmed().isEmpty())
                break;
            double v = 0;
            if (!ReadPointOrCommaNumber(text, v) || std::fabs(v) > 2147483647.0) {
                why = QString("%1 is no number: %2").arg(col.Field, text);
                return false;
            }
            out = int(std::llround(v));
            break;
        }
        case bkFlagX:
        case bkTrueFalse: {
            const QString t = text.trimmed();
            out = t.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0 ||
                  t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            break;
        }
        }
    }
    for (qsizetype i = ColumnCount; i < values.size(); ++i)
        record.Notes.append(values[i]);
    if (record.Notes.size() == 1 && record.Notes[0].isEmpty())
        record.Notes.clear();  // the single empty value of a QSO without notes
    return true;
}

QStringList TLogBackupFormat::NotesLines(const QString& memo)
{
    if (memo.isEmpty())
        return {};
    QString text = memo;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace vexta
