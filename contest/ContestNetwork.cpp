#include "contest/ContestNetwork.h"

#include "contest/ContestData.h"
#include "contest/ContestQsoText.h"
#include "contest/NetworkLineChecks.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TimeUtils.h"
#include "platform/SafeFile.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vexta {

namespace {

const QByteArray kNetLineEnd("\n\r", 2);

bool WriteNetLine(QTcpSocket* socket, const QString& line)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const QByteArray bytes = NetworkLineBytes(line) + kNetLineEnd;
    if (socket->write(bytes) != bytes.size())
        return false;
    // Into the system's buffer now, not after whatever else this pass of the event loop does.
    socket->flush();
    return true;
}

// Each line leaves when written: a short line does not wait for the answer to the one before it
// (Nagle's rule, which with the other side's delayed acknowledgement holds it some 40 ms).
void SendAtOnce(QTcpSocket* socket)
{
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

bool IsWholeNetNumber(const QString& text, int& n)
{
    bool ok = false;
    n = text.trimmed().toInt(&ok);
    return ok;
}

// Lines a position queues and the other side answers.
bool IsQueuedCommand(TNetCommand command)
{
    return command == TNetCommand::AddQso || command == TNetCommand::DeleteMult ||
           command == TNetCommand::DeleteZone || command == TNetCommand::DeleteQso ||
           command == TNetCommand::TalkMsg || command == TNetCommand::SendSpot;
}

// Lines that change nothing when applied twice: the same text again is the same line again.
bool IsRepeatable(TNetCommand command)
{
    return command == TNetCommand::AddQso || command == TNetCommand::DeleteMult ||
           command == TNetCommand::DeleteZone || command == TNetCommand::DeleteQso;
}

// The lines of one position handled in one pass, and the time the lines of every position may take in
// one turn of the event loop: a key that comes while seven positions log waits for one turn's share,
// not for each position's, and a peer that sends without waiting for its answers does not hold it.
constexpr int kLinesPerPass = 64;
constexpr qint64 kTurnNs = 2'000'000;
// What is read of a connection before its lines are handled.
constexpr qint64 kReadBuffer = 64 * 1024;
// Answers of one position waiting for the disk before its next lines are read: so many go out at once.
constexpr std::size_t kMaxPendingAcks = 256;

// A serial number as the log holds it, and a frequency a spot can have (up to 1 THz in kHz).
constexpr int kHighestSerial = 32767;
constexpr double kHighestSpotKHz = 1e9;

}  // namespace

// --- Subnets ------------------------------------------------------------------------------------------

bool ParseNetworkSubnets(const QString& text, const QHostAddress& masterAddress, TNetworkSubnets& subnets,
                         QString* why)
{
    subnets.clear();
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(part);
        if (!part.contains(u'/')) {
            // A lone address is that address only.
            const QHostAddress address(part);
            subnet = {address, address.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
        }
        if (subnet.first.isNull() || subnet.second < 0) {
            if (why)
                *why = part;
            subnets.clear();
            return false;
        }
        subnets.emplace_back(subnet.first, subnet.second);
    }
    if (!parts.isEmpty())
        return true;
    const QHostAddress master = masterAddress.isNull() ? QHostAddress(QHostAddress::LocalHost) : masterAddress;
    const bool v6 = master.protocol() == QAbstractSocket::IPv6Protocol;
    if (master.isLoopback()) {
        subnets.emplace_back(master, v6 ? 128 : 32);
        return true;
    }
    for (const QNetworkInterface& each : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& entry : each.addressEntries())
            if (entry.ip().isEqual(master) && entry.prefixLength() >= 0) {
                subnets.emplace_back(master, entry.prefixLength());
                return true;
            }
    subnets.emplace_back(master, v6 ? 64 : 24);
    return true;
}

bool InNetworkSubnets(const TNetworkSubnets& subnets, const QHostAddress& address)
{
    bool v4 = false;
    const QHostAddress plain(address.toIPv4Address(&v4));
    const QHostAddress& peer = v4 ? plain : address;
    return std::any_of(subnets.begin(), subnets.end(), [&](const auto& s) { return peer.isInSubnet(s.first, s.second); });
}

// --- The queue ----------------------------------------------------------------------------------------

TNetworkQueue::TNetworkQueue() = default;

TNetworkQueue::~TNetworkQueue()
{
    if (file_ && version_ > handed_)
        HandOver();
}

void TNetworkQueue::SetFile(const QString& fileName)
{
    file_.reset();
    saved_ = handed_ = handedFile_ = version_;
    writing_ = false;
    if (fileName.isEmpty())
        return;
    file_ = std::make_unique<TFileMirror>(fileName);
    file_->OnWritten = [this](std::uint64_t fileVersion, const QString& error) { Written(fileVersion, error); };
}

void TNetworkQueue::Load()
{
    lines_.clear();
    sizes_.clear();
    bytes_.clear();
    head_ = 0;
    if (!file_)
        return;
    QFile file(file_->FileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        QByteArray line = file.readLine(MaxNetworkLine + 2);
        while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
            line.chop(1);
        if (!line.isEmpty() && line.size() <= MaxNetworkLine) {
            lines_ << NetworkLineText(line);
            bytes_ += line + '\n';
            sizes_.push_back(line.size() + 1);
        }
    }
    saved_ = handed_ = version_;
}

bool TNetworkQueue::Append(const QString& line, qsizetype limit)
{
    const QByteArray bytes = NetworkLineBytes(line);
    if (bytes.size() > MaxNetworkLine || (limit >= 0 && Bytes() + bytes.size() + 1 > limit))
        return false;
    lines_ << line;
    bytes_ += bytes + '\n';
    sizes_.push_back(bytes.size() + 1);
    Changed();
    return true;
}

void TNetworkQueue::RemoveHead()
{
    if (lines_.isEmpty())
        return;
    lines_.removeFirst();
    head_ += sizes_.front();
    sizes_.pop_front();
    // Without a file nothing hands the bytes over, which drops what went before the head.
    if (!file_ && head_ > bytes_.size() / 2) {
        bytes_.remove(0, head_);
        head_ = 0;
    }
    Changed();
}

void TNetworkQueue::Clear()
{
    lines_.clear();
    sizes_.clear();
    bytes_.clear();
    head_ = 0;
    Changed();
}

void TNetworkQueue::Changed()
{
    ++version_;
    if (file_ && !writing_)
        HandOver();
}

void TNetworkQueue::HandOver() const
{
    if (head_ > 0) {
        bytes_.remove(0, head_);
        head_ = 0;
    }
    writing_ = true;
    handed_ = version_;
    handedFile_ = file_->Replace(bytes_);
}

void TNetworkQueue::Written(std::uint64_t fileVersion, const QString& error)
{
    if (fileVersion != handedFile_)
        return;
    writing_ = false;
    if (error.isEmpty())
        saved_ = std::max(saved_, handed_);
    // Lines that came during the write go to the file together now; a failed write waits for the
    // watch's next step.
    if (error.isEmpty() && version_ > handed_)
        HandOver();
    if (OnSaved)
        OnSaved(error);
}

void TNetworkQueue::RetrySave()
{
    if (file_ && !writing_ && version_ > saved_)
        HandOver();
}

void TNetworkQueue::Flush() const
{
    if (!file_)
        return;
    if (version_ > handed_)
        HandOver();
    file_->Flush();
}

// --- The slave ------------------------------------------------------------------------------------------

TNetworkClient::TNetworkClient(INetworkPosition& position, TNetworkSetup setup, QObject* parent)
    : QObject(parent), position_(position), setup_(std::move(setup)),
      // A master that remembers the last line of this position before a restart takes the first line
      // after it for a new one.
      nextSequence_(QRandomGenerator::global()->generate())
{
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, [this] { SendAtOnce(socket_); });
    connect(socket_, &QTcpSocket::readyRead, this, &TNetworkClient::Received);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        connected_ = false;
        awaitingAck_ = false;
    });
}

TNetworkClient::~TNetworkClient() = default;

void TNetworkClient::Start(const QString& address, const QString& queueFile)
{
    address_ = address;
    queue_.SetFile(queueFile);
    queue_.OnSaved = [this](const QString& error) {
        if (!error.isEmpty())
            position_.NetMonitor("Upload.lst: " + error);
    };
    queue_.Load();
    Open();
}

void TNetworkClient::Stop()
{
    Close();
}

void TNetworkClient::Open()
{
    if (socket_->state() != QAbstractSocket::UnconnectedState || address_.isEmpty())
        return;
    reader_.Clear();
    socket_->connectToHost(address_, quint16(setup_.BasePort + setup_.Position));
}

void TNetworkClient::Close()
{
    socket_->abort();
    connected_ = false;
    awaitingAck_ = false;
    unanswered_ = 0;
    if (downloading_)
        EndDownload();
}

bool TNetworkClient::IsConnected() const
{
    return connected_ && socket_->state() == QAbstractSocket::ConnectedState;
}

TNetworkClient::TLamp TNetworkClient::Lamp() const
{
    if (!IsConnected())
        return lpRed;
    if (awaitingAck_)
        return lpAqua;
    return unanswered_ < 2 ? lpLime : lpYellow;
}

void TNetworkClient::TimerStep()
{
    if (++numberTick_ >= 4) {
        numberTick_ = 0;
        if (awaitingNumber_)
            RequestQsoNumber(position_.NetActiveBand());
    }
    if (++radioTick_ >= 10) {
        radioTick_ = 0;
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            SendRadio();
            ++unanswered_;
        } else if (socket_->state() == QAbstractSocket::UnconnectedState) {
            Open();
        }
        if (unanswered_ > 5) {
            position_.NetMonitor(Named(" No answer from the master: reconnecting"));
            Close();
        }
    }
    if (!IsConnected() && downloading_)
        EndDownload();
    if (recordAgain_ && downloading_ && IsConnected()) {
        recordAgain_ = false;
        AskRecord();
    }
}

bool TNetworkClient::Write(const QString& line, const QString& errorText)
{
    if (!WriteNetLine(socket_, line)) {
        position_.NetMonitor(errorText);
        return false;
    }
    position_.NetMonitor(line);
    if (socket_->bytesToWrite() > NetworkOutputLimit) {
        position_.NetMonitor(Named(" The master does not read: reconnecting"));
        Close();
        return false;
    }
    return true;
}

void TNetworkClient::SendRadio()
{
    if (socket_->state() != QAbstractSocket::ConnectedState)
        return;
    // A report is worth nothing late: skipped while the link backs up, so no line is ever cut.
    if (socket_->bytesToWrite() > NetworkBacklog)
        return;
    Write(position_.NetRadioLine(), "Error sending radio data");
}

void TNetworkClient::RequestQsoNumber(int band)
{
    awaitingNumber_ = true;
    numberBand_ = band;
    if (IsConnected())
        Write(Named(" GET QSO NUMBER<" + BandCodeToNumberText(band) + ">"), Named(" Error getting Qso number"));
}

void TNetworkClient::StartDownload()
{
    downloading_ = true;
    countAsked_ = false;
    nextRecord_ = 0;
    downloadTotal_ = 0;
}

void TNetworkClient::EndDownload()
{
    downloading_ = false;
    countAsked_ = false;
    recordAgain_ = false;
    nextRecord_ = 0;
    position_.NetDownload(downloadTotal_, downloadTotal_, true);
}

void TNetworkClient::AskRecord()
{
    Write(Named(" GET QSO RECORD <" + QString::number(nextRecord_) + ">"), Named(" Error getting Qso record"));
}

bool TNetworkClient::Queue(const QString& line)
{
    // The number goes with the line into the file too: sent again after a restart, it is still known.
    if (!queue_.Append(TagNetworkLine(line, nextSequence_++))) {
        position_.NetMonitor(Named(" Line too long for the network: not sent"));
        return false;
    }
    if (!awaitingAck_ && !downloading_)
        SendNetworkData();
    return true;
}

void TNetworkClient::ClearQueue()
{
    queue_.Clear();
    awaitingAck_ = false;
}

void TNetworkClient::SendNetworkData()
{
    while (!queue_.IsEmpty() && queue_.Head().size() < 10)
        queue_.RemoveHead();
    if (queue_.IsEmpty() || !IsConnected())
        return;
    if (Write(queue_.Head(), "Error sending network data")) {
        awaitingAck_ = true;
        ackRounds_ = 0;
    }
}

void TNetworkClient::Answer(TNetApply result, bool spaced, const QString& what, const QString& line)
{
    if (result == TNetApply::NotNow)
        return;  // the master sends it again
    if (result == TNetApply::Refused)
        position_.NetMonitor(Named(" Refused: ") + line.left(200));
    Write(Named(spaced ? " ADDED" : "ADDED"), what);
}

void TNetworkClient::Received()
{
    QStringList lines;
    if (const int dropped = reader_.Feed(socket_->readAll(), lines); dropped > 0)
        position_.NetMonitor(QString::number(dropped) + " overlong line(s) from the master dropped");
    for (const QString& line : lines)
        Handle(line);
}

void TNetworkClient::Handle(const QString& line)
{
    position_.NetMonitor("> " + line);
    const TNetLine parsed = ParseNetworkLine(setup_.ContestName, line);
    if (parsed.Foreign) {
        position_.NetMonitor(Named(" A line of another contest: not applied"));
        return;
    }
    QString value;
    const bool hasValue = NetworkValue(parsed.Rest, value);
    const int positions = setup_.PositionCount;
    switch (parsed.Command) {
    case TNetCommand::None: break;
    case TNetCommand::Here:
        connected_ = true;
        unanswered_ = 0;
        if (!fileKnown_)
            Write(Named(" GET FILE NAME"), Named(" Error getting file name"));
        if (fileKnown_ && !timeSynced_)
            Write(Named(" GETTIME"), Named(" Error getting time"));
        if (downloading_ && nextRecord_ == 0 && !countAsked_) {
            countAsked_ = Write(Named(" GET RECORD COUNT"), Named(" Error getting record count"));
        } else if (!downloading_) {
            // An answer that did not come: the same line, with the same number, once more after two rounds.
            if (awaitingAck_ && ++ackRounds_ >= 2)
                awaitingAck_ = false;
            if (!awaitingAck_)
                SendNetworkData();
        }
        break;
    case TNetCommand::RxOk: {
        const QStringList fields = parsed.Rest.split(u'*');
        const QString id = fields.size() > 1 ? fields[1] : QString();
        if (awaitingAck_ && !queue_.IsEmpty()) {
            if (!id.isEmpty() && id != NetworkLineId(queue_.Head()))
                break;  // the answer to a line sent before, not to this one
            if (fields.size() > 2 && fields[2] == u"REFUSED")
                position_.NetMonitor(Named(" The master refused: ") + queue_.Head().left(200));
            queue_.RemoveHead();
            awaitingAck_ = false;
        }
        if (!downloading_)
            SendNetworkData();
        break;
    }
    case TNetCommand::Radio: {
        const QStringList f = SplitNetworkFields(parsed.Rest.mid(parsed.Rest.startsWith(u'*') ? 1 : 0), false);
        int n = 0;
        if (f.size() >= 4 && IsWholeNetNumber(f[0], n) && n >= 1 && n <= positions && n != setup_.Position)
            position_.NetRadio(n, f[1], f[2], f[3].trimmed() == u"1");
        break;
    }
    case TNetCommand::SetTime: {
        QDateTime utc;
        if (hasValue && ParseSetTimeValue(value, utc)) {
            position_.NetClock(utc);
            timeSynced_ = true;
        }
        break;
    }
    case TNetCommand::EndOfFile:
        if (downloading_)
            EndDownload();
        break;
    case TNetCommand::RecordCount: {
        int n = 0;
        if (!downloading_ || !hasValue || !IsWholeNetNumber(value, n))
            break;
        if (n <= 0) {
            downloadTotal_ = 0;
            EndDownload();
            break;
        }
        downloadTotal_ = n;
        nextRecord_ = 1;
        position_.NetDownload(n, 0, false);
        AskRecord();
        break;
    }
    case TNetCommand::QsoRecord: {
        if (!downloading_ || nextRecord_ < 1)
            break;
        TContestData data;
        QString why;
        TNetApply result = TNetApply::Refused;
        if (CheckNetworkQso(parsed.Rest, positions, data, why))
            result = position_.NetApplyQso(parsed.Rest);
        if (result == TNetApply::NotNow) {
            // The same record again after a moment: the copy is whole or it is not done.
            recordAgain_ = true;
            break;
        }
        if (result == TNetApply::Refused)
            position_.NetMonitor(Named(" Record ") + QString::number(nextRecord_) + " refused: " + why);
        position_.NetDownload(downloadTotal_, nextRecord_, false);
        ++nextRecord_;
        AskRecord();
        break;
    }
    case TNetCommand::LastQsoNumber: {
        awaitingNumber_ = false;
        int n = 0;
        if (hasValue && IsWholeNetNumber(value, n) && n >= 0 && n < kHighestSerial)
            position_.NetQsoNumber(n + 1);
        break;
    }
    case TNetCommand::FileName: {
        const QString clean = hasValue ? CleanServerFileName(value) : QString();
        if (!clean.isEmpty()) {
            serverFile_ = clean;
            fileKnown_ = true;
        }
        break;
    }
    case TNetCommand::Spot: {
        const QStringList f = SplitNetworkFields(parsed.Rest, true);
        if (!hasValue || f.size() < 5)
            break;
        TCallBandMode spot;
        spot.Call = f[0].trimmed().toUpper();
        spot.Band = BandTextToCode(f[1]);
        spot.Mode = ModeTextToCode(f[2]);
        spot.FreqText = f[3];
        bool ok = false;
        const double kHz = f[3].toDouble(&ok);
        // Out of range (or not a number) the frequency has no value a spot can hold.
        if (!ok || !std::isfinite(kHz) || kHz < 0 || kHz > kHighestSpotKHz) {
            Answer(TNetApply::Refused, false, Named("Error adding spot"), line);
            break;
        }
        spot.FreqKHz = int32_t(kHz);
        spot.FreqHz = QString::number(qint64(kHz * 1000 + 0.5));
        position_.NetSpot(spot, f.mid(4).join(u'*'));
        Answer(TNetApply::Stored, false, Named("Error adding spot"), line);
        break;
    }
    case TNetCommand::TalkMsg: {
        const QStringList f = SplitNetworkFields(parsed.Rest, true);
        int from = 0;
        if (!hasValue)
            break;
        if (f.size() < 3 || !IsWholeNetNumber(f[1], from) || from < 1 || from > positions) {
            Answer(TNetApply::Refused, false, Named("Error acking talk message"), line);
            break;
        }
        Answer(TNetApply::Stored, false, Named("Error acking talk message"), line);
        position_.NetTalk(from, f.mid(2).join(u'*'));
        break;
    }
    case TNetCommand::AddQso: {
        if (!hasValue)
            break;
        TContestData data;
        QString why;
        const bool fits = CheckNetworkQso(parsed.Rest, positions, data, why);
        if (!fits)
            position_.NetMonitor("A QSO that does not read was dropped (" + why + "): " + parsed.Rest.left(120));
        Answer(fits ? position_.NetApplyQso(parsed.Rest) : TNetApply::Refused, true, Named(" Error acking ADD QSO"),
               line);
        break;
    }
    case TNetCommand::DeleteMult:
    case TNetCommand::DeleteZone: {
        if (!hasValue)
            break;
        TContestData data;
        QString why;
        const bool fits = CheckNetworkQso(parsed.Rest, positions, data, why);
        const QString what = parsed.Command == TNetCommand::DeleteMult ? "DELETE MULT" : "DELETE ZONE";
        Answer(fits ? position_.NetRecountQso(parsed.Rest) : TNetApply::Refused, true, Named(" Error acking " + what),
               line);
        break;
    }
    case TNetCommand::DeleteQso: {
        if (!hasValue)
            break;
        const QString sync = value.trimmed();
        Answer(IsNetworkSync(sync, positions) ? position_.NetRemoveQso(sync) : TNetApply::Refused,
               true, Named(" Error acking DELETE QSO"), line);
        break;
    }
    default: break;  // a slave's own requests, or the master's acknowledgement words
    }
}

// --- The master's end for one position --------------------------------------------------------------

TNetworkServer::TNetworkServer(TNetworkMaster& master, int position, QObject* parent)
    : QObject(parent), master_(master), position_(position)
{
    listener_ = new QTcpServer(this);
    listener_->setMaxPendingConnections(2);
    connect(listener_, &QTcpServer::newConnection, this, &TNetworkServer::Accept);
}

TNetworkServer::~TNetworkServer() = default;

bool TNetworkServer::StartServer(const QHostAddress& address, int port, const QString& queueFile)
{
    address_ = address;
    port_ = port;
    queue_.SetFile(queueFile);
    queue_.OnSaved = [this](const QString& error) {
        if (!error.isEmpty())
            AddMemo("Pending_" + QString::number(position_) + ".lst: " + error);
        master_.SendSavedAcks();
    };
    queue_.Load();
    if (!listener_->listen(address_, quint16(port_))) {
        AddMemo("SERVER PORT FAILED: " + listener_->errorString());
        return false;
    }
    AddMemo("SERVER PORT OPENED");
    return true;
}

bool TNetworkServer::HasClient() const
{
    return client_ && client_->state() == QAbstractSocket::ConnectedState;
}

bool TNetworkServer::IsListening() const { return listener_->isListening(); }

quint16 TNetworkServer::Port() const { return listener_->serverPort(); }

qint64 TNetworkServer::BytesWaiting() const { return client_ ? client_->bytesToWrite() : 0; }

void TNetworkServer::AddMemo(const QString& text)
{
    memo_ << text;
    if (memo_.size() > 500)
        memo_.removeFirst();
    if (OnMemo)
        OnMemo(text);
}

void TNetworkServer::Accept()
{
    while (QTcpSocket* next = listener_->nextPendingConnection()) {
        const QString from = next->peerAddress().toString();
        QString refused;
        if (!master_.setup_.Allowed.empty() && !InNetworkSubnets(master_.setup_.Allowed, next->peerAddress()))
            refused = " refused: not an address positions are taken from";
        else if (HasClient())
            // The position connected keeps its place; a connection of its own that broke unseen is
            // dropped by the watch, and the position's next attempt gets in.
            refused = " refused: position " + QString::number(position_) + " is connected from " +
                      client_->peerAddress().toString();
        if (!refused.isEmpty()) {
            const QString text = "A connection from " + from + " to the port of position " +
                                 QString::number(position_) + refused;
            AddMemo(text);
            master_.position_.NetMonitor(text);
            next->abort();
            next->deleteLater();
            continue;
        }
        if (client_) {
            client_->disconnect(this);
            client_->abort();
            client_->deleteLater();
        }
        client_ = next;
        client_->setParent(this);
        client_->setReadBufferSize(kReadBuffer);
        SendAtOnce(client_);
        reader_.Clear();
        inbox_.clear();
        held_.clear();
        inFlight_ = false;
        headSends_ = staleAnswers_ = 0;
        portWatch_ = 30;
        connect(client_, &QTcpSocket::readyRead, this, &TNetworkServer::Received);
        connect(client_, &QTcpSocket::disconnected, this, [this] {
            inFlight_ = false;
            held_.clear();
        });
        AddMemo("Position " + QString::number(position_) + " connected from " + from);
        SendLine("HERE");
        SendHead();
    }
}

void TNetworkServer::Received()
{
    if (!client_)
        return;
    portWatch_ = 30;
    // What is not read stays in the system's buffers, so a peer that sends without waiting waits itself.
    if (inbox_.isEmpty()) {
        if (const int dropped = reader_.Feed(client_->read(kReadBuffer), inbox_); dropped > 0)
            AddMemo(QString::number(dropped) + " overlong line(s) dropped");
    }
    HandleReceived();
}

void TNetworkServer::HandleReceived()
{
    if (handling_)
        return;
    handling_ = true;
    QElapsedTimer pass;
    pass.start();
    int handled = 0;
    while (!inbox_.isEmpty() && client_ && handled < kLinesPerPass && master_.TurnLeft(pass.nsecsElapsed()) &&
           pendingAcks_.size() < kMaxPendingAcks) {
        const QString line = inbox_.takeFirst();
        ++handled;
        AddMemo("< " + line);
        master_.Handle(*this, line);
    }
    if (handled > 0)
        master_.Spend(pass.nsecsElapsed());
    handling_ = false;
    if (!client_) {
        inbox_.clear();
        return;
    }
    // The rest in a later pass, after the keys and timers that wait; with too many answers waiting for
    // the disk, once they have gone.
    if (pendingAcks_.size() < kMaxPendingAcks && (!inbox_.isEmpty() || client_->bytesAvailable() > 0))
        ResumeSoon();
}

void TNetworkServer::ResumeSoon()
{
    master_.ResumeLater(position_);
}

void TNetworkServer::Drop(const QString& why)
{
    const QString text = "Position " + QString::number(position_) + " dropped: " + why;
    AddMemo(text);
    master_.position_.NetMonitor(text);
    client_->disconnect(this);
    client_->abort();
    client_->deleteLater();
    client_ = nullptr;
    inbox_.clear();
    held_.clear();
    inFlight_ = false;
}

void TNetworkServer::SendLine(const QString& line)
{
    if (!HasClient())
        return;
    if (NetworkLineBytes(line).size() > MaxNetworkLine)
        return;
    if (client_->bytesToWrite() > NetworkBacklog && ParseNetworkLine(master_.Setup().ContestName, line).Command ==
                                                        TNetCommand::Radio)
        return;
    if (!WriteNetLine(client_, line)) {
        AddMemo("Error sending to position " + QString::number(position_));
        return;
    }
    AddMemo("> " + line);
    if (client_->bytesToWrite() > NetworkOutputLimit)
        Drop("it does not read what is sent to it");
}

bool TNetworkServer::QueueMessage(const QString& line, qsizetype limit)
{
    if (line.size() <= 4)
        return false;
    if (!queue_.Append(line, limit)) {
        AddMemo(limit >= 0 ? "Queue full: a line for position " + QString::number(position_) + " not queued"
                           : "Line too long for the network: not queued");
        return false;
    }
    if (!inFlight_)
        SendHead();
    return true;
}

void TNetworkServer::QueueSpot(const QString& text)
{
    QueueMessage(master_.Setup().ContestName + " SPOT <" + text + ">", TNetworkMaster::MessageQueueLimit);
}

void TNetworkServer::SendHead()
{
    // A line this contest's positions cannot take (another contest's, left from before) would wait for
    // an answer for good.
    while (!queue_.IsEmpty()) {
        const TNetLine parsed = ParseNetworkLine(master_.Setup().ContestName, queue_.Head());
        if (parsed.Command != TNetCommand::None && !parsed.Foreign)
            break;
        AddMemo("A line that is not of this contest left the queue: " + queue_.Head().left(120));
        queue_.RemoveHead();
    }
    if (queue_.IsEmpty() || !HasClient())
        return;
    SendLine(queue_.Head());
    if (!client_)
        return;
    inFlight_ = true;
    ++headSends_;
    flightRounds_ = 0;
}

void TNetworkServer::Acknowledged()
{
    // Answers come in the order of the lines sent: those to the head's earlier sends come first.
    if (staleAnswers_ > 0) {
        --staleAnswers_;
        return;
    }
    if (!inFlight_ || headSends_ == 0)
        return;
    staleAnswers_ = headSends_ - 1;
    headSends_ = 0;
    queue_.RemoveHead();
    inFlight_ = false;
    SendHead();
}

void TNetworkServer::WatchStep()
{
    if (!listener_->isListening() && port_ > 0 && listener_->listen(address_, quint16(port_)))
        AddMemo("SERVER PORT OPENED");
    queue_.RetrySave();
    if (!held_.isEmpty() && HasClient())
        master_.Handle(*this, held_);
    if (--portWatch_ > 0)
        return;
    portWatch_ = 30;
    if (HasClient()) {
        // Fifteen seconds without a word: the position is gone; it connects again when it is back.
        client_->abort();
        AddMemo("SERVER PORT CLOSED");
    }
}

// --- The master -----------------------------------------------------------------------------------------

TNetworkMaster::TNetworkMaster(INetworkPosition& position, TNetworkSetup setup, QObject* parent)
    : QObject(parent), position_(position), setup_(std::move(setup))
{
    watch_ = new QTimer(this);
    watch_->setInterval(500);
    connect(watch_, &QTimer::timeout, this, &TNetworkMaster::WatchStep);
}

TNetworkMaster::~TNetworkMaster() = default;

bool TNetworkMaster::TurnLeft(qint64 passNs) const
{
    return turnSpentNs_ + passNs < kTurnNs;
}

void TNetworkMaster::Spend(qint64 ns)
{
    turnSpentNs_ += ns;
    // The turn ends where the event loop next serves what was posted meanwhile (the keys among it).
    if (std::exchange(turnMarked_, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        turnSpentNs_ = 0;
        turnMarked_ = false;
    }, Qt::QueuedConnection);
}

void TNetworkMaster::ResumeLater(int position)
{
    if (std::find(resuming_.begin(), resuming_.end(), position) == resuming_.end())
        resuming_.push_back(position);
    // A timer, not a posted call: posted calls that post the next one run before any timer is served,
    // and the window's timers would wait for the whole burst. One timer for every position, serving
    // them in turn: a read, the disk's answers and each position would otherwise start chains of passes
    // of their own, and the chains would follow each other before the window's next timer.
    if (std::exchange(resumeArmed_, true))
        return;
    QTimer::singleShot(1, Qt::PreciseTimer, this, &TNetworkMaster::ResumeWaiting);
}

void TNetworkMaster::ResumeWaiting()
{
    resumeArmed_ = false;
    // A position with lines left after its pass queues itself again, behind the others.
    for (std::size_t n = resuming_.size(); n > 0 && !resuming_.empty() && TurnLeft(0); --n) {
        const int position = resuming_.front();
        resuming_.pop_front();
        if (TNetworkServer* server = Server(position))
            server->Received();
    }
    if (!resuming_.empty() && !std::exchange(resumeArmed_, true))
        QTimer::singleShot(1, Qt::PreciseTimer, this, &TNetworkMaster::ResumeWaiting);
}

bool TNetworkMaster::Start(const QHostAddress& address, const QString& folder)
{
    bool all = true;
    for (int n = 1; n <= setup_.PositionCount; ++n) {
        if (n == setup_.Position || servers_.count(n))
            continue;
        auto server = std::make_unique<TNetworkServer>(*this, n, this);
        all = server->StartServer(address, setup_.BasePort + n,
                                  QDir(folder).filePath("Pending_" + QString::number(n) + ".lst")) && all;
        servers_[n] = std::move(server);
    }
    watch_->start();
    return all;
}

TNetworkServer* TNetworkMaster::Server(int position) const
{
    auto it = servers_.find(position);
    return it == servers_.end() ? nullptr : it->second.get();
}

std::vector<TNetworkServer*> TNetworkMaster::Servers() const
{
    std::vector<TNetworkServer*> all;
    for (const auto& [n, server] : servers_)
        all.push_back(server.get());
    return all;
}

void TNetworkMaster::WatchStep()
{
    for (const auto& [n, server] : servers_)
        server->WatchStep();
}

void TNetworkMaster::SendToServers(const QString& line, int except)
{
    for (const auto& [n, server] : servers_)
        if (n != except)
            server->SendLine(line);
}

void TNetworkMaster::QueueToServers(int except, const QString& line)
{
    for (const auto& [n, server] : servers_)
        if (n != except)
            server->QueueMessage(line);
}

void TNetworkMaster::RelaySpot(const TCallBandMode& spot, const QString& line)
{
    const QString text = EscapeNetworkField(spot.Call) + "*" + BandCodeToNumberText(spot.Band) + "*" +
                         ModeCodeToText(spot.Mode) + "*" + EscapeNetworkField(spot.FreqText) + "*" +
                         EscapeNetworkField(line);
    for (const auto& [n, server] : servers_)
        server->QueueSpot(text);
}

int TNetworkMaster::ReserveQsoNumber(int position, int band)
{
    const int key = BandKey(band);
    if (auto it = reserved_.find({position, key}); it != reserved_.end())
        return it->second - 1;  // asked again before logging: the same number
    const int last = std::max(position_.NetLastQsoNumber(band), highest_[key]);
    reserved_[{position, key}] = last + 1;
    highest_[key] = last + 1;
    return last;
}

int TNetworkMaster::OwnQsoNumber(int band, int localNext)
{
    const int key = BandKey(band);
    int& held = reserved_[{setup_.Position, key}];
    if (held > 0 && held >= localNext)
        return held;  // shown already: the operator may have sent it
    held = std::max({localNext, position_.NetLastQsoNumber(band) + 1, highest_[key] + 1});
    highest_[key] = std::max(highest_[key], held);
    return held;
}

void TNetworkMaster::Handle(TNetworkServer& server, const QString& line)
{
    QString bare = line;
    quint32 sequence = 0;
    const bool tagged = UntagNetworkLine(bare, sequence);
    const TNetLine parsed = ParseNetworkLine(setup_.ContestName, bare);
    const int from = server.Position();
    QString value;
    const bool hasValue = NetworkValue(parsed.Rest, value);
    const bool queued = IsQueuedCommand(parsed.Command);
    // The answer names the line as it came, so it removes that line and no other from the slave's queue.
    const QString ack = "RX OK*" + NetworkLineId(line);
    if (bare.isEmpty())
        return;
    // A line the slave queued is answered whatever it holds, so its queue moves on; a request of
    // another contest's position is not this master's to answer.
    if (parsed.Command == TNetCommand::None || parsed.Foreign) {
        if (parsed.Command == TNetCommand::None || queued)
            Refuse(server, line, parsed.Foreign ? "a line of another contest" : "no command of this contest");
        return;
    }
    if (queued) {
        // A line waiting to be applied: the slave waits for its answer, so what comes meanwhile is that
        // line again (tried again now) or a line sent out of turn (left unanswered: it comes again).
        if (!server.held_.isEmpty() && line != server.held_)
            return;
        // The same line again, its answer lost: answered again, not applied twice. A line that changes
        // nothing the second time is the same line whatever its number; a talk message or a spot only
        // when its number says so (one without a number is new each time: two alike both go on).
        const bool repeat = server.held_.isEmpty() && bare == server.lastApplied_ &&
                            (IsRepeatable(parsed.Command) ||
                             (tagged && server.lastTagged_ && sequence == server.lastSequence_));
        if (repeat) {
            const bool waiting = std::any_of(server.pendingAcks_.begin(), server.pendingAcks_.end(),
                                             [&](const TNetworkServer::TPendingAck& p) { return p.Line == ack; });
            if (!waiting)
                Acknowledge(server, ack, {});
            return;
        }
    }
    switch (parsed.Command) {
    case TNetCommand::Radio: {
        const QStringList f = SplitNetworkFields(parsed.Rest.mid(parsed.Rest.startsWith(u'*') ? 1 : 0), false);
        int n = 0;
        // A position reports for itself only: the one whose port the line came in on.
        if (f.size() >= 4 && IsWholeNetNumber(f[0], n) && n == from) {
            position_.NetRadio(n, f[1], f[2], f[3].trimmed() == u"1");
            SendToServers(bare, from);
        }
        server.SendLine("HERE");
        // A line that waited too long for its acknowledgement goes once more.
        if (server.inFlight_ && ++server.flightRounds_ >= 3)
            server.SendHead();
        else if (!server.inFlight_)
            server.SendHead();
        return;
    }
    case TNetCommand::GetQsoNumber: {
        const int band = hasValue ? BandTextToCode(value) : 0;
        server.SendLine(Named(" LAST QSO NUMBER<" + QString::number(ReserveQsoNumber(from, band)) + ">"));
        return;
    }
    case TNetCommand::GetFileName:
        server.SendLine(Named(" FILE NAME<" + EscapeNetworkField(position_.NetLogFileName()) + ">"));
        return;
    case TNetCommand::GetTime:
        server.SendLine(Named(" SETTIME<" + SetTimeValue(UtcNow()) + ">"));
        return;
    case TNetCommand::GetRecordCount:
        server.snapshot_ = position_.NetSnapshot();
        server.SendLine(Named(" RECORD COUNT<" + QString::number(server.snapshot_.size()) + ">"));
        return;
    case TNetCommand::GetQsoRecord: {
        int k = 0;
        if (hasValue && IsWholeNetNumber(value, k) && k >= 1 && k <= server.snapshot_.size()) {
            server.SendLine(Named(" QSO RECORD ") + server.snapshot_[k - 1]);
        } else {
            server.snapshot_.clear();
            server.SendLine(Named(" END OF FILE"));
        }
        return;
    }
    case TNetCommand::Added:
        server.Acknowledged();
        return;
    case TNetCommand::Here:
    case TNetCommand::RxOk:
        return;  // the master's own words: nothing to answer
    default: break;
    }
    if (!queued)
        return;  // an answer of the master's kind from a slave: nothing to do
    // Applied lines are acknowledged once the queues they went into are on disk: a master killed
    // after its answer still hands them to the other positions when it is back.
    std::map<int, std::uint64_t> before;
    for (const auto& [n, each] : servers_)
        before[n] = each->queue_.Version();
    QString why;
    const TNetApply result = Apply(server, parsed, bare, why);
    if (result == TNetApply::NotNow) {
        if (server.held_.isEmpty())
            server.AddMemo("Not applied yet, tried again: " + bare.left(120));
        server.held_ = line;
        return;
    }
    server.held_.clear();
    if (result == TNetApply::Refused) {
        Refuse(server, line, why);
        return;
    }
    server.lastApplied_ = bare;
    server.lastTagged_ = tagged;
    server.lastSequence_ = sequence;
    Acknowledge(server, ack, before);
}

TNetApply TNetworkMaster::Apply(TNetworkServer& server, const TNetLine& parsed, const QString& bare, QString& why)
{
    const int from = server.Position();
    const int positions = setup_.PositionCount;
    QString value;
    if (!NetworkValue(parsed.Rest, value)) {
        why = "no value";
        return TNetApply::Refused;
    }
    switch (parsed.Command) {
    case TNetCommand::AddQso: {
        TContestData data;
        if (!CheckNetworkQso(parsed.Rest, positions, data, why))
            return TNetApply::Refused;
        // A position logs in its own name; it may change another position's QSO that the log holds.
        if (SyncPosition(data.Sync) != from && !position_.NetHasQso(data.Sync)) {
            why = "a new QSO in the name of position " + QString::number(SyncPosition(data.Sync));
            return TNetApply::Refused;
        }
        const TNetApply result = position_.NetApplyQso(parsed.Rest);
        if (result != TNetApply::Stored)
            return result;
        reserved_.erase({from, BandKey(data.Band)});
        highest_[BandKey(data.Band)] = std::max(highest_[BandKey(data.Band)], data.Qso);
        QueueToServers(from, bare);
        return result;
    }
    case TNetCommand::DeleteMult:
    case TNetCommand::DeleteZone: {
        TContestData data;
        if (!CheckNetworkQso(parsed.Rest, positions, data, why))
            return TNetApply::Refused;
        const TNetApply result = position_.NetRecountQso(parsed.Rest);
        if (result == TNetApply::Stored)
            QueueToServers(from, bare);
        return result;
    }
    case TNetCommand::DeleteQso: {
        const QString sync = value.trimmed();
        if (!IsNetworkSync(sync, positions)) {
            why = "\"" + sync.left(40) + "\" is not the Sync of a position";
            return TNetApply::Refused;
        }
        // Passed on only once the void here took place.
        const TNetApply result = position_.NetRemoveQso(sync);
        if (result == TNetApply::Stored)
            QueueToServers(from, bare);
        return result;
    }
    case TNetCommand::TalkMsg: {
        const QStringList f = SplitNetworkFields(parsed.Rest, true);
        int to = -1;
        if (f.size() < 3 || !IsWholeNetNumber(f[0], to) || to < 0 || to > positions) {
            why = "no position to deliver it to";
            return TNetApply::Refused;
        }
        // The sender is the position whose port the message came in on, whatever the line claims.
        const QString text = f.mid(2).join(u'*');
        const QString relayed = Named("TALKMSG<" + QString::number(to) + "*" + QString::number(from) + "*" +
                                      EscapeNetworkField(text) + ">");
        if (to == 0 || to == setup_.Position)
            position_.NetTalk(from, text);
        bool queuedAll = true;
        for (const auto& [n, each] : servers_)
            if (n != from && (to == 0 || n == to))
                queuedAll = each->QueueMessage(relayed, MessageQueueLimit) && queuedAll;
        if (!queuedAll) {
            why = "the queue of a position it goes to is full";
            return TNetApply::Refused;
        }
        return TNetApply::Stored;
    }
    case TNetCommand::SendSpot:
        if (!IsClusterSpotText(value)) {
            why = "not in the form \"DX <call> <frequency>\"";
            return TNetApply::Refused;
        }
        position_.NetClusterSpot(value);
        return TNetApply::Stored;
    default:
        why = "no command of this contest";
        return TNetApply::Refused;
    }
}

void TNetworkMaster::Refuse(TNetworkServer& server, const QString& line, const QString& why)
{
    const QString text = "Line of position " + QString::number(server.Position()) + " refused (" + why + "): " +
                         line.left(120);
    server.AddMemo(text);
    position_.NetMonitor(text);
    Acknowledge(server, "RX OK*" + NetworkLineId(line) + "*REFUSED", {});
}

void TNetworkMaster::Acknowledge(TNetworkServer& server, const QString& ack, const std::map<int, std::uint64_t>& before)
{
    TNetworkServer::TPendingAck pending{ack, {}, position_.NetStoreMark()};
    for (const auto& [n, each] : servers_) {
        const std::uint64_t now = each->queue_.Version();
        if (auto it = before.find(n); it != before.end() && it->second != now && !each->queue_.IsSaved(now))
            pending.Saves.emplace_back(n, now);
    }
    if (pending.Saves.empty() && server.pendingAcks_.empty() && position_.NetStoreDurable(pending.StoreMark)) {
        server.SendLine(ack);
        return;
    }
    server.pendingAcks_.push_back(std::move(pending));
    SendSavedAcks();
}

void TNetworkMaster::SendSavedAcks()
{
    for (const auto& [n, server] : servers_) {
        auto& acks = server->pendingAcks_;
        const bool full = acks.size() >= kMaxPendingAcks;
        while (!acks.empty() && position_.NetStoreDurable(acks.front().StoreMark) &&
               std::all_of(acks.front().Saves.begin(), acks.front().Saves.end(), [this](const auto& save) {
                   const TNetworkServer* holder = Server(save.first);
                   return !holder || holder->queue_.IsSaved(save.second);
               })) {
            server->SendLine(acks.front().Line);
            acks.pop_front();
        }
        if (full && acks.size() < kMaxPendingAcks)
            server->ResumeSoon();
    }
}

}  // namespace vexta
