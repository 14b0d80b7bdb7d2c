// The small dialogs of the QSL list: "MarginSet" (print offsets), "Label Select" (the label sheet) and
// "Pick Label" (the first label to print on a started sheet).
#pragma once

#include <QDialog>

#include <vector>

class QLineEdit;
class QPushButton;

namespace vexta {

struct TMarginOffsets;

class TMarginSet : public QDialog {
    Q_OBJECT
public:
    explicit TMarginSet(QWidget* parent = nullptr);

    void SetOffsets(const TMarginOffsets& offsets);
    // The edits checked: an empty one becomes "0.0"; false (with the box shown) for "Invalid Top Margin
    // value" or "Invalid Left Margin value".
    bool Check(TMarginOffsets& offsets);
    // Digits and at most one point.
    static bool IsMarginText(const QString& text);

    QLineEdit* TopEdit() const { return top_; }
    QLineEdit* LeftEdit() const { return left_; }

private:
    QLineEdit* top_;
    QLineEdit* left_;
};

// "Label Select": 1001 "1 X 4 (Sheet)", 1002 "1 X 4 (Tractor)", 1003 "1 X 2 5/8"; 0 on Cancel.
class TLabelSelect : public QDialog {
    Q_OBJECT
public:
    explicit TLabelSelect(QWidget* parent = nullptr);
    int Kind() const { return kind_; }

private:
    int kind_ = 0;
};

// "Pick Label": buttons 1..count; 30 labels in 3 columns of 64 px, any other count in 2 columns of 96 px,
// 24 px high, from (16, 40), filling rows left to right. Button 1 is pressed at start.
class TPickLabel : public QDialog {
    Q_OBJECT
public:
    explicit TPickLabel(QWidget* parent = nullptr);
    void SetLabelCount(int count);
    int GetStartLabel() const { return start_; }
    const std::vector<QPushButton*>& Buttons() const { return buttons_; }

private:
    std::vector<QPushButton*> buttons_;
    QPushButton* ok_;
    int start_ = 1;
};

}  // namespace vexta
