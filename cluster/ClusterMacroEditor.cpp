/*
 * Edits one cluster macro: the dialog shows the label and the macro's lines joined by line breaks,
 * and OK writes them through TClusterMacros::Save before closing. A failed write shows the error
 * and closes the dialog as rejected.
 */
#include "cluster/ClusterMacroEditor.h"

#include "cluster/ClusterMacros.h"
#include "cluster/SpotFilters.h"
#include "platform/MessageService.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vexta {

TEditClusterMacro::TEditClusterMacro(int n, const QString& label, const QStringList& lines, QWidget* parent)
    : QDialog(parent), n_(n), label_(new QLineEdit(label, this)), text_(new QPlainTextEdit(this))
{
    setWindowTitle("Edit Cluster Macro " + QString::number(n));
    // Keeps a typed label within the length the macro buttons allow.
    label_->setMaxLength(TClusterMacros::kLabelLength);
    text_->setPlainText(lines.join(u'\n'));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TEditClusterMacro::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TEditClusterMacro::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Button Label:", this));
    layout->addWidget(label_);
    layout->addWidget(new QLabel("Macro Text:", this));
    layout->addWidget(text_);
    layout->addWidget(buttons);
}

void TEditClusterMacro::accept()
{
    QString error;
    if (!TClusterMacros::Save(n_, label_->text(), TextLines(text_->toPlainText()), &error)) {
        ShowError(error);
        // Rejecting after the error lets the code that ran the dialog treat a failed save like
        // Cancel.
        reject();
        return;
    }
    QDialog::accept();
}

}  // namespace vexta
