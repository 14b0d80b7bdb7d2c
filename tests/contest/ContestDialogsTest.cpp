// The contest engine's dialogs and the "Zones Worked" window, driven offscreen as a user would.
#include "tests/contest/ContestTestSupport.h"
#include "tests/support/RecordingPanel.h"

#include "contest/CWMsgs.h"
#include "contest/ContestColors.h"
#include "contest/ContestDefaults.h"
#include "contest/ContestWindows.h"
#include "contest/Contesting.h"
#include "contest/MultsWindow.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "core/LaunchHub.h"
#include "core/Modes.h"
#include "core/SuppliedData.h"
#include "core/WindowRegistry.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableModel.h"
#include "platform/WinColor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace vexta::test {
namespace {

// Drives the contest dialogs and the Zones Worked window offscreen through their widgets.
// TContesting edits and validates the contest defaults and writes them to the Contesting section
// only on a valid OK. TCWMsgs keeps messages keyed per contest, and TContestColors picks colours
// through an injected picker and saves them. TMultsWindow shows the worked-zone table and sends
// its menu either to the contest window or to the main window as command codes. ScriptedMessages
// records message boxes so the tests read their text instead of blocking. SetUp writes valid US
// defaults before each test, and TearDown clears the global ContestActive that some tests set.
bool Lookup(const QString& name, TCountryData& data)
{
    // Only these two names resolve; any other, including the empty Country one test writes, fails.
    if (name != "United States" && name != "Hawaii")
        return false;
    data.Country = name;
    data.DxccNumber = name == "Hawaii" ? 110 : 291;
    data.Continent = name == "Hawaii" ? 5 : 4;
    return true;
}

void Click(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    // Clicking the real button runs the dialog's own accept or reject handling, as a user's click
    // would.
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

class ContestDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallSuppliedFile("Section.lst"));
        TIniFile ini(SettingsFileName());
        // The keys must be committed before any dialog constructor reads them.
        ini.BeginUpdate();
        ini.WriteString("Contesting", "Call", "W1AW");
        ini.WriteString("Contesting", "Station", "W1AW");
        ini.WriteString("Contesting", "Section", "CT");
        ini.WriteString("Contesting", "State", "CT");
        ini.WriteString("Contesting", "CQZone", "5");
        ini.WriteString("Contesting", "ITUZone", "8");
        ini.WriteString("Contesting", "Country", "United States");
        ini.Commit();
    }
    // ContestActive is global, so a test that sets it would otherwise change how the next test's
    // dialogs behave.
    void TearDown() override { ContestActive = false; }
};

TEST_F(ContestDialogs, ContestDefaultsRefuseBlueFieldsAndSaveGoodOnes)
{
    ScriptedMessages messages;
    TContesting dialog(Lookup);
    // The boxes are built only when Box() first asks for one, while the saved defaults are loaded
    // in the constructor already.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(), nullptr) << "its boxes wait until they are needed";
    EXPECT_EQ(dialog.GetMyDxccNumber(), 291);  // the defaults are read at once
    using B = TContestDefaults;
    EXPECT_EQ(dialog.Box(B::bxCall)->text(), "W1AW");
    EXPECT_EQ(dialog.Box(B::bxCountry)->text(), "United States");
    EXPECT_TRUE(dialog.Box(B::bxCountry)->isReadOnly());
    EXPECT_EQ(dialog.Box(B::bxCqZone)->maxLength(), 2);
    EXPECT_EQ(dialog.GetMyDxccNumber(), 291);
    EXPECT_TRUE(dialog.ValidateDefaults());
    dialog.open();

    dialog.Box(B::bxCall)->clear();
    // Typed text is upper-cased, giving "K1", two characters, under the three the call needs.
    QTest::keyClicks(dialog.Box(B::bxCall), "k1");
    EXPECT_EQ(dialog.Box(B::bxCall)->text(), "K1") << "upper case as typed";
    dialog.Box(B::bxCqZone)->setText("41");
    // One OK with two bad boxes gives one message naming both, marks both blue, keeps the dialog
    // open and writes nothing.
    Click(dialog, QDialogButtonBox::Ok);
    // The message names each blue field and what it must hold.
    EXPECT_EQ(messages.LastText(), "The blue fields have invalid data:\nCallsign: your call, at least 3 characters\n"
                                   "CQ Zone: a whole number from 1 to 40");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(TContesting::IsMarked(dialog.Box(B::bxCall)));
    EXPECT_TRUE(TContesting::IsMarked(dialog.Box(B::bxCqZone)));
    EXPECT_FALSE(TContesting::IsMarked(dialog.Box(B::bxSection)));
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Contesting", "Call", ""), "W1AW") << "nothing written";

    // keyClicks appends at the cursor, so the call becomes K1ABC. With zone 4 also valid, OK
    // accepts, clears the marks and saves.
    QTest::keyClicks(dialog.Box(B::bxCall), "abc");
    dialog.Box(B::bxCqZone)->setText("4");
    dialog.NameEdit()->setText("Hiram Percy Maxim");
    Click(dialog, QDialogButtonBox::Ok);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(TContesting::IsMarked(dialog.Box(B::bxCall)));
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("Contesting", "Call", ""), "K1ABC");
    EXPECT_EQ(ini.ReadString("Contesting", "CQZone", ""), "4");
    EXPECT_EQ(ini.ReadString("Contesting", "Name", ""), "Hiram Percy Maxim");
    EXPECT_EQ(ini.ReadInteger("Contesting", "CountryID", 0), 291);
    EXPECT_EQ(dialog.GetMyCqZone(), 4);

    // Cancel throws the edits away.
    dialog.open();
    dialog.Box(B::bxStation)->setText("XX");
    // Cancel reloads the boxes from the saved defaults, so "XX" is replaced by the saved station.
    Click(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.Box(B::bxStation)->text(), "W1AW");
}

TEST_F(ContestDialogs, AShortStationIsExplainedAndSetCountryClearsTheMarksItMendsAtOnce)
{
    // An empty country makes bxCountry fail beside the short station; the message lists Station
    // before Country.
    TIniFile(SettingsFileName()).WriteString("Contesting", "Country", "");
    ScriptedMessages messages;
    TContesting dialog(Lookup);
    // PickCountry replaces the interactive country chooser with a fixed answer.
    dialog.PickCountry = [] { return QString("Hawaii"); };
    dialog.open();
    using B = TContestDefaults;
    dialog.Box(B::bxStation)->setText("W1");
    Click(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(messages.LastText(),
              "The blue fields have invalid data:\n"
              "Station: the station's call that the contest summaries print, at least 3 characters\n"
              "Country: choose yours with Set Country");
    EXPECT_TRUE(TContesting::IsMarked(dialog.Box(B::bxCountry)));
    // Set Country validates again at once: the country mark clears while the still-short station
    // stays marked.
    dialog.SetCountryButton()->click();
    EXPECT_FALSE(TContesting::IsMarked(dialog.Box(B::bxCountry)));
    EXPECT_TRUE(TContesting::IsMarked(dialog.Box(B::bxStation))) << "still too short";
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ContestDialogs, SetCountryAndThePositionRules)
{
    ScriptedMessages messages;
    TContesting dialog(Lookup);
    dialog.PickCountry = [] { return QString("Hawaii"); };
    dialog.open();
    dialog.SetCountryButton()->click();
    using B = TContestDefaults;
    EXPECT_EQ(dialog.Box(B::bxCountry)->text(), "Hawaii");
    EXPECT_EQ(dialog.Box(B::bxSection)->text(), "HI");
    EXPECT_EQ(dialog.Box(B::bxState)->text(), "HI");
    EXPECT_EQ(dialog.GetMyDxccNumber(), 110);
    // An empty pick counts as cancelled.
    dialog.PickCountry = [] { return QString(); };
    dialog.SetCountryButton()->click();
    EXPECT_EQ(dialog.Box(B::bxCountry)->text(), "Hawaii") << "a cancelled pick changes nothing";

    dialog.PositionCountBox()->setValue(3);
    // A number above the count shows the setter's message, and the spin box snaps back to the
    // count, 3.
    dialog.PositionNumberBox()->setValue(5);
    EXPECT_EQ(messages.LastText(), "Position number cannot be more than Total Positions");
    EXPECT_EQ(dialog.PositionNumberBox()->value(), 3);
    // A count below the number 3 is refused and the spin box returns to 3.
    dialog.PositionCountBox()->setValue(2);
    EXPECT_EQ(messages.LastText(), "Position Count cannot be less than Position Number");
    EXPECT_EQ(dialog.PositionCountBox()->value(), 3);

    // While a contest runs, a new network role waits for the module's restart.
    ContestActive = true;
    // With a contest active, a changed network mode on OK gives exactly one notice, yet the mode
    // is still saved along with the rest, such as the Section that Set Country preset to HI.
    dialog.NetworkModeBox()->setCurrentText("Master");
    messages.Clear();
    Click(dialog, QDialogButtonBox::Ok);
    ASSERT_EQ(messages.Count(), 1);
    EXPECT_EQ(messages.LastText(), "Network settings will be applied until contest module is restarted");
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Contesting", "NetworkMode", ""), "Master");
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("Contesting", "Section", ""), "HI");
}

TEST_F(ContestDialogs, ContestDefaultsComeThroughTheControlPanel)
{
    TWindowRegistry registry;
    RegisterContestWindows(registry);
    registry.Create(TWindowId::Contesting);
    ASSERT_NE(qobject_cast<TContesting*>(registry.Form(TWindowId::Contesting)), nullptr);
    TLaunchHub hub(registry, nullptr, nullptr);
    // SendMsg reaches the hub only while it is the main window, and the hub opens the dialog from
    // the registry.
    SetMainWindow(&hub);
    int shown = 0;
    for (bool active : {false, true}) {
        ContestActive = active;
        // If the command opens the modal dialog, this timer fires inside its event loop and
        // rejects it. If the command shows nothing, processEvents runs the timer, which finds no
        // TContesting, so nothing is counted and no timer is left for the next pass.
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<TContesting*>(QApplication::activeModalWidget())) {
                ++shown;
                dialog->reject();
            }
        });
        SendMsg(cmd::ShowContestDefaults);
        QApplication::processEvents();
    }
    SetMainWindow(nullptr);
    EXPECT_EQ(shown, 1) << "only while no contest window would show it";
}

// The sections ARRL publishes for its contests: the ARRL sections and those of Radio Amateurs of Canada
// since its realignment of 2023-01-01 (NB and NS for MAR, GH for GTA, TER for NT), 85 in all.
const QStringList kPublishedSections{
    "CT",  "EMA", "ME",  "NH",  "RI",  "VT",  "WMA", "ENY", "NLI", "NNJ", "NNY", "SNJ", "WNY", "DE",  "EPA",
    "MDC", "WPA", "AL",  "GA",  "KY",  "NC",  "NFL", "PR",  "SC",  "SFL", "TN",  "VA",  "VI",  "WCF", "AR",
    "LA",  "MS",  "NM",  "NTX", "OK",  "STX", "WTX", "EB",  "LAX", "ORG", "PAC", "SB",  "SCV", "SDG", "SF",
    "SJV", "SV",  "AK",  "AZ",  "EWA", "ID",  "MT",  "NV",  "OR",  "UT",  "WWA", "WY",  "MI",  "OH",  "WV",
    "IL",  "IN",  "WI",  "CO",  "IA",  "KS",  "MN",  "MO",  "ND",  "NE",  "SD",  "NL",  "NS",  "PE",  "NB",
    "QC",  "ONE", "ONN", "ONS", "GH",  "MB",  "SK",  "AB",  "BC",  "TER"};

// The list of the sections of 2012 to 2019, as a program folder of an earlier release holds it.
QByteArray EarlierSectionList()
{
    // Builds the earlier list from the current one: three sections are removed, two are renamed
    // back and MAR is inserted before NL, so 85 entries become 83.
    QStringList old = kPublishedSections;
    old.removeOne("NS");
    old.removeOne("PE");
    old.removeOne("NB");
    old.replace(old.indexOf("GH"), "GTA");
    old.replace(old.indexOf("TER"), "NT");
    old.insert(old.indexOf("NL"), "MAR");
    return old.join('\n').toLatin1() + '\n';
}

void WriteSectionList(const QByteArray& bytes)
{
    // An ASSERT here returns only from this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    QFile file(FindFileNoCase(ProgramDir(), "Section.lst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST_F(ContestDialogs, TheCurrentSectionListComesWithTheProgramAndTheUsersOwnStandsOverIt)
{
    QSet<QString> sections;
    // The installed copy must equal the published list exactly.
    ASSERT_TRUE(TContestDefaults::ReadSectionList(sections));
    EXPECT_EQ(sections, QSet<QString>(kPublishedSections.begin(), kPublishedSections.end()));

    // An earlier release's copy gives way to the current list when the contest window is first made.
    ASSERT_NO_FATAL_FAILURE(WriteSectionList(EarlierSectionList()));
    ASSERT_TRUE(TContestDefaults::ReadSectionList(sections));
    // The earlier copy is confirmed in place before the window is made, so the later check shows
    // that the window replaced it.
    ASSERT_TRUE(sections.contains("MAR"));
    {
        // Making the Contesting window is what replaces the list; the registry goes away at the
        // end of the block.
        TWindowRegistry registry;
        RegisterContestWindows(registry);
        registry.Create(TWindowId::Contesting);
    }
    ASSERT_TRUE(TContestDefaults::ReadSectionList(sections));
    EXPECT_EQ(sections.size(), 85);
    EXPECT_TRUE(sections.contains("NB") && sections.contains("GH") && !sections.contains("MAR"));

    // A list of the user's own stays, the earlier sections and all.
    const QByteArray own = EarlierSectionList() + "YT\n";
    ASSERT_NO_FATAL_FAILURE(WriteSectionList(own));
    {
        TWindowRegistry registry;
        RegisterContestWindows(registry);
        registry.Create(TWindowId::Contesting);
    }
    QFile file(FindFileNoCase(ProgramDir(), "Section.lst"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), own);
    ASSERT_TRUE(TContestDefaults::ReadSectionList(sections));
    EXPECT_TRUE(sections.contains("YT") && sections.contains("MAR"));
}

TEST_F(ContestDialogs, ContestMessagesPerContest)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    // MessageAlt5 is read back as message 10. A TUMsgNum of 9 is beyond F5 and reads as no role.
    ini.WriteString("CQ Worldwide", "Message1", "CQ TEST @");
    ini.WriteString("CQ Worldwide", "MessageAlt5", "QRZ?");
    ini.WriteInteger("CQ Worldwide", "CQMsgNum", 1);
    ini.WriteInteger("CQ Worldwide", "TUMsgNum", 9);
    ini.Commit();

    TCWMsgs dialog;
    EXPECT_EQ(dialog.windowTitle(), "CW / RTTY Messages");
    dialog.LoadMessages("CQ Worldwide");
    EXPECT_EQ(dialog.MessageEdit(1)->text(), "CQ TEST @");
    EXPECT_EQ(dialog.GetMessage(10), "QRZ?");
    EXPECT_EQ(dialog.GetMessage(11), "");
    EXPECT_EQ(dialog.CqMessageNumber(), 1);
    EXPECT_EQ(dialog.TuMessageNumber(), 0) << "a role beyond F5 is none";
    // A CQMsgNum of 1 shows in the role box as F1 Message.
    EXPECT_EQ(dialog.RoleBox(TContestMessages::rlCq)->currentText(), "F1 Message");

    dialog.open();
    // Message text is upper-cased when saved, and role index 2 is stored as ExchgMsgNum 2.
    QTest::keyClicks(dialog.MessageEdit(2), "5nn #");
    dialog.RoleBox(TContestMessages::rlExchange)->setCurrentIndex(2);
    Click(dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog.GetMessage(2), "5NN #");
    EXPECT_EQ(dialog.ExchangeMessageNumber(), 2);
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("CQ Worldwide", "Message2", ""), "5NN #");
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadInteger("CQ Worldwide", "ExchgMsgNum", 0), 2);

    dialog.open();
    dialog.MessageEdit(1)->setText("CHANGED");
    // Cancel reloads the saved messages, dropping "CHANGED".
    Click(dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog.MessageEdit(1)->text(), "CQ TEST @");
    // LoadMessages switches to another contest's section; Sweepstakes has no keys, so the boxes
    // are empty.
    dialog.LoadMessages("Sweepstakes");
    EXPECT_EQ(dialog.MessageEdit(1)->text(), "") << "each contest has its own messages";
}

TEST_F(ContestDialogs, ContestColorsPickAndSave)
{
    std::vector<QColor> offered;
    // The picker records the colour it is offered and answers yellow on its first call and dark
    // blue after, matching the order of the two clicks below.
    TContestColors dialog([&offered](const QColor& color) {
        offered.push_back(color);
        return offered.size() == 1 ? QColor(Qt::yellow) : QColor(Qt::darkBlue);
    });
    EXPECT_EQ(dialog.Colors().PanelColor, WinColorToQColor(TContestColorSet::DefaultPanelColor));
    EXPECT_EQ(dialog.GridSample()->text(), "    Log  Colors");
    dialog.TextColorButton()->click();
    dialog.PanelColorButton()->click();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], WinColorToQColor(TContestColorSet::DefaultPanelColor)) << "opened on the current colour";
    EXPECT_EQ(dialog.GridSample()->palette().color(QPalette::WindowText), QColor(Qt::yellow));
    EXPECT_EQ(dialog.PanelSample()->palette().color(QPalette::Window), QColor(Qt::darkBlue));
    // Colours are saved as integers in WinColor form under Foreground and PanelColor, and Load
    // turns them back into QColor values.
    ASSERT_TRUE(dialog.SaveColors());
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("Contesting", "Foreground", 0), QColorToWinColor(Qt::yellow));
    EXPECT_EQ(ini.ReadInteger("Contesting", "PanelColor", 0), QColorToWinColor(Qt::darkBlue));
    EXPECT_EQ(TContestColorSet::Load().Foreground, QColor(Qt::yellow));
}

TEST_F(ContestDialogs, ZonesWorkedShowsTheTableAndSendsItsMenu)
{
    TContestConfig config;
    config.ZoneCount = 3;
    config.ZoneMapTitle = "CQ Zones";
    config.MultRule = 2;
    TMults mults(config);
    TContestWindowDouble contest;
    TMultsWindow window(mults, &contest);
    EXPECT_EQ(window.windowTitle(), "Zones Worked");
    window.SetMapTitle(config.ZoneMapTitle);
    EXPECT_EQ(window.windowTitle(), "CQ Zones <Ctrl-V>");
    ASSERT_TRUE(mults.CreateMultTable(QDir(ProgramDir()).filePath("Zones_C8.db")));
    // Zone 2 booked on 40 m CW fills row 1 under the 40 column, index 3; the next band column
    // stays empty.
    mults.MarkZone("2", bc40m, mdCW, TMults::maBook);
    window.show();
    TTableModel* model = window.Grid()->TableModel();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->columnCount(), 7);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "CQ Z");
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "40");
    EXPECT_EQ(model->data(model->index(1, 3)).toString(), "X");
    EXPECT_EQ(model->data(model->index(1, 4)).toString(), "");
    EXPECT_EQ(window.Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Pending layout is processed before column positions are measured.
    QApplication::processEvents();
    EXPECT_LE(window.Grid()->columnViewportPosition(6) + window.Grid()->columnWidth(6),
              window.Grid()->viewport()->width())
        << "the six bands show without scrolling";

    std::vector<int> codes;
    TRecordingPanel panel;
    panel.codes = &codes;
    SetMainWindow(&panel);
    // Band map, spots and partials become calls on the contest window; Contest, Cluster and
    // Logbook go to the main window as ShowContest, ShowCluster and ShowLogbook.
    for (int code : {cmd::mults_window::BandMap, cmd::mults_window::Contest, cmd::mults_window::ContestSpots,
                     cmd::mults_window::PartialCalls, cmd::mults_window::Cluster, cmd::mults_window::Logbook})
        window.MenuItem(code)->trigger();
    SetMainWindow(nullptr);
    EXPECT_EQ(contest.calls, (std::vector<QString>{"band map", "spots", "partials"}));
    EXPECT_EQ(codes, (std::vector<int>{cmd::ShowContest, cmd::ShowCluster, cmd::ShowLogbook}));
    EXPECT_EQ(window.MenuItem(cmd::mults_window::PartialCalls)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    // Closing stores the geometry under NeededMults, so the moved left edge and the height must
    // read back.
    window.move(window.x() + 7, window.y());
    const QPoint at = window.pos();
    window.close();
    EXPECT_FALSE(window.isVisible()) << "closing only hides it";
    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadInteger("NeededMults", "Left", -1), at.x());
    EXPECT_EQ(ini.ReadInteger("NeededMults", "Height", -1), window.height());
}

}  // namespace
}  // namespace vexta::test
