#include "core/AppState.h"
#include "core/Progress.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace vexta {
namespace {

TEST(ProgressTest, TheBarMovesOncePerHundredthOfTheTotal)
{
    struct Case {
        int total, step, firstMove, refreshes;
    };
    // Step = Total div 100; the bar moves when more than Step items passed since it last moved.
    const Case cases[] = {{50, 0, 1, 50}, {1000, 10, 11, 90}, {100, 1, 2, 50}, {0, 0, 1, 0}};
    for (const Case& c : cases) {
        TProgress progress;
        progress.Start("Scanning log", c.total, true);
        EXPECT_EQ(progress.Step(), c.step) << c.total;
        int firstMove = 0;
        for (int i = 1; i <= c.total; ++i) {
            progress.StepIt();
            if (!firstMove && progress.Position() > 0)
                firstMove = i;
        }
        if (c.total > 0) {
            EXPECT_EQ(firstMove, c.firstMove) << c.total;
        }
        EXPECT_EQ(progress.Refreshes(), c.refreshes) << c.total;
        EXPECT_EQ(progress.Done(), c.total);
    }
}

TEST(ProgressTest, CancelSetsTheFlagAndStartClearsIt)
{
    TProgress progress;
    EXPECT_EQ(progress.windowTitle(), "Processing.....");
    progress.Start("Importing", 10, true);
    EXPECT_EQ(progress.Message()->text(), "Importing");
    EXPECT_TRUE(progress.isVisible());
    EXPECT_TRUE(progress.CancelButton()->isVisible());
    EXPECT_FALSE(ProgressCancelled);
    QTest::mouseClick(progress.CancelButton(), Qt::LeftButton);
    EXPECT_TRUE(ProgressCancelled);
    EXPECT_TRUE(progress.isVisible());  // the caller stops and frees it
    progress.Start("Again", 10, false);
    EXPECT_FALSE(ProgressCancelled);
    EXPECT_FALSE(progress.CancelButton()->isVisible());
}

TEST(ProgressTest, WhileAJobRunsOtherWindowsTakeNoInput)
{
    QWidget other;
    auto* button = new QPushButton("Open log", &other);
    button->resize(100, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    ASSERT_EQ(clicks, 1);

    {
        TProgress progress;
        progress.Start("Exporting", 100, true);
        EXPECT_TRUE(TProgress::JobRunning());
        QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
        for (int i = 0; i < 100; ++i)
            progress.StepIt();
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(ProgressCancelled);
    }
    EXPECT_FALSE(TProgress::JobRunning());
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace vexta
