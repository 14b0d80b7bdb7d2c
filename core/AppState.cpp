#include "core/AppState.h"

#include "platform/ProgramDir.h"

#include <QDir>

namespace vexta {

bool InitDataFolders()
{
    TDataFolders f;
    f.ProgramDir = ProgramDir();
    f.WorkDir = f.ProgramDir;
    f.LogsDir = f.ProgramDir + "/Logs";
    f.AdifDir = f.ProgramDir + "/Adif";
    f.LotwDir = f.ProgramDir + "/Lotw";
    f.CaptureDir = f.ProgramDir + "/Capture";
    f.TrackersDir = f.ProgramDir + "/Trackers";
    f.BackupsDir = f.ProgramDir + "/Backups";
    f.NetDir = f.ProgramDir + "/Net";
    f.ContestingDir = f.ProgramDir + "/Contesting";
    f.ContestLogsDir = f.ContestingDir + "/ContestLogs";
    f.ContestBackupsDir = f.ContestLogsDir + "/ContestBackups";
    f.WaveDir = f.ProgramDir + "/Wave";
    f.CabrilloDir = f.ContestLogsDir + "/Cabrillo";
    f.MultipliersDir = f.ContestingDir + "/Multipliers";
    f.DefinitionsDir = f.ContestingDir + "/Definitions";
    Folders = f;

    if (!MakeProgramDir())
        return false;
    // Created in this order when missing; a folder that cannot be made is left to its first user to report.
    for (const QString* dir : {&f.LogsDir, &f.AdifDir, &f.LotwDir, &f.CaptureDir, &f.TrackersDir, &f.BackupsDir,
                               &f.NetDir, &f.ContestingDir, &f.ContestLogsDir, &f.ContestBackupsDir, &f.WaveDir,
                               &f.CabrilloDir, &f.MultipliersDir, &f.DefinitionsDir}) {
        if (!QDir(*dir).exists())
            QDir().mkdir(*dir);
    }
    return true;
}

}  // namespace vexta
