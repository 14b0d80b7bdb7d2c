#include "contest/ContestData.h"

#include "core/TextUtils.h"

namespace vexta {

void ClearContestData(TContestData& data)
{
    TContestData cleared;
    cleared.Aux2Flag = data.Aux2Flag;
    cleared.Mult1Field = data.Mult1Field;
    cleared.Mult2Field = data.Mult2Field;
    cleared.Mult1Kind = data.Mult1Kind;
    cleared.Mult2Kind = data.Mult2Kind;
    data = std::move(cleared);
}

double QsoDayNumber(const QDate& date, const QTime& time)
{
    static const QDate kDayZero(1899, 12, 30);
    if (!date.isValid())
        return 0;
    const double day = double(kDayZero.daysTo(date));
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return day + fraction;
}

bool ReadFieldNumber(const QString& text, int bits, int& value)
{
    const bool negative = text.startsWith(u'-');
    const QString digits = negative ? text.mid(1) : text;
    if (!IsInteger(digits)) {
        value = 0;
        return true;
    }
    bool ok = false;
    qint64 n = digits.toLongLong(&ok);
    const qint64 high = (qint64(1) << (bits - 1)) - 1;
    if (!ok || n > high + (negative ? 1 : 0))
        return false;
    value = int(negative ? -n : n);
    return true;
}

}  // namespace vexta
