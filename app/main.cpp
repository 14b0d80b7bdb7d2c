// Vexta: a station log for radio amateurs.
#include "cluster/ClusterWindows.h"
#include "contest/Contest.h"
#include "contest/ContestWindows.h"
#include "contest/rules/ContestModules.h"
#include "core/CountryWindows.h"
#include "core/LaunchProgram.h"
#include "core/SettingsWindows.h"
#include "logbook/Logbook2.h"
#include "logbook/LogbookTools.h"
#include "logbook/exchange/LogbookExchange.h"
#include "logbook/QslWindows.h"
#include "station/StationWindows.h"
#include "trackers/TrackerWindows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vexta");
    // The windows of the other subsystems join the registry here as they are built.
    return vexta::RunProgram(app, [](vexta::TWindowRegistry& windows) {
        vexta::RegisterSettingsWindows(windows);
        vexta::RegisterCountryWindows(windows);
        vexta::RegisterLogbook(windows, [](vexta::TLogbook2& logbook) { vexta::InstallExchangeCommands(logbook); });
        vexta::RegisterContestWindows(windows);
        vexta::RegisterContest(windows, vexta::InstallContestModules);
        vexta::RegisterQslWindows(windows);
        vexta::RegisterLogbookTools(windows);
        vexta::RegisterTrackers(windows);
        vexta::RegisterStation(windows);
        vexta::RegisterCluster(windows);
    });
}
