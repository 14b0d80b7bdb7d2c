/*
 * Edits the five ADIF user-field names of a TSettings store in a modal form. Each edit starts from
 * GetAdifFieldName, and OK hands the trimmed texts to SaveAdifFieldNames, which writes them and
 * reloads the store; Cancel leaves the store untouched.
 */
#include "core/SettingsAdifDialog.h"

#include "core/Settings.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexta {

TAdifFieldSetup::TAdifFieldSetup(TSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setWindowTitle("Custom ADIF Field Configuration");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (int n = 1; n <= 5; ++n) {
        fields_[n - 1] = new QLineEdit(this);
        fields_[n - 1]->setText(settings_.GetAdifFieldName(n));
        form->addRow("User Field " + QString::number(n), fields_[n - 1]);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAdifFieldSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TAdifFieldSetup::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("CustomAdifFields"); });
    layout->addWidget(buttons);
    RouteFocusColouring(this);
}

void TAdifFieldSetup::accept()
{
    TAdifFieldNames names;
    // Trimmed before saving: " CUST1 " is stored as "CUST1", and an empty edit stores an empty
    // name.
    for (int n = 0; n < 5; ++n)
        names[size_t(n)] = fields_[n]->text().trimmed();
    settings_.SaveAdifFieldNames(names);
    // Closes even when the write failed, since SaveAdifFieldNames returns nothing; that failure is
    // shown by the store.
    QDialog::accept();
}

}  // namespace vexta
