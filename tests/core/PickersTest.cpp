#include "core/CountryInfo.h"
#include "core/PickCountry.h"
#include "core/PickState.h"
#include "platform/MessageService.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vexta;

namespace {

TCountryRecord PickerRec(const QString& prefix, const QString& country, int id, const QString& prefixes)
{
    TCountryRecord r;
    r.Prefix = prefix;
    r.Country = country;
    r.Continent = "EU";
    r.IdNum = id;
    r.CqZone = 14;
    r.ItuZone = 28;
    r.PrefixList = prefixes;
    return r;
}

class Pickers : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(TCountryTable::Create(
            "CountryPick.db",
            {PickerRec("DL", "Germany", 230, "DL\nDA"), PickerRec("F", "France", 227, "F"), PickerRec("GM", "Scotland", 279, "GM"),
             PickerRec("G", "England", 223, "G\nM"), PickerRec("Y2", "German Dem. Rep.", 229, "Y2")},
            &error));
        ASSERT_TRUE(info.OpenTable("CountryPick.db"));
    }
    TCountryInfo info;
};

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

}  // namespace

TEST(PickerSearch, TypedSearchIgnoresCase)
{
    const QStringList items = {"England", "Fed. Rep. of Germany", "France", "Georgia", "Scotland"};
    const std::pair<const char*, int> cases[] = {
        {"GE", 3}, {"germany", 1}, {"f", 1}, {"fr", 2}, {"", 0}, {"X", -1}, {"rep", 1}, {"ermany", -1}};
    for (const auto& [typed, row] : cases)
        EXPECT_EQ(FindTypedItem(items, typed), row) << typed;
}

TEST_F(Pickers, CountryPickerSearchesSelectsAndKeepsThePick)
{
    TPickCountry picker(info);
    picker.show();
    EXPECT_EQ(Items(picker.List()), QStringList({"England", "France", "German Dem. Rep.", "Germany", "Scotland"}));
    QTest::keyClicks(picker.NameEdit(), "gERMANY");
    EXPECT_EQ(picker.List()->currentItem()->text(), "Germany");
    picker.NameEdit()->clear();
    QTest::keyClicks(picker.NameEdit(), "GER");
    EXPECT_EQ(picker.List()->currentItem()->text(), "German Dem. Rep.");
    QTest::keyClick(picker.NameEdit(), Qt::Key_Down);  // the arrow moves the focus to the list
    EXPECT_TRUE(picker.List()->hasFocus() || !picker.isActiveWindow());

    picker.accept();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_EQ(picker.GetCountryName(), "German Dem. Rep.");
    EXPECT_EQ(picker.GetPrefix(), "Y2");
    EXPECT_EQ(picker.GetDxccNumber(), 229);
    EXPECT_EQ(picker.GetCqZone(), "14");
    EXPECT_EQ(picker.GetContinent(), 3);

    // By prefix: the found country is selected and named, the kept record waits for OK.
    picker.show();
    ScriptedMessages script;
    script.Input(QString("gm3abc"));
    picker.ByPrefixButton()->click();
    EXPECT_EQ(picker.List()->currentItem()->text(), "Scotland");
    EXPECT_EQ(picker.NameEdit()->text(), "Scotland");
    EXPECT_EQ(picker.GetCountryName(), "German Dem. Rep.");
    picker.accept();
    EXPECT_EQ(picker.GetCountryName(), "Scotland");
}

TEST_F(Pickers, OkWithNothingSelectedIsCancel)
{
    TPickCountry picker(info);
    picker.show();
    picker.accept();
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(picker.GetCountryName(), "UNKNOWN");
}

TEST(PickerSearch, StatePickerKeepsTableOrder)
{
    TPickState picker;
    picker.show();
    ASSERT_EQ(picker.List()->count(), 50);
    EXPECT_EQ(picker.List()->item(0)->text(), "Alabama");
    EXPECT_EQ(picker.GetStateName(), "");
    QTest::keyClicks(picker.NameEdit(), "new");
    EXPECT_EQ(picker.GetStateName(), "New Hampshire");
    QTest::keyClicks(picker.NameEdit(), " m");
    EXPECT_EQ(picker.GetStateName(), "New Mexico");
    picker.List()->setCurrentRow(49);
    EXPECT_EQ(picker.GetStateName(), "Wyoming");
}
