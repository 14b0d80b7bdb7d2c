// The contest network between positions: a slave's link to the master (TNetworkClient) and the
// master's listeners, one per position (TNetworkServer), held by TNetworkMaster. Both sides keep the
// lines they still have to deliver in a queue mirrored in a file ("Upload.lst" on a slave,
// "Pending_<n>.lst" on the master), replaced whole on every change; a line leaves the queue only when
// the other side acknowledged that very line, so a position that drops out or is restarted catches up.
//
// The contest window is the position (INetworkPosition): it applies QSOs, voids and spots, shows radio
// reports, talk messages and the monitor. Everything runs on the GUI thread.
#pragma once

#include "core/CallBandMode.h"
#include "contest/NetworkLines.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace vexta {

class TFileMirror;

// What became of a line the position was handed: stored (answered as such), not now (the log is busy,
// an edit of that QSO is open, the write failed: kept and tried again) or refused (it can never be
// applied: answered so the sender's queue moves on, and shown in the monitor).
enum class TNetApply { Stored, NotNow, Refused };

// What a position does with the network's lines; the lines it is handed have been checked.
class INetworkPosition {
public:
    virtual ~INetworkPosition() = default;
    virtual void NetMonitor(const QString& text) = 0;
    // ADD QSO and QSO RECORD: the QSO text replaces the row of its Sync or is added.
    virtual TNetApply NetApplyQso(const QString& line) = 0;
    // DELETE MULT / DELETE ZONE: the multipliers of the QSO text follow the live rows again.
    virtual TNetApply NetRecountQso(const QString& line) = 0;
    // DELETE QSO: the row of that Sync is voided; an unknown Sync is done at once.
    virtual TNetApply NetRemoveQso(const QString& sync) = 0;
    // A row of that Sync is in the log.
    virtual bool NetHasQso(const QString& sync) = 0;
    virtual void NetRadio(int position, const QString& frequency, const QString& mode, bool cq) = 0;
    virtual void NetTalk(int from, const QString& text) = 0;
    virtual void NetSpot(const TCallBandMode& spot, const QString& line) = 0;
    // Slave only.
    virtual void NetQsoNumber(int next) = 0;
    virtual void NetClock(const QDateTime& masterUtc) = 0;
    // A download: total records when it starts (0 when there are none), then each record, then done.
    virtual void NetDownload(int total, int done, bool finished) = 0;
    // The band of the active entry line (for GET QSO NUMBER) and this position's RADIO line.
    virtual int NetActiveBand() = 0;
    virtual QString NetRadioLine() = 0;
    // Master only.
    virtual QString NetLogFileName() = 0;
    virtual QStringList NetSnapshot() = 0;
    // The last QSO number logged on the band (with per-band serials) or in the whole log.
    virtual int NetLastQsoNumber(int band) = 0;
    virtual void NetClusterSpot(const QString& text) = 0;
    // Master only: the position's stores so far, and whether those up to a mark are on the disk. A line
    // is acknowledged once the store it made is durable; by default a store is durable at once.
    virtual std::uint64_t NetStoreMark() { return 0; }
    virtual bool NetStoreDurable(std::uint64_t) { return true; }
};

// Addresses and subnets a master takes positions from.
using TNetworkSubnets = std::vector<std::pair<QHostAddress, int>>;

struct TNetworkSetup {
    QString ContestName;
    int Position = 1;
    int PositionCount = 1;
    int BasePort = DefaultNetworkBasePort;
    bool SerialPerBand = false;
    // Empty: any address.
    TNetworkSubnets Allowed;
};

// The subnets of a setting: addresses ("192.168.1.20") and subnets ("192.168.1.0/24", "fd00::/64")
// separated by blanks, commas or semicolons; empty: the subnet of the interface that holds
// masterAddress (a loopback address: that address alone; an address on no interface: its /24 or /64).
// False with the part that does not read in why.
bool ParseNetworkSubnets(const QString& text, const QHostAddress& masterAddress, TNetworkSubnets& subnets,
                         QString* why = nullptr);
bool InNetworkSubnets(const TNetworkSubnets& subnets, const QHostAddress& address);

// A queue of whole lines mirrored in a file of bare lines (UTF-8). Each change is a new version of the
// lines; the file follows on a thread of its own (TFileMirror), so a change never waits for the disk,
// and it costs what its line costs: the file is handed the lines only when its last write has ended,
// so lines that come while the disk writes go to it together.
class TNetworkQueue {
public:
    TNetworkQueue();
    ~TNetworkQueue();  // waits until the file holds the last lines
    void SetFile(const QString& fileName);
    // Reads the file (a missing file is an empty queue).
    void Load();
    // False (and nothing stored) for a line over MaxNetworkLine bytes, or one that would take the queue
    // past limit bytes.
    bool Append(const QString& line, qsizetype limit = -1);
    void RemoveHead();
    void Clear();
    bool IsEmpty() const { return lines_.isEmpty(); }
    qsizetype Size() const { return lines_.size(); }
    qsizetype Bytes() const { return bytes_.size() - head_; }
    const QString& Head() const { return lines_.first(); }
    const QStringList& Lines() const { return lines_; }
    // The version of the lines now, and whether the file holds a version (without a file, at once).
    std::uint64_t Version() const { return version_; }
    bool IsSaved(std::uint64_t version) const { return !file_ || saved_ >= version; }
    // Waits until the file holds the lines as they are now.
    void Flush() const;
    // After each write, on the queue's thread: the reason when it failed, else empty.
    std::function<void(const QString& error)> OnSaved;
    // A write that failed is tried again (the watch's step).
    void RetrySave();

private:
    void Changed();
    void HandOver() const;
    void Written(std::uint64_t fileVersion, const QString& error);
    std::unique_ptr<TFileMirror> file_;
    QStringList lines_;
    std::deque<qsizetype> sizes_;  // bytes of each line with its LF
    // The file's bytes from head_ on.
    mutable QByteArray bytes_;
    mutable qsizetype head_ = 0;
    std::uint64_t version_ = 0, saved_ = 0;
    mutable std::uint64_t handed_ = 0, handedFile_ = 0;
    mutable bool writing_ = false;
};

// A slave's link to the master (port BasePort + own position at ServerAddress).
class TNetworkClient : public QObject {
    Q_OBJECT
public:
    enum TLamp { lpRed, lpYellow, lpLime, lpAqua };

    TNetworkClient(INetworkPosition& position, TNetworkSetup setup, QObject* parent = nullptr);
    ~TNetworkClient() override;

    // Opens the link to address; the queue is read from queueFile.
    void Start(const QString& address, const QString& queueFile);
    void Stop();
    // One 250 ms step: the QSO-number request every 4 steps, the keep-alive every 10.
    void TimerStep();
    // The RADIO line now (a keep-alive round of its own is not counted).
    void SendRadio();
    void RequestQsoNumber(int band);
    bool AwaitingQsoNumber() const { return awaitingNumber_; }
    void StartDownload();
    bool IsDownloading() const { return downloading_; }
    // Queued for the master: sent at once when nothing waits for an acknowledgement.
    bool Queue(const QString& line);
    void ClearQueue();
    const TNetworkQueue& SendQueue() const { return queue_; }

    bool IsConnected() const;
    bool AwaitingAck() const { return awaitingAck_; }
    TLamp Lamp() const;
    bool ServerFileKnown() const { return fileKnown_; }
    const QString& ServerFileName() const { return serverFile_; }
    bool TimeSynced() const { return timeSynced_; }
    // Asks for the time again on the next "HERE".
    void ResyncTime() { timeSynced_ = false; }
    QTcpSocket* Socket() const { return socket_; }

private:
    void Open();
    void Close();
    void Received();
    void Handle(const QString& line);
    void SendNetworkData();
    bool Write(const QString& line, const QString& errorText);
    void EndDownload();
    void AskRecord();
    // A queued line of the master: applied and answered, refused and answered, or left for it to send again.
    void Answer(TNetApply result, bool spaced, const QString& what, const QString& line);
    QString Named(const QString& text) const { return setup_.ContestName + text; }

    INetworkPosition& position_;
    TNetworkSetup setup_;
    QString address_;
    QTcpSocket* socket_ = nullptr;
    TNetworkLineReader reader_;
    TNetworkQueue queue_;
    bool connected_ = false, awaitingAck_ = false, awaitingNumber_ = false;
    bool fileKnown_ = false, timeSynced_ = false, downloading_ = false, countAsked_ = false;
    bool recordAgain_ = false;  // the record asked last could not be applied: asked again
    QString serverFile_;
    // The sequence number of the next line queued.
    quint32 nextSequence_ = 0;
    int unanswered_ = 0, ackRounds_ = 0, nextRecord_ = 0, downloadTotal_ = 0;
    int radioTick_ = 0, numberTick_ = 0, numberBand_ = 0;
};

class TNetworkMaster;

// The master's end for one position: a listener on BasePort + position, the position's connection
// (while it is connected, a second one is refused) and the queue of lines for it.
class TNetworkServer : public QObject {
    Q_OBJECT
public:
    TNetworkServer(TNetworkMaster& master, int position, QObject* parent = nullptr);
    ~TNetworkServer() override;

    bool StartServer(const QHostAddress& address, int port, const QString& queueFile);
    int Position() const { return position_; }
    // Lines of 4 characters or fewer are not stored; false for a line not stored.
    bool QueueMessage(const QString& line, qsizetype limit = -1);
    void QueueSpot(const QString& text);
    // At once; a RADIO line is skipped while the output backs up.
    void SendLine(const QString& line);
    const TNetworkQueue& PendingQueue() const { return queue_; }
    bool HasClient() const;
    bool IsListening() const;
    quint16 Port() const;
    qint64 BytesWaiting() const;
    // The watch's 500 ms step: a position silent for 30 steps is dropped; a listener that failed is
    // opened again.
    void WatchStep();
    // Memo lines of this server ("SERVER PORT OPENED", sent lines with "> " in front ...).
    const QStringList& Memo() const { return memo_; }
    // Called for each memo line.
    std::function<void(const QString&)> OnMemo;

private:
    friend class TNetworkMaster;
    void Accept();
    void Received();
    void HandleReceived();
    void ResumeSoon();
    void Drop(const QString& why);
    void SendHead();
    void Acknowledged();
    void AddMemo(const QString& text);

    TNetworkMaster& master_;
    int position_;
    QHostAddress address_;
    int port_ = 0;
    QTcpServer* listener_ = nullptr;
    QPointer<QTcpSocket> client_;
    TNetworkLineReader reader_;
    QStringList inbox_;  // lines read and not yet handled
    bool handling_ = false;
    TNetworkQueue queue_;
    bool inFlight_ = false;
    // Sends of the head on this connection not answered yet, and answers still to come for sends of
    // lines answered already: an answer removes only the line it answers.
    int headSends_ = 0, staleAnswers_ = 0;
    int flightRounds_ = 0, portWatch_ = 30;
    // The last line applied (without its sequence number) and its number, so a line sent again is only
    // answered; the line that could not be applied yet, tried again on the watch's step.
    QString lastApplied_;
    quint32 lastSequence_ = 0;
    bool lastTagged_ = false;
    QString held_;
    // Acknowledgements of lines applied, each sent once the queues that took the line hold it on disk
    // (position, version), in the order the lines came.
    struct TPendingAck {
        QString Line;
        std::vector<std::pair<int, std::uint64_t>> Saves;
        std::uint64_t StoreMark = 0;  // the position's store it waits for
    };
    std::deque<TPendingAck> pendingAcks_;
    QStringList snapshot_;
    QStringList memo_;
};

// The master: a server per other position, what the slaves ask, and the QSO-number reservations.
class TNetworkMaster : public QObject {
    Q_OBJECT
public:
    TNetworkMaster(INetworkPosition& position, TNetworkSetup setup, QObject* parent = nullptr);
    ~TNetworkMaster() override;

    // A server for every position 1..PositionCount but the own; the queues in folder. False when a
    // listener could not be opened (the others run; the watch tries again).
    bool Start(const QHostAddress& address, const QString& folder);
    TNetworkServer* Server(int position) const;
    std::vector<TNetworkServer*> Servers() const;
    // To every position now / queued for every position but except.
    void SendToServers(const QString& line, int except = 0);
    void QueueToServers(int except, const QString& line);
    // A cluster spot for every position.
    void RelaySpot(const TCallBandMode& spot, const QString& line);
    // The master's own next QSO number, held like a position's from the moment it is shown: past what
    // is logged and what positions reserved, and the same until a local number above it (localNext, as
    // once the master has logged it) replaces it.
    int OwnQsoNumber(int band, int localNext);
    const TNetworkSetup& Setup() const { return setup_; }
    void WatchStep();
    // The position's stores became durable (NetStoreDurable): the acknowledgements that waited go.
    void StoresDurable() { SendSavedAcks(); }
    // The limit of talk messages and spots waiting for one position.
    static constexpr qsizetype MessageQueueLimit = 4 << 20;

private:
    friend class TNetworkServer;
    void Handle(TNetworkServer& server, const QString& line);
    // A queued line of a position, checked and applied: what became of it, and why when refused.
    TNetApply Apply(TNetworkServer& server, const TNetLine& parsed, const QString& bare, QString& why);
    void Refuse(TNetworkServer& server, const QString& line, const QString& why);
    // RX OK for a line applied: at once, or once the queues it changed (their versions before it in
    // before) and the position's store are on disk.
    void Acknowledge(TNetworkServer& server, const QString& ack, const std::map<int, std::uint64_t>& before);
    void SendSavedAcks();
    int ReserveQsoNumber(int position, int band);
    // The network's time in this turn of the event loop (a pass may spend passNs more), and what a pass
    // spent; the positions with lines left, served in turn from a timer.
    bool TurnLeft(qint64 passNs) const;
    void Spend(qint64 ns);
    void ResumeLater(int position);
    void ResumeWaiting();
    int BandKey(int band) const { return setup_.SerialPerBand ? band : 0; }
    QString Named(const QString& text) const { return setup_.ContestName + text; }

    INetworkPosition& position_;
    TNetworkSetup setup_;
    std::map<int, std::unique_ptr<TNetworkServer>> servers_;
    // (position, band key) -> the number that position will send next.
    std::map<std::pair<int, int>, int> reserved_;
    // Band key -> the highest number handed out, used or seen.
    std::map<int, int> highest_;
    QTimer* watch_ = nullptr;
    qint64 turnSpentNs_ = 0;
    bool turnMarked_ = false;  // the turn's end is posted
    std::deque<int> resuming_;
    bool resumeArmed_ = false;  // one later pass waits at a time: passes never pile up
};

}  // namespace vexta
