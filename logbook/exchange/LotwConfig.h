// The LoTW settings, INI section [LOTW]: the LoTW account (its password stored protected), where the
// signing program tqsl is, the station location it signs for, the LoTW upload mailbox and the LoTW site.
#pragma once

#include <QString>

namespace vexta {

struct TLotwConfig {
    QString UserName, Password;
    QString Path;             // tqsl itself or its folder; empty: found on PATH
    QString Address;          // the LoTW upload mailbox
    QString StationLocation;  // tqsl's station location (-l)
    QString Site;             // the LoTW web site, for the report

    static QString DefaultAddress() { return QStringLiteral("lotw-logs@arrl.org"); }
    static QString DefaultSite() { return QStringLiteral("https://lotw.arrl.org"); }

    static TLotwConfig Load();
    // False, with the reason, when the password could not be protected or the file not written.
    bool Save(QString* error) const;
};

}  // namespace vexta
