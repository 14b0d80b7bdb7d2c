// The grid header that keeps its measured caption sizes: the sizes Qt's own header gives, each caption
// measured once until the font changes.
#include "platform/TableHeader.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QStandardItemModel>
#include <QTableView>

namespace vexta {
namespace {

// Captions and row numbers, reset as a table model resets when its table is opened again.
class TCaptions : public QStandardItemModel {
public:
    explicit TCaptions(int rows) : QStandardItemModel(rows, 4)
    {
        setHorizontalHeaderLabels({"Date", "Call", "QslSentDate", "W"});
    }
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
};

TEST(TableHeader, ResetsReuseTheMeasuredCaptionsAndSizesMatchQtsOwnHeader)
{
    TCaptions ours(300), plain(300);
    QTableView view, reference;
    TTableHeader::InstallOn(&view);
    auto* top = qobject_cast<TTableHeader*>(view.horizontalHeader());
    auto* side = qobject_cast<TTableHeader*>(view.verticalHeader());
    ASSERT_NE(top, nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(top->sectionsClickable());
    EXPECT_TRUE(top->highlightSections());
    EXPECT_TRUE(side->sectionsClickable());
    view.setModel(&ours);
    reference.setModel(&plain);
    view.show();
    reference.show();
    EXPECT_EQ(top->sizeHint(), reference.horizontalHeader()->sizeHint());
    EXPECT_EQ(side->sizeHint(), reference.verticalHeader()->sizeHint());

    const int topMeasured = top->MeasuredCount();
    const int sideMeasured = side->MeasuredCount();
    EXPECT_GT(topMeasured, 0);
    EXPECT_GT(sideMeasured, 0);
    ours.Reset();
    plain.Reset();
    EXPECT_EQ(top->sizeHint(), reference.horizontalHeader()->sizeHint());
    EXPECT_EQ(side->sizeHint(), reference.verticalHeader()->sizeHint());
    EXPECT_EQ(top->MeasuredCount(), topMeasured);
    EXPECT_EQ(side->MeasuredCount(), sideMeasured);

    // A larger font is measured anew, as Qt's header measures it.
    QFont large = view.font();
    large.setPointSize(large.pointSize() * 3);
    view.setFont(large);
    reference.setFont(large);
    EXPECT_EQ(top->sizeHint(), reference.horizontalHeader()->sizeHint());
    EXPECT_GT(top->MeasuredCount(), topMeasured);

    // A caption the model sizes itself is taken as given.
    ours.setHeaderData(3, Qt::Horizontal, QSize(200, 90), Qt::SizeHintRole);
    plain.setHeaderData(3, Qt::Horizontal, QSize(200, 90), Qt::SizeHintRole);
    EXPECT_EQ(top->sizeHint(), reference.horizontalHeader()->sizeHint());
    EXPECT_EQ(top->sizeHint().height(), 90);
}

}  // namespace
}  // namespace vexta
