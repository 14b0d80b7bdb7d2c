#include "contest/ContestViews.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace vexta {

TStandInFrame::TStandInFrame(const QString& title, QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new QLabel(title, this));
    list_ = new QListWidget(this);
    layout->addWidget(list_, 1);
}

QWidget* TStandInFrame::FocusTarget() { return list_; }

}  // namespace vexta
