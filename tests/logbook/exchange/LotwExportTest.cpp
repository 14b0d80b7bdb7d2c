// "Create file for LoTW" through a stub tqsl (tests/logbook/exchange/samples/tqsl) that checks its
// arguments, writes a gzip-compressed signed file and exits as tqsl does; QSOs are marked sent only for
// what it signed.
#include "logbook/exchange/ExchangeFiles.h"
#include "logbook/exchange/LotwConfig.h"
#include "logbook/exchange/LotwExport.h"
#include "logbook/exchange/LotwSignedFile.h"
#include "logbook/exchange/LotwSigner.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include "tests/logbook/exchange/LotwTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QFileInfo>

using namespace vexta;

namespace {

struct LotwExport : test::LotwLog {
    void SetUp() override
    {
        test::LotwLog::SetUp();
        Add("DL1AB", QDate(2024, 5, 1), QTime(12, 34), 8, "CW");
        Add("W1AW", QDate(2024, 5, 2), QTime(15, 0), 6, "USB");
        Add("JA1XX", QDate(2024, 5, 3), QTime(9, 0), 8, "FT4");
        config.Path = QFileInfo(test::LotwSample("tqsl")).absolutePath();
        config.StationLocation = "Home QTH";
        qputenv("STUB_TQSL_LOG", (ProgramDir() + "/tqsl.log").toUtf8());
        qunsetenv("STUB_TQSL_SKIP");
        qputenv("STUB_TQSL_LOCATIONS", "Home QTH");
        exporter.Today = [] { return QDate(2024, 6, 2); };
        QObject::connect(&exporter, &TLotwExport::Done, [this](int marked, const QString& report) {
            done = true;
            this->marked = marked;
            this->report = report;
        });
    }
    // Runs the dialogue with the typed name; waits for tqsl when it was started.
    bool Run(const QString& name, bool unsentOnly = false)
    {
        messages.Input(name);
        messages.Answer(unsentOnly ? mrYes : mrNo);  // "Limit LoTW file to qsos not marked ..."
        if (!exporter.CreateLotwFile(*frame, config, {}))
            return false;
        EXPECT_TRUE(exporter.Busy());
        return test::WaitFor([&] { return done; }, 10000);
    }
    QStringList TqslCalls()
    {
        QFile f(ProgramDir() + "/tqsl.log");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    ScriptedMessages messages;
    TLotwConfig config;
    TLotwExport exporter;
    bool done = false;
    int marked = -1;
    QString report;
};

}  // namespace

TEST_F(LotwExport, SignsTheExportWithTqslAndMarksEveryQsoItSigned)
{
    ASSERT_TRUE(Run("may")) << qPrintable(messages.LastText());
    const QString adi = LotwFolder() + "/may.adi";
    const QString tq8 = LotwFolder() + "/may.tq8";
    EXPECT_EQ(TqslCalls(), QStringList{QStringList({"-d", "-x", "-a", "compliant", "-l", "Home QTH", "-o", tq8, adi}).join(QChar(0x1f))});
    EXPECT_EQ(marked, 3);
    EXPECT_TRUE(report.contains("Final Status: Success(0)")) << qPrintable(report);
    EXPECT_EQ(With("LotwSent"), QStringList({"DL1AB CW", "W1AW USB", "JA1XX FT4"}));
    EXPECT_EQ(DateOf("W1AW", "LotwSentDate"), QDate(2024, 6, 2));
    EXPECT_FALSE(exporter.Busy());

    TLotwSignedFile signedFile;
    ASSERT_TRUE(signedFile.Read(tq8)) << qPrintable(signedFile.Problem());
    ASSERT_EQ(signedFile.Contacts().size(), 3u);
    EXPECT_EQ(signedFile.Contacts()[1].Mode, "SSB");
    EXPECT_EQ(signedFile.Contacts()[1].Time, QTime(15, 0));
}

TEST_F(LotwExport, DuplicatesTqslSkippedStayUnsentAndNothingIsMarkedWhenItSignedNothing)
{
    qputenv("STUB_TQSL_SKIP", "W1AW");
    ASSERT_TRUE(Run("some"));
    EXPECT_EQ(marked, 2);
    EXPECT_TRUE(report.contains("Some QSOs were duplicates")) << qPrintable(report);
    EXPECT_EQ(With("LotwSent"), QStringList({"DL1AB CW", "JA1XX FT4"}));

    // Only the QSO not yet sent goes out, and tqsl skips it too.
    done = false;
    ASSERT_TRUE(Run("none", true));
    EXPECT_EQ(marked, 0);
    EXPECT_TRUE(report.contains("no QSO was marked")) << qPrintable(report);
    EXPECT_EQ(With("LotwSent"), QStringList({"DL1AB CW", "JA1XX FT4"}));
    QFile adi(LotwFolder() + "/none.adi");
    ASSERT_TRUE(adi.open(QIODevice::ReadOnly));
    const QByteArray exported = adi.readAll();
    EXPECT_TRUE(exported.contains("W1AW"));
    EXPECT_FALSE(exported.contains("DL1AB"));
}

TEST_F(LotwExport, TqslsOwnReasonIsShownWithItsFinalStatus)
{
    config.StationLocation = "Portable";  // a station location tqsl has not got (no certificate yet)
    ASSERT_TRUE(Run("nocert"));
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(report, "tqsl: The selected station location could not be found\n"
                      "Final Status: Command Syntax Error(10)\n"
                      "Command syntax error: no QSO was marked as sent to LoTW");
    EXPECT_TRUE(With("LotwSent").isEmpty());
}

TEST_F(LotwExport, RefusesNamesOutsideTheLotwFolderAndMissingSettingsBeforeAnythingIsWritten)
{
    for (const char* name : {"../escape", "sub/dir", "back\\slash", ".."}) {
        messages.Input(QString::fromLatin1(name));
        EXPECT_FALSE(exporter.CreateLotwFile(*frame, config, {})) << name;
        EXPECT_TRUE(messages.LastText().contains("cannot be a file name")) << name;
    }
    config.StationLocation.clear();
    messages.Input(QStringLiteral("ok"));
    EXPECT_FALSE(exporter.CreateLotwFile(*frame, config, {}));
    EXPECT_TRUE(messages.LastText().startsWith("No station location specified"));
    config.StationLocation = "Home";
    config.Path = ProgramDir() + "/no-such-folder";
    messages.Input(QStringLiteral("ok"));
    EXPECT_FALSE(exporter.CreateLotwFile(*frame, config, {}));
    EXPECT_TRUE(messages.LastText().contains("tqsl was not found"));

    EXPECT_TRUE(TqslCalls().isEmpty());
    EXPECT_TRUE(With("LotwSent").isEmpty());
    EXPECT_FALSE(QFile::exists(LotwFolder() + "/ok.adi"));
}

TEST(LotwSigner, FindsTqslByItsSettingOrOnThePath)
{
    const QString stub = QFileInfo(test::LotwSample("tqsl")).absoluteFilePath();
    EXPECT_EQ(TLotwSigner::FindTqsl(stub), stub);
    EXPECT_EQ(TLotwSigner::FindTqsl(QFileInfo(stub).absolutePath()), stub);
    EXPECT_TRUE(TLotwSigner::FindTqsl("/no/such/tqsl").isEmpty());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFileInfo(stub).absolutePath().toUtf8() + ":" + path);
    EXPECT_EQ(TLotwSigner::FindTqsl(""), stub);
    qputenv("PATH", path);
}

TEST(LotwSignedFile, ReadsPlainAndPackedFilesAndRefusesBrokenOnes)
{
    const QByteArray plain = "<TQSL_IDENT:4>stub\n<Rec_Type:5>tCERT<eor>\n"
                             "<Rec_Type:8>tCONTACT<CALL:5>DL1AB<BAND:3>20M<MODE:2>CW<QSO_DATE:10>2024-05-01"
                             "<QSO_TIME:9>12:34:56Z<eor>\n";
    TLotwSignedFile f;
    ASSERT_TRUE(f.ReadBytes(plain));
    ASSERT_EQ(f.Contacts().size(), 1u);
    EXPECT_EQ(f.Contacts()[0].Time, QTime(12, 34));
    EXPECT_EQ(f.Contacts()[0].BandCode, 8);
    EXPECT_FALSE(f.ReadBytes(QByteArray("\x1f\x8b\x08\x00garbage", 12)));
}
