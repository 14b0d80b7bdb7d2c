// Time helpers. Every logging time is UTC.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>

namespace vexta {

// UTC now, on the program's clock (ClockOffsetMs in core/AppState.h).
QDateTime UtcNow();
// Four digits "HHmm".
QString TimeToHHMM(const QDateTime& time);
QString TimeToHHMM(const QTime& time);
// A typed time: its digits, left-padded to four, as HHmm or HHmmss ("930" -> 09:30,
// "12:34:56" -> 12:34:56). False (time untouched) for any other length or an invalid time.
bool TryParseTime(const QString& text, QTime& time);
// Spins, yielding the processor in every turn, for about ms milliseconds (1..1000; the wait is
// Frequency div (1000 div ms) counter ticks). Returns the ticks that passed.
int64_t BusyWait(int ms);
// Ticks per second of the counter BusyWait spins on.
int64_t PerformanceFrequency();

}  // namespace vexta
