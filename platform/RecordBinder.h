// Binds single-record controls to the fields of a table's current record: line edits, check boxes,
// combo boxes and memo edits show the record and follow the cursor. A user change puts the table into
// edit state (when browsing, unless auto-edit is off) and stores the control's text into its field at
// once (through the field's text setter); Post and Cancel end the edit. Changes made by the program to a
// control (while the binder shows a record) never start an edit. A line edit bound to a text field of a
// size takes at most that many characters.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vexta {

class TTable;

class TRecordBinder : public QObject {
    Q_OBJECT
public:
    explicit TRecordBinder(TTable* table, QObject* parent = nullptr);

    void Bind(QLineEdit* edit, const QString& fieldName);
    void Bind(QCheckBox* box, const QString& fieldName);  // a Boolean field
    // Without values the field holds the chosen (or typed) item text; with values item i stores
    // values[i] and a stored value selects its item (none selected for another value).
    void Bind(QComboBox* box, const QString& fieldName, const QStringList& values = {});
    void Bind(QPlainTextEdit* edit, const QString& fieldName);
    void Unbind(QWidget* control);

    // Off: a change made while the table is browsing is not taken (the control shows the record again);
    // only an edit or insert the program started takes changes. On by default.
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

    // Shows the current record in every control (also done on every move and change of the table).
    void ShowRecord();
    // Posts the pending edit (ETableError when it fails; the edit stays pending) / cancels it.
    void Post();
    void Cancel();
    // The last change a control could not store (a conversion error), empty when none.
    const QString& LastError() const { return lastError_; }

signals:
    void EditStarted();   // a control's change put the table into edit state
    void FieldChanged(const QString& fieldName);  // a control's change was stored into its field
    void ChangeRefused(const QString& fieldName, const QString& reason);

private:
    struct Binding {
        QWidget* control = nullptr;
        QString field;
        QStringList values;
    };
    void Store(QWidget* control, const QString& text);
    void ShowBinding(const Binding& binding);
    Binding* Find(QWidget* control);

    TTable* table_;
    std::vector<Binding> bindings_;
    bool showing_ = false;
    bool autoEdit_ = true;
    QWidget* storing_ = nullptr;  // the control whose change is being stored: not re-shown meanwhile
    QString lastError_;
};

}  // namespace vexta
