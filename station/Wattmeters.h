// The two wattmeters, one per radio, on serial ports Com 1..8 ([Wattmeter] Port1, Baud1, Port2, Baud2).
// A meter is asked once after opening (STX "D1" ETX, its CRC-8, CR) and then sends a line per reading:
// STX "D" <x> power "," <unused> "," SWR ... ETX ... CR. Every second the displays follow the readings;
// a power that drops to 0 stays shown for 2 s.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace vexta {

class TSerialDevice;

struct TWattmeterSettings {
    int Port = 0;  // 0 none, 1..8
    int Baud = 0;  // 0..6 = 1200 .. 57600
};

// What one radio's panel shows.
struct TWattmeterDisplay {
    QString Power, Swr;
    int BarMax = 25, BarValue = 0;
};

class TWattmeters : public QObject {
    Q_OBJECT
public:
    explicit TWattmeters(QObject* parent = nullptr);
    ~TWattmeters() override;

    static QByteArray Request();                  // 02 "D1" 03 "C0" 0D
    static quint8 Crc8(const QByteArray& bytes);  // polynomial B1, most significant bit first, complemented
    static int BarMaximum(int power);

    void LoadSettings();
    bool SaveSettings(QString* error = nullptr) const;
    const TWattmeterSettings& Settings(int n) const { return settings_[Index(n)]; }
    void SetSettings(int n, const TWattmeterSettings& s) { settings_[Index(n)] = s; }

    // Opens meter n on its port and asks it; a missing or busy port is reported and forgotten (in memory).
    void Open(int n);
    void Close(int n);
    void RequestData();
    int ComNumber(int n) const { return settings_[Index(n)].Port; }

    // One received line of meter n.
    void ParseLine(int n, const QByteArray& line);
    // The 1 s display step.
    void Step();

    const TWattmeterDisplay& Display(int n) const { return display_[Index(n)]; }
    int Power(int n) const { return power_[Index(n)]; }
    const QString& SwrText(int n) const { return swr_[Index(n)]; }

    // Which radio is current (its meter feeds the contest window).
    std::function<int()> CurrentRadio;
    // The contest window's power bar and power/SWR displays.
    std::function<void(int max, int value)> ShowPowerBar;
    std::function<void(const QString& power, const QString& swr)> ShowPowerSwr;

signals:
    void Message(const QString& text);
    void DisplaysChanged();

private:
    static int Index(int n) { return n == 2 ? 1 : 0; }
    void OnBytes(int n, const QByteArray& bytes);

    std::array<TWattmeterSettings, 2> settings_;
    std::array<std::unique_ptr<TSerialDevice>, 2> ports_;
    std::array<QByteArray, 2> lines_;
    std::array<int, 2> power_{0, 0};
    std::array<QString, 2> swr_;
    std::array<TWattmeterDisplay, 2> display_;
    int hold_ = 0;
};

}  // namespace vexta
