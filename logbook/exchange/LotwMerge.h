// Merges a LoTW report into a log: every QSO the report confirms (QSL_RCVD "Y") is marked received through
// LoTW with the report's QSLRDATE. A QSO matches on call (exactly), date, time to the minute, band and mode
// as LoTW reports modes; a QSO already marked keeps its date and is not counted again. The user's own
// ADIF export lying in the LoTW folder confirms nothing, since it carries no QSL_RCVD "Y".
#pragma once

#include "logbook/exchange/LotwData.h"

#include <QDate>
#include <QString>

#include <functional>

namespace vexta {

class TLogInterface;

struct TLotwMergeResult {
    bool Ok = false;
    bool Cancelled = false;  // the marks made until then are kept and counted
    int Records = 0;         // report records read
    int Confirmations = 0;   // of them, QSOs LoTW confirmed
    int Marked = 0;          // log QSOs newly marked
    QString Error;
};

class TLotwMerge {
public:
    explicit TLotwMerge(TLogInterface& frame);

    // The whole merge over the frame's log, with its progress dialogs; the current record stays.
    TLotwMergeResult MergeFile(const QString& reportFile);

    // The confirmation date of a report record: its QSLRDATE, else today.
    std::function<QDate()> Today;

private:
    TLogInterface& frame_;
};

}  // namespace vexta
