// The macro editor of the digital terminals: a button label and the macro text. The RTTY terminal
// accepts only what the five-bit code can send, upper-cased.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace vexta {

class TShowMacro : public QDialog {
    Q_OBJECT
public:
    // allowed: the characters the text may hold (besides line ends); empty allows everything.
    TShowMacro(const QString& title, std::function<bool(QChar)> allowed, QWidget* parent = nullptr);

    void SetMacro(const QString& caption, const QStringList& lines);
    QString Caption() const;
    QStringList Lines() const;
    QPlainTextEdit* TextEdit() const { return text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(QChar)> allowed_;
    QLineEdit* caption_;
    QPlainTextEdit* text_;
};

}  // namespace vexta
