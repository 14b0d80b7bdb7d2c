// The grid model and the record binder over a real table, with real widgets offscreen.
#include "platform/RecordBinder.h"
#include "platform/Table.h"
#include "platform/TableModel.h"
#include "platform/TableTransaction.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace vexta;

namespace {

void MakeTable(TTable& t, const QString& name, int records)
{
    t.SetTableName(name);
    t.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftSmallint, 0}, {"QSent", ftBoolean, 0},
                    {"Continent", ftString, 2}, {"Notes", ftMemo, 50}});
    t.FieldByName("Band").SetOnGetText([](TField& f, QString& text, bool display) {
        if (!f.IsNull())
            text = display && f.AsInteger() == 10001 ? QStringLiteral("SAT") : f.AsString();
    });
    t.CreateTable();
    t.Open();
    TTableTransaction walk(t);
    for (int i = 0; i < records; ++i) {
        t.Append();
        t.FieldByName("Call").SetAsString(QStringLiteral("K%1").arg(i + 1));
        t.FieldByName("Band").SetAsInteger(i % 2 ? 10001 : 20);
        t.FieldByName("Continent").SetAsString(i % 2 ? "EU" : "NA");
        t.Post();
    }
    walk.Commit();
    t.First();
}

}  // namespace

TEST(TableModel, GridFollowsTheTableAndReadsRowsLazily)
{
    TTable t;
    MakeTable(t, "Grid.db", 2000);
    TTableModel model(&t);
    model.SetColumns({"Call", "Band"}, {"Callsign"});
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    EXPECT_EQ(model.rowCount(), 2000);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Callsign");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Band");
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "SAT");  // through the field's getter
    EXPECT_EQ(model.data(model.index(1999, 0)).toString(), "K2000");

    // Scrolling the whole grid never holds more than the cache.
    for (int row = 0; row < model.rowCount(); row += 25) {
        view.scrollTo(model.index(row, 0));
        QCoreApplication::processEvents();
        ASSERT_LE(model.CachedRowCount(), TTableModel::CacheLimit);
    }

    QSignalSpy current(&model, &TTableModel::CurrentRowChanged);
    t.SetRecNo(50);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.takeFirst().at(0).toInt(), 49);
    model.SetCurrentRow(9);
    EXPECT_EQ(t.RecNo(), 10);

    // An edit shows at once in its row; a filter or a new record changes the rows.
    t.Edit();
    t.FieldByName("Call").SetAsString("W1AW");
    t.Post();
    EXPECT_EQ(model.data(model.index(9, 0)).toString(), "W1AW");
    t.SetFilter("Band = 20");
    t.SetFiltered(true);
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "K3");

    // While the controls are disabled the grid stands still and shows nothing new.
    t.DisableControls();
    t.SetFiltered(false);
    t.Append();
    t.FieldByName("Call").SetAsString("NEW");
    t.Post();
    EXPECT_EQ(model.rowCount(), 1000);
    t.EnableControls();
    EXPECT_EQ(model.rowCount(), 2001);
    EXPECT_EQ(model.data(model.index(2000, 0)).toString(), "NEW");
    t.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

// A post that adds a record is one more row where the table sorts it: the grid keeps the rows it read and
// every row reads as the table has it. Only a change it did not see (the controls were disabled) reads
// all rows anew.
TEST(TableModel, ANewRecordIsOneRowInsertedWhereTheTableSortsIt)
{
    TTable t;
    t.SetTableName("Keyed.db");
    t.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftSmallint, 0}});
    t.SetIndexDefs({{"", "Call", true}});
    t.CreateTable();
    t.Open();
    auto add = [&t](const QString& call) {
        t.Append();
        t.FieldByName("Call").SetAsString(call);
        t.FieldByName("Band").SetAsInteger(20);
        t.Post();
    };
    for (int i = 1; i <= 20; ++i)
        add(QStringLiteral("K%1").arg(i * 2, 2, 10, QLatin1Char('0')));
    TTableModel model(&t);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int row = 0; row < model.rowCount(); ++row)
        view.scrollTo(model.index(row, 0));  // every row read once, so a stale text would show
    QCoreApplication::processEvents();
    auto expectRowsAsTheTable = [&](const char* when) {
        ASSERT_EQ(model.rowCount(), t.RecordCount()) << when;
        for (int row = 0; row < model.rowCount(); ++row) {
            QString call;
            ASSERT_TRUE(t.WithRecord(row + 1, [&] { call = t.FieldByName("Call").AsString(); }));
            ASSERT_EQ(model.data(model.index(row, 0)).toString(), call) << when << " row " << row;
        }
    };

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy current(&model, &TTableModel::CurrentRowChanged);
    const struct {
        const char* call;
        int row;
    } cases[] = {{"K05", 2}, {"K99", 21}, {"A00", 0}};
    for (const auto& c : cases) {
        add(c.call);
        ASSERT_EQ(inserted.count(), 1) << c.call;
        EXPECT_EQ(inserted.takeFirst().at(1).toInt(), c.row) << c.call;
        ASSERT_FALSE(current.isEmpty()) << c.call;
        EXPECT_EQ(current.takeLast().at(0).toInt(), c.row) << "the grid follows the new record";
        expectRowsAsTheTable(c.call);
    }
    EXPECT_EQ(resets.count(), 0);

    t.DisableControls();
    add("B00");
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(model.rowCount(), 23) << "standing still";
    t.EnableControls();
    EXPECT_EQ(resets.count(), 1);
    expectRowsAsTheTable("after the controls came back");
    t.Close();
    TTable::DeleteTable("Keyed.db");
}

// Records rewritten where they stand (an edit that keeps the key, a recount's rewrites while the controls
// are disabled) leave the rows in place: each reads its texts again, the grid is not reset. A rewrite
// that moves a record, or a record added meanwhile, still reads every row anew.
TEST(TableModel, RecordsRewrittenInPlaceAreReadAgainWithoutAReset)
{
    TTable t;
    t.SetTableName("InPlace.db");
    t.SetFieldDefs({{"Call", ftString, 12}, {"Band", ftSmallint, 0}});
    t.SetIndexDefs({{"", "Call", true}});
    t.CreateTable();
    t.Open();
    auto add = [&t](const QString& call) {
        t.Append();
        t.FieldByName("Call").SetAsString(call);
        t.FieldByName("Band").SetAsInteger(20);
        t.Post();
    };
    auto setBand = [&t](int recNo, int band) {
        t.SetRecNo(recNo);
        t.Edit();
        t.FieldByName("Band").SetAsInteger(band);
        t.Post();
    };
    for (int i = 1; i <= 30; ++i)
        add(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')));
    TTableModel model(&t);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    for (int row = 0; row < model.rowCount(); ++row)
        view.scrollTo(model.index(row, 0));  // every row read once, so a stale text would show
    QCoreApplication::processEvents();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy current(&model, &TTableModel::CurrentRowChanged);
    auto band = [&model](int row) { return model.data(model.index(row, 1)).toInt(); };

    setBand(5, 40);
    EXPECT_EQ(band(4), 40);
    EXPECT_EQ(resets.count(), 0) << "an edit in place";

    t.DisableControls();
    setBand(3, 80);
    setBand(20, 160);
    t.SetRecNo(30);
    EXPECT_EQ(resets.count(), 0);
    current.clear();
    t.EnableControls();
    EXPECT_EQ(resets.count(), 0) << "rewrites in place while the grid stood still";
    EXPECT_EQ(band(2), 80);
    EXPECT_EQ(band(19), 160);
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.takeLast().at(0).toInt(), 29) << "the grid follows the cursor";

    t.SetRecNo(1);
    t.Edit();
    t.FieldByName("Call").SetAsString("W99");
    t.Post();
    EXPECT_EQ(resets.count(), 1) << "an edit that moved its record";
    EXPECT_EQ(model.data(model.index(29, 0)).toString(), "W99");

    t.DisableControls();
    setBand(2, 10);
    add("A00");
    t.EnableControls();
    EXPECT_EQ(resets.count(), 2) << "a record added while the grid stood still";
    EXPECT_EQ(model.rowCount(), 31);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "A00");
    t.Close();
    TTable::DeleteTable("InPlace.db");
}

TEST(RecordBinder, ControlsShowTheRecordAndEditOnChange)
{
    TTable t;
    MakeTable(t, "Binder.db", 3);
    QWidget form;
    auto* call = new QLineEdit(&form);
    auto* band = new QLineEdit(&form);
    auto* qsent = new QCheckBox(&form);
    auto* continent = new QComboBox(&form);
    continent->addItems({"N. America", "Europe", "Asia"});
    auto* notes = new QPlainTextEdit(&form);
    TRecordBinder binder(&t);
    binder.Bind(call, "Call");
    binder.Bind(band, "Band");
    binder.Bind(qsent, "QSent");
    binder.Bind(continent, "Continent", {"NA", "EU", "AS"});
    binder.Bind(notes, "Notes");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    EXPECT_EQ(call->text(), "K1");
    EXPECT_EQ(band->text(), "20");
    EXPECT_EQ(continent->currentIndex(), 0);
    t.Next();
    EXPECT_EQ(call->text(), "K2");
    EXPECT_EQ(band->text(), "10001");  // edit text, not the display text
    EXPECT_EQ(continent->currentIndex(), 1);

    // The program setting a control starts no edit.
    call->setText("PROGRAM");
    EXPECT_EQ(t.State(), dsBrowse);
    binder.ShowRecord();

    QSignalSpy started(&binder, &TRecordBinder::EditStarted);
    call->setFocus();
    call->selectAll();
    QTest::keyClicks(call, "G4ABC");
    EXPECT_EQ(t.State(), dsEdit);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(t.FieldByName("Call").AsString(), "G4ABC");
    EXPECT_EQ(call->text(), "G4ABC");
    QTest::mouseClick(qsent, Qt::LeftButton);
    EXPECT_TRUE(t.FieldByName("QSent").AsBoolean());
    continent->setFocus();
    QTest::keyClick(continent, Qt::Key_Down);
    EXPECT_EQ(t.FieldByName("Continent").AsString(), "AS");
    notes->setFocus();
    QTest::keyClicks(notes, "via bureau");
    EXPECT_EQ(t.FieldByName("Notes").AsString(), "via bureau");

    // A text the field cannot hold is refused with its reason; the field keeps its value.
    QSignalSpy refused(&binder, &TRecordBinder::ChangeRefused);
    band->setFocus();
    band->selectAll();
    QTest::keyClicks(band, "x");
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), "Band");
    EXPECT_TRUE(binder.LastError().contains("not a valid")) << binder.LastError().toStdString();
    EXPECT_EQ(t.FieldByName("Band").AsInteger(), 10001);

    binder.Post();
    EXPECT_EQ(t.State(), dsBrowse);
    t.First();
    t.Next();
    EXPECT_EQ(call->text(), "G4ABC");
    EXPECT_TRUE(qsent->isChecked());
    EXPECT_EQ(notes->toPlainText(), "via bureau");

    // A text field takes what it holds and no more, in the edit the user types into too: the rest of a
    // long text is not lost without a word. Another field's edit has no such limit.
    EXPECT_EQ(call->maxLength(), 12);
    EXPECT_EQ(band->maxLength(), 32767);
    call->setFocus();
    call->selectAll();
    QTest::keyClicks(call, "VP2E/W1ABC/MM/QRP");
    EXPECT_EQ(call->text(), "VP2E/W1ABC/M");
    EXPECT_EQ(t.FieldByName("Call").AsString(), "VP2E/W1ABC/M");
    EXPECT_TRUE(t.CutFields().isEmpty());
    t.FieldByName("Call").SetAsString("VP2E/W1ABC/MM/QRP");  // set by the program: cut, and said
    EXPECT_EQ(t.CutFields(), QStringList({"Call"}));
    t.FieldByName("Call").SetAsString("G4ABC");
    binder.ShowRecord();

    // Cancel puts the stored record back into the controls.
    call->setFocus();
    call->selectAll();
    QTest::keyClicks(call, "ZZ9");
    EXPECT_EQ(t.State(), dsEdit);
    binder.Cancel();
    EXPECT_EQ(t.State(), dsBrowse);
    EXPECT_EQ(call->text(), "G4ABC");
    EXPECT_EQ(t.FieldByName("Call").AsString(), "G4ABC");
}
