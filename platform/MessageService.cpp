#include "platform/MessageService.h"

#include "platform/TitleBar.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>

namespace vexta {

namespace {

QtMessageService& QtService()
{
    static QtMessageService service;
    return service;
}

IMessageService* currentService = nullptr;

}  // namespace

IMessageService& Messages()
{
    return currentService ? *currentService : QtService();
}

void SetMessageService(IMessageService* service)
{
    currentService = service;
}

bool IsAnswerOf(TModalResult answer, TMsgDlgButtons buttons)
{
    switch (answer) {
    case TModalResult::Ok:
        return buttons.Has(mbOK) || buttons.Empty();
    case TModalResult::Cancel:
        return buttons.Has(mbCancel);
    case TModalResult::Yes:
        return buttons.Has(mbYes);
    case TModalResult::No:
        return buttons.Has(mbNo);
    }
    return false;
}

TModalResult ShowMessageBox(const QString& msg, int dlgType, TMsgDlgButtons buttons, int helpCtx)
{
    return Messages().MessageBox(msg, dlgType, buttons, helpCtx);
}

void ShowError(const QString& msg)
{
    ShowMessageBox(msg, mtError, mbOK, 0);
}

void ShowMessage(const QString& msg)
{
    ShowMessageBox(msg, mtInformation, mbOK, 0);
}

bool AskYesNo(const QString& msg)
{
    return ShowMessageBox(msg, mtConfirmation, mbYesNo, 0) == mrYes;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return Messages().InputQuery(caption, prompt, value);
}

QString InputBox(const QString& caption, const QString& prompt, const QString& def)
{
    QString value = def;
    return InputQuery(caption, prompt, value) ? value : def;
}

TModalResult QtMessageService::MessageBox(const QString& msg, int dlgType, TMsgDlgButtons buttons, int)
{
    static const char* const captions[] = {"Warning", "Error", "Information", "Confirm"};
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question};
    const int type = (dlgType >= 0 && dlgType <= 3) ? dlgType : mtInformation;
    QMessageBox box(icons[type], captions[type], msg, QMessageBox::NoButton, QApplication::activeWindow());
    if (buttons.Has(mbYes))
        box.addButton(QMessageBox::Yes);
    if (buttons.Has(mbNo))
        box.addButton(QMessageBox::No);
    if (buttons.Has(mbOK))
        box.addButton(QMessageBox::Ok);
    if (buttons.Has(mbCancel))
        box.addButton(QMessageBox::Cancel);
    if (box.buttons().isEmpty())
        box.addButton(QMessageBox::Ok);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::Ok:
        return mrOk;
    default:
        return mrCancel;
    }
}

bool QtMessageService::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // A short prompt under a longer caption: the box's layout sets its size from its contents, so the
    // prompt is given the width the title bar needs.
    if (auto* label = dialog.findChild<QLabel*>()) {
        const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
        label->setMinimumWidth(TitleBarWidth(caption) - margins.left() - margins.right());
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

ScriptedMessages::ScriptedMessages() : previous_(currentService)
{
    SetMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    SetMessageService(previous_);
}

std::vector<QString> ScriptedMessages::Texts() const
{
    std::vector<QString> texts;
    for (const Shown& s : shown_)
        texts.push_back(s.text);
    return texts;
}

TModalResult ScriptedMessages::MessageBox(const QString& msg, int dlgType, TMsgDlgButtons buttons, int)
{
    shown_.push_back({msg, dlgType, buttons, false});
    if (!answers_.empty()) {
        const TModalResult answer = answers_.front();
        answers_.pop_front();
        if (!IsAnswerOf(answer, buttons))
            qFatal("Scripted answer %d is none of the buttons of the box \"%s\"", int(answer),
                   qPrintable(msg));
        return answer;
    }
    if (buttons.Has(mbOK) || buttons.Empty())
        return mrOk;
    if (buttons.Has(mbNo))
        return mrNo;
    return mrCancel;
}

bool ScriptedMessages::InputQuery(const QString&, const QString& prompt, QString& value)
{
    shown_.push_back({prompt, mtConfirmation, mbOKCancel, true});
    if (inputs_.empty())
        return false;
    std::optional<QString> text = inputs_.front();
    inputs_.pop_front();
    if (!text)
        return false;
    value = *text;
    return true;
}

}  // namespace vexta
