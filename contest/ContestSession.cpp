#include "contest/ContestSession.h"

#include "contest/ContestChecks.h"
#include "contest/ContestConfig.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestQsoText.h"
#include "contest/ContestRules.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TimeUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace vexta {

namespace {

// Each log keeps its own next serial number beside the contest's "QsoNumber" (the open log's): a log
// opened again goes on from its own number, not from the log that was open before it.
QString LogSerialKey(const QString& logFileName)
{
    QString name = QFileInfo(logFileName).fileName();
    for (QChar c : {QChar('='), QChar(']'), QChar('[')})
        name.replace(c, '_');
    return "QsoNumber " + name;
}

}  // namespace

QString SafeContestName(const QString& name)
{
    QString safe = name;
    safe.replace("..", "_");
    for (QChar c : {QChar('/'), QChar('\\'), QChar(']'), QChar('[')})
        safe.replace(c, '_');
    return safe;
}

TContestSession::TContestSession(TContestConfig& config, QObject* parent)
    : QObject(parent), config_(config), mults_(config), log_(config, mults_),
      commonRules_(std::make_unique<TContestRules>(config, mults_))
{
    connect(&log_.Log(), &TTable::Durable, this, &TContestSession::Durable);
}

TContestSession::~TContestSession() = default;

void TContestSession::SetRules(IContestRules* rules)
{
    rules_ = rules;
    log_.SetRules(rules);
}

IContestRules& TContestSession::Rules() { return rules_ ? *rules_ : *commonRules_; }

void TContestSession::SetNetworkRole(int mode, int position)
{
    networkMode_ = mode;
    positionNumber_ = position;
    // The master's window thread stores every position's QSOs: its log's commits do not wait for the
    // disk there, and what it acknowledges waits for DurableMark instead.
    log_.Log().SetDeferredSync(mode == 2);
}

void TContestSession::QueueLine(const QString& line)
{
    if (networkMode_ != 0 && links_.QueueLine)
        links_.QueueLine(line);
}

// The journal: the log's name, then a line per Sync, and "-" where every line before it is on disk in the
// queues. Marks are appended rather than the file emptied (a truncate costs the disk more than a line);
// a journal past kJournalBytes starts afresh once everything in it is on disk.
constexpr qint64 kJournalBytes = 64 * 1024;

void TContestSession::Journal(const QString& sync)
{
    if (networkMode_ == 0 || journalFile_.isEmpty())
        return;
    TrimJournal();
    const QString name = log_.GetLogFileName();
    // Another log's journal (that log never opened again since) gives way to this one's.
    const bool fresh = journalLog_ != name || (!journalHeld_ && journalBytes_ > kJournalBytes);
    QFile file(journalFile_);
    if (!file.open(fresh ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append)) {
        emit NetworkNote("The journal " + journalFile_ + " cannot be written: " + file.errorString());
        return;
    }
    // One write: what a kill leaves is the lines before it, and this one whole or cut short.
    const QByteArray bytes = (fresh ? name.toUtf8() + '\n' : QByteArray()) + sync.toUtf8() + '\n';
    if (file.write(bytes) == bytes.size()) {
        journalBytes_ = (fresh ? 0 : journalBytes_) + bytes.size();
        journalLog_ = name;
    }
    journalHeld_ = true;
}

void TContestSession::TrimJournal()
{
    if (!journalHeld_ || (links_.LinesOnDisk && !links_.LinesOnDisk()))
        return;
    QFile file(journalFile_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write("-\n") == 2)
        journalBytes_ += 2;
    journalHeld_ = false;
}

void TContestSession::RecoverJournal()
{
    if (networkMode_ == 0 || journalFile_.isEmpty() || !log_.IsLogOpen())
        return;
    QFile file(journalFile_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = file.readAll();
    file.close();
    const QList<QByteArray> lines = all.split('\n');
    if (lines.size() < 2 || QString::fromUtf8(lines[0]) != log_.GetLogFileName())
        return;
    journalLog_ = log_.GetLogFileName();
    journalBytes_ = all.size();
    qsizetype from = 1;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i] == "-")
            from = i + 1;
    QStringList done;
    // The last line is empty, or a sync cut short by the kill (no row has it).
    for (qsizetype i = from; i + 1 < lines.size(); ++i) {
        const QString sync = QString::fromUtf8(lines[i]);
        TContestData row;
        const int at = log_.FindIndexEntry(ikSyncs, sync);
        if (sync.isEmpty() || done.contains(sync) || at < 0 || !log_.ReadContestRecord(at + 1, row))
            continue;
        done << sync;
        // The QSO as the log holds it (a void too, for a position that never had it), then its void.
        QueueLine(contestName_ + " ADD QSO " + ContestQsoText(row));
        if (row.Points < 0)
            QueueLine(contestName_ + " DELETE QSO <" + sync + ">");
    }
    journalHeld_ = from + 1 < lines.size();
    if (!done.isEmpty())
        emit NetworkNote(QString::number(done.size()) + " QSO(s) stored before the last stop queued again for the network");
}

QString TContestSession::LogFileName() const
{
    return log_.IsLogOpen() ? QFileInfo(log_.GetLogFileName()).fileName() : QString();
}

QStringList TContestSession::Snapshot()
{
    QStringList rows;
    if (!log_.IsLogOpen())
        return rows;
    const int count = log_.GetRecordCount();
    rows.reserve(count);
    TContestData data;
    for (int k = 1; k <= count; ++k)
        if (log_.ReadContestRecord(k, data))
            rows << ContestQsoText(data);
    return rows;
}

int TContestSession::LastQsoNumber(int band) const
{
    if (config_.SerialPerBand)
        return std::max(0, log_.GetLastQsoOnBand(band));
    return log_.Index().HighestLastQsoOfTheSlots();
}

// --- The real-time backup --------------------------------------------------------------------------------

void TContestSession::SetRealTimeBackup(bool on)
{
    if (on == realTimeBackup_)
        return;
    realTimeBackup_ = on;
    emit Changed(chBackupSwitch);
}

// --- Storing QSOs ----------------------------------------------------------------------------------------

TContestSession::TSaveResult TContestSession::Save(TContestData& data, const TContestData* edited, bool dupe)
{
    TSaveResult result;
    if (data.Call.size() <= 2)
        return result;
    if (data.Mode == 0 && config_.OffersModeChoice()) {
        result.Message = QStringLiteral("No Mode Selected");
        result.Focus = TSaveResult::foMode;
        return result;
    }
    if (data.Band == 0 && config_.OffersBandChoice()) {
        result.Message = QStringLiteral("No band selected");
        return result;
    }
    if (config_.Entry.ShowReports) {
        const int check = ContestRstProblem(data.Sent, data.Rcvd, data.Mode, result.Message);
        if (check != 0) {
            result.Focus = check == 1 ? TSaveResult::foRcvd : TSaveResult::foSent;
            return result;
        }
    }
    if (edited) {
        data.Qso = edited->Qso;
        data.Date = edited->Date;
        data.Time = edited->Time;
        data.Frequency = edited->Frequency;
        data.Sync = edited->Sync;
        data.Notes = edited->Notes;
        data.Operator = edited->Operator;
        data.Number = edited->Number;
    } else {
        data.Qso = NewQsoNumber();
        const QDateTime now = UtcNow();
        data.Date = now.date();
        data.Time = QTime(now.time().hour(), now.time().minute(), now.time().second());
    }
    if (!Rules().ValidateExchange(data))
        return result;
    // A station worked again with another text in the contest's dupe field (a mobile in a new county)
    // is no dupe.
    if (dupe && (config_.DupeFieldId == 0 || log_.IsDupeQso(data)))
        data.Points = 0;
    // Decided now, booked once the QSO is on disk.
    data.NewMult = (!data.Multiplier1.isEmpty() && mults_.IsNewMult(data.Multiplier1, data.Band, data.Mode)) ||
                   (!data.Multiplier2.isEmpty() && mults_.IsNewMult(data.Multiplier2, data.Band, data.Mode));
    data.NewZone = config_.ZoneCount > 0 && !data.Zone.isEmpty() && mults_.IsNewZone(data.Zone, data.Band, data.Mode);
    if (!AddContestQso(data, edited, &result.Message))
        return result;
    // The next QSO proposes the report of this one, only once it is saved: a refused QSO changes nothing.
    if (data.Mode == mdSSB)
        config_.LastSentPhone = data.Sent;
    else
        config_.LastSentCw = data.Sent;
    if (!edited && config_.SerialNumbers) {
        // The log's next opening starts past its highest number whatever the settings hold up to there
        // (LoadSerial): the settings are rewritten only for a number beyond it, or from beyond it.
        const int next = std::clamp(data.Qso + 1, 0, ContestLogMaxNumber);
        const int past = log_.Index().HighestQso() + 1;
        if (!config_.SerialPerBand && past < ContestLogMaxNumber && next <= past && storedSerial_ <= past)
            SetNextSerialQuietly(next);
        else
            SetNextSerial(next);
        // A slave takes its next number from the master, so no two positions send the same.
        if (networkMode_ == 1 && links_.AskNumber)
            links_.AskNumber();
    }
    result.Stored = true;
    return result;
}

bool TContestSession::AddContestQso(TContestData& data, const TContestData* edited, QString* problem)
{
    if (data.Call.size() <= 2 || !log_.IsLogOpen())
        return false;
    TContestData before;
    int recNo = 0;
    if (edited) {
        // By the QSO's identity: a QSO inserted since the edit began moves the record numbers.
        recNo = log_.FindIndexEntry(ikSyncs, edited->Sync) + 1;
        if (recNo <= 0 || !log_.ReadContestRecord(recNo, before)) {
            if (problem)
                *problem = QStringLiteral("The edited Qso is no longer in the log");
            return false;
        }
        // The other positions take back what this QSO had been the first of; the new row books again.
        if (before.NewMult)
            QueueLine(contestName_ + " DELETE MULT " + ContestQsoText(before));
        if (before.NewZone)
            QueueLine(contestName_ + " DELETE ZONE " + ContestQsoText(before));
    } else {
        // The sync counts in steps of 0.86 ms: a second save within one step takes the next free one.
        double day = QsoDayNumber(QDate::currentDate(), QTime::currentTime());
        do {
            data.Sync = QString::number(positionNumber_) + "-" + QString::number(day, 'f', 8);
            day += 1e-8;
        } while (log_.FindIndexEntry(ikSyncs, data.Sync) >= 0);
    }
    Journal(data.Sync);
    if (!log_.WriteContestRecord(recNo, edited ? TContestLogFrame::waEdit : TContestLogFrame::waInsert, data)) {
        if (problem)
            *problem = "The Qso was not saved: " + log_.LastError();
        return false;
    }
    if (edited) {
        // The old and the new multipliers of the row are recounted from the live rows.
        RecountQso(before);
        RecountQso(data);
    } else {
        for (const QString& mult : {data.Multiplier1, data.Multiplier2}) {
            if (!mult.isEmpty() && mults_.IsNewMult(mult, data.Band, data.Mode))
                mults_.MarkMult(mult, data.Band, data.Mode, TMults::maBook);
        }
        if (data.NewZone)
            mults_.MarkZone(data.Zone, data.Band, data.Mode, TMults::maBook);
    }
    if (realTimeBackup_ && links_.WriteBackup)
        links_.WriteBackup(data.Sync, false);
    if (networkMode_ != 0) {
        // The row as stored, with the flags the recount left.
        TContestData stored = data;
        const int row = log_.FindIndexEntry(ikSyncs, data.Sync);
        if (row >= 0)
            log_.ReadContestRecord(row + 1, stored);
        QueueLine(contestName_ + " ADD QSO " + ContestQsoText(stored));
    }
    log_.ComputeScoreTable();
    emit Changed(chScore);
    return true;
}

void TContestSession::BeginEdit(const TContestData& logged)
{
    if (logged.NewMult)
        mults_.MarkMult(logged.Multiplier1, logged.Band, logged.Mode, TMults::maRelease);
    if (logged.NewZone)
        mults_.MarkZone(logged.Zone, logged.Band, logged.Mode, TMults::maRelease);
}

TContestSession::TStoreResult TContestSession::VoidRow(int row, bool own, QString* problem)
{
    TContestData data;
    if (!log_.ReadContestRecord(row + 1, data))
        return srRetry;
    if (data.Points < 0) {
        // A void from the network finds it done already.
        if (!own)
            return srStored;
        if (problem)
            *problem = QStringLiteral("This Qso has already been voided");
        return srRefused;
    }
    TContestData voided = data;
    voided.Points = -1;
    voided.NewMult = false;
    voided.NewZone = false;
    if (own)
        Journal(data.Sync);
    if (!log_.WriteContestRecord(row + 1, TContestLogFrame::waEdit, voided)) {
        if (own && problem)
            *problem = "The Qso was not voided: " + log_.LastError();
        else if (!own)
            emit NetworkNote("The Qso " + data.Sync + " was not voided: " + log_.LastError());
        return srRetry;
    }
    log_.VoidIndexEntry(row);
    // The backup restores the QSO voided, as the log has it now.
    if (realTimeBackup_ && links_.WriteBackup)
        links_.WriteBackup(data.Sync, !own);
    RecountQso(data);
    // The station shown (the voided QSO's, as the grid showed it) no longer counts that QSO.
    emit Changed(chStation);
    if (own)
        QueueLine(contestName_ + " DELETE QSO <" + data.Sync + ">");
    log_.ComputeScoreTable();
    emit Changed(chScore);
    return srStored;
}

// --- What the other positions send ----------------------------------------------------------------------

TContestSession::TStoreResult TContestSession::ApplyNetworkQso(const QString& line, const QStringList& edited)
{
    if (!log_.IsLogOpen() || log_.IsBusy())
        return srRetry;
    TContestData data;
    ClearContestData(data);
    if (!ParseNetworkQso(data, line) || data.Sync.isEmpty() || data.Call.size() <= 2) {
        emit NetworkNote("A QSO that does not read was dropped: " + line.left(120));
        return srRefused;
    }
    // A number the log cannot hold would fail at every try: such a QSO is refused at once.
    for (int number : {data.Qso, data.Points, data.Number})
        if (number < -ContestLogMaxNumber - 1 || number > ContestLogMaxNumber) {
            emit NetworkNote("A QSO with a number the log cannot hold was dropped: " + line.left(120));
            return srRefused;
        }
    if (edited.contains(data.Sync))
        return srRetry;  // after the edit here is saved or cancelled
    const int row = log_.FindIndexEntry(ikSyncs, data.Sync);
    TContestData before;
    const bool replace = row >= 0 && log_.ReadContestRecord(row + 1, before);
    if (!replace)
        PresetFlagsOfLastRow(data);
    if (!log_.WriteContestRecord(replace ? row + 1 : 0, replace ? TContestLogFrame::waEdit : TContestLogFrame::waInsert,
                                 data)) {
        // Not stored, so not acknowledged: the line comes again (a full disk may have room then).
        if (!log_.IsBusy())
            emit NetworkNote("The QSO with " + data.Call + " (" + data.Sync + ") was not stored: " + log_.LastError());
        return srRetry;
    }
    const int written = log_.FindIndexEntry(ikSyncs, data.Sync);
    if (data.Points < 0 && written >= 0)
        log_.VoidIndexEntry(written);
    if (replace)
        RecountScope({before.Multiplier1, before.Multiplier2}, before.Zone, before.Band, before.Mode, true);
    RecountScope({data.Multiplier1, data.Multiplier2}, data.Zone, data.Band, data.Mode, true);
    // A QSO of another position with the station being entered shows at once.
    emit Changed(chStation);
    if (realTimeBackup_ && written >= 0 && links_.WriteBackup)
        links_.WriteBackup(data.Sync, true);
    // The numbers of the other positions are no longer free for this one. Not written to the settings
    // for every QSO of the network: the log holds the number now, and opening the log again starts past
    // its highest. A number the master holds for this position (its own, or a slave's answered ask) is
    // not given up for a higher one: only a QSO with that very number moves it on (and a slave asks
    // again).
    // A number past the Qso field's range is never the next (it could not be stored).
    const bool held = networkMode_ == 2 || serialFromMaster_;
    if (config_.SerialNumbers && !config_.SerialPerBand && data.Qso >= nextSerial_ &&
        (!held || data.Qso == nextSerial_) && std::max(data.Qso, log_.Index().HighestQso()) < ContestLogMaxNumber) {
        const bool ask = serialFromMaster_;
        SetNextSerialQuietly(std::max(data.Qso, log_.Index().HighestQso()) + 1);
        if (ask && links_.AskNumber)
            links_.AskNumber();
        emit Changed(chSerial);
    }
    log_.ComputeScoreTable();
    emit Changed(chScore);
    return srStored;
}

TContestSession::TStoreResult TContestSession::RecountNetworkQso(const QString& line)
{
    if (!log_.IsLogOpen() || log_.IsBusy())
        return srRetry;
    TContestData data;
    ClearContestData(data);
    if (ParseNetworkQso(data, line))
        RecountScope({data.Multiplier1, data.Multiplier2}, data.Zone, data.Band, data.Mode);
    return srStored;
}

TContestSession::TStoreResult TContestSession::RemoveNetworkQso(const QString& sync, const QStringList& edited)
{
    if (!log_.IsLogOpen() || log_.IsBusy())
        return srRetry;
    // Applied once the edit here ends: the line stays unacknowledged and comes again.
    if (!edited.isEmpty())
        return srRetry;
    const int row = log_.FindIndexEntry(ikSyncs, sync);
    if (row < 0)
        return srStored;
    return VoidRow(row, false);
}

// --- Serial numbers ------------------------------------------------------------------------------------

int TContestSession::NewQsoNumber()
{
    if (!config_.SerialNumbers)
        return log_.GetRecordCount() + 1;
    TakeHeldNumber();
    return nextSerial_;
}

void TContestSession::TakeHeldNumber()
{
    if (networkMode_ == 2 && links_.HeldNumber)
        nextSerial_ = std::clamp(links_.HeldNumber(nextSerial_), 1, ContestLogMaxNumber);
}

void TContestSession::LoadSerial()
{
    TIniFile ini(SettingsFileName());
    const QString section = SafeContestName(contestName_);
    // 0 is "not yet asked": the log's opening asks for it. A log without a number of its own (from an
    // older settings file) takes the contest's.
    const int common = ini.ReadInteger(section, "QsoNumber", log_.GetRecordCount() + 1);
    nextSerial_ = ini.ReadInteger(section, LogSerialKey(log_.GetLogFileName()), common);
    storedSerial_ = nextSerial_;
    serialFromMaster_ = false;
    if (nextSerial_ < 0 || nextSerial_ > ContestLogMaxNumber)
        nextSerial_ = 1;
    // Never a number that went out already (numbers per band follow the band instead), nor one the
    // Qso field cannot hold: a row at its largest number gives no next one.
    const int highest = log_.Index().HighestQso();
    if (config_.SerialNumbers && !config_.SerialPerBand && highest > 0 && nextSerial_ <= highest &&
        highest < ContestLogMaxNumber)
        nextSerial_ = highest + 1;
}

void TContestSession::StoreSerial()
{
    TIniFile ini(SettingsFileName());
    const QString section = SafeContestName(contestName_);
    ini.BeginUpdate();
    ini.WriteInteger(section, "QsoNumber", nextSerial_);
    if (log_.IsLogOpen())
        ini.WriteInteger(section, LogSerialKey(log_.GetLogFileName()), nextSerial_);
    ini.Commit();
    storedSerial_ = nextSerial_;
}

void TContestSession::SetNextSerial(int n, bool fromMaster)
{
    nextSerial_ = std::clamp(n, 0, ContestLogMaxNumber);
    serialFromMaster_ = false;
    StoreSerial();
    serialFromMaster_ = fromMaster;
}

void TContestSession::StartSerialAt(const QString& logFileName, int n)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger(SafeContestName(contestName_), "QsoNumber", n);
    ini.WriteInteger(SafeContestName(contestName_), LogSerialKey(logFileName), n);
    ini.Commit();
}

// --- Multipliers and zones -----------------------------------------------------------------------------

std::vector<int> TContestSession::RecountRows(int band, int mode) const
{
    const TContestLogIndex& index = log_.Index();
    const bool bandFilter = !(config_.IsSingleBand() || config_.MultRule == 1);
    const bool modeFilter = !(config_.MultRule == 2 || config_.ContestMode != 0);
    // Texts no row holds have no number: then no row is in the scope.
    const int bandId = index.FindTextId(BandCodeToNumberText(band));
    const int modeId = index.FindTextId(IndexModeOf(mode));
    std::vector<int> scope;
    for (int i = 0; i < index.Count(); ++i) {
        if (index.TextId(ikCalls, i) == index.BlankId())
            continue;
        if (bandFilter && index.TextId(ikBands, i) != bandId)
            continue;
        if (modeFilter && index.TextId(ikModes, i) != modeId)
            continue;
        scope.push_back(i);
    }
    return scope;
}

void TContestSession::PresetFlagsOfLastRow(TContestData& data) const
{
    if (data.Points < 0 || !data.Date.isValid() || !data.Time.isValid())
        return;
    const TContestLogIndex& index = log_.Index();
    // The log sorts by date, time to the second and call (a millisecond parts two QSOs of one call in
    // one second, the later one after): the rows before the new one. With eight positions several QSOs
    // share a second, and each arrives as the log's last row or one of its last second. Should the file
    // sort otherwise, the recount after the write puts the flags right all the same.
    const QTime stored(data.Time.hour(), data.Time.minute(), data.Time.second());
    const double second = QsoDayNumber(data.Date, stored);
    const double nextSecond =
        stored == QTime(23, 59, 59) ? QsoDayNumber(data.Date.addDays(1), QTime(0, 0)) : QsoDayNumber(data.Date, stored.addSecs(1));
    auto before = [&](int i) {
        const double at = index.Times()[size_t(i)];
        return at < second || (at < nextSecond && index.PooledText(index.TextId(ikCalls, i)) <= data.Call);
    };
    std::vector<int> scope = RecountRows(data.Band, data.Mode);
    scope.erase(std::remove_if(scope.begin(), scope.end(), [&](int i) { return !before(i); }), scope.end());
    // The recount flags the first row of the scope that holds a multiplier (or zone). A text cut to its
    // field is another text in the index than the one counted: such a row keeps the flag it came with.
    auto counted = [](const QString& mult) { return !mult.isEmpty() && mult != IndexBlank; };
    auto held = [&](const QString& mult) {
        const int id = index.FindTextId(mult);
        return id >= 0 && std::any_of(scope.begin(), scope.end(), [&](int i) {
                   return index.TextId(ikMult1s, i) == id || index.TextId(ikMult2s, i) == id;
               });
    };
    if ((counted(data.Multiplier1) || counted(data.Multiplier2)) && log_.KeepsMultipliers(data))
        data.NewMult = (counted(data.Multiplier1) && !held(data.Multiplier1)) ||
                       (counted(data.Multiplier2) && !held(data.Multiplier2));
    // A zone as the log keeps it ("7", not "07"): the new row is one of its holders.
    const auto number = config_.ZoneCount > 0 ? mults_.ZoneNumber(data.Zone) : std::nullopt;
    if (number && data.Zone == QString::number(*number))
        data.NewZone = std::none_of(scope.begin(), scope.end(), [&](int i) {
            return mults_.ZoneNumber(index.PooledText(index.ZoneId(i))) == number;
        });
}

void TContestSession::RecountScope(const QStringList& mults, const QString& zone, int band, int mode, bool afterWrite)
{
    const TContestLogIndex& index = log_.Index();
    const std::vector<int> scope = RecountRows(band, mode);
    // Each multiplier's first row in the scope, by the multiplier's number in the index's pool (-1: none).
    std::vector<int> first(size_t(index.PoolSize()), -1);
    for (int i : scope) {
        for (int kind : {ikMult1s, ikMult2s}) {
            const int id = index.TextId(kind, i);
            if (id != index.BlankId() && first[size_t(id)] < 0)
                first[size_t(id)] = i;
        }
    }
    // A rewrite keeps the row's texts, so the pool holds no new number meanwhile; the look is safe anyway.
    auto firstOf = [&first](int id) { return id >= 0 && size_t(id) < first.size() ? first[size_t(id)] : -1; };
    // The grid stands still from the first rewrite on. A recount of its own (not after a write) always
    // brings it back to the current row, and so does one after a write while the grid stood still
    // already (that write did not show).
    bool held = false;
    auto hold = [&] {
        if (held)
            return;
        held = true;
        log_.SetLogControlsEnabled(false);
        log_.SaveLogPosition();
    };
    if (!afterWrite || log_.Log().ControlsDisabled())
        hold();
    auto rewrite = [&](int row, auto change) {
        hold();
        TContestData rec;
        if (!log_.ReadContestRecord(row + 1, rec))
            return;
        TContestData changed = rec;
        change(changed);
        if (changed != rec && !log_.WriteContestRecord(row + 1, TContestLogFrame::waEdit, changed))
            emit Problem(log_.LastError());
    };
    for (const QString& name : mults) {
        if (name.isEmpty())
            continue;
        const int id = index.FindTextId(name);
        if (firstOf(id) < 0) {
            mults_.MarkMult(name, band, mode, TMults::maRelease);
            continue;
        }
        if (mults_.IsNewMult(name, band, mode))
            mults_.MarkMult(name, band, mode, TMults::maBook);
        for (int i : scope) {
            const int m1 = index.TextId(ikMult1s, i), m2 = index.TextId(ikMult2s, i);
            if (m1 != id && m2 != id)
                continue;
            const bool flag = firstOf(m1) == i || firstOf(m2) == i;
            if (flag != index.NewMult(i))
                rewrite(i, [flag](TContestData& d) { d.NewMult = flag; });
        }
    }
    if (config_.ZoneCount > 0 && !zone.isEmpty()) {
        // Zone numbers are 1 and up: 0 stands for a text that is no zone (those are one "zone" too).
        const int number = mults_.ZoneNumber(zone).value_or(0);
        std::vector<int> numberOf(size_t(index.PoolSize()), -1);  // per zone text, worked out once
        std::vector<int> holders;
        for (int i : scope) {
            const int zoneId = index.ZoneId(i);
            if (zoneId < 0)
                continue;  // not a row of the index
            int& known = numberOf[size_t(zoneId)];
            if (known < 0)
                known = mults_.ZoneNumber(index.PooledText(zoneId)).value_or(0);
            if (known == number)
                holders.push_back(i);
        }
        if (holders.empty())
            mults_.MarkZone(zone, band, mode, TMults::maRelease);
        else if (mults_.IsNewZone(zone, band, mode))
            mults_.MarkZone(zone, band, mode, TMults::maBook);
        for (size_t k = 0; k < holders.size(); ++k)
            if (index.NewZone(holders[k]) != (k == 0))
                rewrite(holders[k], [k](TContestData& d) { d.NewZone = k == 0; });
    }
    if (held) {
        log_.RestoreLogPosition();
        log_.SetLogControlsEnabled(true);
    }
}

void TContestSession::RecountQso(const TContestData& data)
{
    RecountScope({data.Multiplier1, data.Multiplier2}, data.Zone, data.Band, data.Mode);
    Rules().RecountQso(data);
}

void TContestSession::PromoteNextMultiplier(const TContestData& data, int)
{
    RecountScope({data.Multiplier1, data.Multiplier2}, QString(), data.Band, data.Mode);
}

void TContestSession::PromoteNextZone(const TContestData& data, int)
{
    RecountScope({}, data.Zone, data.Band, data.Mode);
}

}  // namespace vexta
