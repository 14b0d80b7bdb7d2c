#include "station/ParallelPort.h"

#include "station/PortRegistry.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vexta {

namespace {

class TPpdevDevice : public IParallelDevice {
public:
    explicit TPpdevDevice(int fd) : fd_(fd) {}
    ~TPpdevDevice() override
    {
        ::ioctl(fd_, PPRELEASE);
        ::close(fd_);
    }
    bool WriteData(std::uint8_t value) override { return ::ioctl(fd_, PPWDATA, &value) == 0; }
    bool ReadControl(std::uint8_t& value) override { return ::ioctl(fd_, PPRCONTROL, &value) == 0; }
    bool WriteControl(std::uint8_t value) override { return ::ioctl(fd_, PPWCONTROL, &value) == 0; }
    bool ReadStatus(std::uint8_t& value) override { return ::ioctl(fd_, PPRSTATUS, &value) == 0; }

private:
    int fd_;
};

std::unique_ptr<IParallelDevice> OpenPpdev(const QString& path, QString* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        *error = "cannot claim the port: " + QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TPpdevDevice>(fd);
}

TParallelOpener& Opener()
{
    static TParallelOpener opener;
    return opener;
}

}  // namespace

QString TParallelPort::DevicePath() const
{
    const std::uint16_t base = PortRegistry().LptBase(lpt_);
    // The kernel names each port's base address; the registry's address picks the port.
    const QDir proc("/proc/sys/dev/parport");
    for (const QString& name : proc.entryList({"parport*"}, QDir::Dirs)) {
        QFile file(proc.filePath(name + "/base-addr"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        bool ok = false;
        const uint value = QString::fromLatin1(file.readAll()).simplified().section(' ', 0, 0).toUInt(&ok);
        if (ok && base && value == base)
            return "/dev/" + name;
    }
    return "/dev/parport" + QString::number(lpt_ - 1);
}

bool TParallelPort::Open()
{
    std::lock_guard lock(mutex_);
    if (device_)
        return true;
    if (lpt_ != 1 && lpt_ != 2)
        return false;
    const QString path = DevicePath();
    QString reason;
    device_ = Opener() ? Opener()(path, &reason) : OpenPpdev(path, &reason);
    if (!device_) {
        error_ = "LPT" + QString::number(lpt_) + " (" + path + "): " + reason;
        return false;
    }
    error_.clear();
    if (!device_->ReadControl(shadow_))
        shadow_ = 0;
    return true;
}

bool TParallelPort::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return device_ != nullptr;
}

void TParallelPort::Close()
{
    std::lock_guard lock(mutex_);
    device_.reset();
}

bool TParallelPort::WriteData(std::uint8_t value)
{
    if (!Open())
        return false;
    std::lock_guard lock(mutex_);
    return device_ && device_->WriteData(value);
}

bool TParallelPort::SetControlBits(std::uint8_t mask, std::uint8_t value)
{
    if (!Open())
        return false;
    std::lock_guard lock(mutex_);
    shadow_ = std::uint8_t((shadow_ & ~mask) | (value & mask));
    return device_ && device_->WriteControl(shadow_);
}

std::uint8_t TParallelPort::Control() const
{
    std::lock_guard lock(mutex_);
    return shadow_;
}

bool TParallelPort::ReadStatus(std::uint8_t& value)
{
    if (!Open())
        return false;
    std::lock_guard lock(mutex_);
    return device_ && device_->ReadStatus(value);
}

TParallelPort& ParallelPort(int lpt)
{
    static TParallelPort ports[3] = {TParallelPort(0), TParallelPort(1), TParallelPort(2)};
    return ports[lpt == 1 || lpt == 2 ? lpt : 0];
}

void SetParallelOpener(TParallelOpener opener)
{
    CloseParallelPorts();
    Opener() = std::move(opener);
}

void CloseParallelPorts()
{
    ParallelPort(1).Close();
    ParallelPort(2).Close();
}

}  // namespace vexta
