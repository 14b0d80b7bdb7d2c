/*
 * Builds the ten-message editor and writes it back. Each row n has a name edit and a text edit,
 * filled from the settings and shown in upper case. OK stores all ten rows, announces the change
 * and closes. Cancel closes and stores nothing.
 */
#include "station/GeneralCwMessages.h"

#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "platform/Help.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

// Upper case only, as the operator types.
void UpperCaseOnly(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // setText puts the cursor at the end, so its place is kept first and restored after.
        // Without this, typing into the middle of a field would jump to the end after each key.
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
}

}  // namespace

TGeneralCwMessages::TGeneralCwMessages(TSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle("General Cw Messages");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Name"), 0, 1);
    grid->addWidget(new QLabel("Message"), 0, 2);
    for (int n = 1; n <= 10; ++n) {
        const TGenCwMessage m = settings_.GetCwMessage(n);
        auto* name = new QLineEdit(m.Name.toUpper());
        auto* text = new QLineEdit(m.Text.toUpper());
        UpperCaseOnly(name);
        UpperCaseOnly(text);
        grid->addWidget(new QLabel("Ctrl-F" + QString::number(n) + " Message"), n, 0);
        grid->addWidget(name, n, 1);
        grid->addWidget(text, n, 2);
        // Row n (1..10) is kept at array index n - 1, the same mapping NameEdit, TextEdit and
        // Store use.
        names_[size_t(n - 1)] = name;
        texts_[size_t(n - 1)] = text;
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addWidget(new QLabel("@ = Text in Logbook Call box"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The store comes before accept, so the messages are saved and announced while the dialog
        // is still open.
        Store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("GeneralCwMessages"); });
    layout->addWidget(buttons);
    resize(640, sizeHint().height());
}

void TGeneralCwMessages::Store()
{
    TGenCwMessages messages;
    for (int n = 1; n <= 10; ++n)
        messages[size_t(n - 1)] = {names_[size_t(n - 1)]->text(), texts_[size_t(n - 1)]->text()};
    settings_.SaveCwMessages(messages);
    SendMsg(cmd::CwMessagesSaved);
}

}  // namespace vexta
