/*
 * Serves the logbook window to the trackers as their log source. Each call looks up the logbook
 * afresh, using the one given at construction or else the registered logbook window. When there is
 * no logbook, a call gives false or an empty name.
 */
#include "trackers/TrackerLogSource.h"

#include "core/WindowRegistry.h"
#include "logbook/Logbook2.h"
#include "logbook/LogbookQsl.h"
#include "platform/MessageService.h"

namespace vexta {

TLogbook2* TLogbookLogSource::Logbook() const
{
    // The registry is asked on every call, so a logbook window opened after this source was made
    // is still found; dynamic_cast gives null when the registered window is not a TLogbook2.
    return logbook_ ? logbook_ : dynamic_cast<TLogbook2*>(Windows().Get(TWindowId::Logbook2));
}

bool TLogbookLogSource::CheckLogReady()
{
    TLogbook2* logbook = Logbook();
    if (!logbook) {
        ShowError(QStringLiteral("No log file currently active in logbook"));
        return false;
    }
    return logbook->CheckLogReady();
}

QString TLogbookLogSource::LogName()
{
    TLogbook2* logbook = Logbook();
    return logbook ? logbook->GetLogName() : QString();
}

bool TLogbookLogSource::ReadLog(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists)
{
    TLogbook2* logbook = Logbook();
    // No logbook counts as a failed read; otherwise a TLogbookQsl over the logbook does the single
    // walk for all requested kinds.
    return logbook && TLogbookQsl(*logbook).ReadLogForTrackers(kinds, lists);
}

}  // namespace vexta
