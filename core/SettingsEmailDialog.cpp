/*
 * Edits the outgoing mail account of a TSettings store in a modal form. The fields start from
 * GetEmailData. OK collects them into a fresh TEmailData and hands it to SaveEmailSettings, and
 * the dialog closes only when that save reports success, so a password that cannot be sealed keeps
 * the entries open for another try.
 */
#include "core/SettingsEmailDialog.h"

#include "core/Settings.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexta {

TEMailSettings::TEMailSettings(TSettings& settings, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      host_(new QLineEdit(this)),
      address_(new QLineEdit(this)),
      username_(new QLineEdit(this)),
      password_(new QLineEdit(this)),
      authenticate_(new QCheckBox("Use Authentication", this)),
      port_(new QSpinBox(this))
{
    // Set before the setValue below: a QSpinBox starts with the range 0..99, so a stored port of
    // 587 would otherwise be clamped to 99; the range matches the ports the loader accepts.
    port_->setRange(1, 65535);
    setWindowTitle("Email settings");
    // Masked, and a masked edit lets nothing be copied out of it.
    password_->setEchoMode(QLineEdit::Password);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow("Outgoing mail server", host_);
    form->addRow("Port", port_);
    form->addRow("My email address", address_);
    form->addRow("User name", username_);
    form->addRow("Password", password_);
    form->addRow(authenticate_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TEMailSettings::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TEMailSettings::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("EmailSettings"); });
    layout->addWidget(buttons);

    const TEmailData data = settings_.GetEmailData();
    host_->setText(data.Host);
    address_->setText(data.Address);
    username_->setText(data.Username);
    password_->setText(data.Password);
    authenticate_->setChecked(data.Authenticate);
    port_->setValue(data.Port);
    RouteFocusColouring(this);
}

void TEMailSettings::accept()
{
    TEmailData data;
    data.Host = host_->text().trimmed();
    data.Address = address_->text().trimmed();
    data.Username = username_->text().trimmed();
    // Not trimmed, so leading or trailing spaces in a password are kept.
    data.Password = password_->text();
    data.Authenticate = authenticate_->isChecked();
    data.Port = port_->value();
    if (settings_.SaveEmailSettings(data))
        QDialog::accept();
}

}  // namespace vexta
