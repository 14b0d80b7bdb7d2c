#include "station/LanUnits.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QHostAddress>

namespace vexta {

namespace {
const QString kLanSection = QStringLiteral("Nerovia");
}

TLanUnits TLanUnits::Load()
{
    const TIniFile ini(SettingsFileName());
    TLanUnits units;
    units.RadioBase = ini.ReadString(kLanSection, "RadioBase", units.RadioBase);
    units.RadioPort = ini.ReadInteger(kLanSection, "RadioPort", units.RadioPort);
    units.KeyerPort = ini.ReadInteger(kLanSection, "KeyerPort", units.KeyerPort);
    units.RotorBase = ini.ReadString(kLanSection, "RotorBase", units.RotorBase);
    units.RotorPort = ini.ReadInteger(kLanSection, "RotorPort", units.RotorPort);
    return units;
}

bool TLanUnits::Save(QString* error) const
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString(kLanSection, "RadioBase", RadioBase);
    ini.WriteInteger(kLanSection, "RadioPort", RadioPort);
    ini.WriteInteger(kLanSection, "KeyerPort", KeyerPort);
    ini.WriteString(kLanSection, "RotorBase", RotorBase);
    ini.WriteInteger(kLanSection, "RotorPort", RotorPort);
    if (ini.Commit())
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

QString TLanUnits::Address(const QString& base, int n)
{
    QHostAddress address;
    if (!address.setAddress(base.trimmed()) || address.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    return QHostAddress(address.toIPv4Address() + quint32(n)).toString();
}

}  // namespace vexta
