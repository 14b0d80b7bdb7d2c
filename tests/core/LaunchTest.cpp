/*
 * Tests the TLaunch control panel on its own. SetUp builds a panel, adopts it into the registry as
 * Launch and makes it the main window; TearDown undoes the main window before destroying the
 * panel. The tests check the caption, the tags of the panel buttons and toolbar, the whole menu
 * tree with codes and shortcuts, bus traffic from clicks and the speed label, and closing.
 */
#include "tests/core/ShellFixture.h"

#include "core/CommandCodes.h"
#include "core/Launch.h"
#include "platform/IniFile.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

#include <map>

namespace vexta::test {
namespace {

class LaunchTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        panel = std::make_unique<TLaunch>(registry, &transport);
        registry.Adopt(TWindowId::Launch, panel.get());
        SetMainWindow(panel.get());
    }
    void TearDown() override
    {
        // The main window is cleared before the panel is destroyed, so nothing is left pointing at
        // the destroyed panel.
        SetMainWindow(nullptr);
        panel.reset();
    }
    // Every menu item as "Menu/Submenu/Caption".
    static void Collect(QMenu* menu, const QString& path, std::map<QString, QAction*>& out)
    {
        // Recurses into submenus, adding each title to the path, and skips separators. Captions
        // keep their & marks. An action that appears in two menus gets two keys, and a repeated
        // path keeps the last action.
        for (QAction* item : menu->actions()) {
            if (item->menu())
                Collect(item->menu(), path + "/" + item->menu()->title(), out);
            else if (!item->isSeparator())
                out[path + "/" + item->text()] = item;
        }
    }

    TRecordingTransport transport;
    std::unique_ptr<TLaunch> panel;
};

TEST_F(LaunchTest, PanelHasItsCaptionPanelsAndToolBar)
{
    EXPECT_EQ(panel->windowTitle(), "Vexta V10.0 Beta Control Panel");
    // Equal minimum and maximum sizes mean the panel cannot be resized.
    EXPECT_EQ(panel->minimumSize(), panel->maximumSize());
    EXPECT_FALSE(panel->windowFlags() & Qt::WindowMaximizeButtonHint);

    const std::pair<TLaunchPanel, std::pair<const char*, int>> panels[] = {
        {TLaunchPanel::Logbook, {"Logbook", cmd::ShowLogbook}},
        {TLaunchPanel::DxCluster, {"Dx Cluster", cmd::ShowCluster}},
        {TLaunchPanel::Contesting, {"Contesting", cmd::ShowContest}},
        {TLaunchPanel::Trackers, {"Trackers", cmd::ShowTrackers}},
        {TLaunchPanel::PskRtty, {"Psk/Rtty", cmd::ShowDigitalTerminal}},
        {TLaunchPanel::CountryData, {"Country Data", cmd::ShowCountryData}},
        {TLaunchPanel::SunriseSet, {"Sunrise/Set", cmd::ShowSunTimes}},
        {TLaunchPanel::DxAtlas, {"Dx Atlas", cmd::StartAtlas}},
    };
    for (const auto& [which, def] : panels) {
        EXPECT_EQ(panel->Panel(which)->text(), def.first);
        EXPECT_EQ(TagOf(panel->Panel(which)), def.second) << def.first;
    }

    auto* bar = panel->findChild<QToolBar*>("ToolBar");
    ASSERT_NE(bar, nullptr);
    QStringList tools;
    for (QAction* item : bar->actions())
        tools << (bar->widgetForAction(item) == panel->SpeedLabel() ? "[speed]" : item->text() + "=" +
                                                                                      QString::number(TagOf(item)));
    EXPECT_EQ(tools, QStringList({"A&uto Create=22011", "&New Log File=21001", "&Open Log File=21002",
                                  "CW Speed &Up=23012", "[speed]", "CW Speed &Down=23013", "UTC Clock=20048"}));
    EXPECT_EQ(panel->SpeedLabel()->toolTip(), "Cw Speed");
}

TEST_F(LaunchTest, MenuItemsCarryTheirCodesAndShortcuts)
{
    std::map<QString, QAction*> items;
    QStringList menus;
    for (QAction* top : panel->menuBar()->actions()) {
        menus << top->menu()->title();
        Collect(top->menu(), top->menu()->title(), items);
    }
    EXPECT_EQ(menus, QStringList({"&File", "Setup", "View", "Radio", "Messages", "Help"}));
    // The sum is counted per menu: File 4, Setup 14, View 16, Radio 6, Messages 2 + 30 + 4, Help
    // 13. Because a shared action has one path per menu, it counts once in each.
    EXPECT_EQ(items.size(), 4u + 14u + 16u + 6u + (2u + 30u + 4u) + 13u);

    struct Case {
        const char* path;
        int code;
        QKeySequence keys;
    };
    const Case cases[] = {
        {"&File/E&xit Vexta", cmd::ExitProgram, {}},
        {"Setup/C&W Keyer && PTT Control", cmd::ShowKeyer, {}},
        {"Setup/&Options", cmd::ShowProgramOptions, {}},
        {"View/Logbook ", cmd::ShowLogbook, QKeySequence("Ctrl+L")},
        {"View/C&ontest", cmd::ShowContest, QKeySequence("Ctrl+O")},
        {"View/Cw &Keyboard", cmd::ShowCwKeyboard, QKeySequence("Ctrl+K")},
        {"View/&Rotor Control", cmd::ShowRotorControl, QKeySequence("Shift+F11")},
        {"View/Lookup &Address", cmd::ShowAddressLookup, QKeySequence("F2")},
        {"Radio/&Toggle Radios", cmd::ToggleRadios, QKeySequence("Ins")},
        {"Radio/Restore Frequency", cmd::RestoreFrequency, QKeySequence("Ctrl+R")},
        {"Messages/&Record Voice Message/Voice Message #1&0", cmd::RecordVoiceMessage10, {}},
        {"Messages/Send C&w Message/Send CW Message #&1", cmd::SendCwMessage1, QKeySequence("Ctrl+F1")},
        {"Messages/Send &Voice Message/Send Voice Message #1&0", cmd::PlayVoiceMessage10,
         QKeySequence("Ctrl+Shift+F10")},
        {"Messages/&Abort Message", cmd::AbortMessage, QKeySequence("F9")},
        {"Messages/CW Speed &Down", cmd::CwSpeedDown, QKeySequence("Shift+F7")},
        {"Help/A&bout", cmd::ShowAbout, {}},
        {"Help/Control &Panel", cmd::help::ControlPanel, QKeySequence("F1")},
        {"Help/Station &Coordinates", cmd::help::StationCoordinates, {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(items.count(c.path)) << c.path;
        EXPECT_EQ(TagOf(items[c.path]), c.code) << c.path;
        EXPECT_EQ(items[c.path]->shortcut(), c.keys) << c.path;
    }
    // One command in two menus is one action, so no shortcut is ever ambiguous.
    EXPECT_EQ(items["View/Cw &Keyboard"], items["Messages/Cw &Keyboard"]);
    std::map<QKeySequence, QAction*> owners;
    for (const auto& [path, item] : items) {
        if (item->shortcut().isEmpty())
            continue;
        // emplace leaves an existing entry in place. A repeated shortcut is accepted only when it
        // belongs to the very same action.
        auto [it, fresh] = owners.emplace(item->shortcut(), item);
        EXPECT_TRUE(fresh || it->second == item) << path.toStdString() << " shares a shortcut";
    }
}

TEST_F(LaunchTest, ClickingAPanelOrItemSendsItsCodeOverTheBus)
{
    auto* logbook = Plug(TWindowId::Logbook2, true);
    // The keyer's speed is set first, so the label can show it once KeyerSpeedChanged is sent.
    Plug(TWindowId::Keyer)->speed = 32;

    QTest::mouseClick(panel->Panel(TLaunchPanel::Logbook), Qt::LeftButton);
    EXPECT_TRUE(log.contains("Logbook2: code 20001"));
    EXPECT_TRUE(logbook->Form()->isVisible());

    std::map<QString, QAction*> items;
    for (QAction* top : panel->menuBar()->actions())
        Collect(top->menu(), top->menu()->title(), items);
    items["Messages/CW Speed &Up"]->trigger();
    EXPECT_TRUE(log.contains("Keyer: code 23012"));
    // Sending KeyerSpeedChanged over the bus makes the panel read the keyer's speed into the
    // label.
    SendMsg(cmd::KeyerSpeedChanged);
    EXPECT_EQ(panel->SpeedLabel()->text(), "32");

    panel->show();
    AppRunning = true;
    // A tick only has an effect with the panel shown and AppRunning set; it recolours the Logbook
    // panel, checked here by colour.
    panel->Hub().TimerTick(0);
    EXPECT_EQ(panel->Panel(TLaunchPanel::Logbook)->palette().color(QPalette::Window), QColor(0x9D, 0xFF, 0x9D));
}

TEST_F(LaunchTest, ClosingThePanelSavesItsPlaceAndEndsTheProgram)
{
    Plug(TWindowId::Logbook2, true);
    Plug(TWindowId::RadioControl);
    bool ended = false;
    panel->SetOnClosed([&] { ended = true; });
    panel->show();
    panel->move(30, 40);
    AppRunning = true;

    // ExitProgram over the bus runs the whole close: the callback, hiding, clearing AppRunning,
    // the RadioControl shutdown and saving the panel's place.
    SendMsg(cmd::ExitProgram);

    EXPECT_TRUE(ended);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(AppRunning);
    EXPECT_TRUE(log.contains("RadioControl: Shutdown"));
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Launch", "Left", -1), panel->x());
    EXPECT_EQ(ini.ReadInteger("Launch", "Top", -1), panel->y());
    // The default is true, so reading false shows that the logbook's visibility was written.
    EXPECT_FALSE(ini.ReadBool("Logbook", "Visible", true));
}

}  // namespace
}  // namespace vexta::test
