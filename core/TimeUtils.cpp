#include "core/TimeUtils.h"

#include "core/AppState.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vexta {

namespace {

int64_t CounterNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QDateTime UtcNow()
{
    // The platform applies the time-zone and daylight bias itself; a network position runs on the
    // master's time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return ClockOffsetMs == 0 ? now : now.addMSecs(ClockOffsetMs);
}

QString TimeToHHMM(const QDateTime& time)
{
    return TimeToHHMM(time.time());
}

QString TimeToHHMM(const QTime& time)
{
    return PadLeftZeros(QString::number(time.hour()), 2) + PadLeftZeros(QString::number(time.minute()), 2);
}

bool TryParseTime(const QString& text, QTime& time)
{
    QString digits;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (!IsInteger(digits))
        return false;
    digits = PadLeftZeros(digits, 4);
    if (digits.size() != 4 && digits.size() != 6)
        return false;
    const int h = digits.mid(0, 2).toInt();
    const int m = digits.mid(2, 2).toInt();
    const int s = digits.size() == 6 ? digits.mid(4, 2).toInt() : 0;
    if (h >= 24 || m >= 60 || s >= 60)
        return false;
    time = QTime(h, m, s);
    return true;
}

int64_t PerformanceFrequency()
{
    return 1'000'000'000;  // the counter counts nanoseconds
}

int64_t BusyWait(int ms)
{
    // Callers pass 1..1000; anything else would divide by zero below.
    ms = std::clamp(ms, 1, 1000);
    const int64_t wait = PerformanceFrequency() / (1000 / ms);
    const int64_t start = CounterNow();
    int64_t elapsed = 0;
    do {
        std::this_thread::yield();
        elapsed = CounterNow() - start;
    } while (elapsed <= wait);
    return elapsed;
}

}  // namespace vexta
