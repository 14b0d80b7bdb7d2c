#include "station/RadioLink.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "station/LanUnits.h"
#include "station/PortRegistry.h"
#include "station/SerialDevice.h"
#include "station/cat/CatProtocol.h"
#include "station/cat/Pegasus.h"
#include "station/cat/Rigctld.h"

#include <QFileInfo>
#include <QTcpSocket>

namespace vexta {

namespace {
constexpr int kRetryTicks = 8;  // a missing or lost port is tried again every 2 s

QString RadioOwner(int number)
{
    return "Radio " + QString::number(number);
}
}  // namespace

TRadioLink::TRadioLink(int number, QObject* parent)
    : QObject(parent), number_(number), radioPort_(std::make_unique<TSerialDevice>()),
      linkPort_(std::make_unique<TSerialDevice>())
{
    data_.RadioNumber = number;
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, &TRadioLink::Tick);
    quiet_.setSingleShot(true);
    quiet_.setInterval(kFrameGapMs);
    connect(&quiet_, &QTimer::timeout, this, [this] {
        if (cat_ && !outOfStep_ && cat_->CompleteWhenQuiet(buffer_))
            TakeFrame();
    });
    connect(radioPort_.get(), &TSerialDevice::Received, this, &TRadioLink::OnRadioBytes);
    connect(radioPort_.get(), &TSerialDevice::Lost, this, &TRadioLink::OnPortLost);
    connect(linkPort_.get(), &TSerialDevice::Received, this, &TRadioLink::OnLinkBytes);
}

TRadioLink::~TRadioLink()
{
    CloseRadio();
}

void TRadioLink::Init()
{
    holdCount_ = kInitialHold;
    Open(true);
}

void TRadioLink::OpenLinkPort()
{
    linkPort_->Close();
    if (settings_.VPort < 1 || settings_.VPort > 16)
        return;
    TSerialParams params;
    params.Baud = TRadioSettings::BaudOf(settings_.VBaud, 4800);
    linkPort_->Open(settings_.VPort, params);  // errors ignored: the radio works without the link port
}

void TRadioLink::Open(bool atStart)
{
    settings_ = TRadioSettings::Load(number_);
    const int previous = protocol_;
    const bool portWasOpen = radioPort_->IsOpen();
    protocol_ = ProtocolOfModel(settings_.Model);
    // A radio whose CAT was switched on is switched off before another model takes the port over.
    if (previous != protocol_)
        SendCatOff();
    cat_ = MakeCatProtocol(protocol_, settings_.Address);
    portChosen_ = settings_.Port;
    buffer_.clear();
    outOfStep_ = false;
    OpenLinkPort();
    interval_ = settings_.Polling;
    portless_.reset();
    if (protocol_ == rpHrd)
        portless_ = std::make_unique<TRigctldRadio>(settings_.RigHost, quint16(settings_.RigPort));
    else if (protocol_ == rpPegasus)
        portless_ = std::make_unique<TPegasusRadio>(settings_.Path);
    if (portless_) {
        portless_->Attach(&data_, [this] { reportReady_ = true; }, [this](const TPortlessRadio::TLinkState& state) {
            emit LinkStateChanged(state.Text, state.Up);
            // A program that went away leaves no stale frequency behind.
            if (!state.Up && data_.Connected)
                GoSilent();
        });
        emit LinkStateChanged(portless_->LinkState().Text, portless_->LinkState().Up);
    }

    PortRegistry().ReleasePort(RadioOwner(number_));
    retryOpen_ = false;
    if (settings_.Port >= 1 && settings_.Port <= TPortRegistry::kComCount) {
        if (radioSocket_)
            radioSocket_->abort();
        OpenSerial(atStart ? TOpenMode::Start : TOpenMode::User);
    } else if (settings_.Port == TRadioSettings::kLanEntry) {
        radioPort_->Close();
        OpenLan();
    } else {
        if (previous == protocol_)
            SendCatOff();
        radioPort_->Close();
        if (radioSocket_)
            radioSocket_->abort();
    }
    // A port that stayed open under a new model: its CAT is switched on here (a port opened now got it
    // when it opened).
    if (cat_ && previous != protocol_ && portWasOpen && radioPort_->IsOpen())
        Write(cat_->OpenCommand());
    if (protocol_ != rpNone)
        StartTimer();
    else
        StopTimer();
}

void TRadioLink::OpenSerial(TOpenMode mode)
{
    const int com = settings_.Port;
    if (radioPort_->Com() != com)
        radioPort_->Close();
    QString holder;
    TOpenResult result = TOpenResult::Opened;
    TSerialParams params;
    params.Baud = TRadioSettings::BaudOf(settings_.Baud, 4800);
    const bool wasOpen = radioPort_->IsOpen();
    if (wasOpen)
        radioPort_->SetBaud(params.Baud);
    else
        result = radioPort_->Open(com, params, &holder);
    if (result == TOpenResult::Opened) {
        if (!wasOpen && cat_)
            Write(cat_->OpenCommand());
        // A line the port cannot take (a pseudo-terminal has none) leaves the port open.
        if (settings_.Dtr != 0)
            radioPort_->SetDtr(settings_.Dtr == 2);
        if (settings_.Rts != 0)
            radioPort_->SetRts(settings_.Rts == 2);
        PortRegistry().AssignPort(com, RadioOwner(number_));
        lostReported_ = false;
        return;
    }
    const QString prefix = RadioOwner(number_) + ": COM " + QString::number(com);
    QString message;
    if (result == TOpenResult::Missing)
        message = prefix + " does not exist";
    else if (result == TOpenResult::InUse)
        message = prefix + " in use by " + holder;
    else
        message = prefix + " (" + radioPort_->Device() + "): " + holder;
    if (mode != TOpenMode::User) {
        // An adapter unplugged at start (or pulled later) must not lose the setting: keep it and try
        // again, telling the operator once.
        retryOpen_ = true;
        if (mode == TOpenMode::Start)
            emit Message(message);
        lostReported_ = true;
    } else if (result == TOpenResult::Failed) {
        emit Message(message);
    } else {
        FallBack(message);
    }
}

void TRadioLink::FallBack(const QString& message)
{
    emit Message(message);
    settings_.Port = 0;
    portChosen_ = 0;
    QString error;
    if (!settings_.Save(number_, &error))
        emit Message("Cannot write the settings file: " + error);
    emit SettingsSaved();
}

void TRadioLink::OpenLan()
{
    const TLanUnits units = TLanUnits::Load();
    const QString address = units.RadioAddress(settings_.Unit);
    if (!radioSocket_) {
        radioSocket_ = std::make_unique<QTcpSocket>();
        connect(radioSocket_.get(), &QTcpSocket::readyRead, this, [this] { OnRadioBytes(radioSocket_->readAll()); });
        connect(radioSocket_.get(), &QTcpSocket::connected, this, [this] {
            if (cat_)
                Write(cat_->OpenCommand());
        });
    }
    if (!keyerSocket_)
        keyerSocket_ = std::make_unique<QTcpSocket>();
    radioSocket_->abort();
    keyerSocket_->abort();
    if (address.isEmpty())
        return;
    radioSocket_->connectToHost(address, quint16(units.RadioPort));
    keyerSocket_->connectToHost(address, quint16(units.KeyerPort));
}

bool TRadioLink::SendCatOff()
{
    if (!cat_ || !RadioPortOpen())
        return false;
    const QByteArray off = cat_->CloseCommand();
    if (off.isEmpty())
        return false;
    Write(off);
    radioPort_->Drain();
    if (radioSocket_)
        radioSocket_->flush();
    return true;
}

void TRadioLink::CloseRadio()
{
    StopTimer();
    // The buffers are flushed as the port closes, but not the radio's CAT off on its way out.
    const bool catOff = SendCatOff();
    if (radioPort_->IsOpen()) {
        if (!catOff)
            radioPort_->Flush();
        radioPort_->Close();
    }
    if (radioSocket_)
        radioSocket_->abort();
    if (keyerSocket_)
        keyerSocket_->abort();
    linkPort_->Close();
    retryOpen_ = false;
}

void TRadioLink::StartTimer()
{
    timerOn_ = true;
    if (!manualTicks_)
        timer_.start();
}

void TRadioLink::StopTimer()
{
    timerOn_ = false;
    timer_.stop();
}

int TRadioLink::ComNumber() const
{
    return radioPort_->IsOpen() ? radioPort_->Com() : 0;
}

bool TRadioLink::RadioPortOpen() const
{
    return radioPort_->IsOpen() || (radioSocket_ && radioSocket_->state() == QAbstractSocket::ConnectedState);
}

void TRadioLink::Write(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (radioPort_->IsOpen())
        radioPort_->Write(bytes);
    else if (radioSocket_ && radioSocket_->state() == QAbstractSocket::ConnectedState)
        radioSocket_->write(bytes);
}

void TRadioLink::OnRadioBytes(const QByteArray& bytes)
{
    if (linkPort_->IsOpen())
        linkPort_->Write(bytes);
    if (!cat_)
        return;
    lastByteTick_ = ticks_;
    // A radio sends a reply without pauses: bytes after a quiet spell begin a new frame, whatever was
    // left over (a frame cut short, a frame out of step) is dropped.
    if (!sinceLastByte_.isValid() || sinceLastByte_.elapsed() >= kFrameGapMs) {
        buffer_.clear();
        outOfStep_ = false;
    }
    sinceLastByte_.start();
    if (outOfStep_)
        return;
    for (char byte : bytes) {
        buffer_.append(byte);
        if (cat_->FrameComplete(buffer_)) {
            if (!TakeFrame())
                return;
        } else if (buffer_.size() >= std::min(cat_->MaxFrame(), kMaxBuffer)) {
            buffer_.clear();  // no frame of this family is that long: noise, dropped
        }
    }
    if (cat_->CompleteWhenQuiet(buffer_))
        quiet_.start();
}

bool TRadioLink::TakeFrame()
{
    quiet_.stop();
    const QByteArray frame = buffer_;
    buffer_.clear();
    const TCatResult result = cat_->ParseReply(frame, data_);
    if (result.OutOfStep) {
        // Where the next frame begins is unknown: nothing more is read until the radio falls quiet or
        // is polled again.
        outOfStep_ = true;
        return false;
    }
    Write(result.Answer);
    if (result.ReportReady)
        reportReady_ = true;
    return true;
}

void TRadioLink::OnLinkBytes(const QByteArray& bytes)
{
    holdCount_ = kLinkHold;
    Write(bytes);
}

void TRadioLink::OnPortLost(const QString& reason)
{
    retryOpen_ = true;
    if (lostReported_)
        return;
    lostReported_ = true;
    emit Message(RadioOwner(number_) + ": COM " + QString::number(settings_.Port) + " (" + radioPort_->Device() +
                 ") was lost: " + reason + ". Trying again every 2 seconds.");
}

void TRadioLink::SetLamp(TLamp lamp)
{
    if (lamp_ == lamp)
        return;
    lamp_ = lamp;
    emit LampChanged(lamp);
}

void TRadioLink::PollRadio()
{
    if (portless_) {
        portless_->Poll();
        return;
    }
    if (!cat_)
        return;
    // A fixed-length frame still arriving is not cut short.
    if (cat_->FixedLength() && !buffer_.isEmpty() && !outOfStep_ && ticks_ - lastByteTick_ <= 2)
        return;
    buffer_.clear();
    outOfStep_ = false;
    Write(cat_->PollCommand());
}

void TRadioLink::Tick()
{
    if (!AppRunning)
        return;
    ++ticks_;
    if (holdCount_ > 0)
        --holdCount_;
    if (retryOpen_ && ticks_ % kRetryTicks == 0 && settings_.Port >= 1 && settings_.Port <= TPortRegistry::kComCount &&
        QFileInfo::exists(PortRegistry().DevicePath(settings_.Port))) {
        retryOpen_ = false;
        OpenSerial(TOpenMode::Retry);
    }
    if (reportReady_) {
        reportReady_ = false;
        if (report_)
            report_(data_);
        SetLamp(holdCount_ > 0 ? TLamp::Aqua : TLamp::Lime);
        emit DisplayChanged(data_.DisplayFreq, ModeCodeToText(data_.Mode), BandCodeToNumberText(data_.Band));
        silenceCount_ = kSilenceTicks;
    }
    // Polls keep their own beat, one every PollPeriod ticks from the last: a reading in between does not
    // put the next one off.
    if (pollCount_ > 0)
        --pollCount_;
    if (pollCount_ == 0 && (portChosen_ != 0 || protocol_ == rpPegasus || protocol_ == rpHrd) && holdCount_ == 0) {
        PollRadio();
        if (lamp_ != TLamp::Red)
            SetLamp(TLamp::Yellow);
        pollCount_ = PollPeriod();
    }
    if (silenceCount_ > 0)
        --silenceCount_;
    else
        GoSilent();
    if (protocol_ == rpHrd && portless_)
        portless_->Tick();
}

void TRadioLink::GoSilent()
{
    radioPort_->ClearFlowControl();
    SetLamp(TLamp::Red);
    data_.Connected = false;
    data_.Mode = 0;
    data_.Band = 0;
    data_.FreqHz = "0";
    data_.FreqKHz = "0";
    if (report_)
        report_(data_);
    emit DisplayChanged(QString(), QString(), QString());
    if (settings_.Port == TRadioSettings::kLanEntry)
        OpenLan();  // a LAN unit that fell silent is connected afresh
    silenceCount_ = kSilenceTicks;
}

void TRadioLink::SetFrequency(const QString& freqHz, int mode)
{
    // Nothing tunes to 0 Hz (a silent radio's record, or no previous frequency yet).
    if (!IsInteger(freqHz) || freqHz.toLongLong() <= 0)
        return;
    if (mode == mdRTTY && settings_.LsbForRtty)
        mode = mdLSB;
    if (protocol_ == rpPegasus || protocol_ == rpHrd) {
        if (data_.FreqHz != freqHz)
            previousFreq_ = data_.FreqHz;
        if (data_.Mode != mode)
            previousMode_ = data_.Mode;
        if (portless_)
            portless_->Tune(freqHz, mode);
        return;
    }
    SetMode(mode);
    SendFrequency(freqHz);
}

void TRadioLink::SetMode(int mode)
{
    if (data_.Mode != mode)
        previousMode_ = data_.Mode;
    if (cat_)
        Write(cat_->ModeCommand(mode));
}

void TRadioLink::SendFrequency(const QString& freqHz)
{
    if (data_.FreqHz != freqHz)
        previousFreq_ = data_.FreqHz;
    if (!cat_)
        return;
    Write(cat_->SplitOffCommand());
    Write(cat_->FrequencyCommand(freqHz));
}

void TRadioLink::RestorePrevious()
{
    SetFrequency(previousFreq_, previousMode_);
}

void TRadioLink::SetTransmit(bool on)
{
    if (cat_)
        Write(cat_->PttCommand(on));
}

void TRadioLink::SendKeyerBytes(const QByteArray& bytes)
{
    if (!keyerSocket_)
        return;
    if (keyerSocket_->state() == QAbstractSocket::UnconnectedState) {
        const TLanUnits units = TLanUnits::Load();
        keyerSocket_->connectToHost(units.RadioAddress(settings_.Unit), quint16(units.KeyerPort));
    }
    // Bytes for a socket still connecting are buffered and go out once it is open.
    keyerSocket_->write(bytes);
}

void TRadioLink::SetDtr(bool on)
{
    if (settings_.Dtr == 0 && ComNumber() >= 1 && ComNumber() <= 8)
        radioPort_->SetDtr(on);
}

void TRadioLink::SetRts(bool on)
{
    if (settings_.Rts == 0 && ComNumber() >= 1 && ComNumber() <= 8)
        radioPort_->SetRts(on);
}

}  // namespace vexta
