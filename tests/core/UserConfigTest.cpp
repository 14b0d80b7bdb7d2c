/*
 * Tests the custom log options dialog TUserConfig against its settings file and its three group
 * list files. The fixture deletes those files before each test and installs a recording panel as
 * the main window, so every command code the dialog broadcasts lands in sent. AppRunning is set
 * because user band lookups answer 0 while it is false. The dialog reads its values at
 * construction and makes its controls only at the first showing. Accept writes keys and list files
 * and broadcasts a change, while reject brings back the saved values.
 */
#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/UserConfig.h"
#include "platform/IniFile.h"
#include "tests/support/RecordingPanel.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextStream>

#include <set>

namespace vexta {
namespace {

class UserConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the files removed every test starts from the defaults and writes only the keys it
        // needs.
        QFile::remove(SettingsFileName());
        for (int g = 1; g <= 3; ++g)
            QFile::remove(TUserConfig::ListFileName(g));
        // The panel records each code it is handed into sent, which the tests compare.
        panel.codes = &sent;
        SetMainWindow(&panel);
        AppRunning = true;
    }
    void TearDown() override
    {
        // Clearing the main window keeps later tests from sending to this fixture's destroyed
        // panel.
        SetMainWindow(nullptr);
        AppRunning = false;
    }
    static QStringList FileLines(const QString& name)
    {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        // Empty lines are dropped, so a trailing newline adds no entry.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    static QStringList Items(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    std::vector<int> sent;
    TRecordingPanel panel;
};

TEST_F(UserConfigTest, FreshConfigurationHasTheDefaults)
{
    TUserConfig config;
    EXPECT_EQ(config.windowTitle(), "Custom Log Options Configuration");
    // Construction alone already broadcasts one UserConfigChanged code.
    EXPECT_EQ(sent, (std::vector<int>{cmd::UserConfigChanged}));
    const TConfigList c = config.GetConfigList();
    EXPECT_EQ(c.Boxes[0], "User Box 1");
    EXPECT_EQ(c.Boxes[15], "User Box 16");
    EXPECT_EQ(c.Groups[2], "User Group 3");
    EXPECT_EQ(c.UserBands[4], "USER5");
    EXPECT_EQ(c.UserFields[0], "User Field 1");
    EXPECT_EQ(c.UserModes[1], "USER2");
    EXPECT_EQ(c.QslNoteField, 0);
    // Each of the three group lists starts with ten distinct items.
    for (int g = 0; g < 3; ++g) {
        ASSERT_NE(c.GroupItems[size_t(g)], nullptr);
        EXPECT_EQ(c.GroupItems[size_t(g)]->size(), 10);
        const QStringList& items = *c.GroupItems[size_t(g)];
        EXPECT_EQ(std::set<QString>(items.begin(), items.end()).size(), 10u);
    }
    EXPECT_EQ(config.GetPower(), "100");
    EXPECT_TRUE(config.GetOperator().isEmpty());
    EXPECT_FALSE(config.GetNetNameOnQsl());
    EXPECT_FALSE(config.SearchInResults());
    EXPECT_EQ(config.Pages()->count(), 6);
    EXPECT_EQ(config.QslNoteBox()->itemText(6), "Add to QSO Notes");
}

TEST_F(UserConfigTest, ListsComeFromTheirFilesElseFromTheKeys)
{
    {
        // Group 2's list file takes precedence over its key; group 1 has no file, so its ten items
        // come from keys Group10 to Group19.
        QFile f(TUserConfig::ListFileName(2));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ARES Net\nTraffic Net\n");
    }
    TIniFile ini(SettingsFileName());
    ini.WriteString("UserConfig", "Group10", "From key 0");
    ini.WriteString("UserConfig", "Group19", "From key 9");
    ini.WriteString("UserConfig", "Group20", "ignored: the file wins");
    ini.WriteString("UserConfig", "Group1", "ABCDEFGHIJKLMNOP");
    ini.WriteString("UserConfig", "UserBand1", "LONGBANDNAME");
    ini.WriteString("UserConfig", "UserMode1", "FREEDV");
    ini.WriteInteger("UserConfig", "QslNoteField", 6);
    // CallSearch 1 makes SearchInResults true.
    ini.WriteInteger("UserConfig", "CallSearch", 1);
    TUserConfig config;
    const TConfigList c = config.GetConfigList();
    EXPECT_EQ(*c.GroupItems[1], (QStringList{"ARES Net", "Traffic Net"}));
    EXPECT_EQ(c.GroupItems[0]->size(), 10);
    EXPECT_EQ(c.GroupItems[0]->at(0), "From key 0");
    EXPECT_EQ(c.GroupItems[0]->at(9), "From key 9");
    EXPECT_EQ(c.Groups[0], "ABCDEFGHIJKL");  // at most 12 characters
    EXPECT_EQ(c.UserBands[0], "LONGBAN");    // at most 7
    EXPECT_EQ(c.UserModes[0], "FREED");      // at most 5
    EXPECT_EQ(c.QslNoteField, 6);
    EXPECT_EQ(config.GetQslNoteField(), 6);
    EXPECT_TRUE(config.SearchInResults());
}

TEST_F(UserConfigTest, TheControlsAreMadeAtTheFirstShowingAndAnswerAsTheSettingsDid)
{
    TIniFile ini(SettingsFileName());
    ini.WriteString("UserConfig", "Power", "400");
    ini.WriteString("UserConfig", "Operator", "K1ZZ");
    ini.WriteBool("UserConfig", "NetNameOnQsl", true);
    ini.WriteString("UserConfig", "Box7", "Sked");
    ini.WriteString("UserConfig", "UserField2", "Rig");
    ini.WriteInteger("UserConfig", "QslNoteField", 9);  // no such choice: None
    TUserConfig config;
    EXPECT_EQ(config.findChild<QLineEdit*>(), nullptr) << "made before the dialog shows";
    // Before any control exists the getters answer from the settings read at construction.
    const TConfigList before = config.GetConfigList();
    EXPECT_EQ(before.Boxes[6], "Sked");
    EXPECT_EQ(before.UserFields[1], "Rig");
    EXPECT_EQ(config.GetPower(), "400");
    EXPECT_EQ(config.GetOperator(), "K1ZZ");
    EXPECT_TRUE(config.GetNetNameOnQsl());
    EXPECT_EQ(config.GetQslNoteField(), 0);

    config.show();
    ASSERT_NE(config.findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(config.PowerEdit()->text(), "400");
    EXPECT_EQ(config.BoxEdit(7)->text(), "Sked");
    EXPECT_TRUE(config.NetNameBox()->isChecked());
    // A QslNoteField outside the choices shows as index 0 once the controls exist.
    EXPECT_EQ(config.QslNoteBox()->currentIndex(), 0);
    const TConfigList after = config.GetConfigList();
    EXPECT_EQ(after.Boxes, before.Boxes);
    EXPECT_EQ(after.Groups, before.Groups);
    EXPECT_EQ(after.UserBands, before.UserBands);
    EXPECT_EQ(after.UserFields, before.UserFields);
    EXPECT_EQ(after.UserModes, before.UserModes);
    // An open dialog answers with what is typed into it.
    config.PowerEdit()->setText("5");
    EXPECT_EQ(config.GetPower(), "5");
    // Reject drops the typed text, and GetPower answers with the saved value again.
    config.reject();
    EXPECT_EQ(config.GetPower(), "400");
}

TEST_F(UserConfigTest, UserBandsByNameAndCode)
{
    TIniFile ini(SettingsFileName());
    ini.WriteString("UserConfig", "UserBand3", "13CM");
    TUserConfig config;
    struct Case {
        QString name;
        int code;
    };
    // User bands have codes from 30 in band order, so the third one, renamed 13CM, is 32 and USER5
    // is 34; names must match in case, and unknown or empty names give 0.
    const Case cases[] = {{"USER1", 30}, {"USER2", 31}, {"13CM", 32}, {"USER5", 34},
                          {"user1", 0},  {"13cm", 0},   {"", 0},      {"20M", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(config.UserBandCode(c.name), c.code) << c.name.toStdString();
    AppRunning = false;
    EXPECT_EQ(config.UserBandCode("USER1"), 0);  // not while the program starts
    // Codes 29 and 35 lie just outside the five user bands, and 0 is no band, so their names are
    // empty.
    for (int code : {29, 35, 0})
        EXPECT_TRUE(config.UserBandName(code).isEmpty()) << code;
    EXPECT_EQ(config.UserBandName(32), "13CM");
}

TEST_F(UserConfigTest, ListButtonsAddDeleteAndRename)
{
    TUserConfig config;
    ScriptedMessages script;
    QListWidget* list = config.GroupList(3);
    const int before = list->count();

    // Delete and rename with no row selected only show a message and leave the list as it was.
    config.DeleteItem(3);
    EXPECT_EQ(script.LastText(), "No item selected");
    config.RenameItem(3);
    EXPECT_EQ(script.LastText(), "No item selected");
    EXPECT_EQ(list->count(), before);

    // The queued answer goes to the next prompt, whose text LastText then returns.
    script.Input(QString("Sunday Net"));
    config.AddItem(3);
    EXPECT_EQ(script.LastText(), "Enter Item");
    script.Input(QString(""));  // an empty answer adds nothing
    config.AddItem(3);
    // Only the non-empty answer was appended, at the end of the list.
    ASSERT_EQ(list->count(), before + 1);
    EXPECT_EQ(list->item(before)->text(), "Sunday Net");

    list->setCurrentRow(0);
    script.Input(QString("Renamed"));
    config.RenameItem(3);
    EXPECT_EQ(script.LastText(), "Enter new name:");
    EXPECT_EQ(list->item(0)->text(), "Renamed");
    list->setCurrentRow(1);
    // Deleting row 1 after one add brings the count back to where it began.
    config.DeleteItem(3);
    EXPECT_EQ(list->count(), before);
    EXPECT_EQ(config.GroupList(1)->count(), 10);  // the other lists are untouched
}

TEST_F(UserConfigTest, OkWritesKeysAndListFilesAndCancelDiscards)
{
    TUserConfig config;
    ScriptedMessages script;
    config.BoxEdit(4)->setText("Paper QSL");
    config.GroupEdit(1)->setText("Nets");
    config.UserBandEdit(2)->setText("9CM");
    config.PowerEdit()->setText("5");
    config.OperatorEdit()->setText("VX2OP");
    config.QslNoteBox()->setCurrentIndex(3);
    config.NetNameBox()->setChecked(true);
    config.SearchInResultsButton()->setChecked(true);
    script.Input(QString("Weekly"));
    config.AddItem(1);
    // Codes from construction are cleared so only accept's broadcast is compared.
    sent.clear();
    config.accept();
    EXPECT_EQ(sent, (std::vector<int>{cmd::UserConfigChanged}));

    TIniFile ini(SettingsFileName());
    EXPECT_EQ(ini.ReadString("UserConfig", "Box4", ""), "Paper QSL");
    EXPECT_EQ(ini.ReadString("UserConfig", "Group1", ""), "Nets");
    EXPECT_EQ(ini.ReadString("UserConfig", "UserBand2", ""), "9CM");
    EXPECT_EQ(ini.ReadString("UserConfig", "Power", ""), "5");
    EXPECT_EQ(ini.ReadInteger("UserConfig", "QslNoteField", 0), 3);
    EXPECT_TRUE(ini.ReadBool("UserConfig", "NetNameOnQsl", false));
    EXPECT_EQ(ini.ReadInteger("UserConfig", "CallSearch", 0), 1);
    // Group 1's file holds its ten items plus the added one; group 2's file is written as well,
    // with its ten.
    const QStringList saved = FileLines(TUserConfig::ListFileName(1));
    ASSERT_EQ(saved.size(), 11);
    EXPECT_EQ(saved.last(), "Weekly");
    EXPECT_EQ(FileLines(TUserConfig::ListFileName(2)).size(), 10);
    EXPECT_EQ(config.GetConfigList().GroupItems[0]->last(), "Weekly");
    // After accept the renamed second user band answers with code 31.
    EXPECT_EQ(config.UserBandCode("9CM"), 31);

    // These edits come after the save and are rejected, so neither the power nor the added item
    // survives.
    config.PowerEdit()->setText("1500");
    script.Input(QString("Dropped"));
    config.AddItem(2);
    config.reject();
    EXPECT_EQ(config.GetPower(), "5");
    EXPECT_EQ(Items(config.GroupList(2)).contains("Dropped"), false);

    // A fresh dialog reads back what accept wrote, including the eleventh group item.
    TUserConfig reread;
    EXPECT_EQ(reread.GetOperator(), "VX2OP");
    EXPECT_EQ(reread.GetConfigList().GroupItems[0]->size(), 11);
}

}  // namespace
}  // namespace vexta
