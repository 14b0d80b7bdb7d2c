#include "core/CommandBusSender.h"

#include "core/CommandCodes.h"
#include "platform/MessageService.h"

#include <exception>

namespace vexta {

TWindowSender::TWindowSender(TSenderKind kind, ICommandTarget* owner) : kind_(kind), owner_(owner) {}

bool TWindowSender::SendMsg(int code)
{
    action_.Tag = code;
    ICommandTarget* target = (kind_ == TSenderKind::Local && code < cmd::FirstBusCode) ? owner_ : MainWindow();
    if (!target)
        return false;
    try {
        target->ExecuteAction(action_);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError("Unexpected error while handling command " + QString::number(code));
    }
    return false;
}

void TWindowSender::ActionDispatcher(QObject* sender)
{
    const int code = TagOf(sender);
    if (code > 0)
        SendMsg(code);
}

}  // namespace vexta
