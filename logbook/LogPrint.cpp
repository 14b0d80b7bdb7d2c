#include "logbook/LogPrint.h"

#include "platform/Help.h"
#include "platform/MessageService.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexta {

TLogPrint::TLogPrint(QWidget* parent)
    : QDialog(parent),
      group_(new QButtonGroup(this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      help_(new QPushButton(QStringLiteral("&Help"), this))
{
    setWindowTitle(QStringLiteral("Print Log Options"));
    setModal(true);
    auto* box = new QGroupBox(QStringLiteral("Destination"), this);
    auto* column = new QVBoxLayout(box);
    const struct {
        const char* caption;
        int id;
    } choices[] = {{"Printer", Printer},
                   {"Comma Delimited File (Full)", FullCsv},
                   {"Comma Delimiter File (Partial - eQsl)", PartialCsv}};
    for (const auto& c : choices) {
        auto* button = new QRadioButton(QString::fromLatin1(c.caption), box);
        group_->addButton(button, c.id);
        column->addWidget(button);
    }
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(help_);
    auto* top = new QVBoxLayout(this);
    top->addWidget(box);
    top->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &TLogPrint::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("PrintingLogs")); });
}

int TLogPrint::GetDestination() const
{
    const int id = group_->checkedId();
    return id < 0 ? 0 : id;
}

QRadioButton* TLogPrint::Choice(int destination) const
{
    return qobject_cast<QRadioButton*>(group_->button(destination));
}

void TLogPrint::accept()
{
    if (GetDestination() == 0) {
        ShowError(QStringLiteral("No Print destination selected"));
        return;
    }
    QDialog::accept();
}

}  // namespace vexta
