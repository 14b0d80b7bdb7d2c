/*
 * Copies supplied data files from the installed data folder into the program folder when they are
 * missing there. The second overload can first remove a program-folder copy whose SHA-256 matches
 * an earlier supplied version, so the current file replaces it.
 */
#include "core/SuppliedData.h"

#include "platform/ProgramDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace vexta {

bool InstallSuppliedFile(const QString& name)
{
    // A name with a slash is taken as a path: only its existence is checked, and nothing is
    // copied.
    if (name.contains(u'/'))
        return QFileInfo::exists(name);
    const QString here = FindFileNoCase(ProgramDir(), name);
    if (QFileInfo::exists(here))
        return true;
    const QString source = FindFileNoCase(InstalledDataDir(), name);
    if (!QFileInfo::exists(source))
        return false;
    MakeProgramDir();
    const QString target = QDir(ProgramDir()).filePath(name);
    // The installed file is read-only; the copy is the user's, with the rights the umask gives.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The umask can only be read by setting it, so it is set to 0 and restored at once. The copy
    // then gets 0666 less that mask; for example, umask 022 gives 0644.
    return QFile::copy(source, target) && ::chmod(QFile::encodeName(target).constData(), 0666 & ~mask) == 0;
}

bool InstallSuppliedFile(const QString& name, const QByteArrayList& formerSha256)
{
    // The old copy is removed only when an installed file exists to take its place.
    const QString here = FindFileNoCase(ProgramDir(), name);
    QFile copy(here);
    if (!name.contains(u'/') && QFileInfo::exists(FindFileNoCase(InstalledDataDir(), name)) &&
        copy.open(QIODevice::ReadOnly)) {
        // toHex gives lowercase hex, so formerSha256 entries must be lowercase to match.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const bool read = hash.addData(&copy);
        copy.close();
        if (read && formerSha256.contains(hash.result().toHex()))
            QFile::remove(here);
    }
    return InstallSuppliedFile(name);
}

}  // namespace vexta
