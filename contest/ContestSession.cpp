#include "contest/ContestSession.h"

#include "contest/ContestConfig.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestRules.h"
#include "core/Bands.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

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
        nextSerial_ = links_.HeldNumber(nextSerial_);
}

void TContestSession::LoadSerial()
{
    TIniFile ini(SettingsFileName());
    const QString section = SafeContestName(contestName_);
    // 0 is "not yet asked": the log's opening asks for it. A log without a number of its own (from an
    // older settings file) takes the contest's.
    const int common = ini.ReadInteger(section, "QsoNumber", log_.GetRecordCount() + 1);
    nextSerial_ = ini.ReadInteger(section, LogSerialKey(log_.GetLogFileName()), common);
    serialFromMaster_ = false;
    if (nextSerial_ < 0)
        nextSerial_ = 1;
    // Never a number that went out already (numbers per band follow the band instead).
    const int highest = log_.Index().HighestQso();
    if (config_.SerialNumbers && !config_.SerialPerBand && highest > 0 && nextSerial_ <= highest)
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
}

void TContestSession::SetNextSerial(int n, bool fromMaster)
{
    nextSerial_ = n;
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
    // The log keeps the time to the second: a QSO of the last row's second may sort before it by its call.
    const QTime stored(data.Time.hour(), data.Time.minute(), data.Time.second());
    if (index.Count() > 0 && QsoDayNumber(data.Date, stored) <= index.Times().back())
        return;
    const std::vector<int> scope = RecountRows(data.Band, data.Mode);
    // The recount rewrites the flag of every row holding a multiplier it counts: the new row is the first
    // (and so new) where no row before it holds that multiplier. A text cut to its field is another text
    // in the index than the one counted: such a row keeps the flag it came with.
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
    // A zone as the log keeps it ("7", not "07"): the new row is one of its holders, the first if no row
    // before it holds that zone.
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
            int& known = numberOf[size_t(index.ZoneId(i))];
            if (known < 0)
                known = mults_.ZoneNumber(index.PooledText(index.ZoneId(i))).value_or(0);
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
