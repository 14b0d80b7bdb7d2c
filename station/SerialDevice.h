// One serial port of the station, opened by its "Com n" number through the port registry's device map.
//
// Opening tells apart a port that is missing (no device behind Com n), one that is in use (held by
// another part of the program, or locked by another program: Qt SerialPort opens exclusively) and other
// failures, so that each opener can word its own message. A port that vanishes while open (a USB adapter
// pulled) is closed and announced once through Lost.
//
// The control lines (DTR, RTS out; CTS, RI in) go through a replaceable driver that works on the open
// port's descriptor, so that the keying thread can key a line without touching the port object;
// pseudo-terminals have no lines, so tests put a recording fake in its place. Whoever keys a port from
// another thread lets go of it when AboutToClose is emitted: the descriptor is still valid then.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace vexta {

struct TSerialParams {
    int Baud = 4800;
    int DataBits = 8;
    int StopBits = 2;
    int Parity = 0;  // 0 none, 1 odd, 2 even
};

enum class TOpenResult { Opened, Missing, InUse, Failed };
enum class TControlLine { Dtr, Rts, Cts, Ri };

// Called from the GUI thread and from the keying thread; fd is an open port's descriptor.
class IControlLines {
public:
    virtual ~IControlLines() = default;
    // False when the port cannot take the setting.
    virtual bool SetLine(int fd, TControlLine line, bool on) = 0;
    virtual bool ReadLine(int fd, TControlLine line) = 0;
};

// The lines in use: ioctl on the descriptor unless a test installed a fake.
IControlLines& ControlLines();

class TSerialDevice : public QObject {
    Q_OBJECT
public:
    explicit TSerialDevice(QObject* parent = nullptr);
    ~TSerialDevice() override;

    // Opens Com n (1..32). With InUse, holder names who has it ("another program" when the registry
    // knows nobody); with Failed, it holds the system's reason.
    TOpenResult Open(int com, const TSerialParams& params, QString* holder = nullptr);
    void Close();
    bool IsOpen() const { return port_.isOpen(); }
    int Com() const { return com_; }
    QString Device() const { return device_; }
    // The open port's descriptor; -1 when closed.
    int Handle() const;

    // The speed of an open port.
    void SetBaud(int baud);
    void Write(const QByteArray& bytes);
    // Drops what waits in the input and output buffers.
    void Flush();
    // Hands what was written to the driver (waiting at most ms) and drops only the input: a last command
    // before the port closes goes out while it closes.
    void Drain(int ms = 200);
    void ClearFlowControl();

    // False when the port is closed or cannot take the setting; the port stays open either way.
    bool SetDtr(bool on);
    bool SetRts(bool on);
    bool Cts();
    bool Ri();

    // nullptr restores the ports' own lines; the caller keeps ownership.
    static void SetControlLines(IControlLines* lines);

signals:
    // Emitted on the GUI thread just before the port closes (also when it is lost or destroyed).
    void AboutToClose();
    void Received(const QByteArray& bytes);
    void Lost(const QString& reason);

private:
    bool SetLine(TControlLine line, bool on);
    void ClosePort();
    QSerialPort port_;
    int com_ = 0;
    QString device_;
};

}  // namespace vexta
