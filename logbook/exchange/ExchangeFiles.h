// Where the log exchange writes its files: the data folders of the program, made when missing.
#pragma once

#include <QString>

namespace vexta {

// The largest file the exchange reads (an ADIF file, a log backup, a LoTW report): each is read as a
// stream, and no log of some million QSOs comes near it.
inline constexpr qint64 ExchangeFileBytes = qint64(1) << 30;

// The Adif folder (exports and import error files), the Backups, the Logs and the Lotw folder.
QString AdifFolder();
QString BackupsFolder();
QString LogsFolder();
QString LotwFolder();

// The file name without folder and extension ("Log10_Home" of ".../Log10_Home.db"); both "/" and "\"
// count as folder separators, since logs name their tables as Windows wrote them.
QString BareFileName(const QString& path);

}  // namespace vexta
