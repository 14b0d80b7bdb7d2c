// The status colours: their defaults, OK, Cancel and Defaults against the settings file, and the lamps
// that show them.
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/Table.h"
#include "platform/WinColor.h"
#include "trackers/DBBar.h"
#include "trackers/StatusColors.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QTest>

#include <vector>

namespace vexta {
namespace {

// Stands in for the main window: it records the tag of each command sent to it, so a test can
// check what was announced.
struct TBus : ICommandTarget {
    std::vector<int> codes;
    bool ExecuteAction(TCommandAction& action) override
    {
        codes.push_back(action.Tag);
        return false;
    }
};

class StatusColors : public ::testing::Test {
protected:
    void SetUp() override { SetMainWindow(&bus); }
    void TearDown() override
    {
        // Unhooked before the fixture's bus member is destroyed.
        SetMainWindow(nullptr);
        TStatusColors().LoadColors();  // the defaults back for whoever runs next
    }
    // Bar index 0 to 4 to its global colour, in the order of the bars and of DefaultColors:
    // needed, worked, QSL, LoTW, both.
    static QColor* Globals(int i)
    {
        static QColor* g[] = {&StatusColorNeeded, &StatusColorWorked, &StatusColorQsl, &StatusColorLotw,
                              &StatusColorBoth};
        return g[i];
    }
    TBus bus;
};

TEST_F(StatusColors, TheDefaultsAreTheFiveStatusColours)
{
    TStatusColors window;
    const QColor expected[] = {{250, 159, 150}, {140, 198, 255}, {177, 255, 166}, {255, 187, 255}, {207, 160, 160}};
    for (int i = 0; i < TStatusColors::BarCount; ++i) {
        EXPECT_EQ(*Globals(i), expected[i]) << i;
        EXPECT_EQ(window.BarColor(i), expected[i]) << i;
        EXPECT_EQ(WinColorToQColor(TStatusColors::DefaultColors[size_t(i)]), expected[i]) << i;
    }
    // The Windows integer puts red in the low byte: 250 + 159*256 + 150*65536 = 9871354.
    EXPECT_EQ(QColorToWinColor(expected[0]), 9871354);
}

TEST_F(StatusColors, OkStoresAndAnnouncesCancelAndDefaultsChangeNothing)
{
    TStatusColors window;
    std::vector<QColor> offered = {QColor(1, 2, 3), QColor(4, 5, 6)};
    // Hands out the offered colours in order, one per bar click, removing each as it is given.
    window.SetColorPicker([&](const QColor&) {
        const QColor c = offered.front();
        offered.erase(offered.begin());
        return c;
    });
    const QString ini = SettingsFileName();
    // Two bars changed, then Cancel: globals, file and bars as they were.
    QTest::mouseClick(window.Bar(0), Qt::LeftButton);
    QTest::mouseClick(window.Bar(4), Qt::LeftButton);
    EXPECT_EQ(window.BarColor(0), QColor(1, 2, 3));
    // A pick changes only the window's bar; the global waits for OK.
    EXPECT_EQ(StatusColorNeeded, QColor(250, 159, 150));
    window.Cancel();
    EXPECT_EQ(window.BarColor(0), QColor(250, 159, 150));
    EXPECT_EQ(window.BarColor(4), QColor(207, 160, 160));
    EXPECT_FALSE(TIniFile(ini).SectionExists("StatusColors"));
    EXPECT_TRUE(bus.codes.empty());

    // Defaults then Cancel: still nothing.
    window.Defaults();
    window.Cancel();
    EXPECT_FALSE(TIniFile(ini).SectionExists("StatusColors"));

    // A change kept with OK: stored as the Windows integer, loaded, announced.
    window.SetColorPicker([](const QColor&) { return QColor(0x12, 0x34, 0x56); });
    window.PickBar(1);
    window.Ok();
    // Red 0x12, green 0x34, blue 0x56 is stored as 0x563412, with blue in the high byte. The
    // untouched Needed colour is in the file too, at its default.
    EXPECT_EQ(TIniFile(ini).ReadInteger("StatusColors", "WorkedColor", 0), 0x563412);
    EXPECT_EQ(TIniFile(ini).ReadInteger("StatusColors", "NeededColor", 0), 9871354);
    EXPECT_EQ(StatusColorWorked, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(bus.codes, std::vector<int>{cmd::StatusColorsChanged});
    // Defaults with OK put the defaults back into the file.
    window.Defaults();
    window.Ok();
    // 140 + 198*256 + 255*65536 = 16762508, the default worked colour.
    EXPECT_EQ(TIniFile(ini).ReadInteger("StatusColors", "WorkedColor", 0), 16762508);
    EXPECT_EQ(StatusColorWorked, QColor(140, 198, 255));
}

TEST_F(StatusColors, ALampShowsItsFieldsLetterInItsColour)
{
    const struct {
        const char* text;
        QColor color;
    } cases[] = {{"N", StatusColorNeeded}, {"W", StatusColorWorked}, {"C", StatusColorQsl},
                 {"L", StatusColorLotw},   {"B", StatusColorBoth},   {"n", QColor()},
                 {"", QColor()},           {"NW", QColor()}};
    for (const auto& c : cases)
        EXPECT_EQ(TDBBar::ColorOfText(c.text), c.color) << c.text;

    TTable table;
    table.SetTableName("Lamp.db");
    table.SetFieldDefs({{"Country", ftString, 40}, {"CW20", ftString, 1}});
    table.CreateTable();
    table.Open();
    // Two rows whose status field holds "N" and then "n".
    for (const char* letter : {"N", "n"}) {
        table.Append();
        table.FieldByName("Country").SetAsString(letter);
        table.FieldByName("CW20").SetAsString(letter);
        table.Post();
    }
    TDBBar lamp;
    EXPECT_EQ(lamp.sizeHint(), QSize(40, 20));
    lamp.SetDataField("CW20");
    // The lamp shows the field of the current record, so moving the cursor changes its colour.
    lamp.SetDataSource(&table);
    table.First();
    EXPECT_EQ(lamp.Color(), StatusColorNeeded);
    table.Next();
    EXPECT_FALSE(lamp.Color().isValid());  // a lower-case letter is no status: the button face
    table.Close();
    // A closed table has no current record, so the colour is invalid, as for the lower-case
    // letter.
    EXPECT_FALSE(lamp.Color().isValid());
}

}  // namespace
}  // namespace vexta
