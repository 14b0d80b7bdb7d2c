// SIGKILL at random moments while QSOs are saved, a log is backed up, restored over an older one and an
// ADIF file imported, each in a child process: no QSO the child reported saved is lost, every file it
// left opens, and each whole-file job is found either not done or done completely.
#include "logbook/LogInterface.h"
#include "logbook/exchange/AdifImport.h"
#include "logbook/exchange/AdifWriter.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LogBackup.h"
#include "logbook/exchange/LogBackupFormat.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/TableTransaction.h"
#include "tests/support/KillChild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace vexta {
namespace {

constexpr int kBackupQsos = 1000;   // in the backup that is restored
constexpr int kImportQsos = 1000;   // in the ADIF file
constexpr int kOldQsos = 50;        // in the log the restore replaces
constexpr int kKills = 32;

TQsoData Qso(const QString& call, int i)
{
    TQsoData q;
    q.Date = QDate(2022, 1, 1).addDays(i % 365);
    q.Time = QTime(0, 0).addSecs(60 * (i % 1440));
    q.Call = call;
    q.Band = 8;
    q.Mode = 1;
    q.Name = "Op";
    return q;
}

void MakeLog(const QString& path, const QString& prefix, int count)
{
    TLogInterface frame;
    ASSERT_TRUE(frame.CreateLog(path));
    TTableTransaction walk(frame.Log());
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(frame.AppendQso(Qso(prefix + QString::number(i), i), false));
    walk.Commit();
    frame.BuildCallIndex();
}

using test::RunChild;
using test::TChild;
using test::TRun;

QStringList Calls(const QString& path)
{
    TLogInterface frame;
    EXPECT_TRUE(frame.OpenLog(path)) << qPrintable(path) << " " << qPrintable(frame.LastError());
    const QStringList calls = frame.CallIndex().Lines();
    TTable& log = frame.Log();
    EXPECT_EQ(calls.size(), log.RecordCount()) << qPrintable(path);
    return calls;
}

class KillLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = ResolveInProgramDir("Log10_Main.db");
        restored_ = ResolveInProgramDir("Log10_Restored.db");
        pristine_ = ResolveInProgramDir("Log10_Pristine.db");
        imported_ = ResolveInProgramDir("Log10_ADIF_import.db");
        backupOut_ = BackupsFolder() + "/Main.LBU";
        backupIn_ = BackupsFolder() + "/Restore.LBU";
        adif_ = AdifFolder() + "/import.adi";
        MakeLog(main_, "M", 1000);
        MakeLog(pristine_, "OLD", kOldQsos);
        {
            ScriptedMessages messages;
            TLogInterface source;
            MakeLog(ResolveInProgramDir("Log10_Source.db"), "R", kBackupQsos);
            ASSERT_TRUE(source.OpenLog(ResolveInProgramDir("Log10_Source.db")));
            ASSERT_TRUE(TLogBackup(source).BackupLog(backupIn_));
            TLogInterface main;
            ASSERT_TRUE(main.OpenLog(main_));
            ASSERT_TRUE(TLogBackup(main).BackupLog(backupOut_));
        }
        QFile adif(adif_);
        ASSERT_TRUE(adif.open(QIODevice::WriteOnly));
        adif.write(TAdifWriter::Header() + TAdifWriter::LineEnd());
        const TAdifWriter writer;
        TAdifLogRow r;
        r.Band = 8;
        r.Mode = "CW";
        for (int i = 0; i < kImportQsos; ++i) {
            r.Call = "IMP" + QString::number(i);
            r.Date = QDate(2023, 1, 1);
            r.Time = QTime(0, 0).addSecs(60 * (i % 1440));
            adif.write(writer.QsoLine(r) + TAdifWriter::LineEnd());
        }
    }

    QString main_, restored_, pristine_, imported_, backupOut_, backupIn_, adif_;
};

// About a minute on a busy machine: run by ctest under the label "kill" (tests/CMakeLists.txt), not with
// the other tests of the program.
TEST_F(KillLoop, DISABLED_KillsAtRandomMomentsLoseNoSavedQsoAndLeaveEveryFileWhole)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    QSet<QString> saved;  // every call a child reported saved
    int next = 0;         // number of the next call to save
    enum TJob { jSave, jBackup, jRestore, jImport, jobCount };
    const char* names[] = {"saves", "backup", "restore", "import"};

    auto jobOf = [&](int kind) -> std::function<void(TChild&)> {
        switch (kind) {
        case jSave:
            return [this, start = next](TChild& child) {
                TLogInterface frame;
                if (!frame.OpenLog(main_))
                    _exit(4);
                child.Say("go");
                for (int i = start;; ++i) {
                    const QString call = "S" + QString::number(i);
                    if (!frame.AppendQso(Qso(call, i), false))
                        _exit(5);
                    frame.AddToCallIndex();
                    child.Say("saved " + call.toLatin1());
                }
            };
        case jBackup:
            return [this](TChild& child) {
                TLogInterface frame;
                if (!frame.OpenLog(main_))
                    _exit(4);
                child.Say("go");
                if (!TLogBackup(frame).BackupLog(backupOut_))
                    _exit(5);
            };
        case jRestore:
            return [this](TChild& child) {
                TTable::CopyTable(pristine_, restored_);
                QFile::remove(TCallIndex::IndexFileName(restored_));
                child.Say("go");
                TLogInterface frame;
                if (!TLogBackup(frame).RestoreLog(backupIn_, restored_))
                    _exit(5);
            };
        default:
            return [this](TChild& child) {
                child.Say("go");
                TLogInterface frame;
                if (!frame.CreateLog(imported_))
                    _exit(4);
                TAdifImport import(frame, nullptr, {});
                const TAdifImportResult r = import.ImportFile(adif_);
                child.Say(QByteArray("imported ") + QByteArray::number(r.Imported) + " of " +
                          QByteArray::number(r.Records));
                if (r.Imported != kImportQsos)
                    _exit(5);
            };
        }
    };

    // How long each whole-file job takes here, unkilled: the kills fall anywhere inside that time.
    std::array<std::int64_t, jobCount> duration{};
    duration[jSave] = 300000;
    for (int kind = jBackup; kind < jobCount; ++kind) {
        const TRun run = RunChild(jobOf(kind), std::chrono::microseconds(-1));
        ASSERT_FALSE(run.killed) << names[kind];
        ASSERT_TRUE(run.lines.contains("done")) << names[kind] << " did not finish unkilled: wait status "
                                                << run.status << ", " << run.lines.join(" / ").toStdString();
        duration[size_t(kind)] = std::max<std::int64_t>(run.workUs, 1000);
    }

    // Round by round, each job that has had fewer than its share of kills runs once more.
    int kills = 0;
    std::array<int, jobCount> killsOf{};
    const int share = kKills / jobCount;
    for (int trial = 0; kills < kKills && trial < 8 * kKills; ++trial) {
        const int kind = trial % jobCount;
        if (killsOf[size_t(kind)] >= share)
            continue;
        std::uniform_int_distribution<std::int64_t> at(0, duration[size_t(kind)]);
        const TRun run = RunChild(jobOf(kind), std::chrono::microseconds(at(random)));
        if (run.killed) {
            ++kills;
            ++killsOf[size_t(kind)];
        }
        SCOPED_TRACE(std::string(names[kind]) + ", trial " + std::to_string(trial));
        switch (kind) {
        case jSave: {
            for (const QByteArray& line : run.lines)
                if (line.startsWith("saved "))
                    saved.insert(QString::fromLatin1(line.mid(6)));
            next += 100000;  // the next child's calls never repeat these
            const QStringList calls = Calls(main_);
            const QSet<QString> inLog(calls.begin(), calls.end());
            for (const QString& call : std::as_const(saved))
                ASSERT_TRUE(inLog.contains(call)) << qPrintable(call) << " was reported saved and is gone";
            break;
        }
        case jBackup: {
            // The backup is the older one or the new one, whole: its lines are the count it names.
            QFile file(backupOut_);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = file.readAll().split('\n');
            int count = -1;
            bool escaped = false;
            TLogBackupFormat::ParseCountLine(QString::fromUtf8(lines.value(1)).trimmed(), count, escaped);
            EXPECT_EQ(lines.size() - 3, count);  // name, count, records, the empty text after the last break
            EXPECT_TRUE(lines.back().isEmpty());
            break;
        }
        case jRestore: {
            const qsizetype n = Calls(restored_).size();
            EXPECT_TRUE(n == kOldQsos || n == kBackupQsos) << n << " QSOs";
            break;
        }
        case jImport:
            if (QFile::exists(imported_)) {
                const qsizetype n = Calls(imported_).size();
                EXPECT_TRUE(n == 0 || n == kImportQsos) << n << " QSOs";
            }
            break;
        }
        if (HasFatalFailure())
            return;
    }
    EXPECT_GE(kills, kKills);
    for (int kind = 0; kind < jobCount; ++kind)
        EXPECT_EQ(killsOf[size_t(kind)], share) << names[kind];
    EXPECT_GT(saved.size(), 0);

    // Every table the children left opens.
    const QDir logs(ProgramDir());
    for (const QFileInfo& info : logs.entryInfoList({"Log10_*.db"}, QDir::Files)) {
        TTable table;
        table.SetTableName(info.filePath());
        EXPECT_NO_THROW(table.Open()) << qPrintable(info.fileName());
    }
    std::printf("%d kills (%d during saves, %d backups, %d restores, %d imports), %lld QSOs reported saved\n",
                kills, killsOf[0], killsOf[1], killsOf[2], killsOf[3], static_cast<long long>(saved.size()));
}

}  // namespace
}  // namespace vexta
