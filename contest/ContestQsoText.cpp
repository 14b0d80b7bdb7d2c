#include "contest/ContestQsoText.h"

#include "contest/ContestQsoValues.h"

#include <QStringList>

namespace vexta {

namespace {

constexpr int kValueCount = QsoValueCount;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

void Append(QString& out, const QString& value)
{
    for (QChar c : value) {
        if (c == u'\\' || c == u'*' || c == u'>')
            out += u'\\';
        out += c;
    }
    out += u'*';
}

// The values after the first "<", up to the closing ">" or the end of the line.
QStringList SplitValues(const QString& line, qsizetype start)
{
    QStringList values;
    values.reserve(kValueCount);
    if (line.indexOf(u'\\', start) < 0) {
        // Nothing escaped: the values are slices between the stars, up to the ">".
        qsizetype end = line.indexOf(u'>', start);
        if (end < 0)
            end = line.size();
        while (values.size() < kValueCount) {
            const qsizetype star = line.indexOf(u'*', start);
            if (star < 0 || star >= end) {
                if (start < end)
                    values << line.mid(start, end - start);
                break;
            }
            values << line.mid(start, star - start);
            start = star + 1;
        }
        return values;
    }
    QString value;
    bool any = false;
    for (qsizetype i = start; i < line.size() && values.size() < kValueCount; ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            value += line[++i];
            any = true;
        } else if (c == u'*') {
            values << value;
            value.clear();
            any = false;
        } else if (c == u'>') {
            break;
        } else {
            value += c;
            any = true;
        }
    }
    if (any && values.size() < kValueCount)
        values << value;  // a line cut short keeps its last value
    return values;
}

}  // namespace

QString ContestQsoText(const TContestData& d)
{
    QString out = QStringLiteral("<");
    Append(out, QString::number(d.Qso));
    Append(out, d.Date.toString(kDateFormat));
    Append(out, d.Time.toString(kTimeFormat));
    Append(out, d.Call);
    for (const QString& value : SharedQsoValues(d))
        Append(out, value);
    out += u'>';
    return out;
}

bool ParseNetworkQso(TContestData& data, const QString& line)
{
    const qsizetype open = line.indexOf(u'<');
    if (open < 0)
        return false;
    QStringList v = SplitValues(line, open + 1);
    while (v.size() < kValueCount)
        v << QString();

    TContestData d = data;
    d.Date = QDate::fromString(v[1], kDateFormat);
    d.Time = QTime::fromString(v[2], kTimeFormat);
    if (!d.Date.isValid() || !d.Time.isValid())
        return false;
    QString why;
    if (!ReadFieldNumber(v[0], 16, d.Qso) || !ReadSharedQsoValues(v, d, why))
        return false;
    d.Call = v[3];
    data = std::move(d);
    return true;
}

}  // namespace vexta
