/*
 * Builds four sunken label panels in TPanel order, with minimum widths 60, 400, 100 and 100; only
 * the Log panel stretches. SetPanel and PanelText ignore an index outside 0..3, while Panel does
 * no check.
 */
#include "logbook/Logbook2Status.h"

#include <QLabel>

namespace vexta {

TLogbook2Status::TLogbook2Status(QWidget* parent) : QStatusBar(parent)
{
    static const int widths[4] = {60, 400, 100, 100};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(this);
        label->setMinimumWidth(widths[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        panels_[size_t(i)] = label;
        addWidget(label, i == Log ? 1 : 0);
    }
    setSizeGripEnabled(true);
}

void TLogbook2Status::SetPanel(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4)
        panels_[size_t(panel)]->setText(text);
}

QString TLogbook2Status::PanelText(int panel) const
{
    return panel >= 0 && panel < 4 ? panels_[size_t(panel)]->text() : QString();
}

}  // namespace vexta
