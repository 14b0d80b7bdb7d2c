// "Print Log Options": where the log goes - the printer, a full or a partial comma-separated file.
#pragma once

#include <QDialog>

class QButtonGroup;
class QRadioButton;
class QPushButton;

namespace vexta {

class TLogPrint : public QDialog {
    Q_OBJECT
public:
    static constexpr int Printer = 2;
    static constexpr int FullCsv = 3;
    static constexpr int PartialCsv = 4;

    explicit TLogPrint(QWidget* parent = nullptr);

    // 2 printer, 3 full comma-separated file, 4 partial comma-separated file; 0 while none is chosen.
    int GetDestination() const;

    QRadioButton* Choice(int destination) const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* HelpButton() const { return help_; }

    void accept() override;

private:
    QButtonGroup* group_;
    QPushButton *ok_, *help_;
};

}  // namespace vexta
