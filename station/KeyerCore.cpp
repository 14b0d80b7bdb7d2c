/*
 * Holds the CW keyer's working state: the settings of the two keyer configurations, the serial
 * ports opened for them, a keying engine for direct keying, and a byte buffer fed to serial keyer
 * chips by a timer. Init loads the settings and opens the ports. Apply replaces the settings and
 * reopens. SelectLines tells the engine which serial or printer lines key and drive PTT, and it
 * watches those ports for closing. SendCw follows the active configuration, which is always
 * configuration 1: a LAN radio link, direct keying through the engine, or a serial keyer. PTT is
 * the OR of reason bits set from the GUI thread and the keying thread.
 */
#include "station/KeyerCore.h"

#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "station/ParallelPort.h"
#include "station/PortRegistry.h"
#include "station/RadioControl.h"
#include "station/RadioHub.h"
#include "station/SerialDevice.h"


#include <algorithm>

namespace vexta {

namespace {

QString Owner(int radio)
{
    return "CW Keyer " + QString::number(radio);
}

QByteArray SpeedByte(int wpm)
{
    // The speed command sets the top two bits and carries the WPM in the low six. For example, 25
    // WPM gives 0xD9.
    return QByteArray(1, char(0xC0 | (wpm & 0x3F)));
}

// The serial keyers' line settings (the keyer chips of this kind talk at 1200 baud, 8N2).
TSerialParams KeyerParams()
{
    TSerialParams p;
    p.Baud = 1200;
    p.DataBits = 8;
    p.StopBits = 2;
    return p;
}

}  // namespace

TKeyerCore::TKeyerCore(TWindowRegistry& windows, QObject* parent)
    : QObject(parent), windows_(windows), engine_(*this), sidetone_(engine_.KeyDownFlag()),
      guiThread_(std::this_thread::get_id())
{
    for (auto& port : cwPorts_)
        port = std::make_unique<TSerialDevice>();
    output_.setInterval(kOutputMs);
    output_.setTimerType(Qt::PreciseTimer);
    connect(&output_, &QTimer::timeout, this, &TKeyerCore::OutputTick);
}

TKeyerCore::~TKeyerCore()
{
    Shutdown();
}

void TKeyerCore::SetHub(TRadioHub* hub)
{
    // Once set, the given hub is used even when it is null, instead of looking up the radio
    // control window.
    hub_ = hub;
    hubSet_ = true;
}

TRadioHub* TKeyerCore::Hub() const
{
    if (hubSet_)
        return hub_;
    auto* control = windows_.As<TRadioControl>(TWindowId::RadioControl);
    return control ? &control->Hub() : nullptr;
}

void TKeyerCore::Send(int code)
{
    // A send callback, when one is set, takes the announcements in place of the command bus.
    if (send_)
        send_(code);
    else
        SendMsg(code);
}

void TKeyerCore::Init(bool realTime)
{
    for (auto& port : cwPorts_)
        port->Close();
    settings_ = TKeyerSettings::Load();
    settings_.ApplyPortRules();
    active_ = settings_.Config(1);
    reasons_ = 0;
    buffer_.clear();
    // The engine runs before any port is opened, so the key release and PTT drop below reach it.
    engine_.Start(25, realTime);
    started_ = true;
    // The radios are made after the keyer: a CW port on a radio's port waits until every window exists.
    if (Hub() || !(settings_.Config(1).IsRadioPort() || settings_.Config(2).IsRadioPort()))
        OpenPorts();
    else
        QTimer::singleShot(0, this, [this] {
            OpenPorts();
            SelectLines();
        });
    SelectLines();
    engine_.ReleaseKey();
    engine_.DrivePtt(false);
    ApplySidetone();
    ApplyPaddles();
    // Direction -1 leaves the speed unchanged but still announces it and sends it to the keyers.
    StepSpeed(-1);
}

void TKeyerCore::OpenPorts()
{
    OpenCwPort(1);
    // On a shared port, radio 2 takes radio 1's whole configuration and key type, keeping only its
    // own radio number. Its own serial port is closed.
    if (settings_.SharedPort()) {
        const int method = settings_.Config(1).Method;
        settings_.Config(2) = settings_.Config(1);
        settings_.Config(2).Radio = 2;
        settings_.Config(2).Method = method;
        keyType_[1] = keyType_[0];
        cwPorts_[1]->Close();
    } else {
        OpenCwPort(2);
    }
    // The active configuration is refreshed after each reopen, because opening may have disabled a
    // port or forced the direct method.
    active_ = settings_.Config(1);
}

void TKeyerCore::Shutdown()
{
    // started_ makes a second call, for example from the destructor after an explicit Shutdown, do
    // nothing.
    if (!started_)
        return;
    started_ = false;
    engine_.Stop();
    engine_.ReleaseKey();
    reasons_ = 0;
    engine_.DrivePtt(false);
    engine_.SetLines({}, {});
    for (auto& c : watched_)
        disconnect(c);
    watched_.clear();
    output_.stop();
    buffer_.clear();
    sidetone_.SetPitch(0);
    for (int radio = 1; radio <= 2; ++radio) {
        cwPorts_[size_t(radio - 1)]->Close();
        PortRegistry().ReleasePort(Owner(radio));
    }
}

void TKeyerCore::Apply(const TKeyerSettings& settings)
{
    settings_ = settings;
    settings_.Speed = std::clamp(settings_.Speed, TKeyerSettings::kMinWpm, TKeyerSettings::kMaxWpm);
    settings_.ApplyPortRules();
    QString error;
    // A failed save is reported, but the new settings are still used.
    if (!settings_.Save(&error))
        Error("Cannot write the settings file: " + error);
    OpenPorts();
    ApplySidetone();
    ApplyPaddles();
    SelectLines();
}

void TKeyerCore::FallBack(int radio, const QString& message)
{
    // An empty message disables the port silently. OpenCwPort passes one while the program is not
    // yet running.
    if (!message.isEmpty())
        Error(message);
    settings_.Config(radio).Port = TKeyerConfig::kDisable;
    // Key type 0 means nothing keys for this configuration until it is opened again.
    keyType_[size_t(radio - 1)] = 0;
    emit SettingsChanged();
}

bool TKeyerCore::OpenSerial(int radio, bool report)
{
    TSerialDevice& port = *cwPorts_[size_t(radio - 1)];
    const int com = settings_.Config(radio).Port;
    QString holder;
    const TOpenResult result = port.Open(com, KeyerParams(), &holder);
    if (result == TOpenResult::Opened) {
        // RTS and DTR start low, so the key is up and PTT is off as soon as the port opens.
        port.SetRts(false);
        port.SetDtr(false);
        PortRegistry().AssignPort(com, Owner(radio));
        return true;
    }
    // Without report, a failure leaves the settings alone. SendCw uses this to retry a closed
    // port.
    if (!report)
        return false;
    const QString c = QString::number(com);
    if (result == TOpenResult::InUse)
        FallBack(radio, "Com Port " + c + " in use by " + holder);
    else if (result == TOpenResult::Missing)
        FallBack(radio, "Selected Com Port " + c + " not installed");
    else
        FallBack(radio, "Com Port " + c + " (" + port.Device() + "): " + holder);
    return false;
}

void TKeyerCore::OpenCwPort(int radio)
{
    TKeyerConfig& c = settings_.Config(radio);
    c.Radio = radio;
    cwPorts_[size_t(radio - 1)]->Close();
    PortRegistry().ReleasePort(Owner(radio));
    int& keyType = keyType_[size_t(radio - 1)];
    // Key types: 0 none, 1 a COM port of our own, 2 a parallel port, and 2 + r for radio r's port,
    // so 3 or 4.
    keyType = 0;
    if (c.IsCom()) {
        if (OpenSerial(radio, true))
            keyType = 1;
    } else if (c.IsRadioPort()) {
        const int r = c.PortRadio();
        const QString n = QString::number(r);
        TRadioHub* hub = Hub();
        const int dtr = hub ? hub->RadioDtrMode(r) : -1;
        // A negative DTR mode stands for no radio. Any mode other than 0 keeps the keyer off the
        // radio's DTR line.
        if (dtr < 0) {
            FallBack(radio, AppRunning ? "Radio " + n + " is not installed" : QString());
            return;
        }
        if (dtr != 0) {
            FallBack(radio, "Radio " + n + " DTR must be set to Auto to send CW on Radio " + n + " port");
            return;
        }
        hub->SetRadioDtr(r, false);
        if (hub->RadioRtsMode(r) != 0)
            Warn("PTT not available on Radio " + n + " port unless RTS mode set to Auto");
        else
            hub->SetRadioRts(r, false);
        // Keying through a radio's port is always direct, whatever method was chosen.
        c.Method = TKeyerConfig::kDirect;
        keyType = 2 + r;
    } else if (c.IsLpt()) {
        TParallelPort& lpt = ParallelPort(c.Lpt());
        if (!lpt.SetControlBits(0xFC, 0x08))  // key up, PTT off
            Warn("CW keying on LPT " + QString::number(c.Lpt()) + " is not available: " + lpt.Error());
        keyType = 2;
    }
    // A LAN keyer is reached through its radio link's keyer socket; there is nothing to open here.
}

void TKeyerCore::ApplySidetone()
{
    sidetone_.SetPitch(TSidetone::PitchOfIndex(active_.Sidetone));
}

void TKeyerCore::ApplyPaddles()
{
    // Only paddle ports 1 and 2 reach the engine. Any other value turns the paddles off.
    engine_.SetPaddlePort(settings_.PaddlePort == 1 || settings_.PaddlePort == 2 ? settings_.PaddlePort : 0);
}

TSerialDevice* TKeyerCore::LinePort(bool forPtt) const
{
    // A COM configuration keys on the keyer's own first port, and only while it is open.
    if (active_.IsCom())
        return cwPorts_[0]->IsOpen() ? cwPorts_[0].get() : nullptr;
    if (!active_.IsRadioPort())
        return nullptr;
    TRadioHub* hub = Hub();
    const int r = active_.PortRadio();
    // For PTT the radio's RTS mode must be 0, and for keying its DTR mode must be 0. Otherwise the
    // radio keeps the line.
    if (!hub || (forPtt ? hub->RadioRtsMode(r) : hub->RadioDtrMode(r)) != 0)
        return nullptr;
    TSerialDevice* port = hub->RadioKeyPort(r);
    // The radio link keys its lines only on Com 1 .. 8; so does the keyer.
    return port && port->IsOpen() && port->Com() >= 1 && port->Com() <= 8 ? port : nullptr;
}

void TKeyerCore::SelectLines()
{
    using TLine = TKeyerThread::TLine;
    TLine key, ptt;
    TSerialDevice* keyPort = nullptr;
    TSerialDevice* pttPort = nullptr;
    // Only configuration 1's key type is read, because configuration 1 is always the active one.
    const int keyType = keyType_[0];
    if (keyType == 1 || keyType == 3 || keyType == 4) {
        keyPort = LinePort(false);
        if (keyPort)
            key = {TLine::Serial, keyPort->Handle()};
    } else if (keyType == 2) {
        key = {TLine::Printer, active_.Lpt()};
    }
    if (active_.IsCom() || active_.IsRadioPort()) {
        pttPort = LinePort(true);
        if (pttPort)
            ptt = {TLine::Serial, pttPort->Handle()};
    } else if (active_.IsLpt()) {
        ptt = {TLine::Printer, active_.Lpt()};
    }
    const bool watching = !watched_.empty();
    // If the engine already has these lines and the watch state matches, nothing is redone.
    // Otherwise the watches are dropped and made again.
    if (engine_.KeyLine() == key && engine_.PttLine() == ptt && watching == (keyPort || pttPort))
        return;
    engine_.SetLines(key, ptt);
    for (auto& c : watched_)
        disconnect(c);
    watched_.clear();
    // When key and PTT share one device it is watched once, so PortClosing is not run twice for
    // the same close.
    if (pttPort == keyPort)
        pttPort = nullptr;
    for (TSerialDevice* port : {keyPort, pttPort}) {
        if (port)
            watched_.push_back(connect(port, &TSerialDevice::AboutToClose, this, [this, port] { PortClosing(port); }));
    }
}

void TKeyerCore::PortClosing(TSerialDevice* device)
{
    // The keying thread lets go of the port first; then its lines drop while the descriptor is valid.
    const int fd = device->Handle();
    engine_.Abort();
    engine_.SetLines({}, {});
    for (auto& c : watched_)
        disconnect(c);
    watched_.clear();
    ControlLines().SetLine(fd, TControlLine::Dtr, false);
    ControlLines().SetLine(fd, TControlLine::Rts, false);
}

void TKeyerCore::SetPttFlag(int reason, bool on)
{
    // Reason 0 carries no bit and would change nothing.
    if (reason == 0)
        return;
    // The GUI thread follows ports that were opened again; the keying thread uses the lines it has.
    if (std::this_thread::get_id() == guiThread_)
        SelectLines();
    if (on)
        reasons_.fetch_or(reason);
    else
        reasons_.fetch_and(~reason);
    // Both threads may change the reasons at once: drive until the line matches what is set now.
    bool want;
    // Example: the GUI thread clears the last bit and computes "off" while the keying thread sets
    // a bit. The loop sees the reasons no longer match "off" and drives PTT on again.
    do {
        want = reasons_.load() != 0;
        engine_.DrivePtt(want);
    } while ((reasons_.load() != 0) != want);
}

void TKeyerCore::DropCw()
{
    engine_.Abort();
    SetPttFlag(IKeyerLink::kPttCw | IKeyerLink::kPttLeadIn, false);
}

void TKeyerCore::SendCw(const QString& text)
{
    const TKeyerConfig& a = active_;
    const int wpm = settings_.Speed;
    try {
        if (a.IsLan()) {
            if (TRadioHub* hub = Hub())
                hub->SendKeyerBytes(a.PortRadio(), QByteArray(1, char(a.PttByte())) + SpeedByte(wpm) + text.toLatin1());
            return;
        }
        if (a.Method == TKeyerConfig::kDirect) {
            SelectLines();
            // Only the first text of a transmission waits for the transmitter; the thread waits, not us.
            const bool first = reasons_ == 0;
            const int leadIn = first ? a.PttDelay : 0;
            // The lead-in bit is set before queueing, so PTT is up before the engine starts
            // keying.
            if (first)
                SetPttFlag(IKeyerLink::kPttLeadIn, true);
            if (!engine_.QueueText(text, leadIn))
                Warn("The CW queue is full; the rest of the text was not sent");
            SetPttFlag(IKeyerLink::kPttCw, true);
            if (first && leadIn == 0)
                SetPttFlag(IKeyerLink::kPttLeadIn, false);
            return;
        }
        if (a.Method == TKeyerConfig::kSerialKeyer && a.IsCom()) {
            TSerialDevice& port = *cwPorts_[0];
            if (!port.IsOpen())
                OpenSerial(1, false);
            // The keyer chip keys PTT itself, so the direct-keying PTT reason is dropped.
            SetPttFlag(IKeyerLink::kPttCw, false);  // the keyer keys PTT itself
            if (!port.IsOpen()) {
                Error("CW Port not enabled");
                return;
            }
            // When Ri reports set, a space is added before the new block, and sending restarts at
            // the first byte only if the buffer was empty. When Ri is clear, sending always
            // restarts at the first byte of the buffer.
            if (port.Ri()) {
                if (buffer_.isEmpty())
                    sendPos_ = 1;
                buffer_.append(' ');
            } else {
                sendPos_ = 1;
            }
            // Each block holds the PTT byte, the speed command, the weighting (1..15) and then the
            // text.
            buffer_.append(char(a.PttByte()));
            buffer_.append(SpeedByte(wpm));
            buffer_.append(char(std::clamp(settings_.Weighting, 1, 15)));
            buffer_.append(text.toLatin1());
            output_.start();
        }
    } catch (...) {
        DropCw();
        throw;
    }
}

void TKeyerCore::OutputTick()
{
    if (!AppRunning)
        return;
    if (active_.Method != TKeyerConfig::kSerialKeyer) {
        output_.stop();
        return;
    }
    TSerialDevice& port = *cwPorts_[0];
    // One byte goes out per tick, and only when CTS is up or the handshake is turned off.
    if (buffer_.isEmpty() || !port.IsOpen() || !(active_.HandshakeOff || port.Cts()))
        return;
    // sendPos_ counts from 1. Once it passes the last byte, the buffer empties and the timer
    // stops.
    if (sendPos_ >= 1 && sendPos_ <= buffer_.size())
        port.Write(buffer_.mid(sendPos_ - 1, 1));
    ++sendPos_;
    if (sendPos_ > buffer_.size()) {
        buffer_.clear();
        output_.stop();
    }
}

bool TKeyerCore::AbortCw(bool keepSerial)
{
    // An abort also stops a playing voice message.
    if (auto* voice = windows_.As<IVoiceKeyerLink>(TWindowId::VoiceKeyer))
        voice->StopMessage();
    const TKeyerConfig& a = active_;
    if (a.IsLan()) {
        if (TRadioHub* hub = Hub()) {
            // A LAN abort sends a zero byte to both radio links, whichever is active.
            hub->SendKeyerBytes(1, QByteArray(1, '\0'));
            hub->SendKeyerBytes(2, QByteArray(1, '\0'));
        }
        return false;
    }
    if (a.Method == TKeyerConfig::kDirect) {
        // Only direct keying can report that something was cut off. Every other path returns
        // false.
        const bool busy = engine_.IsBusy();
        engine_.Abort();
        return busy;
    }
    if (a.Method == TKeyerConfig::kSerialKeyer && !keepSerial) {
        if (cwPorts_[0]->IsOpen())
            cwPorts_[0]->Write(QByteArray(1, '\0'));
        buffer_.clear();
        output_.stop();
    }
    return false;
}

void TKeyerCore::SendCwMessage(int n, const QString& call)
{
    // Only the last digit counts, and a final 10 stays 10. For example, 1005 gives 5, 110 gives 10
    // and 25 gives 5. 1000 becomes 0 and sends nothing.
    while (n >= 1000)
        n -= 1000;
    while (n >= 100)
        n -= 100;
    while (n > 10)
        n -= 10;
    if (n <= 0)
        return;
    auto* settings = windows_.As<TSettings>(TWindowId::Settings);
    if (!settings)
        return;
    QString text = settings->GetCwMessage(n).Text;
    if (text.isEmpty())
        return;
    // Each "@" is replaced by the call. An empty message sends nothing.
    SendCw(text.replace('@', call));
}

void TKeyerCore::StepSpeed(int direction)
{
    int wpm = settings_.Speed;
    if (direction == 0)
        ++wpm;
    else if (direction == 1)
        --wpm;
    wpm = std::clamp(wpm, TKeyerSettings::kMinWpm, TKeyerSettings::kMaxWpm);
    const bool changed = wpm != settings_.Speed;
    settings_.Speed = wpm;
    if (changed) {
        QString error;
        if (!TKeyerSettings::SaveSpeed(wpm, &error))
            Error("Cannot write the settings file: " + error);
    }
    emit SpeedChanged(wpm);
    Send(cmd::KeyerSpeedChanged);
    TRadioHub* hub = Hub();
    const int port1 = settings_.Config(1).Port;
    // When configuration 1 is a LAN keyer, the speed goes only to that radio link.
    if (port1 == TKeyerConfig::kLanRadio1 || port1 == TKeyerConfig::kLanRadio2) {
        if (hub)
            hub->SendKeyerBytes(port1 == TKeyerConfig::kLanRadio1 ? 1 : 2, SpeedByte(wpm));
        return;
    }
    // Every direct configuration sets the engine's speed, and each open serial keyer gets the
    // speed command.
    for (int radio = 1; radio <= 2; ++radio) {
        const TKeyerConfig& c = settings_.Config(radio);
        if (c.Method == TKeyerConfig::kDirect)
            engine_.SetSpeed(wpm);
        else if (c.Method == TKeyerConfig::kSerialKeyer && cwPorts_[size_t(radio - 1)]->IsOpen())
            cwPorts_[size_t(radio - 1)]->Write(SpeedByte(wpm));
    }
}

void TKeyerCore::StepRepeatDelay(int up)
{
    // up 1 raises the delay and up 0 lowers it, never below 0. Any other value only announces and
    // saves it.
    if (up == 1)
        ++settings_.Repeat;
    else if (up == 0 && settings_.Repeat > 0)
        --settings_.Repeat;
    Send(cmd::RepeatDelayChanged);
    QString error;
    if (!TKeyerSettings::SaveRepeat(settings_.Repeat, &error))
        Error("Cannot write the settings file: " + error);
}

void TKeyerCore::SetWeighting(int weighting)
{
    settings_.Weighting = std::clamp(weighting, 1, 15);
    for (int radio = 1; radio <= 2; ++radio) {
        TSerialDevice& port = *cwPorts_[size_t(radio - 1)];
        if (settings_.Config(radio).Method == TKeyerConfig::kSerialKeyer && port.IsOpen())
            port.Write(QByteArray(1, char(settings_.Weighting)));
    }
}

void TKeyerCore::RadioDtrTaken(int radio)
{
    const int port = radio == 1 ? TKeyerConfig::kRadio1Port : TKeyerConfig::kRadio2Port;
    bool changed = false;
    TKeyerSettings next = settings_;
    // Every configuration keyed on that radio's port is disabled. The result is applied, which
    // saves it and reopens the ports.
    for (TKeyerConfig& c : next.Radios) {
        if (c.Port == port) {
            Warn("CW keying on Radio " + QString::number(radio) + " port is now disabled");
            c.Port = TKeyerConfig::kDisable;
            changed = true;
        }
    }
    if (changed) {
        Apply(next);
        emit SettingsChanged();
    }
}

void TKeyerCore::RadioRtsTaken(int radio)
{
    const int port = radio == 1 ? TKeyerConfig::kRadio1Port : TKeyerConfig::kRadio2Port;
    // Losing RTS only costs PTT, so the configurations are kept and the operator is warned.
    for (const TKeyerConfig& c : settings_.Radios) {
        if (c.Port == port)
            Warn("PTT keying on Radio " + QString::number(radio) + " port is now disabled");
    }
}

}  // namespace vexta
