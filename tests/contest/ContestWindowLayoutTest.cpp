// What the operator reads in the real contest window offscreen at its default size, measured with the
// widgets' own fonts: labels that show their whole text apart from their neighbours, the partial-call
// headers, the captions of the multiplier status frame clear of its band labels, the score grid's last
// row and the recent QSOs in sight for every contest of "Select Contest", the window inside the work
// area of the usual screens, and the new-log dialog's title.
#include "tests/contest/ContestWindowSupport.h"

#include "contest/MultStatusFrame.h"
#include "contest/PartialFrame.h"
#include "contest/PickContest.h"
#include "contest/rules/ContestModules.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/DBGridOD.h"
#include "core/Modes.h"
#include "core/WindowUtils.h"
#include "platform/TableModel.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <tuple>

namespace vexta::test {
namespace {

int TextWidth(const QLabel* label) { return label->fontMetrics().horizontalAdvance(label->text()); }

class ContestWindowLayout : public TModuleWindowFixture {
protected:
    void SetUp() override
    {
        TModuleWindowFixture::SetUp();
        ASSERT_TRUE(GermanStationDefaults().Save());
    }
    void Open(const QString& menuText)
    {
        form.reset();
        form = std::make_unique<TContestForm>(config, ModuleCreator(menuText), Links());
        form->StartModule();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::processEvents();
    }
    // The window of every contest of "Select Contest" in turn, at its default size.
    void ForEveryContest(const std::function<void()>& check)
    {
        for (const QString& menuText : TPickContest::ContestList()) {
            SCOPED_TRACE(menuText.toStdString());
            if (!ModuleCreator(menuText))
                continue;
            Open(menuText);
            check();
            messages.Clear();
            form->close();
        }
    }
};

TEST_F(ContestWindowLayout, ToolbarLabelsShowTheirWholeTextApartFromTheirNeighbours)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")));
    QApplication::processEvents();
    std::vector<QLabel*> labels;
    for (QWidget* w : form->findChild<QToolBar*>()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible() && !label->text().isEmpty())
            labels.push_back(label);
    std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    ASSERT_TRUE(texts.contains("Spot") && texts.contains("Score: 0")) << texts.join('|').toStdString();
    for (size_t i = 0; i < labels.size(); ++i) {
        const QLabel* l = labels[i];
        SCOPED_TRACE(l->text().toStdString());
        EXPECT_GE(l->contentsRect().width(), TextWidth(l));
        if (i + 1 == labels.size())
            continue;
        // From the end of this text to the start of the next one: more than a letter's touch.
        const QLabel* next = labels[i + 1];
        const int textEnd = l->x() + l->contentsRect().left() + TextWidth(l);
        EXPECT_GE(next->x() + next->contentsRect().left() - textEnd, 6) << "next: " << next->text().toStdString();
    }
}

TEST_F(ContestWindowLayout, PartialCallHeadersShowTheirWholeText)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")));
    form->Action(cmd::contest::PartialsInMainWindow)->trigger();
    QApplication::processEvents();
    TPartialFrame* frame = form->PartialFrame();
    ASSERT_TRUE(frame->isVisible());
    for (bool history : {true, false}) {
        frame->ShowHistory(history);
        QApplication::processEvents();
        for (QLabel* label : {frame->LogLabel(), frame->HistoryLabel()}) {
            if (!label->isVisible())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->contentsRect().width(), TextWidth(label));
        }
    }
    EXPECT_EQ(frame->LogLabel()->text(), "CALLS IN LOG");
    EXPECT_EQ(frame->HistoryLabel()->text(), "CALL HISTORY");
}

TEST_F(ContestWindowLayout, TheStatusFrameCaptionsStayClearOfItsBandLabelsAndCells)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")));
    // A long call and a long country name, as the frame shows them while a call is typed.
    form->MultStatus()->UpdateStatus("DL1ABCDEF", "Fed. Rep. of Germany", form->LogFrame().Index());
    QApplication::processEvents();
    const QList<QGroupBox*> boxes = form->MultStatus()->findChildren<QGroupBox*>();
    ASSERT_EQ(boxes.size(), 2);
    for (QGroupBox* box : boxes) {
        SCOPED_TRACE(box->title().toStdString());
        ASSERT_FALSE(box->title().isEmpty());
        // Where the style draws the caption's text.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = box->alignment();
        const QRect caption = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        ASSERT_FALSE(caption.isEmpty());
        int shown = 0;
        for (QLabel* part : box->findChildren<QLabel*>()) {
            if (!part->isVisibleTo(box))
                continue;
            ++shown;
            EXPECT_FALSE(part->geometry().intersects(caption))
                << "'" << part->text().toStdString() << "' under the caption";
        }
        EXPECT_GT(shown, 6) << "band labels and cells";
    }
}

TEST_F(ContestWindowLayout, TheScoreGridShowsItsLastRowForEveryContest)
{
    ForEveryContest([&] {
        QTableWidget* grid = form->ScoreGrid();
        ASSERT_GT(grid->rowCount(), 0);
        const int last = grid->rowCount() - 1;
        const QRect row(grid->columnViewportPosition(0), grid->rowViewportPosition(last), 1, grid->rowHeight(last));
        EXPECT_TRUE(grid->viewport()->rect().contains(row))
            << "row '" << grid->verticalHeaderItem(last)->text().toStdString() << "' at " << row.y() << "+"
            << row.height() << " of a viewport " << grid->viewport()->height() << " high";
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
    });
}

// Whole rows of the QSO grid inside its viewport, the horizontal scroll bar's strip left out.
int WholeGridRows(const QTableView* grid)
{
    int whole = 0;
    const QRect viewport = grid->viewport()->rect();
    for (int row = 0; grid->model() && row < grid->model()->rowCount(); ++row)
        if (viewport.contains(grid->visualRect(grid->model()->index(row, 0))))
            ++whole;
    return whole;
}

TEST_F(ContestWindowLayout, TheQsoGridShowsTheRecentQsosAtTheDefaultSize)
{
    Open("CQ Worldwide");
    ASSERT_TRUE(form->NewContestLog(QDir(Folders.ContestLogsDir).filePath("CQWW_CW_2024_C8.db")));
    const QStringList calls{"K1AR", "W2GD", "N3RS", "VE3EJ", "JA1ZLO", "G4BUO", "F5IN", "I2WIJ",
                            "OH2BH", "SM5AQD", "UA3AB", "LZ1ABC", "YU1ABC", "EA5XX", "CT1BOH"};
    TContestData qso;
    qso.Band = bc20m;
    qso.Mode = mdCW;
    qso.Date = QDate(2024, 11, 23);
    qso.Sent = qso.Rcvd = "599";
    for (int n = 0; n < calls.size(); ++n) {
        qso.Call = calls[n];
        qso.Time = QTime(12, 0).addSecs(60 * n);
        qso.Qso = n + 1;
        qso.Sync = "1-" + QString::number(n);
        ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, qso));
    }
    form->QsoModel()->SetCurrentRow(int(calls.size()) - 1);
    QApplication::processEvents();
    QTableView* grid = form->QsoGrid();
    ASSERT_EQ(grid->model()->rowCount(), calls.size());
    EXPECT_GE(WholeGridRows(grid), 8) << "a grid " << grid->viewport()->height() << " high, rows "
                                      << grid->verticalHeader()->defaultSectionSize();
    const QModelIndex last = grid->model()->index(int(calls.size()) - 1, 0);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->visualRect(last))) << "the latest QSO in sight";
}

// Every module's lower part (its score grid, panels of its own) leaves the grid its rows, in a window
// that a 1280 x 800 screen holds with its title bar.
TEST_F(ContestWindowLayout, EveryContestKeepsEightQsoRowsInSight)
{
    ForEveryContest([&] {
        ASSERT_TRUE(form->NewContestLog(
            QDir(Folders.ContestLogsDir).filePath(form->Identity().LogPrefix + "CW_2024_C8.db")))
            << messages.LastText().toStdString();
        QApplication::processEvents();
        const QTableView* grid = form->QsoGrid();
        EXPECT_GE(grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize(), 8);
        EXPECT_LE(form->width(), 1280 - 8);
        EXPECT_LE(form->height(), 800 - 32);
    });
}

TEST_F(ContestWindowLayout, TheWindowFitsTheWorkAreaOfTheUsualScreens)
{
    const std::array<int, 6> saved{WorkAreaLeft,   WorkAreaTop,   WorkAreaRight,
                                   WorkAreaBottom, WorkAreaWidth, WorkAreaHeight};
    // A title bar and borders of the window manager, which offscreen windows have not.
    constexpr int kTitleBar = 32, kBorders = 8;
    for (const QSize screen : {QSize(1600, 1000), QSize(1280, 800)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
        WorkAreaLeft = WorkAreaTop = 0;
        WorkAreaRight = WorkAreaWidth = screen.width();
        WorkAreaBottom = WorkAreaHeight = screen.height();
        Open("CQ Worldwide");
        QApplication::processEvents();
        const QRect window = form->frameGeometry();
        EXPECT_LE(window.width() + kBorders, screen.width());
        EXPECT_LE(window.height() + kTitleBar, screen.height());
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(window)) << window.x() << "," << window.y();
        form->close();
    }
    std::tie(WorkAreaLeft, WorkAreaTop, WorkAreaRight, WorkAreaBottom, WorkAreaWidth, WorkAreaHeight) =
        std::tuple(saved[0], saved[1], saved[2], saved[3], saved[4], saved[5]);
}

TEST_F(ContestWindowLayout, TheNewLogDialogIsWideEnoughForItsTitle)
{
    TGetModeYear dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Create Contest Database");
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title beside a title bar's icon and three buttons, each at least a text line square.
    EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) +
                                  4 * QFontMetrics(bold).height());
}

}  // namespace
}  // namespace vexta::test
