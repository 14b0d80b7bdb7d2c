#include "station/MessageBtns.h"

#include "core/CommandBus.h"
#include "core/CommandCodes.h"
#include "core/KeyingLinks.h"
#include "core/Modes.h"
#include "core/Settings.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace vexta {

namespace {

// A message button: both mouse buttons act on the way down.
class TMessageButton : public QPushButton {
public:
    TMessageButton(int n, TMessageBtns* bar) : n_(n), bar_(bar) {}

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QPushButton::mousePressEvent(e);
        if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
            bar_->ButtonPressed(n_, e->button());
    }

private:
    int n_;
    TMessageBtns* bar_;
};

}  // namespace

bool TMessageBtns::ShownAtStart()
{
    return TIniFile(SettingsFileName()).ReadBool("MsgBtns", "Visible", false);
}

TMessageBtns::TMessageBtns(TWindowRegistry& windows, QWidget* parent)
    : QMainWindow(parent), windows_(windows), cw_(new QRadioButton("CW")), phone_(new QRadioButton("Phone")),
      auto_(new QCheckBox("Auto")), speed_(new QLabel)
{
    setWindowTitle("Messages");
    setWindowFlag(Qt::Tool);
    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    auto* mode = new QButtonGroup(this);
    mode->addButton(cw_);
    mode->addButton(phone_);
    cw_->setChecked(true);
    row->addWidget(cw_);
    row->addWidget(phone_);
    row->addWidget(auto_);
    for (int n = 1; n <= 10; ++n) {
        auto* button = new TMessageButton(n, this);
        buttons_[size_t(n - 1)] = button;
        row->addWidget(button);
    }
    auto* abort = new QPushButton("Abort");
    SetTag(abort, cmd::AbortMessage);
    auto* slower = new QToolButton;
    slower->setText("<");
    SetTag(slower, cmd::CwSpeedDown);
    auto* faster = new QToolButton;
    faster->setText(">");
    SetTag(faster, cmd::CwSpeedUp);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{abort, slower, faster})
        connect(b, &QAbstractButton::clicked, this, [b] {
            if (TagOf(b) > 0)
                SendMsg(TagOf(b));
        });
    row->addWidget(abort);
    row->addWidget(slower);
    row->addWidget(speed_);
    row->addWidget(faster);
    setCentralWidget(central);
    BuildMenu();
    LoadCaptions();
    if (auto* keyer = windows_.As<IKeyerLink>(TWindowId::Keyer))
        speed_->setText(QString::number(keyer->CwSpeed()));
    TIniFile ini(SettingsFileName());
    auto_->setChecked(ini.ReadBool("MsgBtns", "Auto", false));
    move(ini.ReadInteger("MsgBtns", "Left", 370), ini.ReadInteger("MsgBtns", "Top", 0));
    if (ShownAtStart())
        show();
}

void TMessageBtns::BuildMenu()
{
    QMenu* menu = menuBar()->addMenu("Messages");
    auto add = [this](QMenu* m, const QString& text, int code, const QKeySequence& key = {}) {
        QAction* a = m->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [code] { SendMsg(code); });
    };
    add(menu, "&Edit CW Messages", cmd::ShowCwMessages);
    QMenu* record = menu->addMenu("&Record Voice Message");
    QMenu* sendCw = menu->addMenu("Send C&w Message");
    QMenu* sendVoice = menu->addMenu("Send &Voice Message");
    for (int n = 1; n <= 10; ++n) {
        const QString k = QString::number(n);
        add(record, "Voice Message #" + k, cmd::RecordVoiceMessage(n));
        add(sendCw, "Send CW Message #" + k, cmd::SendCwMessage(n), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_F1 + n - 1)));
        add(sendVoice, "Send Voice Message #" + k, cmd::PlayVoiceMessage(n),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_F1 + n - 1)));
    }
    add(menu, "Cw &Keyboard", cmd::ShowCwKeyboard, QKeySequence(Qt::CTRL | Qt::Key_K));
    add(menu, "&Abort Message", cmd::AbortMessage, QKeySequence(Qt::Key_F9));
    add(menu, "CW Speed &Up", cmd::CwSpeedUp, QKeySequence(Qt::SHIFT | Qt::Key_F8));
    add(menu, "CW Speed &Down", cmd::CwSpeedDown, QKeySequence(Qt::SHIFT | Qt::Key_F7));
}

void TMessageBtns::LoadCaptions()
{
    auto* settings = windows_.As<TSettings>(TWindowId::Settings);
    for (int n = 1; n <= 10; ++n)
        buttons_[size_t(n - 1)]->setText(settings ? settings->GetCwMessage(n).Name : "Msg " + QString::number(n));
}

void TMessageBtns::ButtonPressed(int n, Qt::MouseButton button)
{
    int code = 0;
    if (button == Qt::LeftButton)
        code = cw_->isChecked() ? cmd::SendCwMessage(n) : phone_->isChecked() ? cmd::PlayVoiceMessage(n) : 0;
    else if (button == Qt::RightButton)
        code = cw_->isChecked() ? cmd::ShowCwMessages : phone_->isChecked() ? cmd::RecordVoiceMessage(n) : 0;
    if (code)
        SendMsg(code);
}

void TMessageBtns::FollowMode(int mode)
{
    if (!auto_->isChecked())
        return;
    if (mode == 1)
        cw_->setChecked(true);
    else if (IsPhoneMode(mode))
        phone_->setChecked(true);
}

bool TMessageBtns::ExecuteAction(TCommandAction& action)
{
    if (action.Tag == cmd::CwMessagesSaved) {
        LoadCaptions();
    } else if (action.Tag == cmd::KeyerSpeedChanged) {
        if (auto* keyer = windows_.As<IKeyerLink>(TWindowId::Keyer))
            speed_->setText(QString::number(keyer->CwSpeed()));
    }
    return false;
}

void TMessageBtns::closeEvent(QCloseEvent* event)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteBool("MsgBtns", "Visible", isVisible());
    ini.WriteInteger("MsgBtns", "Left", x());
    ini.WriteInteger("MsgBtns", "Top", y());
    ini.WriteBool("MsgBtns", "Auto", auto_->isChecked());
    if (!ini.Commit())
        ShowError("Cannot write the settings file: " + ini.LastError());
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
