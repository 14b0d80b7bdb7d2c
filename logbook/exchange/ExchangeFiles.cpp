/*
 * Each exchange folder is the configured path in Folders, or else a named subfolder of the program
 * directory, and it is made on every call. BareFileName strips the folder and the extension from a
 * path.
 */
#include "logbook/exchange/ExchangeFiles.h"

#include "core/AppState.h"
#include "platform/ProgramDir.h"

#include <QDir>

namespace vexta {

namespace {

QString Folder(const QString& configured, const char* name)
{
    const QString dir = configured.isEmpty() ? ProgramDir() + '/' + QLatin1String(name) : configured;
    QDir().mkpath(dir);
    return dir;
}

}  // namespace

QString AdifFolder()
{
    return Folder(Folders.AdifDir, "Adif");
}

QString BackupsFolder()
{
    return Folder(Folders.BackupsDir, "Backups");
}

QString LogsFolder()
{
    return Folder(Folders.LogsDir, "Logs");
}

QString LotwFolder()
{
    return Folder(Folders.LotwDir, "Lotw");
}

QString BareFileName(const QString& path)
{
    QString name = path;
    // lastIndexOf gives -1 for a missing separator, so max takes whichever kind comes last.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // dot > 0 keeps a name whose only dot is its first character whole: ".hidden" stays ".hidden",
    // while "Log.v1.db" gives "Log.v1".
    return dot > 0 ? name.left(dot) : name;
}

}  // namespace vexta
