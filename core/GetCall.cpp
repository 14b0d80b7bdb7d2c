/*
 * A lookup dialog with a centred prompt over a one-line entry and OK, Cancel and Help buttons.
 * SetPrompt replaces the title, the prompt and the help topic, and GetEntry reads the entry after
 * the dialog ends.
 */
#include "core/GetCall.h"

#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TGetCall::TGetCall(QWidget* parent)
    : QDialog(parent),
      prompt_(new QLabel("Enter Call, Prefix or Grid", this)),
      entry_(new QLineEdit(this)),
      help_(nullptr)
{
    setWindowTitle("Lookup Info");
    auto* layout = new QVBoxLayout(this);
    prompt_->setAlignment(Qt::AlignCenter);
    layout->addWidget(prompt_);
    layout->addWidget(entry_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    help_ = buttons->button(QDialogButtonBox::Help);
    SetTag(help_, cmd::get_call::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &TGetCall::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TGetCall::reject);
    // Help does nothing until SetPrompt has stored a non-empty topic, because the constructor sets
    // up the title and prompt but no topic.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (!helpTopic_.isEmpty())
            ShowHelpTopic(helpTopic_);
    });
    layout->addWidget(buttons);
    RouteFocusColouring(this);
    // The entry has focus from construction, so typing goes there as soon as the dialog shows.
    entry_->setFocus();
}

void TGetCall::SetPrompt(const QString& caption, const QString& prompt, const QString& helpTopic)
{
    setWindowTitle(caption);
    prompt_->setText(prompt);
    helpTopic_ = helpTopic;
}

QString TGetCall::GetEntry() const
{
    // Returned exactly as typed: not trimmed and not case-changed.
    return entry_->text();
}

}  // namespace vexta
