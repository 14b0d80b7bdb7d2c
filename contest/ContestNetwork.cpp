#include "contest/ContestNetwork.h"

#include "contest/ContestData.h"
#include "contest/ContestQsoText.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TimeUtils.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace vexta {

namespace {

const QByteArray kNetLineEnd("\n\r", 2);

bool WriteNetLine(QTcpSocket* socket, const QString& line)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return false;
    const QByteArray bytes = line.toLatin1() + kNetLineEnd;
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

}  // namespace

// --- The queue ----------------------------------------------------------------------------------------

TNetworkQueue::TNetworkQueue() = default;

TNetworkQueue::~TNetworkQueue() = default;

void TNetworkQueue::SetFile(const QString& fileName)
{
    file_.reset();
    if (fileName.isEmpty())
        return;
    file_ = std::make_unique<TFileMirror>(fileName);
    file_->OnWritten = [this](std::uint64_t, const QString& error) {
        if (OnSaved)
            OnSaved(error);
    };
}

void TNetworkQueue::Load()
{
    lines_.clear();
    if (!file_)
        return;
    QFile file(file_->FileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        QByteArray line = file.readLine(MaxNetworkLine + 2);
        while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
            line.chop(1);
        if (!line.isEmpty() && line.size() <= MaxNetworkLine)
            lines_ << QString::fromLatin1(line);
    }
}

bool TNetworkQueue::Append(const QString& line)
{
    if (line.size() > MaxNetworkLine)
        return false;
    lines_ << line;
    Save();
    return true;
}

void TNetworkQueue::RemoveHead()
{
    if (!lines_.isEmpty()) {
        lines_.removeFirst();
        Save();
    }
}

void TNetworkQueue::Clear()
{
    lines_.clear();
    Save();
}

void TNetworkQueue::Save()
{
    if (!file_)
        return;
    QByteArray bytes;
    for (const QString& line : lines_)
        bytes += line.toLatin1() + '\n';
    file_->Replace(std::move(bytes));
}

std::uint64_t TNetworkQueue::Version() const { return file_ ? file_->Version() : 0; }

bool TNetworkQueue::IsSaved(std::uint64_t version) const { return !file_ || file_->DoneVersion() >= version; }

void TNetworkQueue::Flush() const
{
    if (file_)
        file_->Flush();
}

// --- The slave ------------------------------------------------------------------------------------------

TNetworkClient::TNetworkClient(INetworkPosition& position, TNetworkSetup setup, QObject* parent)
    : QObject(parent), position_(position), setup_(std::move(setup))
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
}

bool TNetworkClient::Write(const QString& line, const QString& errorText)
{
    if (!WriteNetLine(socket_, line)) {
        position_.NetMonitor(errorText);
        return false;
    }
    position_.NetMonitor(line);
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
    nextRecord_ = 0;
    position_.NetDownload(downloadTotal_, downloadTotal_, true);
}

bool TNetworkClient::Queue(const QString& line)
{
    if (!queue_.Append(line)) {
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
    QString value;
    const bool hasValue = NetworkValue(parsed.Rest, value);
    auto ack = [this](bool spaced, const QString& what) {
        Write(Named(spaced ? " ADDED" : "ADDED"), Named(" Error acking " + what));
    };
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
            // An acknowledgement lost on the way: the same line once more after two rounds.
            if (awaitingAck_ && ++ackRounds_ >= 2)
                awaitingAck_ = false;
            if (!awaitingAck_)
                SendNetworkData();
        }
        break;
    case TNetCommand::RxOk: {
        const QString id = parsed.Rest.startsWith(u'*') ? parsed.Rest.mid(1).section(u'*', 0, 0) : QString();
        if (awaitingAck_) {
            if (!id.isEmpty() && !queue_.IsEmpty() && id != NetworkLineId(queue_.Head()))
                break;  // the answer to a line sent before, not to this one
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
        if (f.size() >= 4 && IsWholeNetNumber(f[0], n) && n >= 1 && n <= setup_.PositionCount &&
            n != setup_.Position)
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
        Write(Named(" GET QSO RECORD <1>"), Named(" Error getting Qso record"));
        break;
    }
    case TNetCommand::QsoRecord:
        if (!downloading_ || nextRecord_ < 1)
            break;
        if (!position_.NetApplyQso(parsed.Rest))
            position_.NetMonitor(Named(" Record ") + QString::number(nextRecord_) + " not applied");
        position_.NetDownload(downloadTotal_, nextRecord_, false);
        ++nextRecord_;
        Write(Named(" GET QSO RECORD <" + QString::number(nextRecord_) + ">"), Named(" Error getting Qso record"));
        break;
    case TNetCommand::LastQsoNumber: {
        awaitingNumber_ = false;
        int n = 0;
        if (hasValue && IsWholeNetNumber(value, n) && n >= 0)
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
        if (ok) {
            spot.FreqKHz = int32_t(kHz);
            spot.FreqHz = QString::number(qint64(kHz * 1000 + 0.5));
        }
        position_.NetSpot(spot, f.mid(4).join(u'*'));
        ack(false, "spot");
        break;
    }
    case TNetCommand::TalkMsg: {
        const QStringList f = SplitNetworkFields(parsed.Rest, true);
        int from = 0;
        if (!hasValue || f.size() < 3 || !IsWholeNetNumber(f[1], from))
            break;
        ack(false, "talk message");
        position_.NetTalk(from, f.mid(2).join(u'*'));
        break;
    }
    case TNetCommand::AddQso:
        if (hasValue && position_.NetApplyQso(parsed.Rest))
            ack(true, "ADD QSO");
        break;
    case TNetCommand::DeleteMult:
    case TNetCommand::DeleteZone:
        if (hasValue && position_.NetRecountQso(parsed.Rest))
            ack(true, parsed.Command == TNetCommand::DeleteMult ? "DELETE MULT" : "DELETE ZONE");
        break;
    case TNetCommand::DeleteQso:
        if (hasValue && position_.NetRemoveQso(value.trimmed()))
            ack(true, "DELETE QSO");
        break;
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
        // The position came back (or another computer took its place): the newest connection counts.
        if (client_) {
            client_->disconnect(this);
            client_->abort();
            client_->deleteLater();
        }
        client_ = next;
        client_->setParent(this);
        SendAtOnce(client_);
        reader_.Clear();
        inFlight_ = false;
        portWatch_ = 30;
        connect(client_, &QTcpSocket::readyRead, this, &TNetworkServer::Received);
        connect(client_, &QTcpSocket::disconnected, this, [this] { inFlight_ = false; });
        AddMemo("Position " + QString::number(position_) + " connected from " + client_->peerAddress().toString());
        SendLine("HERE");
        SendHead();
    }
}

void TNetworkServer::Received()
{
    if (!client_)
        return;
    portWatch_ = 30;
    QStringList lines;
    if (const int dropped = reader_.Feed(client_->readAll(), lines); dropped > 0)
        AddMemo(QString::number(dropped) + " overlong line(s) dropped");
    for (const QString& line : lines) {
        AddMemo("< " + line);
        master_.Handle(*this, line);
    }
}

void TNetworkServer::SendLine(const QString& line)
{
    if (!HasClient())
        return;
    if (line.size() > MaxNetworkLine)
        return;
    if (client_->bytesToWrite() > NetworkBacklog && ParseNetworkLine(master_.Setup().ContestName, line).Command ==
                                                        TNetCommand::Radio)
        return;
    if (WriteNetLine(client_, line))
        AddMemo("> " + line);
    else
        AddMemo("Error sending to position " + QString::number(position_));
}

void TNetworkServer::QueueMessage(const QString& line)
{
    if (line.size() <= 4)
        return;
    if (!queue_.Append(line)) {
        AddMemo("Line too long for the network: not queued");
        return;
    }
    if (!inFlight_)
        SendHead();
}

void TNetworkServer::QueueSpot(const QString& text)
{
    QueueMessage(master_.Setup().ContestName + " SPOT <" + text + ">");
}

void TNetworkServer::SendHead()
{
    if (queue_.IsEmpty() || !HasClient())
        return;
    SendLine(queue_.Head());
    inFlight_ = true;
    flightRounds_ = 0;
}

void TNetworkServer::Acknowledged()
{
    if (!inFlight_)
        return;
    queue_.RemoveHead();
    inFlight_ = false;
    SendHead();
}

void TNetworkServer::WatchStep()
{
    if (!listener_->isListening() && port_ > 0 && listener_->listen(address_, quint16(port_)))
        AddMemo("SERVER PORT OPENED");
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
    const TNetLine parsed = ParseNetworkLine(setup_.ContestName, line);
    const int from = server.Position();
    QString value;
    const bool hasValue = NetworkValue(parsed.Rest, value);
    const QString ack = "RX OK*" + NetworkLineId(line);
    // A line applied already whose acknowledgement was lost: acknowledged again, not applied twice.
    const bool queued = parsed.Command == TNetCommand::AddQso || parsed.Command == TNetCommand::DeleteMult ||
                        parsed.Command == TNetCommand::DeleteZone || parsed.Command == TNetCommand::DeleteQso ||
                        parsed.Command == TNetCommand::TalkMsg || parsed.Command == TNetCommand::SendSpot;
    if (queued && line == server.lastApplied_) {
        const bool waiting = std::any_of(server.pendingAcks_.begin(), server.pendingAcks_.end(),
                                         [&](const TNetworkServer::TPendingAck& p) { return p.Line == ack; });
        if (!waiting)
            server.SendLine(ack);
        return;
    }
    // Applied lines are acknowledged once the queues they went into are on disk: a master killed
    // after its answer still hands them to the other positions when it is back.
    std::map<int, std::uint64_t> before;
    if (queued)
        for (const auto& [n, each] : servers_)
            before[n] = each->queue_.Version();
    bool acknowledge = false;
    auto rxOk = [&] {
        server.lastApplied_ = line;
        acknowledge = true;
    };
    switch (parsed.Command) {
    case TNetCommand::Radio: {
        const QStringList f = SplitNetworkFields(parsed.Rest.mid(parsed.Rest.startsWith(u'*') ? 1 : 0), false);
        int n = 0;
        // A position reports for itself only: the one whose port the line came in on.
        if (f.size() >= 4 && IsWholeNetNumber(f[0], n) && n == from) {
            position_.NetRadio(n, f[1], f[2], f[3].trimmed() == u"1");
            SendToServers(line, from);
        }
        server.SendLine("HERE");
        // A line that waited too long for its acknowledgement goes once more.
        if (server.inFlight_ && ++server.flightRounds_ >= 3)
            server.SendHead();
        else if (!server.inFlight_)
            server.SendHead();
        break;
    }
    case TNetCommand::GetQsoNumber: {
        const int band = hasValue ? BandTextToCode(value) : 0;
        server.SendLine(Named(" LAST QSO NUMBER<" + QString::number(ReserveQsoNumber(from, band)) + ">"));
        break;
    }
    case TNetCommand::GetFileName:
        server.SendLine(Named(" FILE NAME<" + EscapeNetworkField(position_.NetLogFileName()) + ">"));
        break;
    case TNetCommand::GetTime:
        server.SendLine(Named(" SETTIME<" + SetTimeValue(UtcNow()) + ">"));
        break;
    case TNetCommand::GetRecordCount:
        server.snapshot_ = position_.NetSnapshot();
        server.SendLine(Named(" RECORD COUNT<" + QString::number(server.snapshot_.size()) + ">"));
        break;
    case TNetCommand::GetQsoRecord: {
        int k = 0;
        if (hasValue && IsWholeNetNumber(value, k) && k >= 1 && k <= server.snapshot_.size()) {
            server.SendLine(Named(" QSO RECORD ") + server.snapshot_[k - 1]);
        } else {
            server.snapshot_.clear();
            server.SendLine(Named(" END OF FILE"));
        }
        break;
    }
    case TNetCommand::AddQso: {
        TContestData data;
        if (!hasValue || !ParseNetworkQso(data, parsed.Rest))
            break;  // dropped: answered by nothing, so the slave's queue keeps it for a look
        if (!position_.NetApplyQso(parsed.Rest))
            break;
        reserved_.erase({from, BandKey(data.Band)});
        highest_[BandKey(data.Band)] = std::max(highest_[BandKey(data.Band)], data.Qso);
        rxOk();
        QueueToServers(from, line);
        break;
    }
    case TNetCommand::DeleteMult:
    case TNetCommand::DeleteZone:
        if (hasValue && position_.NetRecountQso(parsed.Rest)) {
            rxOk();
            QueueToServers(from, line);
        }
        break;
    case TNetCommand::DeleteQso:
        if (hasValue && position_.NetRemoveQso(value.trimmed())) {
            rxOk();
            QueueToServers(from, line);
        }
        break;
    case TNetCommand::TalkMsg: {
        const QStringList f = SplitNetworkFields(parsed.Rest, true);
        int to = -1;
        rxOk();
        if (!hasValue || f.size() < 3 || !IsWholeNetNumber(f[0], to) || to < 0 || to > setup_.PositionCount)
            break;  // taken and dropped: nothing to deliver
        // The sender is the position whose port the message came in on, whatever the line claims.
        const QString text = f.mid(2).join(u'*');
        const QString relayed = Named("TALKMSG<" + QString::number(to) + "*" + QString::number(from) + "*" +
                                      EscapeNetworkField(text) + ">");
        if (to == 0 || to == setup_.Position)
            position_.NetTalk(from, text);
        if (to == 0)
            QueueToServers(from, relayed);
        else if (to != setup_.Position)
            if (TNetworkServer* target = Server(to))
                target->QueueMessage(relayed);
        break;
    }
    case TNetCommand::SendSpot:
        if (hasValue && IsClusterSpotText(value))
            position_.NetClusterSpot(value);
        else
            position_.NetMonitor("Spot from position " + QString::number(from) + " not in the form \"DX <call> <frequency>\": not sent");
        rxOk();
        break;
    case TNetCommand::Added:
        server.Acknowledged();
        break;
    default: break;
    }
    if (acknowledge)
        Acknowledge(server, ack, before);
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
        while (!acks.empty() && position_.NetStoreDurable(acks.front().StoreMark) &&
               std::all_of(acks.front().Saves.begin(), acks.front().Saves.end(), [this](const auto& save) {
                   const TNetworkServer* holder = Server(save.first);
                   return !holder || holder->queue_.IsSaved(save.second);
               })) {
            server->SendLine(acks.front().Line);
            acks.pop_front();
        }
    }
}

}  // namespace vexta
