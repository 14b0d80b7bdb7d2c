#include "logbook/EntryHelpers.h"

#include "core/WindowUtils.h"
#include "logbook/Logbook2.h"
#include "logbook/Logbook2EntryPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QToolBar>

namespace vexta {

TEntryHelpers::TEntryHelpers(TLogbook2& logbook, TLogbook2EntryPanel& panel)
    : QObject(&logbook), logbook_(logbook), panel_(panel)
{
}

TEntryHelpers::~TEntryHelpers() = default;

void TEntryHelpers::BuildToolBarDisplays(QToolBar* bar)
{
    freq_ = new QLabel(bar);
    mode_ = new QLabel(bar);
    rotor_ = new QLabel(bar);
    go_ = new QPushButton(QStringLiteral("Go"), bar);
    bar->addWidget(freq_);
    bar->addWidget(mode_);
    bar->addWidget(rotor_);
    bar->addWidget(go_);
}

void TEntryHelpers::AttachFieldHandlers() {}

void TEntryHelpers::ShowRadio(const QString& freqText, const QString& modeText)
{
    if (freq_->text() != freqText)
        freq_->setText(freqText);
    if (mode_->text() != modeText)
        mode_->setText(modeText);
}

void TEntryHelpers::ShowRotorHeading(const QString& text)
{
    if (rotor_->text() != text)
        rotor_->setText(text);
}

void TEntryHelpers::SetHeadingText(const QString& text)
{
    panel_.HeadingLabel()->setText(text);
}

void TEntryHelpers::RotateToHeading() {}
void TEntryHelpers::SelectAntennas(int) {}
void TEntryHelpers::SendQsoAsSpot() {}
void TEntryHelpers::FillEntityList(int) {}
void TEntryHelpers::ShowEntityList() {}
bool TEntryHelpers::EntityListHasFocus() const { return false; }
void TEntryHelpers::TakeEntityListChoice() {}

QString TEntryHelpers::FormatGridText(const QString& grid)
{
    return grid.size() > 3 ? grid.left(2).toUpper() + grid.mid(2) : grid;
}

QString TEntryHelpers::FormatNameText(const QString& name)
{
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

void TEntryHelpers::FormatGridField() {}
void TEntryHelpers::FormatNameField() {}

void TEntryHelpers::SetEntryColor(QWidget* control)
{
    if (!panel_.IsLime(control))
        HighlightControl(control);
}

void TEntryHelpers::SetExitColor(QWidget* control)
{
    if (!panel_.IsLime(control))
        UnhighlightControl(control);
}

}  // namespace vexta
