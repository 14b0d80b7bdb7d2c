// A slave killed with SIGKILL right after it saved a QSO: started again, every QSO it had saved is in its
// log once, and every row of its own is queued for the master (which never answered, so none was
// delivered). Each position a program of its own (this test binary once more), the real window offscreen;
// every other run on a disk that keeps the queue's writes waiting.
#include "contest/ContestNetwork.h"
#include "contest/ContestQsoText.h"
#include "contest/NetworkLines.h"
#include "platform/TableModel.h"
#include "tests/contest/ContestWindowSupport.h"
#include "tests/contest/NetworkTestSupport.h"
#include "tests/support/HeldDisk.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <random>

namespace vexta::test {
namespace {

const QString kKilledPositionLog = QStringLiteral("CQWPX_CW_2024_C8.db");

void Report(const QString& text)
{
    std::cout << "@@ " << text.toStdString() << std::endl;
}

// Calls of their own for each run (up to 260): DL, the run's last digit, a letter for its tens, three
// letters for n.
QString KillRunCall(int run, int n)
{
    QString suffix;
    for (int k = 0; k < 3; ++k, n /= 26)
        suffix.prepend(QChar('A' + n % 26));
    return "DL" + QString::number(run % 10) + QChar('A' + run / 10 % 26) + suffix;
}

// The slave's side, run in a process of its own: "burst" logs QSOs one after another and reports each
// saved one until it is killed; "check" reports the log's rows and the send queue, then ends.
TEST(ContestKilledPosition, DISABLED_Position)
{
    const QString home = qEnvironmentVariable("VEXTA_KILLED_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "started by ContestPositionKillLoop only";
    TPositionHome folder;
    ASSERT_TRUE(folder.Open(home));
    ScriptedMessages messages;
    // A master that is never there: nothing is acknowledged, everything stays queued.
    WriteNetworkDefaults(GermanStationDefaults(), TContestDefaults::nmSlave, 2, 3,
                         qEnvironmentVariable("VEXTA_KILLED_BASE").toInt());
    TContestConfig config;
    TContestLinks links;
    links.ControlPanel = [](int) {};
    TContestForm form(
        config, [](TContestForm& f) -> std::unique_ptr<IContestRules> { return std::make_unique<TSerialContestRules>(f, "CQ WPX"); },
        links);
    form.StartModule();
    const QString path = QDir(Folders.ContestLogsDir).filePath(kKilledPositionLog);
    if (!form.IsLogOpen()) {
        ASSERT_TRUE(QFileInfo::exists(path) ? form.OpenContestLog(path) : form.NewContestLog(path));
    }
    ASSERT_TRUE(form.NetworkClient());

    if (qEnvironmentVariable("VEXTA_KILLED_MODE") == "check") {
        for (int k = 1; k <= form.LogFrame().GetRecordCount(); ++k) {
            TContestData d;
            if (form.LogFrame().ReadContestRecord(k, d))
                Report("ROW " + d.Sync + " " + d.Call + " " + QString::number(d.Points));
        }
        for (const QString& line : form.NetworkClient()->SendQueue().Lines())
            Report("QUEUED " + line);
        Report("END");
        form.close();
        CountryInfo = nullptr;
        return;
    }
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TEntryFrame& line = *form.ActiveEntry();
    line.BandBox()->setCurrentIndex(line.BandBox()->findText("20"));
    const int run = qEnvironmentVariable("VEXTA_KILLED_RUN").toInt();
    // A slow disk under the queue: the kill comes before any of this run's lines is in its file.
    std::unique_ptr<THeldDisk> slowDisk;
    if (run % 2 == 0)
        slowDisk = std::make_unique<THeldDisk>("Upload.lst");
    for (int n = 0; n < 200; ++n) {
        const int before = form.LogFrame().GetRecordCount();
        const QString call = KillRunCall(run, n);
        line.CallBox()->setFocus();
        for (const QString& part : {call, QString(" "), QString(" "), QString(" "), QString("1")})
            QTest::keyClicks(QApplication::focusWidget(), part);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (form.LogFrame().GetRecordCount() != before + 1)
            continue;
        Report("SAVED " + call);
        // Every third QSO is voided right after its save.
        if (n % 3 == 2) {
            const int row = form.LogFrame().FindIndexEntry(ikCalls, call);
            form.QsoModel()->SetCurrentRow(row);
            form.VoidContestQso(true);
            TContestData d;
            if (form.LogFrame().ReadContestRecord(row + 1, d) && d.Points < 0)
                Report("VOIDED " + call);
        }
    }
    Report("END");
    form.close();
    CountryInfo = nullptr;
}

class TKilledPosition {
public:
    TKilledPosition(const QString& home, int base, const QString& mode, int run)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VEXTA_KILLED_HOME", home);
        env.insert("VEXTA_KILLED_BASE", QString::number(base));
        env.insert("VEXTA_KILLED_MODE", mode);
        env.insert("VEXTA_KILLED_RUN", QString::number(run));
        process_.setProcessEnvironment(env);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", "--gtest_filter=ContestKilledPosition.DISABLED_Position"});
    }
    ~TKilledPosition()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // The next report (without "@@ "); empty at the end of the output or after the timeout.
    QString Next(int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                if (line.startsWith("@@ "))
                    return line.mid(3);
            }
            if (process_.state() == QProcess::NotRunning && !process_.canReadLine())
                return {};
            process_.waitForReadyRead(50);
        }
        return {};
    }
    void Kill()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QProcess process_;
};

constexpr int kPositionKills = 12;

// Some seconds: run by ctest under the label "kill" (tests/CMakeLists.txt), not with the other tests.
TEST(ContestPositionKillLoop, DISABLED_ASlaveKilledRightAfterASaveLosesNothing)
{
    const int base = FreeNetworkBase(3);
    ASSERT_GT(base, 0);
    QTemporaryDir home;
    std::mt19937 random(20241117);
    std::uniform_int_distribution<int> after(1, 4);
    QStringList saved, voided;
    for (int run = 0; run < kPositionKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        {
            TKilledPosition burst(home.path(), base, "burst", run);
            // Killed at once after the k-th save or void of this run.
            for (int k = after(random); k > 0;) {
                const QString report = burst.Next();
                ASSERT_FALSE(report.isEmpty() || report == "END") << "the burst ended before its kill";
                if (report.startsWith("SAVED "))
                    saved << report.mid(6);
                else if (report.startsWith("VOIDED "))
                    voided << report.mid(7);
                if (--k == 0)
                    burst.Kill();
            }
        }
        TKilledPosition check(home.path(), base, "check", run);
        QStringList rows, queued;
        for (QString report = check.Next(); report != "END"; report = check.Next()) {
            ASSERT_FALSE(report.isEmpty()) << "the check ended early";
            (report.startsWith("ROW ") ? rows : queued) << report.section(u' ', 1);
        }
        // The syncs the queue holds a QSO for, and those it holds a void for.
        QStringList added, deleted;
        for (const QString& line : queued) {
            TContestData d;
            ClearContestData(d);
            QString sync;
            if (line.contains(" ADD QSO ") && ParseNetworkQso(d, line))
                added << d.Sync;
            else if (line.contains(" DELETE QSO ") && NetworkValue(line, sync))
                deleted << sync;
        }
        QStringList calls, voidedCalls, missing;
        for (const QString& row : rows) {
            const QString sync = row.section(u' ', 0, 0), call = row.section(u' ', 1, 1);
            const bool isVoid = row.section(u' ', 2, 2).toInt() < 0;
            calls << call;
            if (isVoid)
                voidedCalls << call;
            if (!added.contains(sync) || (isVoid && !deleted.contains(sync)))
                missing << row;
        }
        for (const QString& call : saved)
            EXPECT_EQ(calls.count(call), 1) << call.toStdString() << " saved: in the log once";
        for (const QString& call : voided)
            EXPECT_TRUE(voidedCalls.contains(call)) << call.toStdString() << " voided: void in the log";
        EXPECT_TRUE(missing.isEmpty()) << "rows (or voids) the master never had and that are not queued: "
                                       << missing.join(", ").toStdString();
        if (::testing::Test::HasFailure())
            break;
    }
}

}  // namespace
}  // namespace vexta::test
