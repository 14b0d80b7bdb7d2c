#include "station/PortRegistry.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace vexta {

namespace {
const QString kPortsSection = QStringLiteral("ComPorts");

std::uint16_t HexAddress(const QString& text, std::uint16_t def)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    return ok && value > 0 && value <= 0xFFFF ? static_cast<std::uint16_t>(value) : def;
}
}  // namespace

void TPortRegistry::AssignPort(int com, const QString& owner)
{
    if (com >= 1 && com <= kComCount)
        owners_[com] = owner;
}

void TPortRegistry::ReleasePort(const QString& owner)
{
    for (int com = 1; com <= kComCount; ++com) {
        if (owners_[com] == owner)
            owners_[com].clear();
    }
}

QString TPortRegistry::PortOwner(int com) const
{
    return com >= 1 && com <= kComCount ? owners_[com] : QString();
}

QString TPortRegistry::DevicePath(int com) const
{
    if (com < 1 || com > kComCount)
        return {};
    return TIniFile(SettingsFileName()).ReadString(kPortsSection, "Device" + QString::number(com), QString());
}

bool TPortRegistry::SetDevicePath(int com, const QString& device, QString* error)
{
    if (com < 1 || com > kComCount)
        return false;
    TIniFile ini(SettingsFileName());
    if (ini.WriteString(kPortsSection, "Device" + QString::number(com), device))
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

QStringList TPortRegistry::AvailableDevices()
{
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    std::sort(devices.begin(), devices.end());
    for (int n = 0; n < 4; ++n) {
        for (const QString& name : {"/dev/ttyUSB" + QString::number(n), "/dev/ttyS" + QString::number(n)}) {
            if (!devices.contains(name))
                devices << name;
        }
    }
    return devices;
}

void TPortRegistry::LoadAddresses()
{
    const TIniFile ini(SettingsFileName());
    lptBase_[1] = HexAddress(ini.ReadString(kPortsSection, "Address9", "378"), 0x378);
    lptBase_[2] = HexAddress(ini.ReadString(kPortsSection, "Address10", "278"), 0x278);
}

std::uint16_t TPortRegistry::LptBase(int lpt) const { return lpt == 1 || lpt == 2 ? lptBase_[lpt] : 0; }

TPortRegistry& PortRegistry()
{
    static TPortRegistry registry;
    return registry;
}

}  // namespace vexta
