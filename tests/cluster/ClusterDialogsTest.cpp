#include "tests/cluster/ClusterTestSupport.h"

#include "cluster/ClusterSettings.h"
#include "cluster/PortSettings.h"
#include "cluster/SendDxSpot.h"
#include "cluster/SpotTimeout.h"
#include "core/Settings.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/PasswordVault.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>

using namespace vexta;
using namespace vexta::test;

namespace {

// Runs the dialog's Execute with the fields typed in and OK pressed once it shows.
QStringList ExecuteWith(TSendDxSpot& dialog, const QString& freq, const QString& call, const QString& notes)
{
    QStringList sent;
    dialog.SetSpotSender([&sent](const QString& text) { sent << text; });
    QTimer::singleShot(0, &dialog, [&] {
        if (!freq.isNull())
            dialog.FreqEdit()->setText(freq);
        dialog.CallEdit()->setText(call);
        dialog.NotesEdit()->setText(notes);
        dialog.accept();
    });
    dialog.Execute();
    return sent;
}

}  // namespace

TEST(SendDxSpot, RefusesShortFrequenciesAndCallsAndSendsTheSpotTextOtherwise)
{
    ScriptedMessages script;
    TSendDxSpot dialog;
    dialog.SetRadio([] { return nullptr; });
    struct Case {
        const char* freq;
        const char* call;
        const char* notes;
        const char* sent;
        const char* error;
    };
    const Case cases[] = {
        {"7.0", "DL1ABC", "", nullptr, "Invalid frequency"},
        {"7025", "D", "", nullptr, "Invalid call"},
        {"7025", "DL1ABC", "", "DX DL1ABC 7025 ", nullptr},
        {"14025.0", "JA1XYZ", "UP 2", "DX JA1XYZ 14025.0 UP 2", nullptr},
    };
    for (const Case& c : cases) {
        script.Clear();
        const QStringList sent = ExecuteWith(dialog, c.freq, c.call, c.notes);
        EXPECT_EQ(sent, c.sent ? QStringList{c.sent} : QStringList()) << c.freq << " " << c.call;
        EXPECT_EQ(script.LastText(), c.error ? QString(c.error) : QString()) << c.freq << " " << c.call;
    }
}

TEST(SendDxSpot, TakesTheCurrentRadiosFrequencyOrKeepsWhatWasTyped)
{
    ScriptedMessages script;
    TRadioDouble radio;
    TSendDxSpot dialog;
    dialog.SetRadio([&radio] { return &radio; });
    dialog.FreqEdit()->setText("21025.0");
    dialog.CallEdit()->setText("OLD");
    dialog.Prepare();  // no radio answers: the frequency stays
    EXPECT_EQ(dialog.FreqEdit()->text(), "21025.0");
    EXPECT_TRUE(dialog.CallEdit()->text().isEmpty());

    radio.current.Connected = true;
    radio.current.DisplayFreq = "14195.0";
    const QStringList sent = ExecuteWith(dialog, QString(), "K1ABC", "");
    EXPECT_EQ(sent, QStringList{"DX K1ABC 14195.0 "});
    QString text;
    dialog.GetSpotText(text);
    EXPECT_EQ(text, "DX K1ABC 14195.0 ");
}

TEST(SpotTimeout, OkStoresTheMinutesForTheNextAgeOutPass)
{
    TSettings settings;
    settings.LoadAll();
    EXPECT_EQ(settings.GetSpotTimeout(), 15);
    TSpotTimeout::Install();
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        auto* dialog = qobject_cast<TSpotTimeout*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_EQ(dialog->Minutes()->value(), 15);
        EXPECT_EQ(dialog->Minutes()->minimum(), 1);
        EXPECT_EQ(dialog->Minutes()->maximum(), 60);
        dialog->Minutes()->setValue(1);
        dialog->accept();
    });
    settings.ShowSpotTimeout();  // the settings store opens the band map's dialog
    EXPECT_TRUE(opened);
    EXPECT_EQ(settings.GetSpotTimeout(), 1);
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadInteger("BandMap", "Timeout", 0), 1);
    {
        TSpotTimeout dialog(settings);
        dialog.Minutes()->setValue(30);
        dialog.reject();
    }
    EXPECT_EQ(settings.GetSpotTimeout(), 1);
}

TEST(ClusterSettings, TheRecordSurvivesASaveWithThePasswordSealedAndAnOldClearOneStillReads)
{
    EXPECT_EQ(LoadComSettings(3).Name, "Port 3");
    TComSettings s;
    s.ComPort = 2;
    s.BaudRate = 4800;
    s.Telnet = "dx.example.org";
    s.TelnetPort = "telnet";
    s.Name = "Local node";
    s.AutoLogin = true;
    s.Send1 = "N0CALL";
    s.Send2 = "s3cret";
    QString error;
    ASSERT_TRUE(SaveComSettings(3, s, {clBlack, clWhite}, &error)) << qPrintable(error);
    EXPECT_EQ(LoadComSettings(3), s);
    EXPECT_EQ(LoadTerminalColors(3).Foreground, clWhite);
    const TIniFile ini(SettingsFileName());
    const QString stored = ini.ReadString("Cluster", "Send2_3", "");
    EXPECT_TRUE(TPasswordVault::IsProtected(stored));
    EXPECT_FALSE(stored.contains("s3cret"));

    TIniFile(SettingsFileName()).WriteString("Cluster", "Send2_4", "clear-one");
    EXPECT_EQ(LoadComSettings(4).Send2, "clear-one");
}

TEST(PortSettings, StoredValuesWithoutAnEntryShowNoSelectionAndStoreZero)
{
    TPortSettings dialog;
    EXPECT_EQ(dialog.findChild<QComboBox*>(), nullptr) << "its controls wait until they are needed";
    TComSettings s;
    s.ComPort = 12;  // outside 0..8
    s.BaudRate = 1;  // the missing key's default
    s.DataBits = 1;
    s.StopBits = 0;
    s.Parity = 5;
    s.Send2 = "s3cret";
    dialog.LoadSettings(s);
    EXPECT_EQ(dialog.TypeList()->currentText(), "Disable");
    EXPECT_EQ(dialog.BaudList()->currentIndex(), -1);
    EXPECT_EQ(dialog.DataBitsList()->currentIndex(), -1);
    EXPECT_EQ(dialog.PasswordEdit()->echoMode(), QLineEdit::Password);
    const TComSettings stored = dialog.StoreSettings();
    EXPECT_EQ(stored.ComPort, kComDisabled);
    EXPECT_EQ(stored.BaudRate, 0);
    EXPECT_EQ(stored.DataBits, 0);
    EXPECT_EQ(stored.StopBits, 0);
    EXPECT_EQ(stored.Parity, 0);
    EXPECT_EQ(stored.Send2, "s3cret");

    dialog.TypeList()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.HostEdit()->isEnabled());
    EXPECT_FALSE(dialog.BaudList()->isEnabled());
    dialog.TypeList()->setCurrentText("COM 3");
    EXPECT_FALSE(dialog.HostEdit()->isEnabled());
    EXPECT_TRUE(dialog.ConnectEdit()->isEnabled());
    dialog.BaudList()->setCurrentText("2400");
    dialog.KeepAliveMinutes()->setValue(30);
    const TComSettings serial = dialog.StoreSettings();
    EXPECT_EQ(serial.ComPort, 3);
    EXPECT_EQ(serial.BaudRate, 2400);
    EXPECT_EQ(serial.TickleInt, 30);
}
