/*
 * Tests the station-location dialog, TSetCoordinates, and the helpers that split decimal values
 * into degrees, minutes and seconds. The fixture deletes the settings file before each test, so
 * every dialog starts from the default position. DoubleClick hits a spin box's inner line edit,
 * where the dialog asks for a decimal value through ScriptedMessages. Stored degrees are signed,
 * negative for south and east, and the dialog shows them as magnitudes with hemisphere buttons;
 * accepting writes through TSettings.
 */
#include "core/Settings.h"
#include "core/StationLocation.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace vexta {
namespace {

class StationLocationTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(SettingsFileName()); }

    static void DoubleClick(QSpinBox* spin)
    {
        // QSpinBox shows its text in a child QLineEdit, so the double click is sent to that child.
        QLineEdit* edit = spin->findChild<QLineEdit*>();
        QTest::mouseDClick(edit, Qt::LeftButton);
    }
};

TEST(StationLocationRules, DecimalValuesSplitIntoSixties)
{
    struct Case {
        double value;
        int d, m, s;
    };
    // 42.312 degrees: 0.312 × 60 = 18.72 minutes, and 0.72 × 60 = 43.2 seconds, rounded to 43.
    const Case cases[] = {{42.312, 42, 18, 43}, {10.5, 10, 30, 0}, {0.25, 0, 15, 0},
                          {33.99999, 34, 0, 0},  // seconds rounding to 60 carry over
                          {179.0, 179, 0, 0}};
    for (const Case& c : cases) {
        const TDms d = DecimalDegreesToDms(c.value);
        EXPECT_EQ(d.Degrees, c.d) << c.value;
        EXPECT_EQ(d.Minutes, c.m) << c.value;
        EXPECT_EQ(d.Seconds, c.s) << c.value;
    }
    // Minutes split the same way: 0.72 × 60 = 43.2, rounded to 43 seconds.
    const TDms m = DecimalMinutesToMs(18.72);
    EXPECT_EQ(m.Minutes, 18);
    EXPECT_EQ(m.Seconds, 43);
}

TEST_F(StationLocationTest, ShowsTheStoredPositionWithItsHemispheres)
{
    TSettings s;
    TSetCoordinates fresh(s);
    EXPECT_EQ(fresh.windowTitle(), "Station Location");
    // A fresh settings file gives 39 north and 95 west.
    EXPECT_TRUE(fresh.North()->isChecked());
    EXPECT_TRUE(fresh.West()->isChecked());
    EXPECT_EQ(fresh.LatDegrees()->value(), 39);
    EXPECT_EQ(fresh.LongDegrees()->value(), 95);
    // The latitude degree field allows up to 179, the same as longitude.
    EXPECT_EQ(fresh.LatDegrees()->maximum(), 179);
    EXPECT_EQ(fresh.LatSeconds()->maximum(), 59);

    TStationCoords c;
    // -33 and -151 must appear as 33 south and 151 east.
    c.LatDegrees = -33, c.LatMinutes = 52, c.LatSeconds = 4, c.LongDegrees = -151, c.LongMinutes = 12;
    s.SaveStationCoords(c);
    TSetCoordinates south(s);
    EXPECT_TRUE(south.South()->isChecked());
    EXPECT_TRUE(south.East()->isChecked());
    EXPECT_EQ(south.LatDegrees()->value(), 33);
    EXPECT_EQ(south.LatSeconds()->value(), 4);
    EXPECT_EQ(south.LongDegrees()->value(), 151);
}

TEST_F(StationLocationTest, DoubleClickTakesDecimalDegreesAndMinutes)
{
    TSettings s;
    TSetCoordinates dialog(s);
    ScriptedMessages script;
    // The scripted input answers the prompt that the double click raises.
    script.Input(QString("42.312"));
    DoubleClick(dialog.LatDegrees());
    EXPECT_EQ(script.LastText(), "Enter your latitude degrees in decimal format (42.312)");
    EXPECT_EQ(dialog.LatDegrees()->value(), 42);
    EXPECT_EQ(dialog.LatMinutes()->value(), 18);
    EXPECT_EQ(dialog.LatSeconds()->value(), 43);

    script.Input(QString("12.5"));
    DoubleClick(dialog.LongMinutes());
    // The example in the prompt is fixed text, so it reads 42.312 for every field.
    EXPECT_EQ(script.LastText(), "Enter your longitude minutes in decimal format (42.312)");
    // A decimal minutes value fills minutes and seconds and leaves the degrees alone: 12.5 gives
    // 12 minutes and 30 seconds.
    EXPECT_EQ(dialog.LongDegrees()->value(), 95);
    EXPECT_EQ(dialog.LongMinutes()->value(), 12);
    EXPECT_EQ(dialog.LongSeconds()->value(), 30);

    // Letters, a minus sign and a comma decimal are each refused with a message, and the field
    // keeps 42.
    for (const char* bad : {"abc", "-42.3", "4,2"}) {
        script.Input(QString(bad));
        DoubleClick(dialog.LatDegrees());
        EXPECT_EQ(script.LastText(), QString(bad) + " is not a valid entry");
        EXPECT_EQ(dialog.LatDegrees()->value(), 42);
    }
    script.Input(std::nullopt);  // Cancel
    DoubleClick(dialog.LongDegrees());
    EXPECT_EQ(dialog.LongDegrees()->value(), 95);
}

TEST_F(StationLocationTest, OkStoresSignedDegreesAndKeepsTheHemisphereBelowOneDegree)
{
    TSettings s;
    {
        TSetCoordinates dialog(s);
        dialog.LatDegrees()->setValue(0);
        dialog.LatMinutes()->setValue(30);
        dialog.South()->setChecked(true);
        dialog.LongDegrees()->setValue(0);
        dialog.LongMinutes()->setValue(5);
        dialog.East()->setChecked(true);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    TIniFile ini(SettingsFileName());
    // Degrees are stored as 0 and minutes as 30, yet the latitude reads -0.5, so the hemisphere is
    // kept apart from the degree value.
    EXPECT_EQ(ini.ReadInteger("Coords", "LatDegrees", 99), 0);
    EXPECT_EQ(ini.ReadInteger("Coords", "LatMinutes", 99), 30);
    EXPECT_DOUBLE_EQ(s.GetStationCoords().Latitude(), -0.5);
    // 5 minutes east is -5/60 degrees, compared with a tolerance because that division is not
    // exact.
    EXPECT_NEAR(s.GetStationCoords().Longitude(), -5 / 60.0, 1e-12);
    TSetCoordinates reopened(s);
    EXPECT_TRUE(reopened.South()->isChecked());
    EXPECT_TRUE(reopened.East()->isChecked());

    {
        TSetCoordinates dialog(s);
        dialog.LatDegrees()->setValue(51);
        dialog.North()->setChecked(true);
        dialog.LongDegrees()->setValue(1);
        dialog.West()->setChecked(true);
        dialog.reject();
    }
    EXPECT_DOUBLE_EQ(s.GetStationCoords().Latitude(), -0.5);  // Cancel stores nothing
}

}  // namespace
}  // namespace vexta
