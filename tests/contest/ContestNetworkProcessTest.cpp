// Positions of the contest network as programs of their own: each a process with its own program
// folder, the real contest window offscreen, talking over loopback. The test drives them through their
// standard input ("LOG call number", "VOID call", "ROWS", "STATE", "REFRESH", "QUIT") and reads their
// answers (lines beginning "@@ ").
#include "contest/ContestNetwork.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "platform/TableModel.h"
#include "tests/contest/ContestWindowSupport.h"
#include "tests/contest/NetworkTestSupport.h"
#include "tests/support/StdinCommands.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <unistd.h>

namespace vexta::test {
namespace {

const QString kPositionLog = QStringLiteral("CQWPX_CW_2024_C8.db");

void Say(const QString& text)
{
    std::cout << "@@ " << text.toStdString() << std::endl;
}

// The position's side: run by the test below in a process of its own.
TEST(NetworkPositionProcess, DISABLED_Position)
{
    const QString home = qEnvironmentVariable("VEXTA_POSITION_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "started by ContestNetworkPositions only";
    TPositionHome folder;
    ASSERT_TRUE(folder.Open(home));
    ScriptedMessages messages;
    WriteNetworkDefaults(GermanStationDefaults(), qEnvironmentVariable("VEXTA_POSITION_ROLE").toInt(),
                         qEnvironmentVariable("VEXTA_POSITION").toInt(), 3,
                         qEnvironmentVariable("VEXTA_POSITION_BASE").toInt());
    TContestConfig config;
    TContestLinks links;
    links.ControlPanel = [](int) {};
    TContestForm form(
        config, [](TContestForm& f) -> std::unique_ptr<IContestRules> { return std::make_unique<TSerialContestRules>(f, "CQ WPX"); },
        links);
    form.StartModule();
    if (!form.IsLogOpen()) {
        ASSERT_TRUE(form.NewContestLog(QDir(Folders.ContestLogsDir).filePath(kPositionLog)));
    }
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    TEntryFrame& line = *form.ActiveEntry();
    line.BandBox()->setCurrentIndex(line.BandBox()->findText("20"));

    QEventLoop loop;
    auto run = [&](const QStringList& words) {
        const QString command = words.value(0);
        if (command == "LOG") {
            line.CallBox()->setFocus();
            // Each key to the box that has the focus then, as a keyboard does.
            for (const QString& part : {words.value(1), QString(" "), QString(" "), QString(" "), words.value(2)})
                QTest::keyClicks(QApplication::focusWidget(), part);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            Say("LOGGED");
        } else if (command == "VOID") {
            const int row = form.LogFrame().FindIndexEntry(ikCalls, words.value(1));
            form.QsoModel()->SetCurrentRow(row);
            form.VoidContestQso(true);
            Say("VOIDED");
        } else if (command == "ROWS") {
            for (int k = 1; k <= form.LogFrame().GetRecordCount(); ++k) {
                TContestData d;
                if (form.LogFrame().ReadContestRecord(k, d))
                    Say("ROW " + d.Sync + " " + d.Call + " " + QString::number(d.Points) + " " + QString::number(d.Qso));
            }
            Say("END");
        } else if (command == "STATE") {
            TNetworkClient* client = form.NetworkClient();
            Say("STATE " + QString::number(client ? int(client->Lamp()) : -1) + " " +
                QString::number(client ? client->SendQueue().Size() : 0));
        } else if (command == "NEWLOG") {
            form.NewContestLog(QDir(Folders.ContestLogsDir).filePath(words.value(1)));
            Say("CREATED");
        } else if (command == "REFRESH") {
            form.ExecuteAction(cmd::contest::RefreshFromServer);
            Say("REFRESHING");
        } else if (command == "QUIT") {
            loop.quit();
        }
    };
    const test::TStdinCommands commands(loop, run);
    Say("READY");
    loop.exec();
    form.close();
    CountryInfo = nullptr;
}

// --- The test: two and three programs ----------------------------------------------------------------------

class TPositionProcess {
public:
    TPositionProcess(const QString& home, int role, int position, int base)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VEXTA_POSITION_HOME", home);
        env.insert("VEXTA_POSITION_ROLE", QString::number(role));
        env.insert("VEXTA_POSITION", QString::number(position));
        env.insert("VEXTA_POSITION_BASE", QString::number(base));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", "--gtest_filter=NetworkPositionProcess.DISABLED_Position"});
    }
    ~TPositionProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            Send("QUIT");
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }
    void Send(const QString& command)
    {
        process_.write(command.toLatin1() + "\n");
        process_.waitForBytesWritten(1000);
    }
    // The answer lines up to (and without) one that begins with last.
    QStringList Ask(const QString& command, const QString& last, int timeoutMs = 15000)
    {
        if (!command.isEmpty())
            Send(command);
        QStringList lines;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                const QString line = QString::fromLatin1(process_.readLine()).trimmed();
                if (!line.startsWith("@@ "))
                    continue;
                if (line.mid(3).startsWith(last))
                    return lines << line.mid(3);
                lines << line.mid(3);
            }
            process_.waitForReadyRead(100);
        }
        return {};
    }
    QStringList Rows()
    {
        QStringList rows = Ask("ROWS", "END");
        if (!rows.isEmpty())
            rows.removeLast();
        return rows;
    }
    void Kill()
    {
        process_.kill();
        process_.waitForFinished(5000);
    }
    QProcess& Process() { return process_; }

private:
    QProcess process_;
};

// Waits until test holds for what the position answers.
bool WaitFor(const std::function<bool()>& test, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (test())
            return true;
        QTest::qWait(200);
    }
    return test();
}

TEST(ContestNetworkPositions, TwoProgramsShareOneLogAndTheSlaveCatchesUpAfterTheMasterIsKilled)
{
    const int base = FreeNetworkBase(3);
    ASSERT_GT(base, 0);
    QTemporaryDir masterHome, slaveHome, thirdHome;
    auto master = std::make_unique<TPositionProcess>(masterHome.path(), TContestDefaults::nmMaster, 1, base);
    TPositionProcess slave(slaveHome.path(), TContestDefaults::nmSlave, 2, base);
    ASSERT_FALSE(master->Ask({}, "READY").isEmpty());
    ASSERT_FALSE(slave.Ask({}, "READY").isEmpty());
    // The slave's lamp turns lime once the master answers.
    EXPECT_TRUE(WaitFor([&] { return slave.Ask("STATE", "STATE").value(0).startsWith("STATE 2 "); }));

    // A QSO of the slave is in the master's log with the same Sync; one of the master in the slave's.
    slave.Ask("LOG DL2ABC 1", "LOGGED");
    const QStringList slaveRows = slave.Rows();
    ASSERT_EQ(slaveRows.size(), 1);
    EXPECT_TRUE(slaveRows[0].startsWith("ROW 2-")) << slaveRows[0].toStdString();
    EXPECT_TRUE(WaitFor([&] { return master->Rows() == slave.Rows(); }));
    master->Ask("LOG DL3ABC 2", "LOGGED");
    EXPECT_TRUE(WaitFor([&] { return slave.Rows().size() == 2 && master->Rows() == slave.Rows(); }));
    // A void on the master reaches the slave.
    master->Ask("VOID DL2ABC", "VOIDED");
    EXPECT_TRUE(WaitFor([&] {
        const QStringList rows = slave.Rows();
        return rows.size() == 2 && rows.filter(" DL2ABC -1 ").size() == 1;
    }));

    // The master dies; the slave logs on and keeps what it could not deliver.
    master->Kill();
    slave.Ask("LOG DL4ABC 3", "LOGGED");
    slave.Ask("LOG DL5ABC 4", "LOGGED");
    EXPECT_TRUE(WaitFor([&] { return slave.Ask("STATE", "STATE").value(0).section(u' ', 2).toInt() >= 1; }));
    // Started again on its folder, the master receives all of it and nothing twice.
    master = std::make_unique<TPositionProcess>(masterHome.path(), TContestDefaults::nmMaster, 1, base);
    ASSERT_FALSE(master->Ask({}, "READY").isEmpty());
    EXPECT_TRUE(WaitFor([&] { return master->Rows().size() == 4 && master->Rows() == slave.Rows(); }, 30000))
        << master->Rows().join("\n").toStdString() << "\n--\n" << slave.Rows().join("\n").toStdString();
    EXPECT_TRUE(WaitFor([&] { return slave.Ask("STATE", "STATE").value(0).endsWith(" 0"); }));

    // A third position, started late: what the master kept for it arrives.
    TPositionProcess third(thirdHome.path(), TContestDefaults::nmSlave, 3, base);
    ASSERT_FALSE(third.Ask({}, "READY").isEmpty());
    EXPECT_TRUE(WaitFor([&] { return third.Rows() == master->Rows(); })) << third.Rows().join("\n").toStdString();
    // A new empty log on the slave: "Refresh from Server" copies every row.
    slave.Ask("NEWLOG Fresh_C8.db", "CREATED");
    EXPECT_TRUE(slave.Rows().isEmpty());
    slave.Ask("REFRESH", "REFRESHING");
    EXPECT_TRUE(WaitFor([&] { return slave.Rows() == master->Rows(); })) << slave.Rows().join("\n").toStdString();
}

}  // namespace
}  // namespace vexta::test
