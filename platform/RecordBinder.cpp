#include "platform/RecordBinder.h"

#include "platform/Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace vexta {

TRecordBinder::TRecordBinder(TTable* table, QObject* parent) : QObject(parent), table_(table)
{
    connect(table_, &TTable::DataSetChanged, this, &TRecordBinder::ShowRecord);
    connect(table_, &TTable::RecordInserted, this, &TRecordBinder::ShowRecord);
    connect(table_, &TTable::Scrolled, this, &TRecordBinder::ShowRecord);
    connect(table_, &TTable::RecordChanged, this, &TRecordBinder::ShowRecord);
    connect(table_, &TTable::StateChanged, this, &TRecordBinder::ShowRecord);
}

TRecordBinder::Binding* TRecordBinder::Find(QWidget* control)
{
    for (Binding& b : bindings_)
        if (b.control == control)
            return &b;
    return nullptr;
}

void TRecordBinder::Bind(QLineEdit* edit, const QString& fieldName)
{
    bindings_.push_back({edit, fieldName, {}});
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) { Store(edit, text); });
    connect(edit, &QObject::destroyed, this, [this, edit] { Unbind(edit); });
    ShowBinding(bindings_.back());
}

void TRecordBinder::Bind(QCheckBox* box, const QString& fieldName)
{
    bindings_.push_back({box, fieldName, {}});
    connect(box, &QCheckBox::clicked, this, [this, box](bool checked) {
        Store(box, checked ? QStringLiteral("True") : QStringLiteral("False"));
    });
    connect(box, &QObject::destroyed, this, [this, box] { Unbind(box); });
    ShowBinding(bindings_.back());
}

void TRecordBinder::Bind(QComboBox* box, const QString& fieldName, const QStringList& values)
{
    bindings_.push_back({box, fieldName, values});
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const Binding* b = Find(box);
        if (!b)
            return;
        if (!b->values.isEmpty())
            Store(box, index >= 0 && index < b->values.size() ? b->values[index] : QString());
        else
            Store(box, box->itemText(index));
    });
    if (box->isEditable() && box->lineEdit())
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& text) {
            const Binding* b = Find(box);
            if (b && b->values.isEmpty())
                Store(box, text);
        });
    connect(box, &QObject::destroyed, this, [this, box] { Unbind(box); });
    ShowBinding(bindings_.back());
}

void TRecordBinder::Bind(QPlainTextEdit* edit, const QString& fieldName)
{
    bindings_.push_back({edit, fieldName, {}});
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
        if (!showing_)
            Store(edit, edit->toPlainText());
    });
    connect(edit, &QObject::destroyed, this, [this, edit] { Unbind(edit); });
    ShowBinding(bindings_.back());
}

void TRecordBinder::Unbind(QWidget* control)
{
    bindings_.erase(std::remove_if(bindings_.begin(), bindings_.end(),
                                   [control](const Binding& b) { return b.control == control; }),
                    bindings_.end());
    disconnect(control, nullptr, this, nullptr);
}

void TRecordBinder::Store(QWidget* control, const QString& text)
{
    if (showing_)
        return;
    const Binding* b = Find(control);
    if (!b || !table_->Active())
        return;
    const QString fieldName = b->field;
    if (table_->State() == dsBrowse && !autoEdit_) {
        ShowBinding(*b);
        return;
    }
    try {
        TField& field = table_->FieldByName(fieldName);
        // The control being typed into keeps its text while the table changes state under it.
        storing_ = control;
        struct Clear {
            QWidget*& w;
            ~Clear() { w = nullptr; }
        } clear{storing_};
        bool started = false;
        if (table_->State() == dsBrowse) {
            table_->Edit();
            started = true;
        }
        field.SetText(text);
        lastError_.clear();
        if (started)
            emit EditStarted();
        emit FieldChanged(fieldName);
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        emit ChangeRefused(fieldName, e.Message());
    }
}

void TRecordBinder::ShowBinding(const Binding& b)
{
    if (b.control == storing_ || table_->ControlsDisabled())
        return;
    TField* field = table_->Active() ? table_->FindField(b.field) : nullptr;
    const bool hasRecord = field && (table_->RecordCount() > 0 || table_->State() == dsInsert);
    QString text;
    if (hasRecord) {
        try {
            text = field->Text();
        } catch (const ETableError&) {
            text.clear();
        }
    }
    showing_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{showing_};
    // A text field takes no more than its size: the edit stops there while the user types, rather than
    // the record losing the rest without a word. A field with its own text conversion decides itself.
    const bool sized = field && field->DataType() == ftString && field->Size() > 0 && !field->HasGetText() &&
                       !field->HasSetText();
    const int maxLength = sized ? field->Size() : 32767;
    if (auto* edit = qobject_cast<QLineEdit*>(b.control)) {
        if (edit->maxLength() != maxLength)
            edit->setMaxLength(maxLength);
    } else if (auto* combo = qobject_cast<QComboBox*>(b.control); combo && combo->lineEdit() && b.values.isEmpty()) {
        if (combo->lineEdit()->maxLength() != maxLength)
            combo->lineEdit()->setMaxLength(maxLength);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(b.control)) {
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* box = qobject_cast<QCheckBox*>(b.control)) {
        bool checked = false;
        try {
            checked = hasRecord && field->AsBoolean();
        } catch (const ETableError&) {
            checked = false;
        }
        box->setChecked(checked);
    } else if (auto* combo = qobject_cast<QComboBox*>(b.control)) {
        if (!b.values.isEmpty()) {
            combo->setCurrentIndex(int(b.values.indexOf(text)));
        } else {
            const int at = combo->findText(text);
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(at);
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.control)) {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    }
}

void TRecordBinder::ShowRecord()
{
    for (const Binding& b : bindings_)
        ShowBinding(b);
}

void TRecordBinder::Post()
{
    if (table_->State() == dsEdit || table_->State() == dsInsert)
        table_->Post();
}

void TRecordBinder::Cancel()
{
    table_->Cancel();
    ShowRecord();
}

}  // namespace vexta
