#include "logbook/exchange/LotwConfig.h"

#include "platform/IniFile.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"

namespace vexta {

namespace {
const char* const kSection = "LOTW";
}  // namespace

TLotwConfig TLotwConfig::Load()
{
    const TIniFile ini(SettingsFileName());
    TLotwConfig c;
    c.UserName = ini.ReadString(kSection, "Username", "");
    TPasswordVault::Unprotect(ini.ReadString(kSection, "Password", ""), c.Password);
    c.Path = ini.ReadString(kSection, "Path", "");
    c.Address = ini.ReadString(kSection, "Address", DefaultAddress());
    c.StationLocation = ini.ReadString(kSection, "StationLocation", "");
    c.Site = ini.ReadString(kSection, "Site", DefaultSite());
    return c;
}

bool TLotwConfig::Save(QString* error) const
{
    QString sealed;
    if (!TPasswordVault::Protect(Password, sealed)) {
        if (error)
            *error = "The LoTW password could not be stored: the key file " + TPasswordVault::KeyFileName() +
                     " cannot be read or made";
        return false;
    }
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString(kSection, "Username", UserName);
    ini.WriteString(kSection, "Password", sealed);
    ini.WriteString(kSection, "Path", Path);
    ini.WriteString(kSection, "Address", Address);
    ini.WriteString(kSection, "StationLocation", StationLocation);
    ini.WriteString(kSection, "Site", Site);
    if (!ini.Commit()) {
        if (error)
            *error = "Cannot write the settings file " + ini.FileName() + ": " + ini.LastError();
        return false;
    }
    return true;
}

}  // namespace vexta
