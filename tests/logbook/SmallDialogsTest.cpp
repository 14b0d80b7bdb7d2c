/*
 * Drives the logbook's small dialogs through their public accessors and checks what each one hands
 * back or writes. The colour dialog reaches the settings file only on accept, and the date-range
 * entry checks that its day and month make a real date. The pick list, print destination chooser
 * and merge source chooser are each checked for the value they report. Most tests build a dialog
 * on its own, with ScriptedMessages capturing message texts for LastText. The column editor test
 * instead uses LogbookFixture, so its edits can be checked in the live grid's model and again in a
 * fresh TLogbook2 after SaveSettings.
 */
#include "tests/logbook/LogbookFixture.h"

#include "core/CommandCodes.h"
#include "logbook/ColumnEditor.h"
#include "logbook/EnterDate.h"
#include "logbook/LogColors.h"
#include "logbook/LogPrint.h"
#include "logbook/MergeLogSelect.h"
#include "logbook/PickList.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace vexta::test {
namespace {

TEST(LogColorsTest, PickedColoursReachTheSettingsOnlyOnOk)
{
    // Captures the messages the dialog shows, so a test can compare them through LastText.
    ScriptedMessages script;
    // The colour chooser is passed in as a callback; this one returns red for every pick, so any
    // colour button sets its row to clRed.
    TLogColors cancelled([](const QColor&) { return QColor(Qt::red); });
    // Rows that have not been picked start from the system window and window-text colours.
    EXPECT_EQ(cancelled.GridColor(1), clWindow);
    EXPECT_EQ(cancelled.GridFontColor(6), clWindowText);
    QTest::mouseClick(cancelled.BackgroundButton(2), Qt::LeftButton);
    // The pick shows on the dialog at once, before any OK.
    EXPECT_EQ(cancelled.GridColor(2), clRed);
    cancelled.reject();
    // Row 2's colours live in the Logbook2 section, so that section's absence shows reject dropped
    // the red background.
    EXPECT_FALSE(TIniFile(SettingsFileName()).SectionExists("Logbook2"));

    TLogColors dialog([](const QColor&) { return QColor(Qt::blue); });
    QTest::mouseClick(dialog.TextButton(3), Qt::LeftButton);
    // The row 3 sample repaints its text in the picked colour straight away.
    EXPECT_EQ(dialog.Sample(3)->palette().color(QPalette::Text), QColor(Qt::blue));
    dialog.accept();
    TIniFile ini(SettingsFileName());
    // Accept writes the picked text colour under Logbook3, and colours left alone are written too,
    // still holding their defaults.
    EXPECT_EQ(ini.ReadInteger("Logbook3", "GridFontColor", 0), clBlue);
    EXPECT_EQ(ini.ReadInteger("Logbook3", "GridColor", 0), clWindow);
    EXPECT_EQ(ini.ReadInteger("Logbook6", "GridColor", 0), clWindow);
}

TEST(EnterDateTest, ProposesItsStartDateAndRefusesImpossibleDates)
{
    ScriptedMessages script;
    TEnterDate dialog(nullptr, QDate(2025, 3, 5));
    // The year list runs from 1930 to 2050 inclusive: 2050 - 1930 + 1 = 121 entries.
    EXPECT_EQ(dialog.StartYear()->count(), 2050 - 1930 + 1);
    EXPECT_EQ(dialog.StartMonth()->itemText(0), "Jan");
    TEnterDate::TDateRange range;
    // With nothing changed, both ends of the range are the proposed start date and the range is
    // not marked single.
    ASSERT_TRUE(dialog.GetDateRange(range));
    EXPECT_EQ(range.Start, QDate(2025, 3, 5));
    EXPECT_EQ(range.End, QDate(2025, 3, 5));
    EXPECT_FALSE(range.SingleDate);

    dialog.OnlyThisDate()->setChecked(true);
    // Checking OnlyThisDate hides the end controls, and GetDateRange then reports SingleDate.
    EXPECT_TRUE(dialog.EndGroup()->isHidden());
    ASSERT_TRUE(dialog.GetDateRange(range));
    EXPECT_TRUE(range.SingleDate);

    // Day index 30 is the 31st and month index 1 is February, which gives 31-Feb-2025;
    // GetDateRange refuses it with a message naming that date.
    dialog.StartDay()->setCurrentIndex(30);   // 31
    dialog.StartMonth()->setCurrentIndex(1);  // Feb
    EXPECT_FALSE(dialog.GetDateRange(range));
    EXPECT_EQ(script.LastText(), "'31-Feb-2025' is not a valid date");

    // open() shows the dialog without blocking, so the click can be delivered; AllDates is a
    // result of its own, separate from Accepted.
    dialog.open();
    QTest::mouseClick(dialog.AllDatesButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), TEnterDate::AllDates);
}

TEST(EnterDateTest, ProposesTheUtcDateOfItsCreation)
{
    // Default-constructed, the dialog proposes today's date in UTC rather than in local time.
    TEnterDate dialog;
    TEnterDate::TDateRange range;
    ASSERT_TRUE(dialog.GetDateRange(range));
    EXPECT_EQ(range.Start, QDateTime::currentDateTimeUtc().date());
}

TEST(PickListTest, CancelLeavesNothingChosen)
{
    TPickList pick;
    pick.SetItems({"One", "Two", "Three"});
    pick.List()->setCurrentRow(1);
    EXPECT_EQ(pick.GetSelected(), "Two");
    pick.accept();
    EXPECT_EQ(pick.GetSelected(), "Two");
    // GetSelected follows the current row while the dialog is up and after accept, but reject
    // clears it to an empty string.
    pick.reject();
    EXPECT_EQ(pick.GetSelected(), "");
}

TEST(LogPrintTest, OkNeedsADestination)
{
    ScriptedMessages script;
    TLogPrint dialog;
    dialog.open();
    // OK with no destination chosen shows a message and keeps the dialog open, and GetDestination
    // stays 0.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(script.LastText(), "No Print destination selected");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetDestination(), 0);
    // Once the partial CSV choice is checked, OK closes and accepts the dialog, and GetDestination
    // reports 4.
    dialog.Choice(TLogPrint::PartialCsv)->setChecked(true);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetDestination(), 4);
}

TEST(MergeLogSelectTest, ChosenPageOrNoneForTypedText)
{
    TMergeLogSelect dialog;
    // Each entry is a page number, a space and a log name, and the second argument fills the
    // target field; the source starts on the first entry, page 1.
    dialog.SetLogs({"1 Log10_A", "2 Log10_B", "3 No log open"}, "Log10_A");
    EXPECT_EQ(dialog.GetSourceFrame(), 1);
    EXPECT_EQ(dialog.Target()->text(), "Log10_A");
    dialog.Source()->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetSourceFrame(), 2);
    // Text in the editable source box that matches no entry gives 0, meaning no page.
    dialog.Source()->setEditText("somewhere else");
    EXPECT_EQ(dialog.GetSourceFrame(), 0);
}

class ColumnEditorTest : public LogbookFixture {};

TEST_F(ColumnEditorTest, ChangesApplyAtOnceToTheLiveGrid)
{
    TLogbook2& lb = Make();
    // The editor is made lazily: the logbook has no editor child until the command first runs.
    EXPECT_EQ(lb.findChild<TColumnEditor*>(), nullptr) << "made at its first use";
    NewLog("COLS");
    AddThree();
    lb.ExecuteCode(cmd::ShowColumnEditor);
    TColumnEditor* editor = lb.ColumnEditor();
    EXPECT_EQ(lb.findChildren<TColumnEditor*>().size(), 1);
    ASSERT_TRUE(editor->isVisible());
    // The editor is modeless, so it works on the grid while the grid stays in use.
    EXPECT_FALSE(editor->isModal());
    ASSERT_EQ(editor->FieldList()->count(), 39);
    // No column chosen: the controls change nothing.
    editor->VisibleBox()->setChecked(false);
    EXPECT_TRUE(lb.Columns().Column(0).Visible);

    // The test relies on field list rows following column order, so Call's column index is also
    // its list row and its model column.
    const int call = lb.Columns().IndexOfField("Call");
    editor->FieldList()->setCurrentRow(call);
    EXPECT_TRUE(editor->VisibleBox()->isChecked());
    EXPECT_EQ(editor->TitleEdit()->text(), "Call");
    QAbstractItemModel* model = lb.Grid()->model();
    const QModelIndex cell = model->index(0, call);

    struct Case {
        int item;
        Qt::Alignment alignment;
    };
    // The combo items map to horizontal alignments, 0 to left, 1 to centre and 2 to right, and the
    // last case puts Call back to left; only the horizontal bits of the cell's alignment are
    // compared.
    for (const Case& c : {Case{1, Qt::AlignHCenter}, Case{2, Qt::AlignRight}, Case{0, Qt::AlignLeft}}) {
        editor->AlignDataBox()->setCurrentIndex(c.item);
        // setCurrentIndex alone does not emit activated, so the test emits it to make the editor
        // apply the change.
        emit editor->AlignDataBox()->activated(c.item);
        EXPECT_EQ(Qt::Alignment(model->data(cell, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                  c.alignment);
    }
    // Title alignment uses the same item mapping but is read from the header data instead of the
    // cells.
    emit editor->AlignTitleBox()->activated(2);
    EXPECT_EQ(Qt::Alignment(model->headerData(call, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // Typed keys append to the current title "Call", and the header follows each keystroke, ending
    // as "Callsign".
    QTest::keyClicks(editor->TitleEdit(), "sign");
    EXPECT_EQ(model->headerData(call, Qt::Horizontal).toString(), "Callsign");
    editor->VisibleBox()->setChecked(false);
    EXPECT_TRUE(lb.Grid()->isColumnHidden(call));
    // The next settings save keeps the change.
    lb.SaveSettings();
    // A fresh logbook reads the saved settings, showing the renamed and hidden column lasted past
    // the save.
    TLogbook2 again;
    EXPECT_EQ(again.Columns().Column(call).Title, "Callsign");
    EXPECT_FALSE(again.Columns().Column(call).Visible);
}

}  // namespace
}  // namespace vexta::test
