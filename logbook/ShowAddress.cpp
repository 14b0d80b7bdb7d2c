#include "logbook/ShowAddress.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TShowAddress::TShowAddress(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    for (auto& line : lines_) {
        line = new QLabel(this);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(line);
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    setMinimumWidth(300);
}

void TShowAddress::ShowData(const TAddressData& data)
{
    setWindowTitle(data.Call);
    for (auto* line : lines_)
        line->clear();
    lines_[0]->setText(data.Lines[0]);
    for (int n = 2; n <= 4; ++n) {
        if (data.LineCount >= n)
            lines_[size_t(n - 1)]->setText(data.Lines[size_t(n - 1)]);
    }
}

}  // namespace vexta
