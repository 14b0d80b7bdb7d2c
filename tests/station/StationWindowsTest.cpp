// The station windows offscreen: the port registry and its window, the radio control window driving a
// simulated radio, the radio options dialog through the settings store, and rotor pointing by band.
#include "core/Bands.h"
#include "core/Settings.h"
#include "core/StationLinks.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/ComPortAssign.h"
#include "station/Keyer.h"
#include "station/PortRegistry.h"
#include "station/RadioControl.h"
#include "station/RadioForm.h"
#include "station/RotorControl.h"
#include "station/Rotator.h"
#include "station/StationWindows.h"
#include "station/rotors/RotorProtocol.h"
#include "tests/station/PtySimulator.h"
#include "tests/station/StationTestSupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace test;

TEST(PortRegistry, OwnersAndPrinterPortAddresses)
{
    TPortRegistry registry;
    registry.AssignPort(0, "Radio 1");
    registry.AssignPort(33, "Radio 1");
    registry.AssignPort(4, "Radio 1");
    registry.AssignPort(4, "CW Keyer 1");  // the later owner replaces the earlier
    registry.ReleasePort("Radio 1");
    EXPECT_EQ(registry.PortOwner(4), "CW Keyer 1");
    EXPECT_EQ(registry.PortOwner(40), "");
    registry.LoadAddresses();
    EXPECT_EQ(registry.LptData(1), 0x378);
    EXPECT_EQ(registry.LptStatus(1), 0x379);
    EXPECT_EQ(registry.LptControl(2), 0x27A);
}

TEST(PortAssignments, ShowsOwnersAndKeepsTheAddressInForceOnABadEntry)
{
    ScriptedMessages messages;
    PortRegistry().AssignPort(3, "Rotor #1");
    TComPortAssign window;
    PortRegistry().AssignPort(4, "CW Keyer 1");
    window.show();  // filled as it shows, with what holds then
    EXPECT_EQ(window.Table()->item(2, 1)->text(), "Rotor #1");
    EXPECT_EQ(window.Table()->item(3, 1)->text(), "CW Keyer 1");
    window.Lpt1Edit()->setText("3BC");
    window.Lpt2Edit()->setText("27G");
    EXPECT_FALSE(window.Save());
    EXPECT_TRUE(messages.LastText().contains("27G"));
    EXPECT_EQ(PortRegistry().LptBase(2), 0x278);
    window.Lpt2Edit()->setText("278");
    auto* device = qobject_cast<QComboBox*>(window.Table()->cellWidget(4, 0));
    ASSERT_NE(device, nullptr);
    device->setCurrentText("/dev/ttyUSB1");
    EXPECT_TRUE(window.Save());
    EXPECT_EQ(PortRegistry().LptBase(1), 0x3BC);
    EXPECT_EQ(PortRegistry().LptControl(1), 0x3BE);
    EXPECT_EQ(PortRegistry().DevicePath(5), "/dev/ttyUSB1");
}

// Saved before it was ever shown (its controls not made yet), the window writes what is in force.
TEST(PortAssignments, ASaveBeforeAnyShowingKeepsTheDevices)
{
    ScriptedMessages messages;
    TIniFile(SettingsFileName()).WriteString("ComPorts", "Device7", "/dev/ttyACM0");
    PortRegistry().LoadAddresses();
    TComPortAssign window;
    EXPECT_EQ(window.findChild<QTableWidget*>(), nullptr) << "its controls wait for its showing";
    EXPECT_TRUE(window.Save()) << messages.LastText().toStdString();
    EXPECT_EQ(PortRegistry().DevicePath(7), "/dev/ttyACM0");
    EXPECT_EQ(PortRegistry().LptBase(1), 0x378);
}

// The keyer runs from its core at once; its configuration window makes its controls when first shown and
// shows the settings and the speed the core has then.
TEST(Keyer, TheConfigurationWindowMakesItsControlsAtItsFirstShowing)
{
    ScriptedMessages messages;
    TWindowRegistry windows;
    TKeyer keyer(windows, nullptr, false);
    EXPECT_EQ(keyer.findChild<QLabel*>(), nullptr);
    const int speed = keyer.CwSpeed();
    keyer.StepSpeed(0);
    keyer.show();
    ASSERT_NE(keyer.findChild<QLabel*>(), nullptr);
    bool shown = false;
    for (QLabel* label : keyer.findChildren<QLabel*>())
        shown = shown || label->text() == QString::number(keyer.CwSpeed()) + " WPM";
    EXPECT_TRUE(shown) << "the speed stepped before the showing";
    EXPECT_NE(keyer.CwSpeed(), speed);
    const TKeyerSettings controls = keyer.ControlSettings();
    EXPECT_EQ(controls.Weighting, keyer.Core().Settings().Weighting);
    EXPECT_EQ(controls.Repeat, keyer.Core().Settings().Repeat);
    EXPECT_EQ(controls.Config(1).Port, keyer.Core().Settings().Config(1).Port);
    keyer.close();
    keyer.Shutdown();
}

// The logbook's side of the radio: what the tool bar shows.
struct TLogbookDouble : IBusWindow, IRadioDisplayFollower, IRotorHeadingFollower {
    bool ExecuteAction(TCommandAction&) override { return false; }
    void ShowRadio(const QString& f, const QString& m) override { radio = f + " " + m; }
    void ShowRotorHeading(const QString& h) override { heading = h; }
    QString radio, heading;
};

TEST(RadioControl, ATypedFrequencyTunesTheRadioAndItsReadingReachesTheLogbook)
{
    ScriptedMessages messages;
    AppRunning = true;
    TPtySimulator radio;
    radio.PlugInto(1);
    QByteArray reply = "IF00007025500" + QByteArray(24, '0') + ";";
    reply[29] = '3';
    radio.Answer("IF;", reply);
    ConfigureRadio(1, 2, 1, [](TRadioSettings& s) { s.Polling = 0; });
    // Nothing left on by an earlier test of the same process: radio 2 and the band data.
    ConfigureRadio(2, 0, 0);
    TIniFile(SettingsFileName()).WriteInteger("RadioOptions", "BandPort", 0);
    TWindowRegistry windows;
    auto* logbook = new TLogbookDouble;
    windows.SetCreator(TWindowId::Logbook2, [logbook] { return std::unique_ptr<IBusWindow>(logbook); });
    windows.Create(TWindowId::Logbook2);
    TRadioControl control(windows);
    control.SelectRadio(1);
    IRadioLink& link = control;
    EXPECT_EQ(link.CurrentRadio(), 1);
    ASSERT_TRUE(link.TuneToText("7025.5", 0));
    ASSERT_TRUE(radio.WaitForBytes(14));
    EXPECT_EQ(radio.Received().left(14), "FA00007025500;");
    // The link polls after its 5 s hold; its reading shows in the logbook and in the window.
    ASSERT_TRUE(WaitUntil([&] { return logbook->radio == "7025.5 CW"; }, 10000));
    EXPECT_EQ(control.findChild<QLabel*>("Freq1")->text(), "7025.5");
    // A radio's settings window, never shown, makes its controls when asked and shows the reading then.
    EXPECT_EQ(control.RadioForm(1)->findChild<QComboBox*>(), nullptr);
    EXPECT_EQ(control.RadioForm(1)->FreqDisplay()->text(), "7025.5");
    EXPECT_EQ(control.RadioForm(1)->PortList()->currentIndex(), 1);
    EXPECT_EQ(control.RadioForm(1)->ModelList()->currentIndex(), 2);
    // The lamp speaks for a radio with a port; radio 2 has none, so its lamp is greyed, not red.
    EXPECT_TRUE(control.RadioForm(1)->Lamp()->isEnabled());
    EXPECT_EQ(control.RadioForm(1)->Lamp()->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_FALSE(control.RadioForm(2)->Lamp()->isEnabled());
    EXPECT_NE(control.RadioForm(2)->Lamp()->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(messages.Texts().empty()) << messages.LastText().toStdString();
    control.CloseWindow();
    AppRunning = false;
}

TEST(RadioControl, RemovingARadioAsksAndLeavesItAbsent)
{
    ScriptedMessages messages;
    TWindowRegistry windows;
    TRadioControl control(windows);
    messages.Answer(mrYes);
    control.RemoveRadio(2);
    EXPECT_EQ(messages.LastText(), "Are you sure you want to remove Radio #2?");
    EXPECT_EQ(control.RadioForm(2), nullptr);
    control.RemoveRadio(2);
    EXPECT_EQ(messages.LastText(), "Radio #2 is not installed");
    TCallBandMode request;
    request.FreqHz = "7050000";
    control.TuneRadio(request, 2);  // an absent radio: nothing happens
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadInteger("Radio2", "Make", -1), 0);
}

TEST(RadioOptions, TheSettingsStoreOpensTheStationsDialog)
{
    TWindowRegistry windows;
    RegisterStation(windows);
    TSettings settings;
    bool opened = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->windowTitle() == "Radio Options") {
                opened = true;
                dialog->findChild<QComboBox*>("BandDataPort")->setCurrentIndex(2);
                dialog->findChild<QComboBox*>("So2rPort")->setCurrentIndex(1);
                dialog->accept();
            }
        }
    });
    settings.ShowRadioOptions();
    EXPECT_TRUE(opened);
    EXPECT_EQ(settings.GetRadioOptions().BandPort, 2);
    EXPECT_EQ(settings.GetRadioOptions().SO2RPort, 1);
}

// A demo rotor of that number and name in the settings file, serving a band (a band index) when given.
void ConfigureDemoRotor(int rotor, const QString& name, int bandIndex = -1)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("Rotor", "Rotor" + QString::number(rotor) + "Type", rtDemo);
    ini.WriteString("Rotor", "Rotor" + QString::number(rotor) + "Name", name);
    if (bandIndex >= 0)
        ini.WriteInteger("Rotor", "Assign" + QString::number(bandIndex), 1 << (rotor - 1));
    ini.Commit();
}

TEST(RotorControl, PointsTheRotorOfTheBandAndPublishesItsHeading)
{
    ScriptedMessages messages;
    AppRunning = true;
    ConfigureDemoRotor(2, "Tribander", 4);  // 20 m
    TWindowRegistry windows;
    auto* logbook = new TLogbookDouble;
    windows.SetCreator(TWindowId::Logbook2, [logbook] { return std::unique_ptr<IBusWindow>(logbook); });
    windows.Create(TWindowId::Logbook2);
    TRotator rotator;
    TRotorControl control(rotator, windows);
    EXPECT_EQ(control.RememberedRotor(4), "Tribander");

    control.PointRotor("45", bc20m);
    EXPECT_EQ(rotator.Rotor(2)->DemoTarget(), 225);
    control.PointRotor("360", bc20m);  // not a heading: nothing
    EXPECT_EQ(rotator.Rotor(2)->DemoTarget(), 225);
    control.PointRotor("90", bc40m);
    EXPECT_EQ(messages.LastText(), "No Rotor assigned to this band: 40");

    control.FollowBand(bc20m);
    EXPECT_EQ(control.RotorList()->currentText(), "Tribander");
    rotator.Rotor(2)->ShowHeading(45);
    control.Publish();
    EXPECT_EQ(logbook->heading, "45");
    control.HeadingEdit()->setText("400");
    control.Commit();
    EXPECT_EQ(messages.LastText(), "Invalid heading. Heading must be between 0 and 359");
    AppRunning = false;
}

// The rotors run from the start; their pages, made as the window first shows, show them as they are
// then and follow them on.
TEST(Rotator, PagesMadeAtTheFirstShowingShowTheRunningRotors)
{
    ScriptedMessages messages;
    AppRunning = true;
    ConfigureDemoRotor(3, "Beam");
    TRotator rotator;
    ASSERT_TRUE(rotator.Rotor(3)->TimerRunning());
    rotator.Rotor(3)->ShowHeading(45);
    rotator.show();
    auto* heading = rotator.findChild<QLabel*>("Heading3");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "45");
    rotator.Rotor(3)->ShowHeading(400);  // no heading: the display clears
    EXPECT_EQ(heading->text(), "");
    rotator.Rotor(3)->ShowHeading(90);
    EXPECT_EQ(heading->text(), "90");
    const QList<QLineEdit*> names = heading->parentWidget()->findChildren<QLineEdit*>();
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.front()->text(), "Beam");
    EXPECT_TRUE(messages.Texts().empty()) << messages.LastText().toStdString();
    AppRunning = false;
}

}  // namespace
}  // namespace vexta
