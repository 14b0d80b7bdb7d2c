// The category pickers: what each offers for an allowed set and in which order, what a cancel returns,
// the header words of the codes, and the real "Categories" dialog driven offscreen.

#include "contest/CabrilloCategories.h"
#include "contest/MakeLogs.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

namespace vexta::test {
namespace {

QStringList Captions(const std::vector<TCategoryChoice>& choices)
{
    QStringList captions;
    for (const TCategoryChoice& c : choices)
        captions << c.Caption;
    return captions;
}

TEST(CabrilloCategories, PickersOfferTheAllowedCodesInTheirOrder)
{
    using K = TCategoryKind;
    const struct {
        K Kind;
        TCategorySet Allowed;
        QStringList Offered;
    } cases[] = {
        // The operator list has its own order, not the codes'.
        {K::Operator, CategorySet({2, 3}), {"Single-Op", "Single-Op Assisted"}},
        {K::Operator, CategorySet({13, 6, 4, 3, 2}),
         {"Single-Op", "Single-Op Assisted", "Multi-Op Single-Tx", "Multi-Op Multi-Tx", "Team"}},
        {K::Operator, CategorySet({26, 8, 23}), {"Single-Op Low Power", "Check Log", "Rookie"}},
        {K::Power, CategorySet({3, 4, 5}), {"Qrp", "Low", "High"}},
        {K::Time, CategorySet({0, 1}), {"12 Hours", "24 Hours"}},
        {K::Band, CategorySet({1, 2, 3, 4, 5, 6, 7}),
         {"All bands", "160 only", "80 only", "40 only", "20 only", "15 only", "10 only"}},
        {K::Mode, CategorySet({4, 1}), {"CW", "Mixed"}},
        {K::Overlay, CategorySet({}), {"None"}},
        {K::Overlay, CategorySet({3, 1}), {"Rookie", "Tribander + Wires", "None"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Offered.join(", ").toStdString());
        EXPECT_EQ(Captions(CategoryChoices(c.Kind, c.Allowed)), c.Offered);
    }
    EXPECT_EQ(CategoryChoices(K::Operator, CategorySet({3}))[0].Code, 3);
    EXPECT_EQ(CategoryChoices(K::Overlay, 0)[0].Code, NoOverlayCategory);
}

TEST(CabrilloCategories, WordsAndCancelledCodes)
{
    EXPECT_EQ(OperatorCategoryText(3), "SINGLE-OP-ASSISTED");
    EXPECT_EQ(OperatorCategoryText(25), "MOST_HP");
    EXPECT_EQ(OperatorCategoryText(27), "");  // the cancelled code has no word
    EXPECT_EQ(PowerCategoryText(5), "QRP");
    EXPECT_EQ(PowerCategoryText(0), "");
    EXPECT_EQ(BandCategoryText(2), "160M");
    EXPECT_EQ(BandCategoryText(8), "LIMITED");
    EXPECT_EQ(BandCategoryText(10), "");
    EXPECT_EQ(ModeCategoryText(4), "MIXED");
    EXPECT_EQ(ModeCategoryText(6), "");
    EXPECT_EQ(OverlayCategoryText(3), "TB-WIRES");
    EXPECT_EQ(OverlayCategoryText(NoOverlayCategory), "");

    using K = TCategoryKind;
    TScriptedCategories script;
    const struct {
        K Kind;
        int Cancelled;
    } kinds[] = {{K::Operator, 27}, {K::Power, 0}, {K::Time, 3}, {K::Band, 10}, {K::Mode, 7}, {K::Overlay, 4}};
    for (const auto& k : kinds) {
        bool cancelled = false;
        EXPECT_EQ(PickCategory(k.Kind, CategorySet({0, 1, 2, 3, 4, 5}), &cancelled), k.Cancelled);
        EXPECT_TRUE(cancelled);
    }
    // "12 Hours" is code 0, which other pickers return when cancelled: only the flag tells them apart.
    script.Answer(QString("12 Hours"));
    bool cancelled = true;
    EXPECT_EQ(PickCategory(K::Time, CategorySet({0, 1}), &cancelled), 0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(script.Log().back().Captions, QStringList({"12 Hours", "24 Hours"}));
}

// The dialog's radio buttons, in order.
QStringList Buttons(TMakeLogs& dialog)
{
    QStringList captions;
    for (QRadioButton* b : dialog.Selection()->findChildren<QRadioButton*>())
        captions << b->text();
    return captions;
}

QPushButton* OkButton(TMakeLogs& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

TEST(CabrilloCategories, TheDialogAsksAgainUntilAButtonIsChosen)
{
    ScriptedMessages messages;
    TMakeLogs dialog;
    EXPECT_EQ(dialog.windowTitle(), "Categories");
    EXPECT_EQ(dialog.Selection()->title(), "Selection");
    QStringList seen;
    bool stillOpen = false;
    QTimer::singleShot(0, &dialog, [&] {
        seen = Buttons(dialog);
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);  // nothing chosen yet
        stillOpen = dialog.isVisible();
        dialog.findChildren<QRadioButton*>()[1]->click();
        QTest::mouseClick(OkButton(dialog), Qt::LeftButton);
    });
    const std::optional<int> chosen =
        dialog.Pick(TCategoryKind::Operator, CategoryChoices(TCategoryKind::Operator, CategorySet({2, 3})));
    EXPECT_EQ(seen, QStringList({"Single-Op", "Single-Op Assisted"}));
    EXPECT_EQ(dialog.windowTitle(), "Categories - Operator") << "each question names what it asks";
    EXPECT_EQ(dialog.Selection()->title(), "Operator category");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.Texts(), std::vector<QString>{"No category selected"});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, 3);

    // The same dialog for the next question: only its buttons, and Cancel gives nothing.
    QTimer::singleShot(0, &dialog, [&] {
        seen = Buttons(dialog);
        dialog.reject();
    });
    EXPECT_FALSE(dialog.Pick(TCategoryKind::Overlay, CategoryChoices(TCategoryKind::Overlay, 0)));
    EXPECT_EQ(seen, QStringList{"None"});
    EXPECT_EQ(dialog.windowTitle(), "Categories - Overlay");
}

// The program's picker asks through the real dialog: the answer of a kind comes chosen the next time
// that kind is asked, so Return takes it; a lone choice comes chosen at once.
TEST(CabrilloCategories, TheLastAnswerOfAKindComesChosenAndReturnTakesIt)
{
    ScriptedMessages messages;
    struct TSeen {
        QString checked;
        bool focused = false;
    };
    std::vector<TSeen> seen;
    // Answers each dialog as it comes up: by the caption given, or by Return on what comes chosen.
    std::deque<QString> clicks;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // Once it has the keyboard: a dialog is modal a moment before it is the active window.
        auto* dialog = qobject_cast<TMakeLogs*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        if (clicks.empty()) {
            dialog->reject();  // a dialog more than the test answers
            return;
        }
        QAbstractButton* checked = dialog->Buttons()->checkedButton();
        seen.push_back({checked ? checked->text() : QString(), checked && checked->hasFocus()});
        const QString click = clicks.front();
        clicks.pop_front();
        if (!click.isEmpty()) {
            for (QRadioButton* b : dialog->Selection()->findChildren<QRadioButton*>())
                if (b->text() == click)
                    b->click();
        }
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
    });
    driver.start();
    using K = TCategoryKind;
    clicks = {"Single-Op Assisted", "Low", "", "", ""};
    EXPECT_EQ(PickCategory(K::Operator, CategorySet({2, 3})), 3);
    EXPECT_EQ(PickCategory(K::Power, CategorySet({3, 4, 5})), 4);
    EXPECT_EQ(PickCategory(K::Operator, CategorySet({2, 3})), 3) << "the last operator answer";
    EXPECT_EQ(PickCategory(K::Power, CategorySet({3, 4, 5})), 4) << "the last power answer";
    EXPECT_EQ(PickCategory(K::Overlay, 0), 5) << "the lone choice";
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].checked, "") << "nothing answered yet";
    EXPECT_EQ(seen[2].checked, "Single-Op Assisted");
    EXPECT_TRUE(seen[2].focused);
    EXPECT_EQ(seen[3].checked, "Low");
    EXPECT_EQ(seen[4].checked, "None");
    EXPECT_EQ(messages.Count(), 0) << messages.LastText().toStdString();
}

}  // namespace
}  // namespace vexta::test
