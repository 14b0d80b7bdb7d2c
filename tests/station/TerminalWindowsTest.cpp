// What an operator does in the small station windows, offscreen: the radio window chooses a radio and
// shows its reading; the digital window's capture dialogs, macro editor, paste and its commands to the
// other windows; the message bar; the CW keyboard; the general CW messages editor.
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/CwKeyboard.h"
#include "station/FldigiEngine.h"
#include "station/GeneralCwMessages.h"
#include "station/MRtty.h"
#include "station/MessageBtns.h"
#include "station/RadioForm.h"
#include "station/ShowMacro.h"
#include "tests/station/FakeXmlRpcServer.h"
#include "tests/station/KeyingTestSupport.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"
#include "tests/support/RecordingPanel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace vexta {
namespace {

using namespace test;

// The control panel's part: every code sent to the main window is recorded.
struct TerminalWindowsTest : ::testing::Test {
    // Installs the recording panel as the main window, so every code a window sends ends up in
    // sent. It also creates the keyer double through the registry, so windows that look up the
    // Keyer find it.
    void SetUp() override
    {
        AppRunning = true;
        panel.codes = &sent;
        SetMainWindow(&panel);
        windows.SetCreator(TWindowId::Keyer, [] { return std::make_unique<TKeyerDouble>(); });
        windows.Create(TWindowId::Keyer);
        // This pointer does not own the keyer, because the registry holds the window. It stays
        // valid only while windows lives.
        keyer = dynamic_cast<TKeyerDouble*>(windows.Get(TWindowId::Keyer));
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so they are reset here: the main window, the
        // DigitalMode the CW keyboard test sets, and AppRunning. The main window is cleared before
        // the member panel is destroyed.
        SetMainWindow(nullptr);
        DigitalMode = 0;
        AppRunning = false;
    }
    // An RTTY window whose engine is a stand-in fldigi on loopback.
    std::unique_ptr<TMRTTY> RttyWindow()
    {
        // The engine's port is the fixture's fake fldigi server, so a window made here must not
        // outlive the fixture.
        auto engine = std::make_shared<TFldigiEngine>();
        TFldigiEngine::TConfig config;
        config.Port = fldigi.Port();
        config.Program = "no-such-digital-engine";
        engine->SetConfig(config);
        return std::make_unique<TMRTTY>(engine, windows);
    }
    static void Execute(IBusWindow& window, int code)
    {
        // Builds a bare action carrying only the code and ignores whether the window handled it.
        TCommandAction action{code};
        window.ExecuteAction(action);
    }
    // Runs what a modal dialog opened by act needs, then closes it by handle's choice.
    template <class Dialog>
    void WithDialog(const std::function<void()>& act, const std::function<void(Dialog&)>& handle)
    {
        // The single-shot timer is queued before act(), so it runs inside the modal loop that act
        // opens. A failed ASSERT leaves only the lambda, so seen stays false and the EXPECT below
        // reports it.
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            handle(*dialog);
        });
        act();
        EXPECT_TRUE(seen);
    }

    // messages and files hold the scripted answers for message boxes and file dialogs. Each Answer
    // call queues one reply.
    ScriptedMessages messages;
    ScriptedFileDialogs files;
    TFakeXmlRpcServer fldigi;
    // panel.codes points here, and sent is declared before panel, so it is destroyed after it.
    std::vector<int> sent;
    TRecordingPanel panel;
    TWindowRegistry windows;
    TKeyerDouble* keyer = nullptr;
};

TEST_F(TerminalWindowsTest, TheRadioWindowTakesAModelAndAPortAndShowsTheRadiosReading)
{
    TPtySimulator radio;
    radio.PlugInto(3);
    // The frequency field 00014195000 is 14,195,000 Hz, which the form is expected to show as
    // "14195.0".
    radio.Answer("IF;", "IF00014195000" + QByteArray(16, '0') + "20" + QByteArray(6, '0') + ";");
    TRadioForm form(1);
    form.InitRadio();
    // With manual ticks the link polls only when the test calls Tick.
    form.Link().SetManualTicks(true);
    EXPECT_EQ(form.windowTitle(), "Radio 1");
    EXPECT_FALSE(form.ApplyButton()->isEnabled());
    form.ModelList()->setCurrentIndex(2);  // Kenwood
    form.PortList()->setCurrentIndex(3);   // COM3
    ASSERT_TRUE(form.ApplyButton()->isEnabled());
    QTest::mouseClick(form.ApplyButton(), Qt::LeftButton);
    EXPECT_FALSE(form.ApplyButton()->isEnabled());
    EXPECT_EQ(TRadioSettings::Load(1).Model, 2);
    EXPECT_EQ(TRadioSettings::Load(1).Port, 3);
    // Runs kInitialHold + 1 ticks, so the hold before the first poll has passed.
    for (int i = 0; i <= TRadioLink::kInitialHold; ++i)
        form.Link().Tick();
    // Each round ticks once more to send a poll, and WaitUntil's processEvents lets the
    // simulator's reply arrive.
    ASSERT_TRUE(WaitUntil([&] {
        form.Link().Tick();
        return form.FreqDisplay()->text() == "14195.0";
    }, 5000)) << form.FreqDisplay()->text().toStdString();
    EXPECT_EQ(form.Lamp()->palette().color(QPalette::Window), QColor(0, 255, 0)) << "connected";
    EXPECT_TRUE(messages.Texts().empty()) << messages.LastText().toStdString();
    // Closes the port before the simulator at the end of it is destroyed.
    form.Link().CloseRadio();
}

TEST_F(TerminalWindowsTest, TheDigitalWindowCapturesToAFileItAsksBeforeOverwritingAndOffersToShowIt)
{
    auto window = RttyWindow();
    const QString file = Folders.CaptureDir + "/Rtty.cap";
    // Creates the file, so that StartCapture meets an existing file and asks before overwriting.
    QFile(file).open(QIODevice::WriteOnly);
    // The file exists: not overwritten without a yes.
    files.Answer(file);
    // Queued answers: the file dialog returns file, and the overwrite question gets No, so capture
    // must not start.
    messages.Answer(mrNo);
    Execute(*window, cmd::digital::StartCapture);
    EXPECT_EQ(files.Log().back().caption, "Save RTTY Capture File");
    EXPECT_EQ(messages.LastText(), file + " already exists. OVERWRITE?");
    EXPECT_FALSE(window->Terminal().Capturing());

    files.Answer(file);
    messages.Answer(mrYes);
    Execute(*window, cmd::digital::StartCapture);
    ASSERT_TRUE(window->Terminal().Capturing());
    EXPECT_EQ(window->StatusPanel(0)->text(), "Capturing to " + file);
    // The received "\r" becomes "\r\n" in the file. "K" has no line end and is written only when
    // the capture closes.
    for (QChar c : QString("CQ DE DL1ABC\rK"))
        window->Terminal().ReceiveChar(c);
    // No viewing while capturing.
    Execute(*window, cmd::digital::ViewCapture);
    EXPECT_EQ(messages.LastText(), "You cannot view a capture file while capturing is in progress");
    // This No answers the close's question about viewing the data, so no viewer opens.
    messages.Answer(mrNo);
    Execute(*window, cmd::digital::CloseCapture);
    EXPECT_EQ(messages.LastText(), "Do you wish to view the captured data?");
    EXPECT_FALSE(window->Terminal().Capturing());
    EXPECT_TRUE(window->StatusPanel(0)->text().isEmpty());
    QFile captured(file);
    ASSERT_TRUE(captured.open(QIODevice::ReadOnly));
    EXPECT_EQ(captured.readAll(), "CQ DE DL1ABC\r\nK") << "the line in progress is written at the close";
}

TEST_F(TerminalWindowsTest, TheMacroEditorTakesOnlyWhatRttyCanSendAndPasteQueuesTheLines)
{
    auto window = RttyWindow();
    // A right press on macro button 2 opens the editor modally. The handler fills it in and
    // accepts it.
    WithDialog<TShowMacro>(
        [&] { QTest::mousePress(window->MacroButton(2), Qt::RightButton); },
        [](TShowMacro& editor) {
            EXPECT_EQ(editor.windowTitle(), "Edit Macro #2");
            editor.findChild<QLineEdit*>()->setText("CQ");
            editor.TextEdit()->clear();
            editor.TextEdit()->setFocus();
            // The doubled backslash is one backslash. The editor is expected to upper-case the
            // text and drop ~ and {, leaving "\\" and @.
            QTest::keyClicks(editor.TextEdit(), "cq de \\ ~k");
            QTest::keyClick(editor.TextEdit(), Qt::Key_Return);
            QTest::keyClicks(editor.TextEdit(), "@ pse{");
            editor.accept();
        });
    EXPECT_EQ(window->MacroButton(2)->text(), "CQ");
    QFile file(ProgramDir() + "/RttyMacro2.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splits on an optional "\r" before "\n", so either line end passes. The first line is the
    // button name and the rest is the macro text.
    EXPECT_EQ(QString::fromLatin1(file.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
              (QStringList{"CQ", "CQ DE \\ K", "@ PSE"}))
        << "upper-cased; ~ and { have no five-bit code";

    // Paste: each non-empty line queued with its line end, trailing blanks cut.
    QApplication::clipboard()->setText("RYRY  \n\nDE VX1ABC\n");
    // Finds the action by its menu text, including the & mnemonic.
    for (QAction* a : window->menuBar()->findChildren<QAction*>())
        if (a->text() == "&Paste")
            a->trigger();
    // From "RYRY  \n\nDE VX1ABC\n": the blank line is skipped, the trailing spaces are cut, and
    // each line is queued with "\r".
    EXPECT_EQ(window->Terminal().Queue(), "RYRY\rDE VX1ABC\r");
    EXPECT_TRUE(window->OutgoingWindow()->toPlainText().contains("DE VX1ABC"));
}

TEST_F(TerminalWindowsTest, TheDigitalWindowsCommandsReachTheOtherWindows)
{
    auto window = RttyWindow();
    std::vector<int> expected{cmd::ShowBandMap,      cmd::ShowCountryData,     cmd::ShowSunTimes,
                              cmd::ShowDxMonitor,    cmd::ShowTrackers,        cmd::ShowAddressLookup,
                              cmd::QrzWebLookup,     cmd::ShowCountryGridInfo, cmd::SelectRadio1,
                              cmd::SelectRadio2,     cmd::FlipRadios,          cmd::ToggleRadios,
                              cmd::RestoreFrequency, cmd::RotateToHeading};
    // Triggers every tagged menu action in turn. Comparing the whole vector checks each code
    // reached the main window exactly once and in this order.
    for (int code : expected) {
        QAction* found = TaggedAction(window->menuBar(), code);
        ASSERT_NE(found, nullptr) << code;
        found->trigger();
    }
    EXPECT_EQ(sent, expected);
    sent.clear();
    // A click on the rotor heading opens rotor control.
    window->ShowRotorHeading("245");
    QToolButton* heading = nullptr;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == "245")
            heading = b;
    ASSERT_NE(heading, nullptr);
    QTest::mouseClick(heading, Qt::LeftButton);
    EXPECT_EQ(sent, std::vector<int>{cmd::ShowRotorControl});
}

TEST_F(TerminalWindowsTest, TheMessageBarSendsByModeAndFollowsTheRadioOnlyWithAuto)
{
    TMessageBtns bar(windows);
    // In CW a left press sends message 3 and a right press opens the CW messages. In Phone a left
    // press plays voice message 3 and a right press records message 7.
    bar.CwChoice()->setChecked(true);
    QTest::mousePress(bar.Button(3), Qt::LeftButton);
    QTest::mousePress(bar.Button(7), Qt::RightButton);
    bar.PhoneChoice()->setChecked(true);
    QTest::mousePress(bar.Button(3), Qt::LeftButton);
    QTest::mousePress(bar.Button(7), Qt::RightButton);
    EXPECT_EQ(sent, (std::vector<int>{cmd::SendCwMessage(3), cmd::ShowCwMessages, cmd::PlayVoiceMessage(3),
                                   cmd::RecordVoiceMessage(7)}))
        << "right click in CW edits the messages";

    // FollowMode changes the choice only while Auto is checked. Mode 1 gives CW, 6 gives Phone,
    // and 3 leaves the current choice.
    bar.FollowMode(1);
    EXPECT_TRUE(bar.PhoneChoice()->isChecked()) << "without Auto the choice stays";
    bar.AutoBox()->setChecked(true);
    bar.FollowMode(1);
    EXPECT_TRUE(bar.CwChoice()->isChecked());
    bar.FollowMode(3);  // RTTY: neither
    EXPECT_TRUE(bar.CwChoice()->isChecked());
    bar.FollowMode(6);
    EXPECT_TRUE(bar.PhoneChoice()->isChecked());
}

TEST_F(TerminalWindowsTest, TheCwKeyboardSendsMorseCharactersOrFeedsTheTerminalInUse)
{
    {
        // The inner block destroys this keyboard before the RTTY window and the second keyboard
        // are set up.
        TCwKeyboard keyboard(windows);
        keyboard.show();
        QTest::keyClicks(keyboard.TypingArea(), "cq&?");
        // The keyer double records the characters it was asked to send. & is typed into the area
        // but not sent.
        EXPECT_EQ(keyer->cwSent, "CQ?") << "upper-cased; & has no Morse character";
        EXPECT_EQ(keyboard.TypingArea()->toPlainText(), "CQ&?") << "every key is typed";
        QTest::keyClick(keyboard.TypingArea(), Qt::Key_Escape);
        EXPECT_FALSE(keyboard.isVisible());
    }
    // With the RTTY terminal in use the keys go into its transmission.
    windows.SetCreator(TWindowId::MRTTY, [this] { return std::unique_ptr<IBusWindow>(RttyWindow().release()); });
    windows.Create(TWindowId::MRTTY);
    auto* rtty = windows.As<TDigitalForm>(TWindowId::MRTTY);
    ASSERT_NE(rtty, nullptr);
    // With DigitalMode 3 the keyboard feeds the RTTY terminal instead of the keyer. TearDown
    // resets it to 0.
    DigitalMode = 3;
    keyer->cwSent.clear();
    TCwKeyboard keyboard(windows);
    keyboard.show();
    EXPECT_EQ(rtty->Terminal().State(), TDigitalTerminal::Transmitting);
    QTest::keyClicks(keyboard.TypingArea(), "de vx1");
    EXPECT_EQ(rtty->Terminal().Queue(), "DE VX1");
    EXPECT_TRUE(keyer->cwSent.isEmpty());
    QTest::keyClick(keyboard.TypingArea(), Qt::Key_Escape);
    // Escape moves the terminal to Draining, so the queued text is not dropped.
    EXPECT_EQ(rtty->Terminal().State(), TDigitalTerminal::Draining) << "what was typed still goes out";
}

TEST_F(TerminalWindowsTest, TheGeneralCwMessagesEditorStoresAllTenAndTellsTheBar)
{
    // The editor and the bar both use this registry-held TSettings, so the bar sees the names the
    // editor stores.
    windows.SetCreator(TWindowId::Settings, [] { return std::make_unique<TSettings>(); });
    windows.Create(TWindowId::Settings);
    TSettings& settings = *windows.As<TSettings>(TWindowId::Settings);
    {
        // The block ends the editor's life before its effects are checked.
        TGeneralCwMessages editor(settings);
        EXPECT_EQ(editor.windowTitle(), "General Cw Messages");
        editor.NameEdit(2)->clear();
        editor.TextEdit(2)->clear();
        QTest::keyClicks(editor.NameEdit(2), "tu");
        QTest::keyClicks(editor.TextEdit(2), "tu @ 5nn");
        EXPECT_EQ(editor.TextEdit(2)->text(), "TU @ 5NN") << "upper case only";
        // Store writes the ten messages to settings and sends CwMessagesSaved to the main window.
        editor.Store();
    }
    EXPECT_EQ(settings.GetCwMessage(2).Name, "TU");
    EXPECT_EQ(settings.GetCwMessage(2).Text, "TU @ 5NN");
    EXPECT_EQ(sent, std::vector<int>{cmd::CwMessagesSaved});
    // A fresh TSettings reads from the settings file, so this checks that the message was written
    // there.
    TSettings again;
    EXPECT_EQ(again.GetCwMessage(2).Text, "TU @ 5NN") << "kept in the settings file";
    // The bar takes the new names.
    TMessageBtns bar(windows);
    EXPECT_EQ(bar.Button(2)->text(), "TU");
}

}  // namespace
}  // namespace vexta
