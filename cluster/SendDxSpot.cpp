/*
 * Collects a DX spot from the operator and turns it into a "DX call freq comment" line. Prepare
 * resets the fields and asks the radio for its frequency, accept refuses short input, and Execute
 * ties both to the spot sender.
 */
#include "cluster/SendDxSpot.h"

#include "core/StationLinks.h"
#include "core/WindowUtils.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexta {

TSendDxSpot::TSendDxSpot(QWidget* parent)
    : QDialog(parent), freq_(new QLineEdit(this)), call_(new QLineEdit(this)), notes_(new QLineEdit(this))
{
    setWindowTitle("Send Dx Spot");
    // The radio is looked up in the window registry at each Prepare, not once here; SetRadio
    // replaces this lookup.
    radio_ = [] { return Windows().As<IRadioLink>(TWindowId::RadioControl); };
    auto* form = new QFormLayout;
    form->addRow("Frequency:", freq_);
    form->addRow("Callsign:", call_);
    form->addRow("Comments:", notes_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSendDxSpot::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSendDxSpot::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // textEdited fires only on user edits, so this setText does not recurse. The cursor is
    // restored because setText moves it to the end.
    connect(call_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int at = call_->cursorPosition();
        call_->setText(text.toUpper());
        call_->setCursorPosition(at);
    });
    RouteFocusColouring(this);
}

void TSendDxSpot::Prepare()
{
    call_->clear();
    notes_->clear();
    TRadioData radio;
    if (IRadioLink* link = radio_ ? radio_() : nullptr)
        link->CurrentRadioData(radio);
    if (radio.Connected) {
        freq_->setText(radio.DisplayFreq);
        call_->setFocus();
    } else {
        freq_->setFocus();
    }
}

void TSendDxSpot::Execute()
{
    Prepare();
    if (exec() != QDialog::Accepted)
        return;
    QString text;
    GetSpotText(text);
    // With no sender set, an accepted spot is dropped.
    if (send_)
        send_(text);
}

void TSendDxSpot::GetSpotText(QString& text) const
{
    text = "DX " + call_->text() + " " + freq_->text() + " " + notes_->text();
}

void TSendDxSpot::accept()
{
    // Refused input closes the dialog without an OK result: nothing is sent.
    if (freq_->text().size() <= 3) {
        ShowError("Invalid frequency");
        reject();
        return;
    }
    if (call_->text().size() <= 1) {
        ShowError("Invalid call");
        reject();
        return;
    }
    QDialog::accept();
}

}  // namespace vexta
