#include "core/AutoCreate.h"

#include "core/WindowRegistryFacades.h"
#include "platform/MessageService.h"

namespace vexta {

namespace {

// Tracker index and the name used in its failure question, in creation order.
struct TTrackerFile {
    int index;
    const char* name;
};
constexpr TTrackerFile kTrackerFiles[] = {{0, "Dx"},  {1, "State"},  {5, "Grid"},   {2, "Zone"},
                                          {3, "Wpx"}, {4, "Iota"},   {6, "County"}, {7, "Prefecture"}};

bool Continue(const QString& what)
{
    return ShowMessageBox("Unable to create " + what + " file. Continue with Auto Create?", mtError, mbYesNo) ==
           mrYes;
}

}  // namespace

bool AutoCreateFiles(ILogbookFacade* logbook, ITrackersFacade* trackers)
{
    if (logbook && !logbook->QueryCloseLog())
        return false;
    QString name;
    if (!InputQuery("Auto-Create Files", "Enter name for new log", name) || name.isEmpty())
        return false;
    if (!(logbook && logbook->NewLogFile(name)) && !Continue("logbook"))
        return false;
    for (const TTrackerFile& file : kTrackerFiles) {
        if (!(trackers && trackers->NewTrackerFile(file.index, name)) &&
            !Continue(QString::fromLatin1(file.name) + " Tracker"))
            return false;
    }
    ShowMessageBox("Auto Create completed", mtInformation, mbOK);
    return true;
}

}  // namespace vexta
