#include "core/Settings.h"
#include "core/SettingsEmailDialog.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

namespace vexta {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(SettingsFileName());
        QFile::remove(TPasswordVault::KeyFileName());
    }
    static QString FileText()
    {
        QFile f(SettingsFileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(SettingsTest, FreshFileGivesTheDefaults)
{
    TSettings s;
    EXPECT_EQ(s.windowTitle(), "Settings");
    const TStationCoords c = s.GetStationCoords();
    EXPECT_EQ(c.LatDegrees, 39);
    EXPECT_EQ(c.LongDegrees, 95);
    EXPECT_EQ(c.LatMinutes + c.LatSeconds + c.LongMinutes + c.LongSeconds, 0);
    EXPECT_DOUBLE_EQ(c.Latitude(), 39.0);
    EXPECT_DOUBLE_EQ(c.Longitude(), 95.0);
    EXPECT_EQ(s.GetSpotTimeout(), 15);
    EXPECT_DOUBLE_EQ(s.GetSpotTimeoutDays(), 15.0 / 1440.0);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_EQ(s.GetCwMessage(n).Name, "Msg " + QString::number(n));
        EXPECT_TRUE(s.GetCwMessage(n).Text.isEmpty());
    }
    EXPECT_TRUE(s.GetEmailHost().isEmpty());
    EXPECT_TRUE(s.GetEmailPassword().isEmpty());
    EXPECT_FALSE(s.GetEmailAuthenticate());
    EXPECT_EQ(s.GetRadioOptions().BandPort, 0);
    EXPECT_EQ(s.GetRadioOptions().SO2RPort, 0);
    EXPECT_TRUE(s.GetAdifFieldName(1).isEmpty());
    EXPECT_EQ(s.GetMarginOffsets().TopText, "0");
    EXPECT_EQ(s.GetMarginOffsets().Top, 0.0);
}

TEST_F(SettingsTest, CwMessagesOutsideOneToTenAreNamedByNumber)
{
    TSettings s;
    TGenCwMessages m = s.GetCwMessages();
    m[0] = {"CQ", "CQ CQ DE VX1X"};
    m[9] = {"TU", "TU 73"};
    s.SaveCwMessages(m);
    struct Case {
        int n;
        QString name, text;
    };
    const Case cases[] = {{0, "Message 0", ""},  {11, "Message 11", ""}, {-1, "Message -1", ""},
                          {1, "CQ", "CQ CQ DE VX1X"}, {10, "TU", "TU 73"},   {5, "Msg 5", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.GetCwMessage(c.n).Name, c.name) << c.n;
        EXPECT_EQ(s.GetCwMessage(c.n).Text, c.text) << c.n;
    }
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("GenCwMsgs", "Message10", ""), "TU 73");
}

TEST_F(SettingsTest, SaversWriteTheirSectionsAndReload)
{
    TSettings s;
    s.SaveRadioOptions({2, 1});
    s.SaveAdifFieldNames({"SIG", "SIG_INFO", "", "", "MY_SIG"});
    s.SaveSpotTimeout(30);
    s.SaveMarginOffsets({0, 0, "1.25", "-0.5"});
    TStationCoords c;
    c.LatDegrees = -33, c.LatMinutes = 52, c.LongDegrees = -151, c.LongMinutes = 12, c.LongSeconds = 30;
    s.SaveStationCoords(c);

    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("RadioOptions", "BandPort", 0), 2);
    EXPECT_EQ(ini.ReadString("Adif", "Field2", ""), "SIG_INFO");
    EXPECT_EQ(ini.ReadInteger("BandMap", "Timeout", 0), 30);
    EXPECT_EQ(ini.ReadString("QSL", "LeftMargin", ""), "-0.5");
    EXPECT_EQ(ini.ReadInteger("Coords", "LongDegrees", 0), -151);

    TSettings again;
    EXPECT_EQ(again.GetRadioOptions().SO2RPort, 1);
    EXPECT_EQ(again.GetAdifFieldName(5), "MY_SIG");
    EXPECT_TRUE(again.GetAdifFieldName(0).isEmpty());
    EXPECT_TRUE(again.GetAdifFieldName(6).isEmpty());
    EXPECT_EQ(again.GetSpotTimeout(), 30);
    EXPECT_DOUBLE_EQ(again.GetMarginOffsets().Top, 1.25);
    EXPECT_DOUBLE_EQ(again.GetMarginOffsets().Left, -0.5);
    EXPECT_NEAR(again.GetStationCoords().Latitude(), -(33 + 52 / 60.0), 1e-9);
    EXPECT_NEAR(again.GetStationCoords().Longitude(), -(151 + 12 / 60.0 + 30 / 3600.0), 1e-9);
}

TEST_F(SettingsTest, MarginTextThatIsNoNumberGivesZeroAndKeepsTheText)
{
    TIniFile ini(SettingsFileName());
    ini.WriteString("QSL", "TopMargin", "abc");
    ini.WriteString("QSL", "LeftMargin", "2.5x");
    TSettings s;
    EXPECT_EQ(s.GetMarginOffsets().Top, 0.0);
    EXPECT_EQ(s.GetMarginOffsets().TopText, "abc");
    EXPECT_EQ(s.GetMarginOffsets().Left, 0.0);
    EXPECT_EQ(s.GetMarginOffsets().LeftText, "2.5x");
}

TEST_F(SettingsTest, HemisphereAtZeroDegreesIsKeptAndOlderFilesReadBySign)
{
    struct Case {
        QString latDeg, latHemi, longDeg, longHemi;
        bool south, east;
    };
    const Case cases[] = {
        {"0", "S", "0", "E", true, true},    {"0", "N", "0", "W", false, false},
        {"0", "", "0", "", false, false},    {"-10", "", "-5", "", true, true},
        {"10", "S", "5", "E", false, false},  // the sign of non-zero degrees decides
    };
    for (const Case& c : cases) {
        QFile::remove(SettingsFileName());
        TIniFile ini(SettingsFileName());
        ini.WriteString("Coords", "LatDegrees", c.latDeg);
        ini.WriteString("Coords", "LatMinutes", "30");
        ini.WriteString("Coords", "LongDegrees", c.longDeg);
        ini.WriteString("Coords", "LongMinutes", "15");
        if (!c.latHemi.isEmpty())
            ini.WriteString("Coords", "LatHemisphere", c.latHemi);
        if (!c.longHemi.isEmpty())
            ini.WriteString("Coords", "LongHemisphere", c.longHemi);
        TSettings s;
        const TStationCoords got = s.GetStationCoords();
        EXPECT_EQ(got.Latitude() < 0, c.south) << c.latDeg.toStdString() << c.latHemi.toStdString();
        EXPECT_EQ(got.Longitude() < 0, c.east) << c.longDeg.toStdString() << c.longHemi.toStdString();
    }
}

TEST_F(SettingsTest, PasswordIsStoredSealedAndReadBackClear)
{
    {
        TSettings s;
        ASSERT_TRUE(s.SaveEmailSettings({"smtp.example.org", "op@example.org", "op", "Tr0ub4dor&3", true}));
        EXPECT_EQ(s.GetEmailPassword(), "Tr0ub4dor&3");
    }
    const QString text = FileText();
    EXPECT_TRUE(text.contains("smtp.example.org"));
    EXPECT_FALSE(text.contains("Tr0ub4dor"));
    const QString stored = TIniFile(SettingsFileName()).ReadString("EMail", "Password", "");
    EXPECT_TRUE(TPasswordVault::IsProtected(stored));

    TSettings fresh;
    EXPECT_EQ(fresh.GetEmailPassword(), "Tr0ub4dor&3");
    EXPECT_EQ(fresh.GetEmailUsername(), "op");
    EXPECT_TRUE(fresh.GetEmailAuthenticate());
}

TEST_F(SettingsTest, OlderClearPasswordIsReadAndSealedAtTheNextSave)
{
    TIniFile ini(SettingsFileName());
    ini.WriteString("EMail", "Host", "mail.example.net");
    ini.WriteString("EMail", "Password", "hunter2");
    TSettings s;
    EXPECT_EQ(s.GetEmailPassword(), "hunter2");
    ASSERT_TRUE(s.SaveEmailSettings(s.GetEmailData()));
    EXPECT_FALSE(FileText().contains("hunter2"));
    EXPECT_EQ(s.GetEmailPassword(), "hunter2");
    EXPECT_EQ(TSettings().GetEmailPassword(), "hunter2");
}

TEST_F(SettingsTest, EmailDialogMasksThePasswordAndSavesThroughTheStore)
{
    TSettings s;
    ASSERT_TRUE(s.SaveEmailSettings({"h", "a@b", "u", "pw1", false}));
    ScriptedMessages script;
    TEMailSettings dialog(s);
    EXPECT_EQ(dialog.windowTitle(), "Email settings");
    EXPECT_EQ(dialog.Password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.Password()->displayText().contains("pw1"), false);
    dialog.Host()->setText("smtp.new");
    dialog.Password()->setText("pw2");
    dialog.Authenticate()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(s.GetEmailHost(), "smtp.new");
    EXPECT_EQ(s.GetEmailPassword(), "pw2");
    EXPECT_FALSE(FileText().contains("pw2"));
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(SettingsTest, PickColorReturnsTheChoiceOrTheGivenColourOnCancel)
{
    TSettings s;
    auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(QColor(10, 20, 30));
            ok ? dialog->accept() : dialog->reject();
        });
    };
    answer(true);
    EXPECT_EQ(s.PickColor(Qt::red), QColor(10, 20, 30));
    answer(false);
    EXPECT_EQ(s.PickColor(Qt::green), QColor(Qt::green));
}

}  // namespace
}  // namespace vexta
