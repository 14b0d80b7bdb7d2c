#include "contest/ContestColors.h"

#include "platform/MessageService.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TContestColors::TContestColors(TColorPicker picker, QWidget* parent)
    : QDialog(parent), picker_(std::move(picker)), colors_(TContestColorSet::Load())
{
    setObjectName("ContestColors");
    setWindowTitle("Contest Colors");
    if (!picker_)
        picker_ = [this](const QColor& color) {
            const QColor chosen = QColorDialog::getColor(color, this);
            return chosen.isValid() ? chosen : color;
        };
    auto* layout = new QGridLayout(this);
    gridSample_ = new QLabel("    Log  Colors", this);
    gridSample_->setAutoFillBackground(true);
    gridSample_->setMinimumSize(160, 40);
    panelSample_ = new QWidget(this);
    panelSample_->setAutoFillBackground(true);
    auto* panelLayout = new QHBoxLayout(panelSample_);
    panelLayout->addWidget(new QLabel("Call", panelSample_));
    panelLayout->addWidget(new QLineEdit(panelSample_));
    text_ = new QPushButton("Text Color", this);
    background_ = new QPushButton("Background Color", this);
    panel_ = new QPushButton("Entry Panel Color", this);
    layout->addWidget(gridSample_, 0, 0);
    auto* gridButtons = new QVBoxLayout;
    gridButtons->addWidget(text_);
    gridButtons->addWidget(background_);
    layout->addLayout(gridButtons, 0, 1);
    layout->addWidget(panelSample_, 1, 0);
    layout->addWidget(panel_, 1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TContestColors::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TContestColors::reject);
    layout->addWidget(buttons, 2, 0, 1, 2);

    connect(text_, &QPushButton::clicked, this, [this] { Pick(colors_.Foreground); });
    connect(background_, &QPushButton::clicked, this, [this] { Pick(colors_.Background); });
    connect(panel_, &QPushButton::clicked, this, [this] { Pick(colors_.PanelColor); });
    ShowSamples();
}

void TContestColors::Pick(QColor& color)
{
    color = picker_(color);
    ShowSamples();
}

void TContestColors::ShowSamples()
{
    QPalette grid = gridSample_->palette();
    grid.setColor(QPalette::Window, colors_.Background);
    grid.setColor(QPalette::WindowText, colors_.Foreground);
    gridSample_->setPalette(grid);
    QPalette panel = panelSample_->palette();
    panel.setColor(QPalette::Window, colors_.PanelColor);
    panelSample_->setPalette(panel);
}

bool TContestColors::SaveColors()
{
    QString error;
    if (colors_.Save(&error))
        return true;
    ShowError(error);
    return false;
}

}  // namespace vexta
