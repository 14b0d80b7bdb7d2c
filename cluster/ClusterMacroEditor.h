// "Edit Cluster Macro": a macro button's label (at most 8 characters) and the lines it sends. OK writes
// the macro's file; a file that cannot be written is reported and the dialog closes.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace vexta {

class TEditClusterMacro : public QDialog {
    Q_OBJECT
public:
    TEditClusterMacro(int n, const QString& label, const QStringList& lines, QWidget* parent = nullptr);

    QLineEdit* LabelEdit() const { return label_; }
    QPlainTextEdit* TextMemo() const { return text_; }
    void accept() override;

private:
    int n_;
    QLineEdit* label_;
    QPlainTextEdit* text_;
};

}  // namespace vexta
