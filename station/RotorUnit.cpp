#include "station/RotorUnit.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/PeerLink.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "station/LanUnits.h"
#include "station/PortRegistry.h"
#include "station/SerialDevice.h"
#include "station/rotors/RotorProtocol.h"

#include <QTcpSocket>

namespace vexta {

namespace {
const QString kRotorSection = QStringLiteral("Rotor");
constexpr int kLanEntry = 33;

QString Key(int n, const char* name)
{
    return "Rotor" + QString::number(n) + name;
}

QString RotorOwner(int n)
{
    return "Rotor #" + QString::number(n);
}
}  // namespace

int RotorBandIndex(int band)
{
    static constexpr int codes[] = {bc160m, bc80m, bc40m, bc30m, bc20m, bc17m, bc15m, bc12m, bc10m, bc6m, bcVhf};
    for (int i = 0; i < int(std::size(codes)); ++i) {
        if (codes[i] == band)
            return i;
    }
    return -1;
}

int RotorBandCode(int index)
{
    static constexpr int codes[] = {bc160m, bc80m, bc40m, bc30m, bc20m, bc17m, bc15m, bc12m, bc10m, bc6m, bcVhf};
    return index >= 0 && index < int(std::size(codes)) ? codes[index] : 0;
}

TRotorSettings TRotorSettings::Load(int n)
{
    const TIniFile ini(SettingsFileName());
    TRotorSettings s;
    s.Type = ini.ReadInteger(kRotorSection, Key(n, "Type"), 0);
    s.Port = ini.ReadInteger(kRotorSection, Key(n, "Port"), 0);
    s.Unit = ini.ReadInteger(kRotorSection, Key(n, "UnitId"), 0);
    s.Baud = ini.ReadInteger(kRotorSection, Key(n, "BaudRate"), 0);
    s.DataBits = ini.ReadInteger(kRotorSection, Key(n, "DataBits"), 0);
    s.StopBits = ini.ReadInteger(kRotorSection, Key(n, "StopBits"), 0);
    s.Parity = ini.ReadInteger(kRotorSection, Key(n, "Parity"), 0);
    s.Name = ini.ReadString(kRotorSection, Key(n, "Name"), "Rotor " + QString::number(n));
    for (int b = 0; b < kBands; ++b)
        s.Offsets[b] = ini.ReadInteger(kRotorSection, Key(n, "Offset") + QString::number(b), 0);
    return s;
}

bool TRotorSettings::Save(int n, QString* error) const
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(kRotorSection, Key(n, "Type"), Type);
    ini.WriteInteger(kRotorSection, Key(n, "Port"), Port);
    ini.WriteInteger(kRotorSection, Key(n, "UnitID"), Unit);
    ini.WriteInteger(kRotorSection, Key(n, "BaudRate"), Baud);
    ini.WriteInteger(kRotorSection, Key(n, "DataBits"), DataBits);
    ini.WriteInteger(kRotorSection, Key(n, "StopBits"), StopBits);
    ini.WriteInteger(kRotorSection, Key(n, "Parity"), Parity);
    ini.WriteString(kRotorSection, Key(n, "Name"), Name);
    for (int b = 0; b < kBands; ++b)
        ini.WriteInteger(kRotorSection, Key(n, "Offset") + QString::number(b), Offsets[b]);
    if (ini.Commit())
        return true;
    if (error)
        *error = ini.LastError();
    return false;
}

int TRotorSettings::BaudOf(int index)
{
    static constexpr int bauds[] = {300, 1200, 2400, 4800, 9600, 19200};
    return index >= 0 && index < int(std::size(bauds)) ? bauds[index] : 9600;
}

QString TRotorSettings::UnitName(int index)
{
    if (index < 0 || index > 31)
        return {};
    return QString::number(index / 4 + 1) + '-' + QString::number((index % 4) / 2 + 1) + QChar('A' + index % 2);
}

TRotorUnit::TRotorUnit(int number, QObject* parent)
    : QObject(parent), number_(number), port_(std::make_unique<TSerialDevice>())
{
    settings_.Name = "Rotor" + QString::number(number);
    connect(&timer_, &QTimer::timeout, this, &TRotorUnit::Tick);
    connect(port_.get(), &TSerialDevice::Received, this, &TRotorUnit::OnBytes);
    connect(port_.get(), &TSerialDevice::Lost, this, [this](const QString& reason) {
        emit Message(RotorOwner(number_) + ": COM " + QString::number(settings_.Port) + " (" + port_->Device() +
                     ") was lost: " + reason);
    });
}

TRotorUnit::~TRotorUnit()
{
    CloseRotor();
}

void TRotorUnit::StartTimer(int interval)
{
    timer_.setInterval(interval);
    timerOn_ = true;
    if (!manualTicks_)
        timer_.start();
}

void TRotorUnit::LoadRotor(bool atStart)
{
    settings_ = TRotorSettings::Load(number_);
    protocol_ = MakeRotorProtocol(settings_.Type);
    buffer_.clear();
    if (settings_.Type == rtDemo) {
        demoTarget_ = demoPosition_ = 180;
        current_ = 0;
        shown_ = true;
        fresh_ = kFreshTicks;
        emit HeadingChanged("0");
    } else {
        OpenRotorPort(atStart);
    }
    if (settings_.Type != rtNone) {
        StartTimer(250);
    } else {
        timer_.stop();
        timerOn_ = false;
    }
}

bool TRotorUnit::OpenRotorPort(bool atStart)
{
    port_->Close();
    if (socket_)
        socket_->abort();
    PortRegistry().ReleasePort(RotorOwner(number_));
    if (settings_.Port >= 1 && settings_.Port <= TPortRegistry::kComCount) {
        TSerialParams params;
        params.Baud = TRotorSettings::BaudOf(settings_.Baud);
        params.DataBits = settings_.DataBits == 0 ? 7 : 8;
        params.StopBits = settings_.StopBits == 1 ? 2 : 1;
        params.Parity = settings_.Parity;
        QString holder;
        const TOpenResult result = port_->Open(settings_.Port, params, &holder);
        if (result == TOpenResult::Opened) {
            PortRegistry().AssignPort(settings_.Port, RotorOwner(number_));
            return true;
        }
        const QString prefix = RotorOwner(number_) + ": COM " + QString::number(settings_.Port);
        if (result == TOpenResult::InUse)
            emit Message(prefix + " in use by " + holder);
        else if (result == TOpenResult::Missing)
            emit Message(prefix + " not present");
        else
            emit Message(prefix + " (" + port_->Device() + "): " + holder);
        // At start the setting stays (an adapter may just be unplugged); a choice the user made falls back.
        if (!atStart && result != TOpenResult::Failed) {
            settings_.Port = 0;
            settings_.Save(number_);
        }
        return false;
    }
    if (settings_.Port == kLanEntry) {
        if (settings_.Unit < 0 || settings_.Unit > 31)
            return false;
        OpenSocket();
        return true;
    }
    return false;
}

void TRotorUnit::OpenSocket()
{
    if (!socket_) {
        socket_ = std::make_unique<QTcpSocket>();
        connect(socket_.get(), &QTcpSocket::readyRead, this, [this] { OnBytes(socket_->readAll()); });
    }
    const TLanUnits units = TLanUnits::Load();
    const QString address = units.RotorAddress(settings_.Unit);
    socket_->abort();
    if (!address.isEmpty())
        socket_->connectToHost(address, quint16(units.RotorSocketPort(settings_.Unit)));
}

void TRotorUnit::CloseRotor()
{
    timer_.stop();
    timerOn_ = false;
    port_->Close();
    if (socket_)
        socket_->abort();
}

QString TRotorUnit::SaveRotor(TRotorSettings s)
{
    if (s.Name.trimmed().isEmpty())
        s.Name = "Rotor " + QString::number(number_);
    PortRegistry().ReleasePort(RotorOwner(number_));
    if (s.Type == rtDemo) {
        s.Port = 0;
        s.Baud = 4;
        s.DataBits = 1;
        s.StopBits = 0;
        s.Parity = 0;
    } else if (s.Port >= 1 && s.Port <= TPortRegistry::kComCount) {
        if (s.Baud < 0)
            return "No Baud Rate selected";
        if (s.DataBits < 0)
            return "No Data Bits selected";
        if (s.StopBits < 0)
            return "No Stop Bits selected";
        if (s.Parity < 0)
            return "No Parity selected";
    } else if (s.Port == kLanEntry && (s.Unit < 0 || s.Unit > 31)) {
        return "No Port ID selected";
    }
    QString error;
    if (!s.Save(number_, &error))
        return "Cannot write the settings file: " + error;
    LoadRotor();
    return {};
}

bool TRotorUnit::HasPort() const
{
    return settings_.Port != 0 || settings_.Type == rtTouchScreen;
}

void TRotorUnit::Write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (port_->IsOpen())
        port_->Write(bytes);
    else if (socket_ && socket_->state() == QAbstractSocket::ConnectedState)
        socket_->write(bytes);
}

void TRotorUnit::SendHeading(int heading, int band)
{
    const int index = RotorBandIndex(band);
    const int h = NormalizeHeading(heading + (index >= 0 ? settings_.Offsets[index] : 0));
    if (settings_.Type == rtNone)
        return;
    if (settings_.Type == rtTouchScreen) {
        PostToPeer(64 + number_, h);
    } else if (settings_.Type == rtDemo) {
        demoTarget_ = NormalizeHeading(h + 180);
    }
    StartTimer(settings_.Type == rtDemo ? 100 : 250);
    if (protocol_)
        Write(protocol_->Command(h));
}

void TRotorUnit::PollHeading()
{
    if (settings_.Port == kLanEntry && !shown_)
        OpenSocket();  // a silent LAN rotor is connected afresh
    if (settings_.Type == rtTouchScreen) {
        PostToPeer(80, number_);
    } else if (protocol_) {
        if (protocol_->ClearBeforePoll())
            buffer_.clear();
        Write(protocol_->Poll(shown_));
    }
    pollCount_ = kPollTicks;
    if (fresh_ > 0)
        --fresh_;
}

void TRotorUnit::OnBytes(const QByteArray& bytes)
{
    if (!protocol_)
        return;
    for (char byte : bytes) {
        if (const std::optional<int> heading = protocol_->Receive(byte, buffer_))
            ShowHeading(*heading);
    }
}

void TRotorUnit::ShowHeading(int heading)
{
    if (heading < 0 || heading > 359) {
        shown_ = false;
        emit HeadingChanged(QString());
        return;
    }
    current_ = heading;
    shown_ = true;
    fresh_ = kFreshTicks;
    emit HeadingChanged(QString::number(heading));
}

QString TRotorUnit::HeadingForBand(int band) const
{
    if (!shown_ || current_ < 0)
        return {};
    const int index = RotorBandIndex(band);
    return QString::number(NormalizeHeading(current_ - (index >= 0 ? settings_.Offsets[index] : 0)));
}

void TRotorUnit::Tick()
{
    if (!AppRunning)
        return;
    if (fresh_ == 0) {
        if (shown_) {
            shown_ = false;
            emit HeadingChanged(QString());
        }
    } else {
        --fresh_;
    }
    if (settings_.Type == rtDemo) {
        if (demoPosition_ != demoTarget_) {
            demoPosition_ += demoPosition_ < demoTarget_ ? 1 : -1;
            ShowHeading(NormalizeHeading(demoPosition_ - 180));
        } else {
            fresh_ = kFreshTicks;
            if (timer_.interval() != 250)
                StartTimer(250);
        }
    }
    if (!HasPort())
        return;
    if (settings_.Port == kLanEntry && socket_ && socket_->state() == QAbstractSocket::UnconnectedState)
        OpenSocket();
    if (pollCount_ == 0)
        PollHeading();
    else
        --pollCount_;
}

}  // namespace vexta
