#include "core/CommandBus.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace vexta {

namespace {

ICommandTarget* mainWindow = nullptr;

}  // namespace

QAction* TaggedAction(const QObject* parent, int code)
{
    if (parent)
        for (QAction* action : parent->findChildren<QAction*>())
            if (TagOf(action) == code)
                return action;
    return nullptr;
}

int TagOf(const QObject* sender)
{
    if (!sender || !(sender->isWidgetType() || qobject_cast<const QAction*>(sender)))
        return 0;
    bool ok = false;
    const int tag = sender->property(kTagProperty).toInt(&ok);
    return ok ? tag : 0;
}

void SetTag(QObject* object, int tag)
{
    if (object)
        object->setProperty(kTagProperty, tag);
}

TCommandAction& CommandAction()
{
    static TCommandAction action;
    return action;
}

void SetMainWindow(ICommandTarget* main)
{
    mainWindow = main;
}

ICommandTarget* MainWindow()
{
    return mainWindow;
}

bool SendMsg(int code)
{
    TCommandAction& action = CommandAction();
    action.Tag = code;
    if (mainWindow)
        mainWindow->ExecuteAction(action);
    return false;
}

}  // namespace vexta
