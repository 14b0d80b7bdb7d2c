#include "core/SuppliedData.h"

#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vexta {

bool InstallSuppliedFile(const QString& name)
{
    if (name.contains(u'/'))
        return QFileInfo::exists(name);
    const QString here = FindFileNoCase(ProgramDir(), name);
    if (QFileInfo::exists(here))
        return true;
    const QString source = FindFileNoCase(InstalledDataDir(), name);
    if (!QFileInfo::exists(source))
        return false;
    QDir().mkpath(ProgramDir());
    const QString target = QDir(ProgramDir()).filePath(name);
    return QFile::copy(source, target) &&
           QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                             QFile::ReadOther);
}

}  // namespace vexta
