// Commands of the contest window's menus: the contest's messages dialog and what the next key sends, the
// items that open the program's other windows, the section list, the program's date format, the QSO
// number box, and the valid multipliers its common set-up makes.
#include "tests/contest/ContestWindowSupport.h"

#include "contest/CWMsgs.h"
#include "contest/ContestLogFields.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "core/Editor.h"
#include "platform/IniFile.h"
#include "platform/TableModel.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QToolBar>

#include <algorithm>

namespace vexta::test {
namespace {

using ContestWindowCommands = TContestWindowFixture;

TEST_F(ContestWindowCommands, TheMessagesDialogFromTheMenuSetsF1AndTheNextEnterInCqModeSendsIt)
{
    // The menu item has to exist, or the dialog below could never open and OnModal's timer would
    // keep polling with nothing to act on.
    ASSERT_NE(form->Action(cmd::contest::EditMessages), nullptr);
    // This is armed before the trigger because trigger blocks inside the dialog's exec. Every 5 ms
    // the timer checks whether a TCWMsgs is the active modal widget, then fills it and stops.
    OnModal<TCWMsgs>([](TCWMsgs* dialog) {
        dialog->MessageEdit(1)->setText("CQ CQ TEST DL1ABC");
        dialog->MessageEdit(2)->setText("@ 5NN #");
        // The CQ role takes index 1 and the exchange role index 2, so CQ mode sends the first
        // message and the exchange the second, as the keyer checks below show.
        dialog->RoleBox(TContestMessages::rlCq)->setCurrentIndex(1);
        dialog->RoleBox(TContestMessages::rlExchange)->setCurrentIndex(2);
        dialog->accept();
    });
    form->Action(cmd::contest::EditMessages)->trigger();
    // The modal dialog held activation, so keys sent through Focus() would miss the call box until
    // the window is active again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get())) << "the keyboard is back in the window";

    // In CQ mode, Enter on an empty call box sends the CQ message.
    form->ExecuteAction(cmd::contest::CqMode);
    Line().CallBox()->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(keyer.sent, QStringList{"CQ CQ TEST DL1ABC"}) << "the CQ message the dialog saved";
    Type("K1ABC");
    Key(Qt::Key_Return);
    // The exchange message "@ 5NN #" is sent with "@" as the typed call and "#" as this QSO's
    // number, the first, giving "K1ABC 5NN 1".
    EXPECT_EQ(keyer.sent.value(1), "K1ABC 5NN 1");
    // The dialog wrote the contest's section: a new window of the contest sends the same.
    EXPECT_EQ(TIniFile(SettingsFileName()).ReadString("CQ WPX", "Message1", {}), "CQ CQ TEST DL1ABC");

    // Cancel changes nothing the window sends.
    OnModal<TCWMsgs>([](TCWMsgs* dialog) {
        // Reopening shows the values the first dialog saved, not the fixture's "CQ TEST DL1XX".
        EXPECT_EQ(dialog->MessageEdit(1)->text(), "CQ CQ TEST DL1ABC") << "the dialog shows the contest's messages";
        dialog->MessageEdit(1)->setText("NOT SENT");
        dialog->reject();
    });
    form->Action(cmd::contest::EditMessages)->trigger();
    // Message 1 still sends the saved text, so the rejected edit reached neither the window nor
    // its messages.
    form->ExecuteAction(cmd::contest::SendMessage(1));
    EXPECT_EQ(keyer.sent.last(), "CQ CQ TEST DL1ABC");
}

TEST_F(ContestWindowCommands, ItemsOfTheOtherWindowsGoToTheControlPanel)
{
    struct TItem {
        int code;
        const char* key;
    };
    // Each item pairs a command code with its expected shortcut. An empty key gives an empty
    // QKeySequence, so those items must have no shortcut.
    const TItem items[] = {
        {cmd::ShowLogbook, "Ctrl+L"},    {cmd::ShowCluster, "Ctrl+U"},      {cmd::ShowDigitalTerminal, "Ctrl+Y"},
        {cmd::ShowKeyer, ""},            {cmd::ShowTrackers, ""},           {cmd::ShowCountryData, ""},
        {cmd::ShowRadioDisplay, ""},     {cmd::ShowDxMonitor, ""},          {cmd::ShowSubBands, ""},
        {cmd::ShowCwKeyboard, "Ctrl+K"}, {cmd::ShowAddressLookup, ""},      {cmd::ShowCountryGridInfo, "F6"},
        {cmd::SetFrequency, "Ctrl+F"},   {cmd::SelectRadio1, "Shift+F1"},   {cmd::SelectRadio2, "Shift+F2"},
        {cmd::FlipRadios, ""},           {cmd::RestoreFrequency, "Ctrl+R"}};
    for (const TItem& item : items) {
        // The command code is traced so a failure names the item.
        SCOPED_TRACE(item.code);
        QAction* action = form->Action(item.code);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), QKeySequence(item.key));
        // Clearing before each trigger proves that exactly one code, the item's own, reaches the
        // control panel.
        panelCodes.clear();
        action->trigger();
        EXPECT_EQ(panelCodes, std::vector<int>{item.code});
    }
    // A shortcut typed into the call box reaches the control panel too.
    panelCodes.clear();
    Line().CallBox()->setFocus();
    // Ctrl+L goes to the focused call box, as a typed key would.
    QTest::keyClick(Focus(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(panelCodes, std::vector<int>{cmd::ShowLogbook});
    // The shortcut is taken as a command and adds no text to the call.
    EXPECT_TRUE(Line().CallBox()->text().isEmpty());
}

// The keyer's speed sits between its two tool buttons, which go to the control panel as F7 and F8 do.
// A new window makes line 1 the active one: a radio hub on radio 2 is told to select radio 1.
TEST_F(ContestWindowCommands, TheSpeedButtonsStepTheKeyerAndANewWindowSelectsRadioOne)
{
    QToolBar* tools = nullptr;
    // If more than one toolbar is titled "Tools", the last one found is used.
    for (QToolBar* bar : form->findChildren<QToolBar*>())
        if (bar->windowTitle() == "Tools")
            tools = bar;
    ASSERT_TRUE(tools);
    const QList<QAction*> actions = tools->actions();
    // -1 marks an action that was not found; the assertions below then fail.
    qsizetype down = -1, speed = -1, up = -1;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (actions[i]->data().toInt() == cmd::CwSpeedDown)
            down = i;
        if (actions[i]->data().toInt() == cmd::CwSpeedUp)
            up = i;
        // The speed label is recognised by its text "28", the speed the recording keyer's CwSpeed
        // reports.
        if (auto* label = qobject_cast<QLabel*>(tools->widgetForAction(actions[i])); label && label->text() == "28")
            speed = i;
    }
    ASSERT_GE(down, 0);
    // The label must sit right after the down button, and the up button right after the label.
    EXPECT_EQ(speed, down + 1);
    EXPECT_EQ(up, speed + 1);
    for (const auto& [at, code] : {std::pair{down, cmd::CwSpeedDown}, std::pair{up, cmd::CwSpeedUp}}) {
        panelCodes.clear();
        QWidget* button = tools->widgetForAction(actions[at]);
        ASSERT_TRUE(button && button->isVisible());
        // A real mouse click on the visible button, not a trigger, checks the widget the toolbar
        // shows.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(panelCodes, std::vector<int>{code});
    }

    // With radio 2 current, a new window sends SelectRadio1 once. With radio 1 current, it sends
    // none.
    for (const int current : {2, 1}) {
        radio.current = current;
        panelCodes.clear();
        // The window is rebuilt without asking for a new log. Its start-up codes land in the
        // freshly cleared panelCodes.
        Open(false);
        EXPECT_EQ(std::count(panelCodes.begin(), panelCodes.end(), cmd::SelectRadio1), current == 2 ? 1 : 0) << current;
    }
}

TEST_F(ContestWindowCommands, SectionAbbreviationsShowTheSuppliedList)
{
    form->Action(cmd::contest::SectionAbbreviations)->trigger();
    TEditor* viewer = form->SectionViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowTitle().left(27), "Arrl Section Abbreviations");
    // On failure, the first 200 characters of the list are printed to show what was loaded.
    EXPECT_TRUE(viewer->Memo()->toPlainText().contains("EMA")) << viewer->Memo()->toPlainText().left(200).toStdString();
    viewer->close();
}

TEST_F(ContestWindowCommands, TheDateLineAndTheGridFollowTheProgramsDateFormat)
{
    LogQso("K1ABC", "5");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    // The date label is compared with the current UTC date.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const QDate logged = Row(1).Date;
    int dateColumn = -1;
    // The date column is found by its field name, so the column order does not matter.
    for (int c = 0; c < form->QsoModel()->columnCount(); ++c)
        if (form->QsoModel()->ColumnField(c) == "Date")
            dateColumn = c;
    ASSERT_GE(dateColumn, 0);
    // The options' index: 7 "yyyy-mm-dd", 9 "dd-mmm-yyyy", 0 "mm/dd/yy".
    for (auto [index, pattern] : {std::pair{7, "yyyy-MM-dd"}, std::pair{9, "dd-MMM-yyyy"}, std::pair{0, "MM/dd/yy"}}) {
        SCOPED_TRACE(pattern);
        // The format index is written to the settings first. DateFormatChanged then makes the
        // window read it again and redraw both the label and the grid.
        TIniFile(SettingsFileName()).WriteInteger("Options", "DateFormat", index);
        form->ExecuteBusAction(cmd::DateFormatChanged);
        EXPECT_EQ(form->DateLabel()->text(), QLocale::c().toString(today, pattern));
        const QString shown = form->QsoModel()->data(form->QsoModel()->index(0, dateColumn)).toString();
        EXPECT_EQ(shown, QLocale::c().toString(logged, pattern));
        // The column shows a date whole, a December one too, beside the cell's margins.
        const QString december = QLocale::c().toString(QDate(2024, 12, 28), pattern);
        EXPECT_GE(form->QsoGrid()->columnWidth(dateColumn),
                  form->QsoGrid()->fontMetrics().horizontalAdvance(december) + 8);
    }
}

TEST_F(ContestWindowCommands, ClickingTheQsoNumberAsksForTheNextOne)
{
    config.SerialNumbers = true;
    // Serial numbers are switched on in the config, and the entry layout is applied again so the
    // QSO number label shows.
    form->ApplyEntryLayout();
    // The answer is queued before the click, so the input prompt the click opens gets "250".
    messages.Input(QString("250"));
    QTest::mouseClick(form->SerialLabel(), Qt::LeftButton);
    EXPECT_EQ(form->NextSerial(), 250);
    ASSERT_FALSE(messages.Log().empty());
    // The last logged message must be an input prompt.
    EXPECT_TRUE(messages.Log().back().input);
    EXPECT_EQ(form->SerialLabel()->text(), "250");
}

TEST_F(ContestWindowCommands, ToggleInTheGridEditsItsCellsUntilTheLineIsCleared)
{
    LogQso("K1ABC", "5");
    ASSERT_EQ(form->LogFrame().GetQsoCount(), 1);
    TDBGridOD* grid = form->QsoGrid();
    QAbstractItemModel* shown = grid->model();
    int field1 = -1;
    for (int c = 0; c < shown->columnCount(); ++c)
        if (form->QsoModel()->ColumnField(c) == "Field1")
            field1 = c;
    ASSERT_GE(field1, 0);
    grid->setFocus();
    // Outside the grid the command switches the radios; inside it the cells open.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_TRUE(panelCodes.empty());
    ASSERT_TRUE(form->IsGridEditing());
    grid->setCurrentIndex(shown->index(0, field1));
    // A key typed on the grid opens the cell's editor, which takes the focus. The later Type goes
    // there, so the cell holds "1" then "4", that is "14".
    QTest::keyClicks(grid, "1");
    ASSERT_NE(Focus(), grid) << "typing opened the cell's editor";
    Type("4");
    Key(Qt::Key_Return);
    QApplication::processEvents();  // the view hands the edit over from the event loop
    // On failure, the model's last edit error is printed.
    EXPECT_EQ(Row(1).Field1, "14") << form->QsoModel()->LastEditError().toStdString();
    EXPECT_EQ(form->LogFrame().GetQsoCount(), 1) << "Enter in the grid saved no QSO";

    // Escape clears the line: the grid is read-only again and "," switches radios.
    grid->setFocus();
    // Escape on the grid clears the line and also ends grid editing.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form->IsGridEditing());
    // With editing off, "," typed on the grid goes to the control panel as ToggleRadios.
    Type(",");
    EXPECT_EQ(panelCodes, std::vector<int>{cmd::ToggleRadios});
    Line().CallBox()->setFocus();
    form->ExecuteAction(cmd::ToggleRadios);
    // The command run from the call box adds a second ToggleRadios after the first.
    EXPECT_EQ(panelCodes, (std::vector<int>{cmd::ToggleRadios, cmd::ToggleRadios}));
}

// The common set-up of the valid multipliers, as the module's InitContest runs it.
TEST_F(ContestWindowCommands, TheCommonSetUpMakesTheValidMultipliers)
{
    struct TCase {
        const char* name;
        bool states, excludeAkHi, sections, dc;
        std::vector<const char*> valid, invalid;
    };
    // Each case sets the states, exclude-AK/HI, sections and DC flags, then lists the multipliers
    // that must and must not be valid.
    const std::vector<TCase> cases = {
        {"states", true, false, false, false, {"AK", "HI", "MA", "WY"}, {"DC", "EMA", "DX"}},
        {"lower 48", true, true, false, false, {"MA", "WY"}, {"AK", "HI", "DC"}},
        {"states and DC", true, true, false, true, {"MA", "DC"}, {"AK", "HI"}},
        {"sections", false, false, true, false, {"EMA", "SFL", "ONE"}, {"MA", "DC"}},
        {"sections and DC", false, false, true, true, {"EMA", "DC", "AK"}, {"MA", "NY"}},
        {"neither", false, false, false, false, {}, {"MA", "EMA"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        config.UseStates = c.states;
        config.ExcludeAKHI = c.excludeAkHi;
        config.UseSections = c.sections;
        config.IncludeDC = c.dc;
        // The valid list is rebuilt from the config on each call, so no case inherits the one
        // before.
        form->InitContestBase();
        for (const char* mult : c.valid)
            EXPECT_TRUE(form->Mults().IsValidMult(mult)) << mult;
        for (const char* mult : c.invalid)
            EXPECT_FALSE(form->Mults().IsValidMult(mult)) << mult;
    }
    config.UseStates = true;
    config.ExcludeAKHI = false;
    config.IncludeDC = false;
    form->InitContestBase();
    // All states, with AK and HI kept and DC left out, count 50.
    EXPECT_EQ(form->Mults().ValidMults().size(), 50);

    // Without the section list: said, and the list stays empty.
    config.UseStates = false;
    config.UseSections = true;
    // Section.lst is removed from the program folder, its name matched without regard to case.
    ASSERT_TRUE(QFile::remove(FindFileNoCase(ProgramDir(), "Section.lst")));
    // Old messages are cleared, so the last text can only come from this set-up.
    messages.Clear();
    form->InitContestBase();
    EXPECT_TRUE(form->Mults().ValidMults().isEmpty());
    EXPECT_EQ(messages.LastText(), "File Section.lst not found");
}

}  // namespace
}  // namespace vexta::test
