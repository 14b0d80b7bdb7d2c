// What the operator reads in the real contest window offscreen at its default size, measured with the
// widgets' own fonts: labels that show their whole text apart from their neighbours, the partial-call
// headers, the captions of the multiplier status frame clear of its band labels, the score grid's last
// row in sight for every contest of "Select Contest", and the new-log dialog's title.
#include "tests/contest/ContestWindowSupport.h"

#include "contest/MultStatusFrame.h"
#include "contest/PartialFrame.h"
#include "contest/PickContest.h"
#include "contest/rules/ContestModules.h"
#include "core/WindowUtils.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <QToolBar>

#include <algorithm>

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
    form->Action(1410)->trigger();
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

// For every contest of "Select Contest", at the window's default size.
TEST_F(ContestWindowLayout, TheScoreGridShowsItsLastRowForEveryContest)
{
    for (const QString& menuText : TPickContest::ContestList()) {
        SCOPED_TRACE(menuText.toStdString());
        if (!ModuleCreator(menuText))
            continue;
        Open(menuText);
        QTableWidget* grid = form->ScoreGrid();
        ASSERT_GT(grid->rowCount(), 0);
        const int last = grid->rowCount() - 1;
        const QRect row(grid->columnViewportPosition(0), grid->rowViewportPosition(last), 1, grid->rowHeight(last));
        EXPECT_TRUE(grid->viewport()->rect().contains(row))
            << "row '" << grid->verticalHeaderItem(last)->text().toStdString() << "' at " << row.y() << "+"
            << row.height() << " of a viewport " << grid->viewport()->height() << " high";
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0);
        messages.Clear();
        form->close();
    }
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
