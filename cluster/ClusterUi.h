// What the cluster side's windows share on screen: command-carrying menu items, window positions in their
// INI sections, status lamps, and the hand-off of a spot to the logbook or the contest window.
#pragma once

#include "core/CommandMenus.h"

#include <QKeySequence>
#include <QSize>
#include <QString>

#include <vector>

class QAction;
class QColor;
class QLabel;
class QMenu;
class QWidget;

namespace vexta {

class TWindowSender;
struct TCallBandMode;

// A menu item carrying code; a click goes through the window's sender.
QAction* AddCommand(QMenu* menu, const QString& caption, int code, TWindowSender& sender,
                    const QKeySequence& shortcut = {});

// The items in order, a separator for each without a caption.
void AddCommands(QMenu* menu, const std::vector<TCommandItem>& items, TWindowSender& sender);
// The radio commands every spot window offers: set frequency, select radio 1 and 2, flip, toggle, restore.
void AddRadioCommands(QMenu* menu, TWindowSender& sender);

// Position (and with a size, the size) from section's Top, Left, Width, Height; a missing position is
// centred in the work area (moved down by dropTop). The window is then kept inside the work area.
void RestorePosition(QWidget* window, const QString& section, const QSize& defaultSize = {}, int dropTop = 0);
// The section's Visible (false when missing): whether the window showed at the last exit.
bool WasVisible(const QString& section);
// Writes Top, Left and, when withSize, Width and Height, and Visible.
void SavePosition(QWidget* window, const QString& section, bool withSize);

// A small sunken label that shows a state by its background colour.
QLabel* MakeLamp(const QString& text, QWidget* parent);
void SetLampColor(QLabel* lamp, const QColor& color);
QColor LampColor(const QLabel* lamp);

// The country chosen in "Select Country" (the program's picker); empty on Cancel.
QString PickCountryName(QWidget* parent);

// The control panel's hand-off of a station to work (origin 0, radio 1, 2 or 3 = current).
void RouteCallToLog(const TCallBandMode& call, int radio);

}  // namespace vexta
