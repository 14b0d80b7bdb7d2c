/*
 * Reads and writes the [Keyer] section of the settings file and supplies the settings window's
 * rules and list texts. Load clamps each value into the range its field and lists allow, so a
 * damaged or hand-edited file still gives usable settings. Save writes both configurations and the
 * shared values as one update and reports the reason when the commit fails. The name lists are
 * indexed by the stored numbers, so their order must match the port enum and the sidetone index.
 */
#include "station/KeyerSettings.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <algorithm>

namespace vexta {

namespace {
const QString kSection = QStringLiteral("Keyer");
}

int TKeyerConfig::PortRadio() const
{
    // Radio ports and LAN keyers both belong to a radio; COM, printer, Disable and via Radio Data
    // ports give 0.
    if (Port == kRadio1Port || Port == kLanRadio1)
        return 1;
    if (Port == kRadio2Port || Port == kLanRadio2)
        return 2;
    return 0;
}

unsigned char TKeyerConfig::PttByte() const
{
    // The delay is clamped to 0..250 ms and divided by 8, so it fits the low six bits: 50 ms gives
    // 6 and the byte 0x86, and 250 ms gives 31 and 0x9F.
    return static_cast<unsigned char>(0x80 | ((std::clamp(PttDelay, 0, 250) >> 3) & 0x3F));
}

TKeyerSettings TKeyerSettings::Load()
{
    TIniFile ini(SettingsFileName());
    TKeyerSettings s;
    for (int n = 1; n <= 2; ++n) {
        const QString k = QString::number(n);
        TKeyerConfig& c = s.Config(n);
        c.Radio = n;
        c.Port = std::clamp(ini.ReadInteger(kSection, "KeyerPort" + k, 0), 0, int(TKeyerConfig::kViaRadioData));
        c.PttDelay = std::clamp(ini.ReadInteger(kSection, "PTTDelay" + k, 50), 0, 250);
        c.Method = std::clamp(ini.ReadInteger(kSection, "KeyerType" + k, 0), 0, int(TKeyerConfig::kNerovia));
        c.HandshakeOff = ini.ReadBool(kSection, "Handshake" + k, false);
        c.Sidetone = std::clamp(ini.ReadInteger(kSection, "Sidetone" + k, 0), 0, 13);
    }
    s.Speed = std::clamp(ini.ReadInteger(kSection, "CW Speed", 20), kMinWpm, kMaxWpm);
    s.PaddlePort = std::clamp(ini.ReadInteger(kSection, "PaddlePort", 0), 0, 2);
    s.Repeat = std::max(0, ini.ReadInteger(kSection, "Repeat", 16));
    s.Weighting = std::clamp(ini.ReadInteger(kSection, "Weighting", 8), 1, 15);
    return s;
}

bool TKeyerSettings::Save(QString* error) const
{
    TIniFile ini(SettingsFileName());
    // The writes are only gathered until Commit, whose failure reason goes to error when one is
    // given.
    ini.BeginUpdate();
    for (int n = 1; n <= 2; ++n) {
        const QString k = QString::number(n);
        const TKeyerConfig& c = Config(n);
        ini.WriteInteger(kSection, "KeyerPort" + k, c.Port);
        ini.WriteInteger(kSection, "PTTDelay" + k, c.PttDelay);
        ini.WriteInteger(kSection, "KeyerType" + k, c.Method);
        ini.WriteBool(kSection, "Handshake" + k, c.HandshakeOff);
        ini.WriteInteger(kSection, "SideTone" + k, c.Sidetone);
    }
    ini.WriteInteger(kSection, "CW Speed", Speed);
    ini.WriteInteger(kSection, "PaddlePort", PaddlePort);
    ini.WriteInteger(kSection, "Repeat", Repeat);
    ini.WriteInteger(kSection, "Weighting", Weighting);
    if (ini.Commit())
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

bool TKeyerSettings::SaveSpeed(int wpm, QString* error)
{
    TIniFile ini(SettingsFileName());
    if (ini.WriteInteger(kSection, "CW Speed", wpm))
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

bool TKeyerSettings::SaveRepeat(int repeat, QString* error)
{
    TIniFile ini(SettingsFileName());
    if (ini.WriteInteger(kSection, "Repeat", repeat))
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

void TKeyerSettings::ApplyPortRules()
{
    for (TKeyerConfig& c : Radios) {
        // COM, Disable and via Radio Data ports keep the method chosen in the window.
        if (c.IsRadioPort() || c.IsLpt())
            c.Method = TKeyerConfig::kDirect;
        else if (c.IsLan())
            c.Method = TKeyerConfig::kNerovia;
    }
    // This runs after the per-port rules, so radio 2 copies radio 1's method after that method has
    // been corrected.
    if (SharedPort())
        Radios[1].Method = Radios[0].Method;
}

QStringList TKeyerSettings::PortNames()
{
    QStringList names{"Disable"};
    // A name's position is its stored port number: Disable 0, COM1..COM8 1..8, then 9..15 in the
    // enum's order.
    for (int n = 1; n <= 8; ++n)
        names << "COM" + QString::number(n);
    names << "Radio 1 Port" << "Radio 2 Port" << "LPT 1" << "LPT 2" << "Nerovia Radio 1" << "Nerovia Radio 2"
          << "via Radio Data";
    return names;
}

QStringList TKeyerSettings::MethodNames()
{
    return {"Disable CW", "Direct", "Serial Keyer", "Nerovia"};
}

QStringList TKeyerSettings::SidetoneNames()
{
    QStringList names{"Disable"};
    // Index 0 is off, then eight entries for 300..1000 Hz and five for 1200..2000 Hz, 14 in all,
    // which matches the 0..13 clamp in Load.
    for (int hz = 300; hz <= 1000; hz += 100)
        names << QString::number(hz);
    for (int hz = 1200; hz <= 2000; hz += 200)
        names << QString::number(hz);
    return names;
}

}  // namespace vexta
