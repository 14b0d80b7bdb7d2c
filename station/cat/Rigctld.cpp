#include "station/cat/Rigctld.h"

#include "core/Modes.h"
#include "core/TextUtils.h"
#include "station/cat/CatProtocol.h"

namespace vexta {

namespace {
// hamlib's mode names; packet and the sound-card modes go out as PKTUSB.
constexpr TCatMode<QLatin1String> kRigctldModes[] = {
    {mdUSB, QLatin1String("USB")},
    {mdLSB, QLatin1String("LSB")},
    {mdCW, QLatin1String("CW")},
    {mdCW, QLatin1String("CWR"), kNotSent},
    {mdRTTY, QLatin1String("RTTY")},
    {mdRTTY, QLatin1String("RTTYR"), kNotSent},
    {mdAM, QLatin1String("AM")},
    {mdAM, QLatin1String("SAM"), kNotSent},
    {mdAM, QLatin1String("AMS"), kNotSent},
    {mdFM, QLatin1String("FM")},
    {mdFM, QLatin1String("WFM"), kNotSent},
    {mdPKT, QLatin1String("PKTUSB")},
    {mdPKT, QLatin1String("PKTLSB"), kNotSent},
    {mdPKT, QLatin1String("PKTFM"), kNotSent},
    {mdPKT, QLatin1String("PKTAM"), kNotSent},
};
}  // namespace

TRigctldRadio::TRigctldRadio(QString host, quint16 port, QObject* parent)
    : QObject(parent), host_(std::move(host)), port_(port)
{
    // A program that never ends its line is not read without end: the socket holds at most this much.
    socket_.setReadBufferSize(kMaxLine);
    SetLinkState(false, "Connecting to rigctld at " + Where());
    connect(&socket_, &QTcpSocket::readyRead, this, &TRigctldRadio::OnReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        expect_.clear();
        if (LinkState().Up)
            SetLinkState(false, "rigctld at " + Where() + " closed the connection");
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        expect_.clear();
        SetLinkState(false, "rigctld at " + Where() + ": " + socket_.errorString());
    });
}

TRigctldRadio::~TRigctldRadio()
{
    // An open socket tells its slots that it closes as it is destroyed: none of them runs by then.
    socket_.disconnect(this);
    socket_.abort();
}

QString TRigctldRadio::Where() const
{
    return host_ + ":" + QString::number(port_);
}

QString TRigctldRadio::ModeToRig(int mode)
{
    const TCatMode<QLatin1String>* row = SentRow(kRigctldModes, IsDataMode(mode) ? int(mdPKT) : mode, rpHrd);
    return row ? QString(row->Code) : QString();
}

int TRigctldRadio::ModeFromRig(const QString& name)
{
    const TCatMode<QLatin1String>* row = RowOfCode(kRigctldModes, name);
    return row ? row->Mode : mdNone;
}

bool TRigctldRadio::ConnectIfNeeded()
{
    if (socket_.state() == QAbstractSocket::UnconnectedState)
        socket_.connectToHost(host_, port_);
    return IsConnected();
}

void TRigctldRadio::Drop(const QString& why)
{
    expect_.clear();
    unansweredPolls_ = 0;
    SetLinkState(false, why);
    socket_.abort();
}

void TRigctldRadio::Send(const QByteArray& line, std::initializer_list<TExpect> replies)
{
    socket_.write(line);
    expect_.insert(expect_.end(), replies);
}

void TRigctldRadio::Poll()
{
    if (!ConnectIfNeeded())
        return;
    if (!expect_.empty()) {
        // A program that stopped answering is dropped; the next poll connects again.
        if (++unansweredPolls_ >= 3)
            Drop("rigctld at " + Where() + " does not answer");
        return;
    }
    unansweredPolls_ = 0;
    Send("f\nm\n", {TExpect::Freq, TExpect::Mode, TExpect::Passband});
}

void TRigctldRadio::Tune(const QString& freqHz, int mode)
{
    pendingFreq_ = freqHz;
    pendingMode_ = mode;
    step_ = 2;
}

void TRigctldRadio::Tick()
{
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (step_ == 0 || !ConnectIfNeeded())
        return;  // retried on the next tick
    if (step_ == 2) {
        const QString rigMode = ModeToRig(pendingMode_);
        if (!rigMode.isEmpty())
            Send("M " + rigMode.toLatin1() + " 0\n", {TExpect::Report});
        step_ = 1;
    } else {
        Send("F " + QString::number(pendingFreq_.toLongLong()).toLatin1() + '\n', {TExpect::Report});
        step_ = 0;
    }
    wait_ = 3;
}

void TRigctldRadio::OnReadyRead()
{
    while (socket_.canReadLine()) {
        const QString line = QString::fromLatin1(socket_.readLine(kMaxLine)).trimmed();
        if (expect_.empty())
            continue;
        const TExpect what = expect_.front();
        expect_.pop_front();
        switch (what) {
        case TExpect::Freq:
            if (!IsInteger(line)) {
                // "RPRT -5": rigctld runs, but its radio does not answer.
                Drop("rigctld at " + Where() + " answers " + line.left(40));
                return;
            }
            readFreq_ = QString::number(line.toLongLong());
            break;
        case TExpect::Mode:
            if (line.startsWith("RPRT")) {
                Drop("rigctld at " + Where() + " answers " + line.left(40));
                return;
            }
            readMode_ = ModeFromRig(line);
            break;
        case TExpect::Passband:
            if (data_ && CompleteReading(readFreq_, *data_)) {
                data_->Mode = std::uint8_t(readMode_);
                SetLinkState(true, "Connected to rigctld at " + Where());
                Ready();
            }
            break;
        case TExpect::Report: break;
        }
    }
    // No answer of rigctld is that long: a peer that fills the buffer without a line end is dropped.
    if (socket_.bytesAvailable() >= kMaxLine && !socket_.canReadLine())
        Drop("rigctld at " + Where() + " sends a line without end");
}

}  // namespace vexta
