// "CW / RTTY Messages": the ten function-key messages of the open contest and the messages that CQ
// and S&P operation send at each step. Created at start (slot CWMsgs); the contest window loads the
// contest's messages when it is set up and before it shows the dialog (command 1205).
#pragma once

#include "contest/ContestMessages.h"
#include "core/WindowRegistry.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;

namespace vexta {

class TCWMsgs : public QDialog, public IBusWindow {
    Q_OBJECT
public:
    explicit TCWMsgs(QWidget* parent = nullptr);

    void LoadMessages(const QString& contestName);
    QString GetMessage(int n) const { return messages_.GetMessage(n); }
    int CqMessageNumber() const { return messages_.CqMessageNumber(); }
    int ExchangeMessageNumber() const { return messages_.ExchangeMessageNumber(); }
    int TuMessageNumber() const { return messages_.TuMessageNumber(); }
    int CallMessageNumber() const { return messages_.CallMessageNumber(); }
    const TContestMessages& Messages() const { return messages_; }

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    void accept() override;
    void reject() override;

    // Widgets, for the tests: message n (1..10), role box by TContestMessages::TRole.
    QLineEdit* MessageEdit(int n) const { return edits_[size_t(n - 1)]; }
    QComboBox* RoleBox(int role) const { return roles_[size_t(role)]; }

private:
    void ShowMessages();

    TContestMessages messages_;
    std::array<QLineEdit*, 10> edits_{};
    std::array<QComboBox*, 4> roles_{};
};

}  // namespace vexta
