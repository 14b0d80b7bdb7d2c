// A status note: a caption, one message and a Close button, shown without blocking.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vexta {

class TShowStatus : public QDialog {
    Q_OBJECT
public:
    explicit TShowStatus(QWidget* parent = nullptr);

    void ShowText(const QString& caption, const QString& text);

    QLabel* Message() const { return label_; }
    QPushButton* CloseButton() const { return close_; }

private:
    QLabel* label_;
    QPushButton* close_;
};

}  // namespace vexta
