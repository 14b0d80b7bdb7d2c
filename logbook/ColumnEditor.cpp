/*
 * Drives a non-modal dialog that edits a TGridColumns object in place. EditColumns binds the
 * dialog to one column set and fills the field list. Choosing a row shows that column's settings
 * in the check box, the title edit and the two alignment boxes, and each user edit writes straight
 * back to the chosen column. The showing_ flag tells the dialog's own widget updates apart from
 * the user's, so filling the widgets never writes back.
 */
#include "logbook/ColumnEditor.h"

#include "logbook/GridColumns.h"
#include "platform/Help.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {

// Gives the combo index for an alignment: 0 is Left, 1 is Center and 2 is Right. Center is tested
// first, so flags that hold both HCenter and Right give 1, and anything with neither gives 0.
int AlignmentItem(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return 1;
    if (alignment & Qt::AlignRight)
        return 2;
    return 0;
}

// Reverses AlignmentItem; any other item, such as -1, gives AlignLeft.
Qt::Alignment ItemAlignment(int item)
{
    switch (item) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

TColumnEditor::TColumnEditor(QWidget* parent)
    : QDialog(parent),
      fields_(new QListWidget(this)),
      visible_(new QCheckBox(QStringLiteral("Column Visible"), this)),
      title_(new QLineEdit(this)),
      alignData_(new QComboBox(this)),
      alignTitle_(new QComboBox(this)),
      help_(new QPushButton(QStringLiteral("&Help"), this))
{
    setWindowTitle(QStringLiteral("Column Editor"));
    setModal(false);
    const QStringList alignments{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
    alignData_->addItems(alignments);
    alignTitle_->addItems(alignments);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Data Field"), this));
    left->addWidget(fields_);
    auto* form = new QFormLayout;
    form->addRow(visible_);
    form->addRow(QStringLiteral("Column Title:"), title_);
    form->addRow(QStringLiteral("Align Data"), alignData_);
    form->addRow(QStringLiteral("Align Title"), alignTitle_);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help_);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addStretch();
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(right);

    connect(fields_, &QListWidget::currentRowChanged, this, &TColumnEditor::ShowColumn);
    // toggled also fires when ShowColumn sets the box. Chosen returns -1 then, so showing a column
    // does not write it back.
    connect(visible_, &QCheckBox::toggled, this, [this](bool on) {
        if (const int c = Chosen(); c >= 0)
            columns_->SetVisible(c, on);
    });
    // textEdited fires only on the user's typing, not on ShowColumn's setText.
    connect(title_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const int c = Chosen(); c >= 0)
            columns_->SetTitle(c, text);
    });
    connect(alignData_, &QComboBox::activated, this, [this](int item) {
        if (const int c = Chosen(); c >= 0)
            columns_->SetAlignment(c, ItemAlignment(item));
    });
    connect(alignTitle_, &QComboBox::activated, this, [this](int item) {
        if (const int c = Chosen(); c >= 0)
            columns_->SetTitleAlignment(c, ItemAlignment(item));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(help_, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("ColumnEditor")); });
}

void TColumnEditor::EditColumns(TGridColumns& columns)
{
    // Drops the previous column set's ColumnMoved connection, so a move in another grid no longer
    // refills this list.
    if (columns_)
        disconnect(columns_, nullptr, this, nullptr);
    columns_ = &columns;
    // A column dragged in the grid meanwhile changes the order the list stands for.
    connect(columns_, &TGridColumns::ColumnMoved, this, &TColumnEditor::FillList);
    FillList();
    show();
    raise();
}

void TColumnEditor::FillList()
{
    // While the list is refilled, Chosen returns -1, so any signal raised here changes no column.
    showing_ = true;
    fields_->clear();
    if (columns_) {
        for (const TGridColumn& c : columns_->Columns())
            fields_->addItem(c.FieldName);
    }
    // No row is current after a fill, so edits apply to nothing until the user picks a field.
    fields_->setCurrentRow(-1);
    showing_ = false;
}

int TColumnEditor::Chosen() const
{
    if (showing_ || !columns_)
        return -1;
    const int row = fields_->currentRow();
    // The row is checked against Count() because the list can lag behind the columns.
    return row >= 0 && row < columns_->Count() ? row : -1;
}

void TColumnEditor::ShowColumn(int row)
{
    if (!columns_ || row < 0 || row >= columns_->Count())
        return;
    const TGridColumn& c = columns_->Column(row);
    // Saved and restored rather than cleared, so a call made during FillList leaves showing_ set
    // for the rest of the fill.
    const bool was = showing_;
    showing_ = true;
    visible_->setChecked(c.Visible);
    // An empty title shows the field name, which is written back only if the user edits the title.
    title_->setText(c.Title.isEmpty() ? c.FieldName : c.Title);
    alignData_->setCurrentIndex(AlignmentItem(c.Alignment));
    alignTitle_->setCurrentIndex(AlignmentItem(c.TitleAlignment));
    showing_ = was;
}

}  // namespace vexta
