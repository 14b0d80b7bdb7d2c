#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace vexta {

QString ProgramDir()
{
    const QString home = qEnvironmentVariable("VEXTA_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QDir::homePath() + "/.local/share/Vexta";
}

bool MakeProgramDir()
{
    const QString dir = ProgramDir();
    if (QFileInfo(dir).isDir())
        return true;
    const QFileInfo info(dir);
    QDir().mkpath(info.absolutePath());
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return QFileInfo(dir).isDir();
}

QString ResolveInProgramDir(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains('/'))
        return fileName;
    return ProgramDir() + "/" + fileName;
}

QString SettingsFileName()
{
    return ProgramDir() + "/Vexta.ini";
}

QString InstalledDataDir()
{
    const QString dir = qEnvironmentVariable("VEXTA_DATA");
    return dir.isEmpty() ? QStringLiteral(VEXTA_DATA_DIR) : dir;
}

QString FindFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    const auto entries = dir.entryList(QDir::Files);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

}  // namespace vexta
