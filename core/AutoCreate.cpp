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
        // A tracker whose list is not there (the IOTA list ships with no program: the user makes it) is
        // left for later with one word, instead of its error, the builder's error and the question.
        if (const QString list = trackers ? trackers->MissingEntityList(file.index) : QString(); !list.isEmpty()) {
            const QString how = file.index == 4
                                    ? QStringLiteral("Make it with \"Edit IOTA List\" in the Trackers window (Options)")
                                    : QStringLiteral("It comes with the program: install the program again");
            ShowMessageBox("The " + QString::fromLatin1(file.name) + " tracker needs the list " + list +
                               " in the program folder, and there is none. " + how +
                               ", then create the tracker with \"New Tracker File\". Auto Create goes on without it.",
                           mtInformation, mbOK);
            continue;
        }
        if (!(trackers && trackers->NewTrackerFile(file.index, name)) &&
            !Continue(QString::fromLatin1(file.name) + " Tracker"))
            return false;
    }
    // The log and its trackers belong together from now on, also after the next start.
    if (logbook)
        logbook->SaveTrackerAssignment();
    ShowMessageBox("Auto Create completed", mtInformation, mbOK);
    return true;
}

}  // namespace vexta
