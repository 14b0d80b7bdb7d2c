// One serial port of the station, opened by its "Com n" number through the port registry's device map.
//
// Opening tells apart a port that is missing (no device behind Com n), one that is in use (held by
// another part of the program, or locked by another program: Qt SerialPort opens exclusively) and other
// failures, so that each opener can word its own message. A port that vanishes while open (a USB adapter
// pulled) is closed and announced once through Lost.
//
// The control lines (DTR, RTS out; CTS, RI in) go through a replaceable driver: pseudo-terminals have
// none, so tests put a recording fake in its place.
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

class IControlLines {
public:
    virtual ~IControlLines() = default;
    // False when the port cannot take the setting.
    virtual bool SetLine(QSerialPort& port, TControlLine line, bool on) = 0;
    virtual bool ReadLine(QSerialPort& port, TControlLine line) = 0;
};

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

    // The speed of an open port.
    void SetBaud(int baud);
    void Write(const QByteArray& bytes);
    // Drops what waits in the input and output buffers.
    void Flush();
    void ClearFlowControl();

    // False when the port is closed or cannot take the setting; the port stays open either way.
    bool SetDtr(bool on);
    bool SetRts(bool on);
    bool Cts();
    bool Ri();

    // nullptr restores the ports' own lines; the caller keeps ownership.
    static void SetControlLines(IControlLines* lines);

signals:
    void Received(const QByteArray& bytes);
    void Lost(const QString& reason);

private:
    bool SetLine(TControlLine line, bool on);
    QSerialPort port_;
    int com_ = 0;
    QString device_;
};

}  // namespace vexta
