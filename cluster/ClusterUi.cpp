#include "cluster/ClusterUi.h"

#include "core/AppState.h"
#include "core/CommandBusSender.h"
#include "core/Launch.h"
#include "core/PickCountry.h"
#include "core/WindowRegistry.h"
#include "core/WindowUtils.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vexta {

QAction* AddCommand(QMenu* menu, const QString& caption, int code, TWindowSender& sender,
                    const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    SetTag(action, code);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, action, [&sender, action] { sender.ActionDispatcher(action); });
    return action;
}

void AddCommands(QMenu* menu, const std::vector<TCommandItem>& items, TWindowSender& sender)
{
    for (const TCommandItem& item : items) {
        if (!item.Caption)
            menu->addSeparator();
        else
            AddCommand(menu, QString::fromLatin1(item.Caption), item.Code, sender,
                       QKeySequence(QString::fromLatin1(item.Shortcut)));
    }
}

void AddRadioCommands(QMenu* menu, TWindowSender& sender)
{
    AddCommands(menu, RadioMenuItems(), sender);
}

void RestorePosition(QWidget* window, const QString& section, const QSize& defaultSize, int dropTop)
{
    const TIniFile ini(SettingsFileName());
    if (defaultSize.isValid())
        window->resize(ini.ReadInteger(section, "Width", defaultSize.width()),
                       ini.ReadInteger(section, "Height", defaultSize.height()));
    const int left = ini.ReadInteger(section, "Left", WorkAreaLeft + (WorkAreaWidth - window->width()) / 2);
    const int top = ini.ReadInteger(section, "Top", WorkAreaTop + (WorkAreaHeight - window->height()) / 2 + dropTop);
    window->move(left, top);
    FitFormToWorkArea(window);
}

bool WasVisible(const QString& section)
{
    return TIniFile(SettingsFileName()).ReadBool(section, "Visible", false);
}

void SavePosition(QWidget* window, const QString& section, bool withSize)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    // Where the frame is: the position a start puts the window back at.
    const QRect frame = FrameGeometry(window);
    ini.WriteInteger(section, "Top", frame.y());
    ini.WriteInteger(section, "Left", frame.x());
    if (withSize) {
        ini.WriteInteger(section, "Width", window->width());
        ini.WriteInteger(section, "Height", window->height());
    }
    ini.WriteBool(section, "Visible", window->isVisible());
    ini.Commit();
}

QLabel* MakeLamp(const QString& text, QWidget* parent)
{
    auto* lamp = new QLabel(text, parent);
    lamp->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setMinimumWidth(80);
    lamp->setAutoFillBackground(true);
    return lamp;
}

void SetLampColor(QLabel* lamp, const QColor& color)
{
    QPalette p = lamp->palette();
    p.setColor(QPalette::Window, color.isValid() ? color : lamp->parentWidget()
                                                               ? lamp->parentWidget()->palette().color(QPalette::Window)
                                                               : QColor(Qt::lightGray));
    lamp->setPalette(p);
}

QColor LampColor(const QLabel* lamp)
{
    return lamp->palette().color(QPalette::Window);
}

QString PickCountryName(QWidget* parent)
{
    const auto pick = [](TPickCountry& picker) {
        return picker.exec() == QDialog::Accepted ? picker.GetCountryName() : QString();
    };
    if (auto* picker = qobject_cast<TPickCountry*>(Windows().Form(TWindowId::PickCountry)))
        return pick(*picker);
    if (!CountryInfo)
        return QString();
    TPickCountry picker(*CountryInfo, parent);
    return pick(picker);
}

void RouteCallToLog(const TCallBandMode& call, int radio)
{
    if (auto* launch = dynamic_cast<TLaunch*>(Windows().Get(TWindowId::Launch)))
        launch->Hub().RouteCallToLog(0, call, radio);
}

}  // namespace vexta
