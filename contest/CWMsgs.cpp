#include "contest/CWMsgs.h"

#include "contest/UpperCaseValidator.h"
#include "core/WindowUtils.h"
#include "platform/Help.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vexta {

TCWMsgs::TCWMsgs(QWidget* parent) : QDialog(parent)
{
    setObjectName("CWMsgs");
    setWindowTitle("CW / RTTY Messages");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (int n = 1; n <= 10; ++n) {
        auto* edit = new QLineEdit(this);
        TUpperCaseValidator::Install(edit);
        edits_[size_t(n - 1)] = edit;
        form->addRow(n <= 5 ? QStringLiteral("F%1 Message").arg(n) : QStringLiteral("Ctrl-F%1 Message").arg(n - 5),
                     edit);
    }
    layout->addLayout(form);
    layout->addWidget(new QLabel(
        "@ = Text in Call box      & = Text in Call box only in CQ mode    # = Serial number   ^ = 4 digit time", this));

    auto* assign = new QGroupBox("Assign Messages for CQ Mode", this);
    auto* roles = new QFormLayout(assign);
    const char* captions[] = {"CQ Message:", "Exchange:", "TU Message:", "Callsign Message:"};
    for (int r = 0; r < 4; ++r) {
        auto* box = new QComboBox(assign);
        box->addItem("None");
        for (int n = 1; n <= 5; ++n)
            box->addItem(QStringLiteral("F%1 Message").arg(n));
        roles_[size_t(r)] = box;
        roles->addRow(captions[r], box);
    }
    layout->addWidget(assign);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TCWMsgs::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TCWMsgs::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowHelpTopic("ContestMessages"); });
    layout->addWidget(buttons);
    RouteFocusColouring(this);
}

void TCWMsgs::LoadMessages(const QString& contestName)
{
    messages_.Load(contestName);
    ShowMessages();
}

void TCWMsgs::ShowMessages()
{
    for (int n = 1; n <= 10; ++n)
        edits_[size_t(n - 1)]->setText(messages_.GetMessage(n));
    for (int r = 0; r < 4; ++r)
        roles_[size_t(r)]->setCurrentIndex(messages_.Role(TContestMessages::TRole(r)));
}

void TCWMsgs::accept()
{
    for (int n = 1; n <= 10; ++n)
        messages_.SetMessage(n, edits_[size_t(n - 1)]->text());
    for (int r = 0; r < 4; ++r)
        messages_.SetRole(TContestMessages::TRole(r), roles_[size_t(r)]->currentIndex());
    QString error;
    if (!messages_.Save(&error)) {
        ShowError(error);
        return;
    }
    QDialog::accept();
}

void TCWMsgs::reject()
{
    if (!messages_.ContestName().isEmpty())
        messages_.Load(messages_.ContestName());
    ShowMessages();
    QDialog::reject();
}

}  // namespace vexta
