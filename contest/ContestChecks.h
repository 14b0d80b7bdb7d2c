// Small checks of the contest engine: signal reports and the mode a log's file name stands for.
#pragma once

#include <QString>

#include <cstdint>

namespace vexta {

// At least two characters, "1".."5" then "1".."9"; unless Mode is 2 (SSB) a third "1".."9". Characters
// after those are not looked at.
bool IsValidRst(const QString& report, int mode);

// Cuts Sent to 3 characters (CW, RTTY) or 2 (SSB), then: Sent invalid -> "Invalid Sent RST" and 2;
// else Rcvd invalid -> "Invalid Received RST" and 1; 0 when both pass. One problem is shown at a time.
int CheckContestRst(const QString& sent, const QString& rcvd, int mode);
// The same check without a box: the result, and the message for a problem.
int ContestRstProblem(const QString& sent, const QString& rcvd, int mode, QString& message);

// 1 when the text holds "CW", else 2 for "SSB", else 3 for "RTTY", else 0. A path counts by its file's
// base name only, so a folder named "CW" does not make every log in it a CW log.
std::uint8_t ContestModeFromText(const QString& text);

}  // namespace vexta
