#include "station/LanUnits.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QHostAddress>

namespace vexta {

namespace {
const QString kSection = QStringLiteral("Nerovia");
}

TLanUnits TLanUnits::Load()
{
    const TIniFile ini(SettingsFileName());
    TLanUnits units;
    units.RadioBase = ini.ReadString(kSection, "RadioBase", units.RadioBase);
    units.RadioPort = ini.ReadInteger(kSection, "RadioPort", units.RadioPort);
    units.KeyerPort = ini.ReadInteger(kSection, "KeyerPort", units.KeyerPort);
    units.RotorBase = ini.ReadString(kSection, "RotorBase", units.RotorBase);
    units.RotorPort = ini.ReadInteger(kSection, "RotorPort", units.RotorPort);
    return units;
}

bool TLanUnits::Save(QString* error) const
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString(kSection, "RadioBase", RadioBase);
    ini.WriteInteger(kSection, "RadioPort", RadioPort);
    ini.WriteInteger(kSection, "KeyerPort", KeyerPort);
    ini.WriteString(kSection, "RotorBase", RotorBase);
    ini.WriteInteger(kSection, "RotorPort", RotorPort);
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
