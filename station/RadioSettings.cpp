/*
 * Reads and writes one radio link's settings in the program's settings file, in a section named
 * "Radio" followed by the number, such as "Radio2". Load starts from a default-constructed struct,
 * and each missing key gives a default that matches the struct's own. Save writes every field
 * inside one update and tells whether the commit succeeded. BaudOf turns a stored baud index into
 * a speed.
 */
#include "station/RadioSettings.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

namespace vexta {

namespace {
QString Section(int radio)
{
    return "Radio" + QString::number(radio);
}
}  // namespace

// Index 3 gives 9600. Index 7, or any negative index, gives def.
int TRadioSettings::BaudOf(int index, int def)
{
    static constexpr int bauds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};
    return index >= 0 && index < int(std::size(bauds)) ? bauds[index] : def;
}

TRadioSettings TRadioSettings::Load(int radio)
{
    const TIniFile ini(SettingsFileName());
    const QString s = Section(radio);
    TRadioSettings r;
    r.Port = ini.ReadInteger(s, "Port", 0);
    r.Unit = ini.ReadInteger(s, "Unit#", 0);
    r.Model = ini.ReadInteger(s, "Model", -1);
    r.Baud = ini.ReadInteger(s, "Baud", 2);
    // Only Polling is range-checked on load: a stored 25 reads as 10 and -3 as 0. Every other
    // integer is kept as stored.
    r.Polling = std::clamp(ini.ReadInteger(s, "Polling", 1), 0, 10);
    r.Address = ini.ReadString(s, "Address", "");
    r.Path = ini.ReadString(s, "Path", "");
    r.Dtr = ini.ReadInteger(s, "DTR", 0);
    r.Rts = ini.ReadInteger(s, "RTS", 0);
    r.LsbForRtty = ini.ReadBool(s, "LSBforRTTY", false);
    r.VPort = ini.ReadInteger(s, "VPort", 0);
    r.VBaud = ini.ReadInteger(s, "VBaud", 2);
    r.RigHost = ini.ReadString(s, "RigHost", r.RigHost);
    r.RigPort = ini.ReadInteger(s, "RigPort", r.RigPort);
    return r;
}

bool TRadioSettings::Save(int radio, QString* error) const
{
    TIniFile ini(SettingsFileName());
    const QString s = Section(radio);
    // All writes go into one update and only take effect at Commit. When it fails, the reason is
    // passed back only if the caller supplied a place for it.
    ini.BeginUpdate();
    ini.WriteInteger(s, "Port", Port);
    ini.WriteInteger(s, "Unit#", Unit);
    ini.WriteInteger(s, "Model", Model);
    ini.WriteInteger(s, "Baud", Baud);
    ini.WriteInteger(s, "Polling", Polling);
    ini.WriteString(s, "Address", Address);
    ini.WriteString(s, "Path", Path);
    ini.WriteInteger(s, "DTR", Dtr);
    ini.WriteInteger(s, "RTS", Rts);
    ini.WriteBool(s, "LSBforRTTY", LsbForRtty);
    ini.WriteInteger(s, "VPort", VPort);
    ini.WriteInteger(s, "VBaud", VBaud);
    ini.WriteString(s, "RigHost", RigHost);
    ini.WriteInteger(s, "RigPort", RigPort);
    if (ini.Commit())
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

}  // namespace vexta
