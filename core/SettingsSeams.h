// Stand-ins the settings windows call until the command bus, the help layer and the text helpers are
// in: each is one small function that the program's wiring replaces (or that moves to its owner).
#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace vexta {

// The control panel's ExecuteAction: the forwarding target of every window's SendMsg. Until the
// program sets it, codes go nowhere.
using TPanelSender = std::function<void(int code)>;
void SetPanelSender(TPanelSender sender);
void SendToPanel(int code);

// Opens a help topic. The default opens <ProgramDir>/help/<topic>.html, or says which topic is missing.
using THelpOpener = std::function<void(const QString& topic)>;
void SetHelpOpener(THelpOpener opener);
void OpenHelpTopic(const QString& topic);

// The command code a control carries (dynamic property "tag").
void SetTag(QObject* object, int tag);
int TagOf(const QObject* object);

// Focus colours: every edit, spin box, combo, list and check box under root takes HighlightColor on
// focus while DoHighlighting, and its normal colour when it loses focus.
void InstallFocusColors(QWidget* root);

// Non-empty, only digits and ".", and reads completely as a number.
bool IsDecimalText(const QString& text);

}  // namespace vexta
