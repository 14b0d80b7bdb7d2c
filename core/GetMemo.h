// A multi-line input dialog: OK leaves the typed lines in Lines() for the caller.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace vexta {

class TGetMemo : public QDialog {
    Q_OBJECT
public:
    explicit TGetMemo(QWidget* parent = nullptr);

    const QStringList& Lines() const { return lines_; }
    QPlainTextEdit* Memo() const { return memo_; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* memo_;
    QStringList lines_;
};

}  // namespace vexta
