// The contest engine of an open contest, without a widget: the contest log, the multipliers, the serial
// numbers and the real-time backup switch, and what decides and stores a QSO (the save of an entry,
// an edit, a void, the QSOs and voids of the other positions) with the recount of multipliers and
// zones that follows. It reaches out through its links (the network's queue, the backup file, the
// master's numbers) and tells the window what changed; the window shows, asks and forwards.
#pragma once

#include "contest/ContestData.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestLogFrame.h"
#include "contest/Mults.h"
#include "platform/Table.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace vexta {

struct TContestConfig;
class TIniFile;
class IContestRules;
class TContestRules;

// A contest name made safe for a file name and an INI section.
QString SafeContestName(const QString& name);

class TContestSession : public QObject {
    Q_OBJECT
public:
    // What became of a QSO, a void or a recount: in the log; not now (the log busy, that QSO being
    // edited here, a write that failed), so the line is to come again; refused (it does not read).
    enum TStoreResult { srStored, srRetry, srRefused };

    // What the window shows after it told the session of a change (flags of Changed).
    enum TChange { chScore = 1, chStation = 2, chSerial = 4, chBackupSwitch = 8 };

    // A save of the entry: stored, or why not (the window shows Message and focuses that box).
    struct TSaveResult {
        enum TFocus { foNone, foMode, foSent, foRcvd };
        bool Stored = false;
        QString Message;
        TFocus Focus = foNone;
    };

    // How the session reaches what is around it; a link not set is not there (a position alone).
    struct TLinks {
        // A line for the contest network: a slave's to the master, a master's to every other position.
        // A slave's line is on disk in its queue when this returns.
        std::function<void(const QString& line)> QueueLine;
        // The real-time backup line of the QSO with that sync (network: it came from another position,
        // the window asks nothing now).
        std::function<void(const QString& sync, bool network)> WriteBackup;
        // A master: the number it holds for its own next QSO on the active band, past what positions
        // reserved (next: the number the log gives).
        std::function<int(int next)> HeldNumber;
        // A slave asks the master for its next number on the active band.
        std::function<void()> AskNumber;
        // Whether the network's queues hold every line queued so far in their files (not set: they do).
        std::function<bool()> LinesOnDisk;
    };

    explicit TContestSession(TContestConfig& config, QObject* parent = nullptr);
    ~TContestSession() override;

    TContestConfig& Config() { return config_; }
    TMults& Mults() { return mults_; }
    TContestLogFrame& Log() { return log_; }
    const TContestLogFrame& Log() const { return log_; }
    // The rule module (the common rules until it is set); not owned.
    void SetRules(IContestRules* rules);
    IContestRules& Rules();
    void SetLinks(TLinks links) { links_ = std::move(links); }
    // The contest (its name heads every network line and names the settings of its serial numbers) and
    // this position's part in the network (0 alone, 1 slave, 2 master).
    void SetContestName(const QString& name) { contestName_ = name; }
    const QString& ContestName() const { return contestName_; }
    void SetNetworkRole(int mode, int position);
    int NetworkMode() const { return networkMode_; }
    int PositionNumber() const { return positionNumber_; }

    // --- What the other positions send -------------------------------------------------------------------
    // A QSO text from the network replaces the row of its Sync or is added; not now while the log is
    // busy or an entry edits that QSO (edited: the syncs the entry lines edit).
    TStoreResult ApplyNetworkQso(const QString& line, const QStringList& edited);
    // DELETE MULT / DELETE ZONE: the QSO text's multipliers and zone follow the live rows again.
    TStoreResult RecountNetworkQso(const QString& line);
    // DELETE QSO: voids the row of the Sync (none: done); not now while an entry line edits.
    TStoreResult RemoveNetworkQso(const QString& sync, const QStringList& edited);

    // What a master tells its positions: the log's file name (without its folder, empty without a
    // log), every row as a QSO text, and the last QSO number of a band (with per-band serials) or the log.
    QString LogFileName() const;
    QStringList Snapshot();
    int LastQsoNumber(int band) const;

    // --- What is on the disk ----------------------------------------------------------------------------
    // The log's commits so far, and those durable (a master's log makes its commits durable on a thread
    // of its own; every other position's at each commit). A stored QSO is durable once DurableMark()
    // has reached the StoreMark() after its store; Durable() is sent as it grows.
    std::uint64_t StoreMark() const { return log_.Log().CommitMark(); }
    std::uint64_t DurableMark() const { return log_.Log().DurableMark(); }

    // --- The real-time backup ------------------------------------------------------------------------------
    // While on, every stored QSO is written to the backup through WriteBackup.
    bool RealTimeBackup() const { return realTimeBackup_; }
    void SetRealTimeBackup(bool on);

    // --- Storing QSOs -------------------------------------------------------------------------------------
    // The save of an entry (edited: the logged QSO it edits, else nullptr; dupe: the entry showed the
    // call as a dupe): checks the band, mode and reports the contest asks for, takes the edited QSO's
    // number, time and identity or gives a new QSO its own, lets the module check the exchange, decides
    // points and new multipliers, stores it and moves the serial number on.
    TSaveResult Save(TContestData& data, const TContestData* edited, bool dupe);
    // Stores a QSO whose exchange is decided (an edit rewrites the row of the edited QSO's Sync, found
    // anew), books its multipliers, writes the backup line and tells the network. False with the
    // reason in problem when it was not stored.
    bool AddContestQso(TContestData& data, const TContestData* edited, QString* problem = nullptr);
    // An edit of a logged QSO begins: what it had been the first of is released until it is saved or
    // the edit is cancelled (RecountQso of the edited QSO).
    void BeginEdit(const TContestData& logged);
    // Voids the QSO of an index row (0-based). own: the operator's void, which the network hears of
    // and which a void found done already refuses (the reason in problem); else one from the network.
    TStoreResult VoidRow(int row, bool own, QString* problem = nullptr);

    // --- The journal of lines not yet on disk ------------------------------------------------------------
    // From before a QSO or void of this position is written until the network's queues hold its line on
    // disk, its Sync is in the journal file (after the name of its log). A position killed in between
    // finds it there when it opens that log again: RecoverJournal queues the line again from the row as
    // the log holds it (none when the row was never stored).
    void SetJournalFile(const QString& fileName) { journalFile_ = fileName; }
    void RecoverJournal();
    // Empties the journal once the queues hold every line (LinesOnDisk).
    void TrimJournal();

    // --- Serial numbers ----------------------------------------------------------------------------------
    // The number the next QSO sends (1 without serial numbers, 0 while not yet asked).
    int NextSerial() const { return nextSerial_; }
    // The number for a new QSO: the record count + 1 without serial numbers; a master keeps clear of
    // the numbers its positions reserved.
    int NewQsoNumber();
    // The open log's next number from the settings, never one that went out already; and stored. A save
    // that leaves the number at or below the log's highest + 1 leaves the settings as they are (the
    // log's opening gives that number anyway); closing stores it.
    void LoadSerial();
    void StoreSerial();
    void StoreSerialIfMoved()
    {
        if (log_.IsLogOpen() && storedSerial_ != nextSerial_)
            StoreSerial();
    }
    // The next number (never past the Qso field's range), stored; fromMaster: a slave's answer of the
    // master, kept for this position until it logs.
    void SetNextSerial(int n, bool fromMaster = false);
    bool SerialFromMaster() const { return serialFromMaster_; }
    // The next number past one the log holds now, not written to the settings: opening the log again
    // starts past its highest number anyway.
    void SetNextSerialQuietly(int n)
    {
        nextSerial_ = std::min(n, ContestLogMaxNumber);
        serialFromMaster_ = false;
    }
    // A master takes the number it holds for its own next QSO (shown from the moment it is shown).
    void TakeHeldNumber();
    // A new log starts at n, for its own key and the contest's, before it is opened.
    void StartSerialAt(const QString& logFileName, int n);

    // --- Multipliers and zones -------------------------------------------------------------------------
    // Rebuilds the bookings and the NewMult / NewZone flags of the named multipliers and zone in the
    // scope of a QSO (band, mode) from the live rows of the log (as the index holds them); only rows
    // whose flag changes are written. Right after a write of the log (afterWrite), whose post brought
    // the grid up to date, a recount that changes no row leaves the grid as it is.
    void RecountScope(const QStringList& mults, const QString& zone, int band, int mode, bool afterWrite = false);
    // The index rows a recount of a band and mode weighs (live rows of the multiplier scope).
    std::vector<int> RecountRows(int band, int mode) const;
    // A new QSO of another position (most often the log's last row, or one of its last second): its
    // NewMult / NewZone flags are set from the rows it will follow as the recount after its write sets
    // them, so that the write is its only one.
    void PresetFlagsOfLastRow(TContestData& data) const;
    // The scope of a QSO's multipliers and zone, then what the module books of it beyond them.
    void RecountQso(const TContestData& data);
    void PromoteNextMultiplier(const TContestData& data, int recordNumber);
    void PromoteNextZone(const TContestData& data, int recordNumber);

signals:
    // Something the window shows changed (TChange flags).
    void Changed(int what);
    // A failure the operator is to be told of in a box.
    void Problem(const QString& message);
    // A note for the network monitor (what another position sent and what became of it).
    void NetworkNote(const QString& text);
    // DurableMark() grew.
    void Durable();

private:
    TContestConfig& config_;
    TMults mults_;
    TContestLogFrame log_;
    std::unique_ptr<TContestRules> commonRules_;
    IContestRules* rules_ = nullptr;
    TLinks links_;
    QString contestName_;
    int networkMode_ = 0, positionNumber_ = 1;
    void QueueLine(const QString& line);
    // The Sync of a QSO of this position about to be written, into the journal.
    void Journal(const QString& sync);
    QString journalFile_;
    QString journalLog_;        // the log the journal file is of (empty: not known)
    qint64 journalBytes_ = 0;
    bool journalHeld_ = false;  // syncs since the last mark

    bool realTimeBackup_ = false;
    int nextSerial_ = 1;
    // A slave's nextSerial_ is the master's answer, kept for this position until it logs.
    bool serialFromMaster_ = false;
    // The open log's number as the settings hold it.
    int storedSerial_ = 0;
};

}  // namespace vexta
