/*
 * Builds the first-run Autocreate offer: a three-line question, a checkbox that stops the offer
 * from appearing again, and No, Yes and Help buttons. The checkbox is loaded from [Launch]
 * NotFirstTime in the settings file. The dialog shows itself only when that value is unset or
 * false. Yes closes the dialog and sends the AutoCreate command through the forwarding sender.
 */
#include "core/LaunchFirstTime.h"

#include "core/CommandCodes.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

TFirstTime::TFirstTime(QWidget* parent) : QDialog(parent), sender_(TSenderKind::Forwarding)
{
    setObjectName("FirstTime");
    setWindowTitle("Autocreate");
    auto* layout = new QVBoxLayout(this);
    for (const char* text : {"Vexta can automatically create all the required",
                             "database files with a common root name., such as your",
                             "callsign. Would you like to do this now?"})
        layout->addWidget(new QLabel(text, this));
    showAgain_ = new QCheckBox("Don't show this again", this);
    showAgain_->setObjectName("ShowAgain");
    layout->addWidget(showAgain_);
    auto* buttons = new QHBoxLayout;
    auto* no = new QPushButton("No", this);
    no->setObjectName("NoButton");
    auto* yes = new QPushButton("Yes", this);
    yes->setObjectName("YesButton");
    // This tag is the code that ActionDispatcher sends when Yes is clicked.
    SetTag(yes, cmd::AutoCreate);
    auto* help = new QPushButton("Help", this);
    help->setObjectName("HelpButton");
    SetTag(help, cmd::first_time::Help);
    for (QPushButton* button : {no, yes, help})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    // The question's keyboard: Return answers Yes.
    yes->setDefault(true);
    yes->setFocus();

    showAgain_->setChecked(TIniFile(SettingsFileName()).ReadBool("Launch", "NotFirstTime", false));
    // Each click saves the box at once, so Yes, which writes nothing itself, still leaves the
    // latest choice stored.
    connect(showAgain_, &QCheckBox::clicked, this, [this] { WriteNotFirstTime(); });
    connect(no, &QPushButton::clicked, this, [this] {
        WriteNotFirstTime();
        close();
    });
    connect(yes, &QPushButton::clicked, this, [this, yes] {
        // The dialog closes before dispatching, so the offer is already gone while the AutoCreate
        // command runs.
        close();
        sender_.ActionDispatcher(yes);
    });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic("AutoCreate"); });

    if (!showAgain_->isChecked())
        show();
}

void TFirstTime::WriteNotFirstTime()
{
    TIniFile(SettingsFileName()).WriteBool("Launch", "NotFirstTime", showAgain_->isChecked());
}

}  // namespace vexta
