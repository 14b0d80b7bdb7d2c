#include "contest/ContestRates.h"

#include <cstddef>

namespace vexta {

namespace {

constexpr double kHour = 0.04167;
constexpr double kTenMinutes = 0.00694;

}  // namespace

bool ComputeRates(const std::vector<double>& times, int upToRow, int& hourCount, int& tenMinuteCount)
{
    hourCount = 0;
    tenMinuteCount = 0;
    if (times.size() <= 10 || upToRow < 1 || upToRow > int(times.size()))
        return false;
    const double reference = times[size_t(upToRow - 1)];
    for (int i = upToRow - 1; i >= 0; --i) {
        const double difference = reference - times[size_t(i)];
        if (difference > kHour)
            break;
        ++hourCount;
        if (difference < kTenMinutes)
            ++tenMinuteCount;
    }
    return true;
}

QString ElapsedText(double days)
{
    const long long seconds = days > 0 ? static_cast<long long>(days * 86400 + 0.5) : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar('0'))
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

void TOperatingTime::Reset()
{
    reference_ = 0;
    operating_ = 0;
}

void TOperatingTime::Add(double time)
{
    if (reference_ == 0) {
        reference_ = time;
        return;
    }
    if (time < reference_)
        return;
    const double gap = time - reference_;
    if (threshold_ == 0 || gap < threshold_)
        operating_ += gap;
    reference_ = time;
}

}  // namespace vexta
