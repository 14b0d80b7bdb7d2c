// SIGKILL at random moments while a large ".CBU" is restored over an existing contest log, each restore
// in a child process: the log is found either as it was or restored whole, never empty or in part.
#include "tests/contest/ContestTestSupport.h"
#include "tests/support/KillChild.h"

#include "contest/ContestBackupFormat.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"

#include <random>

namespace vexta::test {
namespace {

// In the backup. The sanitized build restores some twenty times slower and forks at a cost of its shadow
// memory: a tenth of the QSOs gives its kills as many moments inside a restore.
#ifdef VEXTA_SANITIZE
constexpr int kContestRestoredQsos = 2000;
#else
constexpr int kContestRestoredQsos = 20000;
#endif
constexpr int kContestOldQsos = 15;          // in the log the restore replaces
constexpr int kContestKills = 15;

class ContestKillLoop : public TContestLogFixture {
protected:
    void SetUp() override
    {
        TContestLogFixture::SetUp();
        target_ = LogPath("Target_C8.db");
        pristine_ = LogPath("Pristine_C8.db");
        backup_ = LogPath("Big.CBU");
        Fill(pristine_, "OLD", kContestOldQsos);
        Fill(LogPath("Big_C8.db"), "R", kContestRestoredQsos);
        ASSERT_TRUE(frame.BackupLog(backup_));
        frame.CloseContestLog();
    }
    void Fill(const QString& path, const QString& prefix, int count)
    {
        ASSERT_TRUE(frame.CreateContestLog(path, QString())) << frame.LastError().toStdString();
        TTableTransaction walk(frame.Log());
        for (int i = 0; i < count; ++i) {
            TContestData d = Qso(prefix + QString::number(i), bc20m, mdCW, QTime(0, 0).addSecs(i % 86400), 1, "K",
                                 QDate(2024, 11, 2).addDays(i / 86400));
            d.Qso = i + 1;
            Add(d);
        }
        walk.Commit();
    }
    // The calls of the log at path (read by a table of its own, as the next start would).
    QStringList Calls(const QString& path)
    {
        TTable log;
        log.SetTableName(path);
        log.Open();
        QStringList calls;
        for (log.First(); !log.Eof(); log.Next())
            calls << log.FieldByName("Call").AsString();
        log.Close();
        return calls;
    }
    TRun Restore(std::chrono::microseconds delay)
    {
        TTable::CopyTable(pristine_, target_);
        return RunChild(
            [this](TChild& child) {
                ScriptedFileDialogs dialogs;
                dialogs.Answer(target_);
                ScriptedMessages messages;
                messages.Answer(mrYes);  // "... already exists. OVERWRITE?"
                TContestConfig childConfig;
                TMults childMults{childConfig};
                TContestLogFrame childFrame{childConfig, childMults};
                child.Say("go");
                QString newName;
                if (!childFrame.RestoreBackup(backup_, newName) || newName != target_)
                    _exit(5);
            },
            delay);
    }

    QString target_, pristine_, backup_;
};

// Some seconds: run by ctest under the label "kill" (tests/CMakeLists.txt), not with the other tests.
TEST_F(ContestKillLoop, DISABLED_AKilledRestoreLeavesTheOldLogOrTheWholeRestoredOne)
{
    const TRun whole = Restore(std::chrono::microseconds(-1));
    ASSERT_TRUE(whole.lines.contains("done")) << "wait status " << whole.status;
    ASSERT_EQ(Calls(target_).size(), kContestRestoredQsos);
    const std::int64_t duration = std::max<std::int64_t>(whole.workUs, 1000);

    std::mt19937 random(20241102);
    std::uniform_int_distribution<std::int64_t> at(0, duration);
    int kills = 0, old = 0;
    for (int trial = 0; kills < kContestKills && trial < 4 * kContestKills; ++trial) {
        const TRun run = Restore(std::chrono::microseconds(at(random)));
        kills += run.killed;
        SCOPED_TRACE("trial " + std::to_string(trial));
        const QStringList calls = Calls(target_);
        if (calls.size() == kContestOldQsos) {
            EXPECT_EQ(calls.value(0), "OLD0");
            ++old;
        } else {
            ASSERT_EQ(calls.size(), kContestRestoredQsos) << "a restore left a log in part";
        }
    }
    EXPECT_EQ(kills, kContestKills);
    EXPECT_GT(old, 0) << "no kill fell inside a restore";
}

}  // namespace
}  // namespace vexta::test
