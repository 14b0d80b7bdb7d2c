#include "contest/PartialFrame.h"

#include "contest/CallListModel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListView>

#include <algorithm>

namespace vexta {

TPartialFrame::TPartialFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName("PartialFrame");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(2);
    logModel_ = new TCallListModel(this);
    historyModel_ = new TCallListModel(this);
    logLabel_ = new QLabel("CALLS IN LOG", this);
    historyLabel_ = new QLabel("CALL HISTORY", this);
    logList_ = MakeList(logModel_);
    historyList_ = MakeList(historyModel_);
    layout->addWidget(logLabel_, 0, 0);
    layout->addWidget(historyLabel_, 0, 1);
    layout->addWidget(logList_, 1, 0);
    layout->addWidget(historyList_, 1, 1);
    connect(logList_, &QListView::clicked, this, &TPartialFrame::ListBox1Click);
    connect(historyList_, &QListView::clicked, this, &TPartialFrame::ListBox2Click);
    ShowHistory(true);
}

QListView* TPartialFrame::MakeList(TCallListModel* model)
{
    auto* list = new QListView(this);
    list->setModel(model);
    // The operator tabs between the entry boxes; the lists are clicked or reached with Ctrl+P.
    list->setFocusPolicy(Qt::ClickFocus);
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setMinimumWidth(10);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, Qt::white);
    list->setPalette(p);
    return list;
}

void TPartialFrame::SetLogPartials(QStringList calls) { logModel_->SetCalls(std::move(calls)); }

void TPartialFrame::SetHistoryPartials(QStringList calls) { historyModel_->SetCalls(std::move(calls)); }

void TPartialFrame::ShowHistory(bool show)
{
    history_ = show;
    historyList_->setVisible(show);
    historyLabel_->setVisible(show);
    FitWidth();
}

void TPartialFrame::FitWidth()
{
    // The frame's own width, or wider where the font would cut the headers ("CALLS IN LOC"): each list
    // as wide as the wider header.
    const auto textWidth = [](const QLabel* label) {
        return label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 4;
    };
    const int column = std::max(textWidth(logLabel_), history_ ? textWidth(historyLabel_) : 0);
    auto* grid = static_cast<QGridLayout*>(layout());
    setFixedWidth(history_ ? std::max(WidthWithHistory, 2 * column + grid->horizontalSpacing())
                           : std::max(WidthWithoutHistory, column));
}

void TPartialFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitWidth();
}

void TPartialFrame::ListBox1Click(const QModelIndex& index)
{
    if (index.isValid() && logModel_->rowCount() > 0 && OnCallClicked)
        OnCallClicked(logModel_->Calls()[index.row()]);
}

void TPartialFrame::ListBox2Click(const QModelIndex& index)
{
    if (index.isValid() && historyModel_->rowCount() > 0 && OnCallClicked)
        OnCallClicked(historyModel_->Calls()[index.row()]);
}

}  // namespace vexta
