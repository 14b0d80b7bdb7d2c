#include "station/Wattmeters.h"

#include "core/TextUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "station/PortRegistry.h"
#include "station/RadioSettings.h"
#include "station/SerialDevice.h"

namespace vexta {

namespace {
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr int kMaxLine = 256;

QString WattmeterOwner(int n)
{
    return "Wattmeter " + QString::number(n);
}
}  // namespace

TWattmeters::TWattmeters(QObject* parent) : QObject(parent)
{
    for (int n = 1; n <= 2; ++n) {
        ports_[Index(n)] = std::make_unique<TSerialDevice>();
        connect(ports_[Index(n)].get(), &TSerialDevice::Received, this, [this, n](const QByteArray& b) { OnBytes(n, b); });
    }
}

TWattmeters::~TWattmeters() = default;

quint8 TWattmeters::Crc8(const QByteArray& bytes)
{
    static const std::array<quint8, 256> table = [] {
        std::array<quint8, 256> t{};
        for (int i = 0; i < 256; ++i) {
            quint8 c = quint8(i);
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 0x80) ? quint8((c << 1) ^ 0xB1) : quint8(c << 1);
            t[i] = c;
        }
        return t;
    }();
    quint8 crc = 0;
    for (char b : bytes)
        crc = table[crc ^ quint8(b)];
    return crc ^ 0xFF;
}

QByteArray TWattmeters::Request()
{
    const QByteArray body = "D1";
    return kStx + body + kEtx + QByteArray::number(Crc8(body), 16).toUpper().rightJustified(2, '0') + '\r';
}

int TWattmeters::BarMaximum(int power)
{
    for (int limit : {25, 50, 100, 250, 500, 1000, 1500, 2000}) {
        if (power <= limit)
            return limit;
    }
    return 3000;
}

void TWattmeters::LoadSettings()
{
    const TIniFile ini(SettingsFileName());
    for (int n = 1; n <= 2; ++n) {
        settings_[Index(n)].Port = ini.ReadInteger("Wattmeter", "Port" + QString::number(n), 0);
        settings_[Index(n)].Baud = ini.ReadInteger("Wattmeter", "Baud" + QString::number(n), 0);
    }
}

bool TWattmeters::SaveSettings(QString* error) const
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int n = 1; n <= 2; ++n) {
        ini.WriteInteger("Wattmeter", "Port" + QString::number(n), settings_[Index(n)].Port);
        ini.WriteInteger("Wattmeter", "Baud" + QString::number(n), settings_[Index(n)].Baud);
    }
    if (ini.Commit())
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

void TWattmeters::Open(int n)
{
    PortRegistry().ReleasePort(WattmeterOwner(n));
    TSerialDevice& port = *ports_[Index(n)];
    port.Close();
    lines_[Index(n)].clear();
    TWattmeterSettings& s = settings_[Index(n)];
    if (s.Port < 1 || s.Port > 8) {
        s.Port = 0;
        return;
    }
    TSerialParams params;
    params.Baud = TRadioSettings::BaudOf(s.Baud, 38400);
    params.StopBits = 1;
    QString holder;
    const TOpenResult result = port.Open(s.Port, params, &holder);
    if (result == TOpenResult::Opened) {
        PortRegistry().AssignPort(s.Port, WattmeterOwner(n));
        port.Write(Request());
        return;
    }
    const QString com = QString::number(s.Port);
    if (result == TOpenResult::InUse)
        emit Message("Com Port " + com + " in use by " + holder);
    else if (result == TOpenResult::Missing)
        emit Message("Selected Com Port " + com + " not installed");
    else
        emit Message("Com Port " + com + " (" + port.Device() + "): " + holder);
    s.Port = 0;  // in memory only: the setting stays for the next start
}

void TWattmeters::Close(int n)
{
    ports_[Index(n)]->Close();
    PortRegistry().ReleasePort(WattmeterOwner(n));
}

void TWattmeters::RequestData()
{
    for (auto& port : ports_)
        port->Write(Request());
}

void TWattmeters::OnBytes(int n, const QByteArray& bytes)
{
    QByteArray& line = lines_[Index(n)];
    for (char b : bytes) {
        line.append(b);
        if (b == '\r') {
            const QByteArray complete = line;
            line.clear();
            ParseLine(n, complete);
        } else if (line.size() > kMaxLine) {
            line.clear();
        }
    }
}

void TWattmeters::ParseLine(int n, const QByteArray& bytes)
{
    const int stx = bytes.indexOf(kStx);
    if (stx < 0 || bytes.indexOf(kEtx) < 0 || stx + 1 >= bytes.size() || bytes[stx + 1] != 'D')
        return;
    const QString line = QString::fromLatin1(bytes);
    int pos = stx + 1 + 3;  // 1-based: two characters past the "D"
    const QString power = NextField(line, ',', pos);
    NextField(line, ',', pos);
    // The SWR field may be the last before ETX.
    swr_[Index(n)] = NextField(line, ',', pos).section(QChar(kEtx), 0, 0).remove('\r');
    bool ok = false;
    const int watts = power.trimmed().toInt(&ok);
    if (!ok)
        return;
    power_[Index(n)] = watts;
    TWattmeterDisplay& d = display_[Index(n)];
    if (watts > d.BarValue)
        Step();
    d.BarValue = watts;
    if (CurrentRadio && CurrentRadio() == n && ShowPowerBar)
        ShowPowerBar(d.BarMax, watts);
    emit DisplaysChanged();
}

void TWattmeters::Step()
{
    if (hold_ > 0)
        --hold_;
    for (int n = 1; n <= 2; ++n) {
        TWattmeterDisplay& d = display_[Index(n)];
        const int power = power_[Index(n)];
        d.BarMax = BarMaximum(power);
        if (power > 0) {
            d.Power = QString::number(power);
            hold_ = 2;
        } else if (hold_ == 0) {
            d.Power.clear();
        }
        if (swr_[Index(n)] != " 0.00")
            d.Swr = swr_[Index(n)];
        else if (hold_ == 0)
            d.Swr.clear();
    }
    const int current = CurrentRadio ? CurrentRadio() : 0;
    if (ShowPowerSwr && (current == 1 || current == 2))
        ShowPowerSwr(display_[Index(current)].Power, display_[Index(current)].Swr);
    emit DisplaysChanged();
}

}  // namespace vexta
