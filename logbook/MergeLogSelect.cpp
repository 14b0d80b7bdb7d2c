/*
 * Modal dialog that asks which page's log to merge into the current log: an editable combo box
 * lists the pages, and a label names the target. SetLogs fills both before exec. After Accepted,
 * GetSourceFrame turns the choice into a 1-based page number, or 0 when no listed page is chosen.
 */
#include "logbook/MergeLogSelect.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexta {

TMergeLogSelect::TMergeLogSelect(QWidget* parent)
    : QDialog(parent), source_(new QComboBox(this)), target_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Log Merging"));
    setModal(true);
    source_->setEditable(true);
    // NoInsert keeps typed text out of the item list, so a name matching no page stays unmatched
    // instead of becoming a new item.
    source_->setInsertPolicy(QComboBox::NoInsert);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Merge"), this));
    row->addWidget(source_, 1);
    row->addWidget(new QLabel(QStringLiteral("into"), this));
    row->addWidget(target_, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addWidget(box);
}

void TMergeLogSelect::SetLogs(const QStringList& pages, const QString& currentLogName)
{
    source_->clear();
    source_->addItems(pages);
    // An empty list leaves no item current, so GetSourceFrame then returns 0.
    source_->setCurrentIndex(pages.isEmpty() ? -1 : 0);
    target_->setText(currentLogName);
}

int TMergeLogSelect::GetSourceFrame() const
{
    // A typed text chooses an item only when it is that item's text.
    const int index = source_->findText(source_->currentText(), Qt::MatchExactly);
    // findText gives the first item with that text, and it must also be the current one; e.g.
    // pages A, B with B chosen give index 1 and a result of 2.
    return index >= 0 && index == source_->currentIndex() ? index + 1 : 0;
}

}  // namespace vexta
