// "Lookup Info": a one-line input dialog (a call, prefix or grid) with a help topic of its own.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vexta {

class TGetCall : public QDialog {
    Q_OBJECT
public:
    explicit TGetCall(QWidget* parent = nullptr);

    void SetPrompt(const QString& caption, const QString& prompt, const QString& helpTopic);
    QString GetEntry() const;

    QLabel* Prompt() const { return prompt_; }
    QLineEdit* Entry() const { return entry_; }
    QPushButton* HelpButton() const { return help_; }
    QString HelpTopic() const { return helpTopic_; }

private:
    QLabel* prompt_;
    QLineEdit* entry_;
    QPushButton* help_;
    QString helpTopic_;
};

}  // namespace vexta
