// The contest session without a window: saves, edits, voids and dupes of the operator's entries and the
// QSOs and voids of other positions, over a real contest log file, each case a short script of steps
// and the log it leaves.
#include "tests/contest/ContestTestSupport.h"
#include "tests/support/FullDisk.h"

#include "contest/ContestQsoText.h"
#include "contest/ContestSession.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TimeUtils.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/TableModel.h"
#include "platform/TableTransaction.h"

#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <set>

namespace vexta::test {
namespace {

// A contest whose exchange is a state: the state is the multiplier (once per band), a QSO is a point.
class TStateRules : public TContestRules {
public:
    using TContestRules::TContestRules;
    bool ValidateExchange(TContestData& data) override
    {
        if (data.Field1.isEmpty())
            return false;
        data.Points = 1;
        data.Multiplier1 = data.Field1;
        data.Mult1Field = fcField1;
        return true;
    }
};

struct TStep {
    enum TKind { kSave, kEdit, kVoid, kNetAdd, kNetDelete, kNetEditOpen } kind;
    QString call;  // of the QSO saved or added; of the row edited or voided
    int band = bc20m;
    QString state;  // the exchange
    QString sync;   // of a network QSO or void
    int expected = TContestSession::srStored;  // saves: 1 stored, 0 not
};

class ContestSession : public ::testing::Test {
protected:
    ScriptedMessages messages;
    TContestConfig config;
    std::unique_ptr<TContestSession> owned;
    std::unique_ptr<TStateRules> rules;
    QStringList queued;

    void SetUp() override { Start(); }
    // A session of its own over a new log.
    void Start()
    {
        rules.reset();
        owned.reset();
        config = TContestConfig();
        config.DupeRule = 2;  // once per band
        config.MultRule = 2;
        config.SerialNumbers = true;
        config.ModeSet.reset();
        config.ModeSet.set(mdCW);
        config.ModeSet.set(mdSSB);
        config.Entry.ShowReports = true;
        RebuildContestLists(config);
        owned = std::make_unique<TContestSession>(config);
        rules = std::make_unique<TStateRules>(config, owned->Mults());
        owned->SetRules(rules.get());
        owned->SetContestName("STATE");
        TContestSession::TLinks links;
        links.QueueLine = [this](const QString& line) { queued << line; };
        owned->SetLinks(links);
        queued.clear();
        ASSERT_TRUE(owned->Log().CreateContestLog(QDir(ProgramDir()).filePath("State_C8.db"), QString()));
        owned->LoadSerial();
    }
    TContestSession& Session() { return *owned; }
    // What the entry line hands over for a new QSO.
    static TContestData Entry(const QString& call, int band, const QString& state)
    {
        TContestData d;
        ClearContestData(d);
        d.Call = call;
        d.Band = std::uint8_t(band);
        d.Mode = mdCW;
        d.Sent = d.Rcvd = "599";
        d.Field1 = state;
        return d;
    }
    // Another position's QSO, an hour ago.
    static QString NetworkQso(const QString& call, int band, const QString& state, const QString& sync, int qso = 7)
    {
        TContestData d = Entry(call, band, state);
        // The hour before this one on the clock the session stamps with (UTC), on its own date (in the
        // first hour of a day, yesterday's last).
        const QDateTime hourAgo = UtcNow().addSecs(-3600);
        d.Date = hourAgo.date();
        d.Time = QTime(hourAgo.time().hour(), 0);
        d.Qso = qso;
        d.Points = 1;
        d.Multiplier1 = state;
        d.Sync = sync;
        return ContestQsoText(d);
    }
    int RowOf(const QString& call) { return Session().Log().FindIndexEntry(ikCalls, call); }
    // The log as rows "call band points [M]" (M: the row is the new multiplier), in log order.
    QStringList Rows()
    {
        QStringList rows;
        for (int r = 1; r <= Session().Log().GetRecordCount(); ++r) {
            TContestData d;
            Session().Log().ReadContestRecord(r, d);
            rows << QString("%1 %2 %3%4").arg(d.Call, BandCodeToNumberText(d.Band)).arg(d.Points).arg(d.NewMult ? " M" : "");
        }
        return rows;
    }
    int Run(const TStep& step, QStringList& edits)
    {
        switch (step.kind) {
        case TStep::kSave: {
            TContestData d = Entry(step.call, step.band, step.state);
            const bool dupe = Session().Log().IsDupe(d.Call, d.Band, true, d.Mode);
            return Session().Save(d, nullptr, dupe).Stored ? 1 : 0;
        }
        case TStep::kEdit: {
            TContestData logged;
            Session().Log().ReadContestRecord(RowOf(step.call) + 1, logged);
            Session().BeginEdit(logged);
            TContestData d = Entry(logged.Call, logged.Band, step.state);
            return Session().Save(d, &logged, false).Stored ? 1 : 0;
        }
        case TStep::kVoid: return Session().VoidRow(RowOf(step.call), true);
        case TStep::kNetAdd:
            return Session().ApplyNetworkQso(NetworkQso(step.call, step.band, step.state, step.sync), edits);
        case TStep::kNetDelete: return Session().RemoveNetworkQso(step.sync, edits);
        case TStep::kNetEditOpen: edits << step.sync; return TContestSession::srStored;
        }
        return -1;
    }
};

TEST_F(ContestSession, SavesEditsVoidsAndTheNetworksQsosLeaveTheLogAndItsMultipliersRight)
{
    using S = TStep;
    const int stored = TContestSession::srStored, retry = TContestSession::srRetry, refused = TContestSession::srRefused;
    struct TCase {
        const char* name;
        std::vector<TStep> steps;
        QStringList rows;
        QStringList queued;  // the network lines' commands, in order
        // The log sorts a second's QSOs by call: rows that follow the order of the saves only when
        // they fall in one second, so these saves start as a second begins.
        bool oneSecond = false;
    };
    const TCase cases[] = {
        {"a new QSO is the new multiplier; the same state again is not; a dupe on its band scores nothing",
         {{S::kSave, "K1ABC", bc20m, "MA", {}, 1}, {S::kSave, "W1XYZ", bc20m, "MA", {}, 1},
          {S::kSave, "K1ABC", bc20m, "MA", {}, 1}, {S::kSave, "K1ABC", bc40m, "MA", {}, 1}},
         {"K1ABC 20 1 M", "W1XYZ 20 1", "K1ABC 20 0", "K1ABC 40 1 M"},
         {"ADD QSO", "ADD QSO", "ADD QSO", "ADD QSO"},
         true},
        {"an exchange the module refuses and a call of two letters store nothing",
         {{S::kSave, "K1ABC", bc20m, "", {}, 0}, {S::kSave, "K1", bc20m, "MA", {}, 0}}, {}, {}},
        {"an edit moves the multiplier: the QSO it left becomes the new one",
         {{S::kSave, "K1ABC", bc20m, "MA", {}, 1}, {S::kSave, "W1XYZ", bc20m, "MA", {}, 1},
          {S::kEdit, "K1ABC", bc20m, "CT", {}, 1}},
         {"K1ABC 20 1 M", "W1XYZ 20 1 M"},
         {"ADD QSO", "ADD QSO", "DELETE MULT", "ADD QSO"}},
        {"a void gives the multiplier to the next QSO of it and is refused once done",
         {{S::kSave, "K1ABC", bc20m, "MA", {}, 1}, {S::kSave, "W1XYZ", bc20m, "MA", {}, 1},
          {S::kVoid, "K1ABC", bc20m, {}, {}, stored}, {S::kVoid, " ", bc20m, {}, {}, refused}},
         {"K1ABC 20 -1", "W1XYZ 20 1 M"},
         {"ADD QSO", "ADD QSO", "DELETE QSO"}},
        {"a network QSO is added once, replaced by its sync, and leaves the own QSO its multiplier",
         {{S::kNetAdd, "OK1ABC", bc20m, "MA", "2-1", stored}, {S::kNetAdd, "OK1ABC", bc20m, "CT", "2-1", stored},
          {S::kSave, "K1ABC", bc20m, "MA", {}, 1}},
         {"OK1ABC 20 1 M", "K1ABC 20 1 M"},
         {"ADD QSO"}},
        {"two positions log one call in one second on two bands: both QSOs stay",
         {{S::kNetAdd, "OK1ABC", bc20m, "MA", "2-1", stored}, {S::kNetAdd, "OK1ABC", bc40m, "MA", "3-1", stored}},
         {"OK1ABC 20 1 M", "OK1ABC 40 1 M"},
         {}},
        {"a network void voids its row, an unknown sync is done, a line that does not read is refused",
         {{S::kNetAdd, "OK1ABC", bc20m, "MA", "2-1", stored}, {S::kNetDelete, {}, 0, {}, "2-1", stored},
          {S::kNetDelete, {}, 0, {}, "9-9", stored}, {S::kNetAdd, "", bc20m, "MA", "2-2", refused}},
         {"OK1ABC 20 -1"},
         {}},
        {"a QSO being edited here waits: its network edit and any void come again",
         {{S::kNetAdd, "OK1ABC", bc20m, "MA", "2-1", stored}, {S::kNetEditOpen, {}, 0, {}, "2-1"},
          {S::kNetAdd, "OK1ABC", bc20m, "CT", "2-1", retry}, {S::kNetDelete, {}, 0, {}, "2-1", retry}},
         {"OK1ABC 20 1 M"},
         {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Session().SetNetworkRole(1, 1);
        QStringList edits;
        if (c.oneSecond)
            QThread::msleep(1000 - UtcNow().time().msec());
        for (const TStep& step : c.steps)
            EXPECT_EQ(Run(step, edits), step.expected) << step.kind << " " << step.call.toStdString();
        EXPECT_EQ(Rows().join(" | ").toStdString(), c.rows.join(" | ").toStdString());
        QStringList commands;
        for (const QString& line : queued)
            commands << line.section(u' ', 1, 2);
        EXPECT_EQ(commands.join(" | ").toStdString(), c.queued.join(" | ").toStdString());
        // The multipliers follow the live rows.
        for (int r = 1; r <= Session().Log().GetRecordCount(); ++r) {
            TContestData d;
            Session().Log().ReadContestRecord(r, d);
            if (d.Points >= 0) {
                EXPECT_FALSE(Session().Mults().IsNewMult(d.Multiplier1, d.Band, d.Mode)) << d.Call.toStdString();
            }
        }
    }
}

TEST_F(ContestSession, ASaveNamesWhatIsMissingWhateverTheWindowShows)
{
    struct TCase {
        int band, mode;
        const char* sent;
        const char* rcvd;
        const char* message;
        TContestSession::TSaveResult::TFocus focus;
    };
    const TCase cases[] = {
        {bc20m, 0, "599", "599", "No Mode Selected", TContestSession::TSaveResult::foMode},
        {0, mdCW, "599", "599", "No band selected", TContestSession::TSaveResult::foNone},
        {bc20m, mdCW, "5", "599", "Invalid Sent RST", TContestSession::TSaveResult::foSent},
        {bc20m, mdCW, "599", "59", "Invalid Received RST", TContestSession::TSaveResult::foRcvd},
    };
    for (const TCase& c : cases) {
        TContestData d = Entry("K1ABC", c.band, "MA");
        d.Mode = std::uint8_t(c.mode);
        d.Sent = c.sent;
        d.Rcvd = c.rcvd;
        const TContestSession::TSaveResult result = Session().Save(d, nullptr, false);
        EXPECT_FALSE(result.Stored) << c.message;
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.Focus, c.focus) << c.message;
    }
    EXPECT_EQ(Session().Log().GetRecordCount(), 0);
    EXPECT_EQ(messages.Count(), 0) << "the session shows no box";
    // A contest of one band and a fixed mode has neither to choose: the QSO is stored.
    config.BandSet.reset();
    config.BandSet.set(bc20m);
    config.ModeSet.reset();
    config.ModeSet.set(0);
    RebuildContestLists(config);
    TContestData d = Entry("K1ABC", 0, "MA");
    d.Mode = 0;
    EXPECT_TRUE(Session().Save(d, nullptr, false).Stored);
}

// A store that fails is no store: the network hears "not now" and sends the QSO again, which then lands.
TEST_F(ContestSession, ANetworkQsoTheLogCouldNotStoreComesAgain)
{
    const QString line = NetworkQso("OK1ABC", bc20m, "MA", "2-1");
    {
        TFullDisk full;
        EXPECT_EQ(Session().ApplyNetworkQso(line, {}), TContestSession::srRetry);
    }
    EXPECT_EQ(Session().Log().GetRecordCount(), 0);
    EXPECT_TRUE(Session().Mults().IsNewMult("MA", bc20m, mdCW));
    EXPECT_EQ(Session().ApplyNetworkQso(line, {}), TContestSession::srStored);
    EXPECT_EQ(Rows(), QStringList{"OK1ABC 20 1 M"});

    // A void that could not be written comes again too.
    {
        TFullDisk full;
        EXPECT_EQ(Session().RemoveNetworkQso("2-1", {}), TContestSession::srRetry);
    }
    EXPECT_EQ(Rows(), QStringList{"OK1ABC 20 1 M"});
    EXPECT_EQ(Session().RemoveNetworkQso("2-1", {}), TContestSession::srStored);
    EXPECT_EQ(Rows(), QStringList{"OK1ABC 20 -1"});
}

// Eight positions log several QSOs in one second, so another position's QSO often shares its second with
// the log's last rows. Its multiplier flag is decided before its write from the rows it will follow
// (earlier seconds, and calls before its own in its second), whatever the sending position's line says:
// then its row is all the grid gains, with no rewrite after it. Rows after it that held its multiplier
// first are rewritten. The flags end as a recount of the whole log leaves them.
TEST_F(ContestSession, ANetworkQsoOfTheLastSecondIsWrittenOnceWithItsFlags)
{
    const QDateTime at(QDate::currentDate(), QTime(QTime::currentTime().hour(), 0));
    auto line = [&](const QString& call, const QString& state, const QString& sync, int second, bool newMult) {
        TContestData d = Entry(call, bc20m, state);
        d.Date = at.addSecs(second).date();
        d.Time = at.addSecs(second).time();
        d.Points = 1;
        d.Multiplier1 = state;
        d.NewMult = newMult;
        d.Sync = sync;
        return ContestQsoText(d);
    };
    struct TQso {
        const char* call;
        const char* state;
        int second;
        bool lineFlag;  // what the sending position's line says
    };
    struct TCase {
        const char* name;
        std::vector<TQso> before;  // in the log already
        TQso added;
        QStringList rows;
        bool onlyItsRow;  // the grid gains the row and nothing else changes
    };
    const TCase cases[] = {
        {"a new multiplier in the second of the last row", {{"K1ABC", "MA", 0, true}}, {"W1XYZ", "CT", 0, false},
         {"K1ABC 20 1 M", "W1XYZ 20 1 M"}, true},
        {"a multiplier an earlier second holds", {{"K1ABC", "MA", 0, true}, {"N1AAA", "CT", 1, true}},
         {"W1XYZ", "MA", 1, true}, {"K1ABC 20 1 M", "N1AAA 20 1 M", "W1XYZ 20 1"}, true},
        {"the log's last row", {{"K1ABC", "MA", 0, true}}, {"W1XYZ", "MA", 5, true}, {"K1ABC 20 1 M", "W1XYZ 20 1"}, true},
        {"a multiplier a row of its own second with an earlier call holds", {{"K1ABC", "MA", 0, true}},
         {"W1XYZ", "MA", 0, true}, {"K1ABC 20 1 M", "W1XYZ 20 1"}, true},
        {"the same call again in its second (a dupe)", {{"K1ABC", "MA", 0, true}}, {"K1ABC", "MA", 0, true},
         {"K1ABC 20 1 M", "K1ABC 20 1"}, true},
        {"a multiplier a row of its own second with a later call holds", {{"W1XYZ", "MA", 0, true}},
         {"K1ABC", "MA", 0, false}, {"K1ABC 20 1 M", "W1XYZ 20 1"}, false},
        {"a QSO older than the rows that hold its multiplier", {{"W1XYZ", "MA", 10, true}}, {"K1ABC", "MA", 2, false},
         {"K1ABC 20 1 M", "W1XYZ 20 1"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        int n = 0;
        for (const TQso& q : c.before)
            ASSERT_EQ(Session().ApplyNetworkQso(line(q.call, q.state, "2-" + QString::number(++n), q.second, q.lineFlag), {}),
                      TContestSession::srStored);
        TTableModel grid(&Session().Log().Log());
        QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
        const TQso& q = c.added;
        ASSERT_EQ(Session().ApplyNetworkQso(line(q.call, q.state, "3-1", q.second, q.lineFlag), {}), TContestSession::srStored);
        EXPECT_EQ(Rows().join(" | ").toStdString(), c.rows.join(" | ").toStdString());
        EXPECT_EQ(inserted.count(), 1);
        EXPECT_EQ(resets.count(), 0);
        // A recount's rewrites read the grid's rows again (the refused first try of a call's second only
        // refreshes the current row).
        int reread = 0;
        for (const QList<QVariant>& signal : changed)
            reread += signal.at(0).toModelIndex().row() != signal.at(1).toModelIndex().row();
        EXPECT_EQ(reread == 0, c.onlyItsRow) << "rows rewritten after the write";
    }
}

// A sync counts in steps of 0.86 ms, and saves can come faster: a save never takes a sync the log holds
// (the other positions would take the second QSO for an edit of the first), and the same call saved
// twice within one step on two bands is two QSOs.
TEST_F(ContestSession, EverySaveHasASyncOfItsOwn)
{
    // Rows holding every sync this position would make in the next three seconds.
    const double now = QsoDayNumber(QDate::currentDate(), QTime::currentTime());
    {
        TTableTransaction walk(Session().Log().Log());
        for (int k = 0; k < 3500; ++k) {
            TContestData d = Entry(QString("W%1ZZ").arg(k), bc80m, "MA");
            d.Date = QDate::currentDate().addDays(-1);
            d.Time = QTime(0, 0).addMSecs(k * 10);
            d.Sync = "1-" + QString::number(now + k * 1e-8, 'f', 8);
            ASSERT_TRUE(Session().Log().WriteContestRecord(0, TContestLogFrame::waInsert, d));
        }
        walk.Commit();
    }
    Session().SetNetworkRole(1, 1);
    for (int band : {bc20m, bc40m}) {
        TContestData d = Entry("K1ABC", band, "MA");
        EXPECT_TRUE(Session().Save(d, nullptr, false).Stored) << messages.LastText().toStdString();
    }
    std::set<QString> syncs;
    for (int r = 1; r <= Session().Log().GetRecordCount(); ++r) {
        TContestData d;
        Session().Log().ReadContestRecord(r, d);
        EXPECT_TRUE(syncs.insert(d.Sync).second) << d.Call.toStdString() << " " << d.Sync.toStdString();
    }
    EXPECT_EQ(syncs.size(), 3502u);
}

// One QSO with the Qso field's largest number (from a peer or an old log) stops no one: the next number
// stays inside the field, after a restart too, and every later QSO is stored.
TEST_F(ContestSession, TheNextSerialNeverLeavesTheQsoField)
{
    ASSERT_EQ(Session().ApplyNetworkQso(NetworkQso("OK1ABC", bc20m, "MA", "2-1", ContestLogMaxNumber), {}),
              TContestSession::srStored);
    EXPECT_LE(Session().NextSerial(), ContestLogMaxNumber);
    EXPECT_EQ(Session().ApplyNetworkQso(NetworkQso("OK2ABC", bc20m, "MA", "2-2", ContestLogMaxNumber + 1), {}),
              TContestSession::srRefused);
    TContestData d = Entry("K1ABC", bc20m, "MA");
    ASSERT_TRUE(Session().Save(d, nullptr, false).Stored) << messages.LastText().toStdString();
    EXPECT_LE(Session().NextSerial(), ContestLogMaxNumber);

    Session().SetNextSerial(ContestLogMaxNumber + 5);
    EXPECT_EQ(Session().NextSerial(), ContestLogMaxNumber);
    Session().LoadSerial();  // as the log's next open does
    EXPECT_LE(Session().NextSerial(), ContestLogMaxNumber);
    EXPECT_GE(Session().NextSerial(), 1);
    TContestData next = Entry("W1XYZ", bc20m, "CT");
    EXPECT_TRUE(Session().Save(next, nullptr, false).Stored) << messages.LastText().toStdString();
}

// The log gives a number past its highest at its opening: a save that moves the number there leaves the
// settings file alone, every other number is written at once, and closing writes what the saves moved.
TEST_F(ContestSession, ASaveRewritesTheSettingsOnlyForANumberTheLogDoesNotGive)
{
    auto settings = [] {
        QFile file(SettingsFileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto stored = [] { return TIniFile(SettingsFileName()).ReadInteger("STATE", "QsoNumber State_C8.db", -1); };
    auto save = [&](const QString& call) {
        TContestData d = Entry(call, bc20m, "MA");
        return Session().Save(d, nullptr, false).Stored;
    };
    const QByteArray before = settings();
    for (const QString call : {"K1ABC", "K2ABC", "K3ABC"})
        ASSERT_TRUE(save(call)) << messages.LastText().toStdString();
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(Session().NextSerial(), 4);
    Session().LoadSerial();  // as the log's next opening
    EXPECT_EQ(Session().NextSerial(), 4);

    // A number set by hand is written; saves past it again are not.
    Session().SetNextSerial(50);
    EXPECT_EQ(stored(), 50);
    ASSERT_TRUE(save("K4ABC"));
    EXPECT_EQ(stored(), 50);
    Session().LoadSerial();
    EXPECT_EQ(Session().NextSerial(), 51);
    Session().StoreSerialIfMoved();
    EXPECT_EQ(stored(), 51);

    // Below a higher number of another position (a master's own numbers, held apart): the log's opening
    // goes past the highest anyway.
    ASSERT_EQ(Session().ApplyNetworkQso(NetworkQso("OK1ABC", bc20m, "MA", "2-1", 90), {}), TContestSession::srStored);
    Session().SetNextSerialQuietly(60);
    ASSERT_TRUE(save("K6ABC"));
    EXPECT_EQ(Session().NextSerial(), 61);
    EXPECT_EQ(stored(), 51);
    Session().LoadSerial();
    EXPECT_EQ(Session().NextSerial(), 91);

    // Numbers per band follow the band, not the log's highest: each save writes.
    config.SerialPerBand = true;
    ASSERT_TRUE(save("K5ABC"));
    EXPECT_EQ(stored(), 92);
}

}  // namespace
}  // namespace vexta::test
