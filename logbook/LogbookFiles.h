// The logbook's whole-log file commands: "Print Log" (1017: the printed listing or a comma-separated
// file of a date range), "Merge Logs" (1011: another page's log appended to the current one) and
// "Copy Log Files" (1019).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vexta {

class TLogbook2;
class ILogTrackerRebuild;

class TLogbookFiles {
public:
    explicit TLogbookFiles(TLogbook2& logbook);

    void PrintLog();
    // kind 2 printer, 3 full comma-separated file, 4 partial; what the current page's log shows.
    void PrintLogAs(int kind);
    void MergeLogs();
    void CopyLogFiles();

    // The two dialogs ("Print Log Options", "Log Merging"); tests answer them without a modal loop.
    using TDestinationAsker = std::function<int()>;  // 0 on Cancel
    // pages: "Log n - name" per page; the chosen page 1..6, 0 on Cancel or no choice.
    using TSourceAsker = std::function<int(const QStringList& pages, const QString& currentLogName)>;
    void SetAskers(TDestinationAsker destination, TSourceAsker source);
    void SetTrackers(ILogTrackerRebuild* trackers) { trackers_ = trackers; }

private:
    ILogTrackerRebuild* Trackers() const;

    TLogbook2& logbook_;
    TDestinationAsker destination_;
    TSourceAsker source_;
    ILogTrackerRebuild* trackers_ = nullptr;
};

// Installs the three commands; the object lives as long as the logbook's handlers.
TLogbookFiles& InstallLogFileCommands(TLogbook2& logbook);

}  // namespace vexta
