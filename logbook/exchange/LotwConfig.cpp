#include "logbook/exchange/LotwConfig.h"

#include "platform/IniFile.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"

namespace vexta {

namespace {
const char* const kLotwSection = "LOTW";
}  // namespace

TLotwConfig TLotwConfig::Load()
{
    const TIniFile ini(SettingsFileName());
    TLotwConfig c;
    c.UserName = ini.ReadString(kLotwSection, "Username", "");
    TPasswordVault::Unprotect(ini.ReadString(kLotwSection, "Password", ""), c.Password);
    c.Path = ini.ReadString(kLotwSection, "Path", "");
    c.Address = ini.ReadString(kLotwSection, "Address", DefaultAddress());
    c.StationLocation = ini.ReadString(kLotwSection, "StationLocation", "");
    c.Site = ini.ReadString(kLotwSection, "Site", DefaultSite());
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
    ini.WriteString(kLotwSection, "Username", UserName);
    ini.WriteString(kLotwSection, "Password", sealed);
    ini.WriteString(kLotwSection, "Path", Path);
    ini.WriteString(kLotwSection, "Address", Address);
    ini.WriteString(kLotwSection, "StationLocation", StationLocation);
    ini.WriteString(kLotwSection, "Site", Site);
    if (!ini.Commit()) {
        if (error)
            *error = "Cannot write the settings file " + ini.FileName() + ": " + ini.LastError();
        return false;
    }
    return true;
}

}  // namespace vexta
