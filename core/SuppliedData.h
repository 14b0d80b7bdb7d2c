// The supplied data files (the country and sub-band tables) and their first-start copy.
#pragma once

#include <QByteArrayList>
#include <QString>

namespace vexta {

// When a bare file name is missing in the program folder, copies the installed file of that name
// (looked up without regard to case) there. True when the file is in the program folder afterwards.
bool InstallSuppliedFile(const QString& name);
// The same, and a program-folder copy that is byte for byte an earlier supplied version of the file (its
// SHA-256 among formerSha256, in hex) is replaced by the current one: a file of the user's own stays.
bool InstallSuppliedFile(const QString& name, const QByteArrayList& formerSha256);

}  // namespace vexta
