#include "logbook/LogbookQsl.h"

#include "core/CommandCodes.h"
#include "core/WindowRegistry.h"
#include "logbook/LogInterface.h"
#include "logbook/Logbook2.h"
#include "logbook/QslListLink.h"
#include "logbook/TrackerResync.h"
#include "platform/MessageService.h"

#include <memory>

namespace vexta {

TLogbookQsl::TLogbookQsl(TLogbook2& logbook) : logbook_(logbook) {}

TLogTrackerLinks TLogbookQsl::Links() const
{
    TLogTrackerLinks links;
    links.Trackers = logbook_.EntryTrackers();
    links.Scans = scans_ ? scans_ : dynamic_cast<ILogTrackerScans*>(links.Trackers);
    links.QslList = qslList_ ? qslList_ : Windows().As<IQslList>(TWindowId::QSLing);
    links.QslNoteField = logbook_.QslNoteField();
    return links;
}

void TLogbookQsl::ToggleQslRcvd()
{
    TLogInterface& frame = logbook_.CurrentFrame();
    if (!frame.CheckLogReady())
        return;
    TLogTrackerScan scan(frame, Links());
    const std::optional<bool> received = scan.ToggleQRcvd();
    if (!received) {
        ShowError(QStringLiteral("Error accessing Qso record"));
        return;
    }
    if (*received && !scan.ReportQslReceived())
        ShowError(QStringLiteral("Error updating trackers"));
    logbook_.UpdateStatus();
}

void TLogbookQsl::ToggleQslSent()
{
    TLogInterface& frame = logbook_.CurrentFrame();
    if (!frame.CheckLogReady())
        return;
    const TLogTrackerLinks links = Links();
    TLogTrackerScan scan(frame, links);
    TQSLData data;
    try {
        data = scan.CurrentQslData();
    } catch (const ETableError&) {
        ShowError(QStringLiteral("Error accessing Qso record"));
        return;
    }
    const std::optional<bool> sent = scan.ToggleQSent();
    if (!sent) {
        // The flag is as it was, so the QSL list is left alone.
        ShowError(QStringLiteral("Error accessing Qso record"));
        return;
    }
    if (links.QslList) {
        QString why;
        if (!links.QslList->UpdateQslList(data, *sent ? IQslList::kAdd : IQslList::kRemove, &why)) {
            // Flag and list stay in step: the flag goes back.
            scan.ToggleQSent();
            ShowError("Error accessing Qso record\n" + why);
        }
    }
    logbook_.UpdateStatus();
}

void TLogbookQsl::QueueNewBandModeQsls()
{
    TLogInterface& frame = logbook_.CurrentFrame();
    if (!frame.CheckLogReady())
        return;
    TLogTrackerScan(frame, Links()).QueueNewBandModeQsls();
    logbook_.UpdateStatus();
}

void TLogbookQsl::ResetNewBandModes()
{
    TLogInterface& frame = logbook_.CurrentFrame();
    if (!frame.CheckLogReady())
        return;
    TLogTrackerScan(frame, Links()).RescanNewBandModes();
    logbook_.UpdateStatus();
}

bool TLogbookQsl::ReadLogForTracker(int kind, TTrackerLogLists& lists)
{
    std::vector<TTrackerLogLists> all;
    if (!ReadLogForTrackers({kind}, all))
        return false;
    lists = std::move(all.front());
    return true;
}

bool TLogbookQsl::ReadLogForTrackers(const std::vector<int>& kinds, std::vector<TTrackerLogLists>& lists)
{
    if (!logbook_.CheckLogReady())
        return false;
    const TLogTrackerLinks links = Links();
    QString text = QStringLiteral("Trackers: Reading data from logbook");
    if (kinds.size() == 1 && links.Scans)
        text = links.Scans->GetTrackerName(kinds.front()) + " Tracker: Reading data from logbook";
    TLogTrackerScan scan(logbook_.CurrentFrame(), links);
    const bool read = scan.ReadLogForTrackers(kinds, lists, text);
    logbook_.UpdateStatus();  // the filter is gone
    return read;
}

void TLogbookQsl::UpdateTrackerStatus(TLogInterface& frame)
{
    TLogTrackerScan(frame, Links()).UpdateTrackerStatus();
}

void TLogbookQsl::ResyncTrackers(TLogInterface& frame, const std::vector<TTrackerEntry>& entries)
{
    if (ILogTrackerScans* scans = Links().Scans) {
        try {
            vexta::ResyncTrackers(frame, *scans, entries);
        } catch (const ETableError& e) {
            ShowError("The trackers could not be brought in step with the log: " + e.Message());
        }
    }
}

TLogbookQsl& InstallQslCommands(TLogbook2& logbook)
{
    auto qsl = std::make_shared<TLogbookQsl>(logbook);
    logbook.InstallCommand(cmd::ToggleQslReceived, [qsl] { qsl->ToggleQslRcvd(); });
    logbook.InstallCommand(cmd::ToggleQslSent, [qsl] { qsl->ToggleQslSent(); });
    logbook.InstallCommand(cmd::logbook::NewBandModes, [qsl] { qsl->QueueNewBandModeQsls(); });
    logbook.InstallCommand(cmd::logbook::ResetNewBandModes, [qsl] { qsl->ResetNewBandModes(); });
    for (int n = 1; n <= TLogbook2Pages::PageCount; ++n) {
        TLogInterface& frame = logbook.Pages().Frame(n);
        TLogServices services = frame.Services();
        services.Trackers = qsl.get();
        frame.SetServices(services);
    }
    return *qsl;
}

}  // namespace vexta
