// QSO rates and operating time of a contest log.
#pragma once

#include <QString>

#include <vector>

namespace vexta {

// The QSOs within the hour (reference minus time at most 0.04167 days) and within ten minutes (less
// than 0.00694 days) up to entry upToRow (1-based) of the times list, walking back from it and stopping
// at the first time beyond the hour. Nothing (false) with 10 QSOs or fewer or a row outside the list.
bool ComputeRates(const std::vector<double>& times, int upToRow, int& hourCount, int& tenMinuteCount);

// An operating time (days) as "HH:mm:ss", the hours counting 24 for every whole day ("27:05:00").
QString ElapsedText(double days);

// Operating time: the gaps between consecutive QSOs shorter than the off-time threshold (every gap
// when it is 0). It never shrinks, and its reference never moves back: a QSO older than the last one
// counted (inserted later, from a slow clock) adds nothing.
class TOperatingTime {
public:
    void SetOffTime(int minutes) { threshold_ = minutes / 1440.0; }
    double Threshold() const { return threshold_; }
    // Clears the time; the next QSO counted becomes the reference.
    void Reset();
    // Counts a QSO at a day number.
    void Add(double time);
    double OperatingTime() const { return operating_; }  // days
    double Reference() const { return reference_; }

private:
    double threshold_ = 0;
    double reference_ = 0;
    double operating_ = 0;
};

}  // namespace vexta
