/*
 * Places a TSpotFilterFrame in a dialog with Close and Help buttons. The frame loads its saved
 * configuration when the dialog is built, and Logic returns the frame's filter object.
 */
#include "cluster/Filters.h"

#include "cluster/SpotFilterFrame.h"
#include "platform/Help.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TFilters::TFilters(QWidget* parent) : QDialog(parent), frame_(new TSpotFilterFrame(this))
{
    setWindowTitle("Filters");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Help opens the "Filters" topic and leaves the dialog open.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("Filters"); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame_);
    layout->addWidget(buttons);
    frame_->LoadConfiguration();
}

const TSpotFilters& TFilters::Logic() const
{
    // The reference comes from the child frame.
    return frame_->Filters();
}

}  // namespace vexta
