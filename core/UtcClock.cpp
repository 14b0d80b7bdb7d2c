#include "core/UtcClock.h"

#include "core/AppState.h"
#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/TimeUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

namespace vexta {

bool TUtcClock::ShownAtStart()
{
    return TIniFile(SettingsFileName()).ReadBool("Clock", "Visible", false);
}

TUtcClock::TUtcClock(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      label_(new QLabel(this)),
      timer_(new QTimer(this))
{
    setWindowTitle("UTC Clock");
    SetTag(this, 99);  // never skinned
    auto* layout = new QVBoxLayout(this);
    QFont font = label_->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    label_->setFont(font);
    label_->setAlignment(Qt::AlignCenter);
    layout->addWidget(label_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    now_ = [] { return UtcNow(); };
    connect(timer_, &QTimer::timeout, this, &TUtcClock::Tick);
    timer_->start(1000);
    Tick();

    TIniFile ini(SettingsFileName());
    move(ini.ReadInteger("Clock", "Left", 0), ini.ReadInteger("Clock", "Top", 250));
    if (ShownAtStart())
        show();
}

void TUtcClock::Tick()
{
    label_->setText(QLocale::c().toString(now_().time(), LongTimeFormat));
}

bool TUtcClock::ExecuteAction(TCommandAction& action)
{
    if (action.Tag == cmd::ShowUtcClock) {
        Tick();
        show();
        raise();
    }
    return false;
}

void TUtcClock::SavePosition()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteInteger("Clock", "Left", x());
    ini.WriteInteger("Clock", "Top", y());
    ini.WriteBool("Clock", "Visible", isVisible());
    ini.Commit();
}

void TUtcClock::closeEvent(QCloseEvent* event)
{
    SavePosition();
    QDialog::closeEvent(event);
}

}  // namespace vexta
