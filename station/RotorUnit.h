// One rotator without a window: its settings ([Rotor] Rotor<n>...), its port, the heading command with the
// band's offset, the poll every 2 s, the reply reading and the heading shown (valid for 30 s after the
// last report). The Demo type turns a simulated rotor one degree per 100 ms; TouchScreen reaches its
// rotor through the cooperating station program.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class QTcpSocket;

namespace vexta {

class TRotorProtocol;
class TSerialDevice;

// Rotor band index 0..10 (160, 80, 40, 30, 20, 17, 15, 12, 10, 6 m, VHF) of a band code; -1 for others.
int RotorBandIndex(int band);
int RotorBandCode(int index);

struct TRotorSettings {
    static constexpr int kBands = 11;
    int Type = 0;
    QString Name;
    int Port = 0;       // 0 "Disable", 1..32 "Com n", 33 the LAN unit
    int Unit = -1;      // LAN unit list index 0..31 ("1-1A" .. "8-2B"), -1 none
    int Baud = 4;       // 0 300, 1 1200, 2 2400, 3 4800, 4 9600, 5 19200
    int DataBits = 1;   // 0 "7 Bits", 1 "8 Bits"
    int StopBits = 0;   // 0 "1 Bit", 1 "2 Bits"
    int Parity = 0;     // 0 none, 1 odd, 2 even
    std::array<int, kBands> Offsets{};

    static TRotorSettings Load(int n);
    bool Save(int n, QString* error = nullptr) const;
    static int BaudOf(int index);
    static QString UnitName(int index);  // "1-1A" .. "8-2B"
};

class TRotorUnit : public QObject {
    Q_OBJECT
public:
    static constexpr int kFreshTicks = 120;  // 30 s
    static constexpr int kPollTicks = 8;     // 2 s

    explicit TRotorUnit(int number, QObject* parent = nullptr);
    ~TRotorUnit() override;

    void SetManualTicks(bool manual) { manualTicks_ = manual; }

    // Reads the settings and opens the port (also "Reset"). atStart: a port that cannot be opened keeps
    // its setting.
    void LoadRotor(bool atStart = false);
    bool OpenRotorPort(bool atStart = false);
    void CloseRotor();
    // Saves settings after the checks of the "Save" button; the message of a failed check, else empty.
    QString SaveRotor(TRotorSettings settings);

    void SendHeading(int heading, int band);
    void PollHeading();
    void ShowHeading(int heading);
    // The heading for a band: the rotor's heading less the band's offset (so it reads as commanded);
    // empty while no heading is shown.
    QString HeadingForBand(int band) const;
    void Tick();

    int Number() const { return number_; }
    const TRotorSettings& Settings() const { return settings_; }
    int CurrentHeading() const { return current_; }
    bool HeadingShown() const { return shown_; }
    // What the frame's display shows (the text of the last HeadingChanged).
    QString HeadingText() const { return shown_ ? QString::number(current_) : QString(); }
    int DemoPosition() const { return demoPosition_; }
    int DemoTarget() const { return demoTarget_; }
    bool TimerRunning() const { return timerOn_; }
    int TimerInterval() const { return timer_.interval(); }

signals:
    void HeadingChanged(const QString& text);  // the frame's display; empty when cleared
    void Message(const QString& text);

private:
    void OnBytes(const QByteArray& bytes);
    void Write(const QByteArray& bytes);
    void StartTimer(int interval);
    bool HasPort() const;
    void OpenSocket();

    int number_;
    TRotorSettings settings_;
    std::unique_ptr<TRotorProtocol> protocol_;
    std::unique_ptr<TSerialDevice> port_;
    std::unique_ptr<QTcpSocket> socket_;
    QTimer timer_;
    bool manualTicks_ = false;
    bool timerOn_ = false;
    QByteArray buffer_;
    int current_ = -1;
    bool shown_ = false;
    int fresh_ = 0;
    int pollCount_ = kPollTicks;
    int demoTarget_ = 180, demoPosition_ = 180;
};

}  // namespace vexta
