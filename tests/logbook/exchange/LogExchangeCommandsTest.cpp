/*
 * Drives the log exchange commands against a fake logbook host, with message answers and file
 * dialog picks queued in advance and consumed in order. The host records every import log it is
 * asked to create, every name checked for being open elsewhere, pending-QSO cancels and change
 * notices. That lets a test see what a command did without a window. Tests cover the pending-QSO
 * question, an import that finds no record, backup and restore, and the refusal of a non-file
 * picked where a file is expected.
 */
#include "core/Settings.h"
#include "logbook/LogInterface.h"
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/FccDatabase.h"
#include "logbook/exchange/LogExchangeCommands.h"
#include "logbook/exchange/LotwMerge.h"
#include "logbook/exchange/LotwSignedFile.h"
#include "logbook/exchange/LotwUpload.h"
#include "logbook/exchange/QrzCache.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"

#include "tests/logbook/exchange/ExchangeTestSupport.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace vexta;

namespace {

// The logbook window's side: one current page and an import page.
class FakeHost : public ILogExchangeHost {
public:
    TLogInterface& CurrentFrame() override { return current; }
    bool QsoPending() override { return pending; }
    // The comma operator clears the pending flag and counts the cancel in one statement.
    void CancelPendingQso() override { pending = false, ++cancels; }
    // Records the requested name even when creation fails, so a test sees every attempt; returns
    // null when the page's log cannot be created.
    TLogInterface* CreateImportLog(const QString& name) override
    {
        importNames << name;
        return importPage.CreateLog(name + ".db") ? &importPage : nullptr;
    }
    void CloseLog() override { current.CloseLog(); }
    // Records every name asked about and refuses only the one held in openElsewhere, which these
    // tests leave empty.
    bool RefuseOpenElsewhere(const QString& fileName) override
    {
        refusedOpen << fileName;
        return fileName == openElsewhere;
    }
    void LogChanged() override { ++changes; }

    // current is the page the commands act on; importPage receives any import log.
    TLogInterface current, importPage;
    bool pending = false;
    int cancels = 0, changes = 0;
    QStringList importNames;
    QStringList refusedOpen;
    QString openElsewhere;
};

}  // namespace

TEST(LogExchangeCommands, ImportAskedAboutAPendingQsoAndNamesTheImportLog)
{
    FakeHost host;
    test::FakeCountries countries;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    TLogExchangeCommands commands(host, &countries, [] { return std::array<QString, 5>{}; });

    host.pending = true;
    // Answering no to the pending-QSO question stops the import before any file dialog opens.
    messages.Answer(mrNo);
    commands.ImportAdifFile();
    EXPECT_EQ(messages.LastText(), "Cannot import ADIF file while Qso operation in progress. Cancel operation?");
    EXPECT_TRUE(files.Log().empty());

    // Yes cancels the pending QSO and goes on to the file dialog; the OK then answers the
    // lines-read message.
    messages.Answer(mrYes);
    files.Answer(test::TestHome::Fixture("logbook/exchange/fixtures/lower_one_per_line.adi"));
    messages.Answer(mrOk);
    commands.ImportAdifFile();
    EXPECT_EQ(host.cancels, 1);
    ASSERT_EQ(files.Log().size(), 1u);
    EXPECT_EQ(files.Log()[0].caption, "Open ADIF File");
    // The import log is named "ADIF_" plus the picked file's base name, without its extension.
    EXPECT_EQ(host.importNames, QStringList({"ADIF_lower_one_per_line"}));
    EXPECT_EQ(host.importPage.Log().RecordCount(), 3);
    // Exactly one change notice follows the successful import.
    EXPECT_EQ(host.changes, 1);
}

TEST(LogExchangeCommands, AFileWithoutARecordMakesNoImportLog)
{
    FakeHost host;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    // No country table and no third argument: the import must stop before either would be needed.
    TLogExchangeCommands commands(host, nullptr, nullptr);
    QFile garbage(QDir::temp().filePath("vexta-garbage.adi"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    QByteArray bytes;
    // Pseudo-random content of 20000 bytes; the file is removed right after the command, before
    // the checks.
    for (int i = 0; i < 20000; ++i)
        bytes += char((i * 7919 + i / 13) & 0xff);  // every byte value, "<" and ">" among them
    garbage.write(bytes);
    garbage.close();
    files.Answer(garbage.fileName());
    messages.Answer(mrOk);  // the lines read
    commands.ImportAdifFile();
    garbage.remove();
    EXPECT_EQ(messages.LastText(), "No Qsos found in ADIF file");
    EXPECT_TRUE(host.importNames.isEmpty());
    // No import log was created, so the import page's table was never opened.
    EXPECT_FALSE(host.importPage.Log().Active());
    EXPECT_EQ(host.changes, 0);
}

TEST(LogExchangeCommands, BackupAndRestoreThroughTheirDialogues)
{
    FakeHost host;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    TLogExchangeCommands commands(host, nullptr, nullptr);
    // A fixed date makes the proposed backup name predictable: 2 January 2006 gives "1-2-2006",
    // month then day then year.
    commands.Today = [] { return QDate(2006, 1, 2); };
    ASSERT_TRUE(host.current.CreateLog(LogsFolder() + "/Log10_Home.db"));
    TQsoData q;
    q.Date = QDate(2005, 3, 7);
    q.Time = QTime(12, 0);
    q.Call = "K1ABC";
    q.Band = 8;
    q.Mode = 1;
    ASSERT_TRUE(host.current.AppendQso(q, false));

    const QString backup = BackupsFolder() + "/Log10_Home_1-2-2006.LBU";
    files.Answer(backup);
    commands.BackupLogFile();
    // The save dialog is offered the path built from the log's name and today's date.
    EXPECT_EQ(files.Log()[0].preset, backup);
    ASSERT_TRUE(QFile::exists(backup));

    // Restore: close the open log, pick the backup, keep the proposed name, refuse to overwrite once.
    messages.Answer(mrYes);  // OK to close
    files.Answer(backup);
    // The target name picked for the restore is the existing log's own, so the overwrite question
    // follows.
    files.Answer(LogsFolder() + "/Log10_Home.db");
    messages.Answer(mrNo);  // do not overwrite
    commands.RestoreLogFile();
    EXPECT_EQ(messages.LastText(), "Log file already exists. OVERWRITE?");
    // Dialog log so far: 0 is the backup save, 1 the restore source, 2 the target name proposed
    // from the backup.
    EXPECT_EQ(files.Log()[2].preset, LogsFolder() + "/Log10_Home.db");

    files.Answer(backup);
    // A fresh name means no overwrite question, so this run queues only the two file answers.
    files.Answer(LogsFolder() + "/Log10_Copy.db");
    commands.RestoreLogFile();
    // The restored log becomes the current one and holds the single QSO that was backed up.
    EXPECT_EQ(host.current.Log().RecordCount(), 1);
    EXPECT_TRUE(host.current.GetTableName().endsWith("Log10_Copy.db"));
}

// Every file the log exchange reads is one the user picks: a FIFO or a folder picked in its place is
// refused at once, with its name, and no import log is made for it.
TEST(LogExchangeCommands, AFifoOrAFolderPickedAsAFileIsRefusedByEveryReader)
{
    FakeHost host;
    test::FakeCountries countries;
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    TLogExchangeCommands commands(host, &countries, [] { return std::array<QString, 5>{}; });
    // Builds a probe for one command: it clears earlier messages, queues the picked path, runs the
    // command and returns its one message so the shared check can look for the file's name in it.
    auto command = [&](const QString& path, void (TLogExchangeCommands::*run)()) {
        // path and run are copied because they are parameters of the outer lambda, which has
        // returned by the time the probe runs; everything else refers to the test's locals.
        return [&, path, run] {
            messages.Clear();
            files.Answer(path);
            (commands.*run)();
            EXPECT_TRUE(host.importNames.isEmpty()) << "an import log was made";
            EXPECT_EQ(messages.Count(), 1);
            return messages.LastText();
        };
    };
    // The FCC database is created first, so its table can be checked empty after the refused load.
    TFccDatabase fcc;
    ASSERT_TRUE(fcc.Create());
    TLogInterface log;
    ASSERT_TRUE(log.CreateLog(LogsFolder() + "/Log10_Merge.db"));
    TEmailData mail;
    mail.Host = "127.0.0.1:1";
    mail.Address = "k1me@example.org";
    const QString adif = AdifFolder() + "/picked.adi", eqf = AdifFolder() + "/picked.log",
                  backup = BackupsFolder() + "/Log10_Picked.LBU", report = LotwFolder() + "/lotwreport.adi",
                  signedFile = LotwFolder() + "/picked.tq8", uls = AdifFolder() + "/EN.dat",
                  cache = AdifFolder() + "/QrzCache.lst";
    // Each entry names the reader, the path it is given and a probe returning the message or
    // problem text it produced.
    test::ExpectNoReaderTakesANonFile({
        {"Import ADIF", adif, command(adif, &TLogExchangeCommands::ImportAdifFile)},
        {"Import LogEQF", eqf, command(eqf, &TLogExchangeCommands::ImportLogEqfFile)},
        {"Restore", backup, command(backup, &TLogExchangeCommands::RestoreLogFile)},
        {"the LoTW report merge", report, [&] { return TLotwMerge(log).MergeFile(report).Error; }},
        {"the signed file's check", signedFile,
         [&] {
             TLotwSignedFile file;
             EXPECT_FALSE(file.Read(signedFile));
             return file.Problem();
         }},
        {"the LoTW upload", signedFile,
         [&] {
             QString why;
             EXPECT_FALSE(TLotwUpload().Start(mail, "lotw@example.org", signedFile, &why));
             return why;
         }},
        {"the FCC load", uls, [&] { return fcc.Load(uls).Error; }},
        {"the QRZ cache", cache,
         [&] {
             TQrzCache qrz;
             EXPECT_FALSE(qrz.Load(cache));
             return qrz.Problem();
         }},
    });
    // The refused load added nothing to the FCC table.
    EXPECT_EQ(fcc.Table().RecordCount(), 0);
}
