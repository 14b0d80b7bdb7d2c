/*
 * Builds case-blind file dialog filters and resolves stored tracker paths, falling back to a name
 * match inside the Trackers folder.
 */
#include "trackers/TrackerFiles.h"

#include "core/AppState.h"
#include "platform/ProgramDir.h"

#include <QFileInfo>

namespace vexta {

QString TrackerFileFilter(const QString& description, const QString& pattern)
{
    QString glob;
    for (const QChar c : pattern) {
        // Only letters that have two cases become bracket pairs. "Dx*.db" gives
        // "[Dd][Xx]*.[Dd][Bb]", while digits, "*", "." and caseless letters pass through
        // unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            glob += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else
            glob += c;
    }
    return description + " (" + glob + ")";
}

QString ResolveTrackerPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QString resolved = ResolveInProgramDir(path);
    if (QFileInfo::exists(resolved))
        return resolved;
    // Only the last path component is kept. Backslashes become slashes first, so "C:\a\Dx6_Log.db"
    // yields "Dx6_Log.db".
    QString name = path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return path;
    const QString found = FindFileNoCase(Folders.TrackersDir, name);
    // The name is looked up regardless of case in the Trackers folder. When nothing is found, the
    // original path is returned unchanged.
    return QFileInfo::exists(found) ? found : path;
}

}  // namespace vexta
