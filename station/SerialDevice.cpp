#include "station/SerialDevice.h"

#include "station/PortRegistry.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>

namespace vexta {

namespace {

class TPortLines : public IControlLines {
public:
    bool SetLine(int fd, TControlLine line, bool on) override
    {
        const int bit = line == TControlLine::Dtr ? TIOCM_DTR : TIOCM_RTS;
        return fd >= 0 && ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
    }
    bool ReadLine(int fd, TControlLine line) override
    {
        int bits = 0;
        if (fd < 0 || ::ioctl(fd, TIOCMGET, &bits) != 0)
            return false;
        return (bits & (line == TControlLine::Cts ? TIOCM_CTS : TIOCM_RI)) != 0;
    }
};

TPortLines& OwnLines()
{
    static TPortLines own;
    return own;
}

std::atomic<IControlLines*>& InstalledLines()
{
    static std::atomic<IControlLines*> lines{&OwnLines()};
    return lines;
}

}  // namespace

IControlLines& ControlLines()
{
    return *InstalledLines().load();
}

TSerialDevice::TSerialDevice(QObject* parent) : QObject(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, [this] { emit Received(port_.readAll()); });
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A pulled adapter shows as a resource error, or as reads that end (a hung-up line reads 0 bytes).
        if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !port_.isOpen())
            return;
        const QString reason = port_.errorString();
        // Not inside the port's own notification: close once it has returned.
        QTimer::singleShot(0, this, [this, reason] {
            if (!port_.isOpen())
                return;
            ClosePort();
            emit Lost(reason);
        });
    });
}

TSerialDevice::~TSerialDevice()
{
    Close();
}

int TSerialDevice::Handle() const
{
    return port_.isOpen() ? int(port_.handle()) : -1;
}

void TSerialDevice::ClosePort()
{
    emit AboutToClose();
    port_.close();
}

void TSerialDevice::SetControlLines(IControlLines* lines)
{
    InstalledLines() = lines ? lines : &OwnLines();
}

TOpenResult TSerialDevice::Open(int com, const TSerialParams& params, QString* holder)
{
    Close();
    com_ = com;
    device_ = PortRegistry().DevicePath(com);
    if (device_.isEmpty() || !QFileInfo::exists(device_))
        return TOpenResult::Missing;
    port_.setPortName(device_);
    port_.setBaudRate(params.Baud);
    port_.setDataBits(params.DataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    port_.setStopBits(params.StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port_.setParity(params.Parity == 1 ? QSerialPort::OddParity
                                       : params.Parity == 2 ? QSerialPort::EvenParity : QSerialPort::NoParity);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (port_.open(QIODevice::ReadWrite))
        return TOpenResult::Opened;
    const QSerialPort::SerialPortError error = port_.error();
    const QString reason = port_.errorString();
    port_.clearError();
    const QString owner = PortRegistry().PortOwner(com);
    const bool accessible = ::access(device_.toLocal8Bit().constData(), R_OK | W_OK) == 0;
    if (error == QSerialPort::DeviceNotFoundError)
        return TOpenResult::Missing;
    if (!owner.isEmpty() || (error == QSerialPort::PermissionError && accessible)) {
        if (holder)
            *holder = owner.isEmpty() ? QStringLiteral("another program") : owner;
        return TOpenResult::InUse;
    }
    if (holder)
        *holder = reason;
    return TOpenResult::Failed;
}

void TSerialDevice::Close()
{
    if (port_.isOpen())
        ClosePort();
}

void TSerialDevice::SetBaud(int baud)
{
    if (port_.isOpen() && !port_.setBaudRate(baud))
        port_.clearError();
}

void TSerialDevice::Write(const QByteArray& bytes)
{
    if (port_.isOpen() && !bytes.isEmpty())
        port_.write(bytes);
}

void TSerialDevice::Flush()
{
    if (port_.isOpen()) {
        port_.clear();
        port_.clearError();
    }
}

void TSerialDevice::Drain(int ms)
{
    if (!port_.isOpen())
        return;
    port_.flush();
    QElapsedTimer clock;
    clock.start();
    while (port_.bytesToWrite() > 0 && clock.elapsed() < ms)
        port_.waitForBytesWritten(int(std::max<qint64>(1, ms - clock.elapsed())));
    // What the driver holds now goes out as the port closes, unless the output is flushed.
    port_.clear(QSerialPort::Input);
}

void TSerialDevice::ClearFlowControl()
{
    if (port_.isOpen())
        port_.setFlowControl(QSerialPort::NoFlowControl);
}

bool TSerialDevice::SetLine(TControlLine line, bool on)
{
    return port_.isOpen() && ControlLines().SetLine(Handle(), line, on);
}

bool TSerialDevice::SetDtr(bool on) { return SetLine(TControlLine::Dtr, on); }
bool TSerialDevice::SetRts(bool on) { return SetLine(TControlLine::Rts, on); }
bool TSerialDevice::Cts() { return port_.isOpen() && ControlLines().ReadLine(Handle(), TControlLine::Cts); }
bool TSerialDevice::Ri() { return port_.isOpen() && ControlLines().ReadLine(Handle(), TControlLine::Ri); }

}  // namespace vexta
