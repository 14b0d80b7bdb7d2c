// Desktop work area, fitting windows into it, and the focus colouring of inputs.
#pragma once

#include "platform/TitleBar.h"  // TitleBarWidth, KeepTitleInSight

class QObject;
class QRect;
class QString;
class QWidget;

namespace vexta {

// Reads the desktop work area of the primary screen into the WorkArea* variables of AppState.
void ReadWorkArea();
// Moves a window back inside the work area of its screen (left, right, top, bottom in that order: the
// desktop's work area on the primary screen, another screen's own), now and again each time it is
// shown (when its frame and size are final); nothing for a null window or while DualMonitors.
void FitFormToWorkArea(QWidget* form);
// The move of FitFormToWorkArea, once.
void MoveIntoWorkArea(QWidget* form);
// A window's frame (title bar and borders included) on the screen. The window system's margins are
// asked: the widget's own copy of them can miss a frame that the window manager put around the window
// after it was shown, and would take the inside for the frame.
QRect FrameGeometry(const QWidget* form);
// The system's fixed-pitch font on a text view as it first shows: finding that font loads one, which a
// view of a hidden window should not cost the start.
void UseFixedFontWhenShown(QWidget* view);
// Escape closes the window (a tool window or dialog-like window that has no Cancel button).
void CloseOnEscape(QWidget* window);

// Focus colouring: HighlightColor while DoHighlighting for edits, memos, spin edits, combo and list
// boxes, check boxes and radio groups; other controls are left alone.
void HighlightControl(QWidget* control);
// The OnEnter handler of many dialogs: HighlightControl of the sender.
void HighlightSender(QObject* sender);
// Always: the window colour for the edit-like controls, PanelColor for check boxes and radio groups.
void UnhighlightControl(QWidget* control);

// Routes the focus of every input of a dialog (those present now) to HighlightControl on entry and
// UnhighlightControl on exit: the Qt form of wiring each input's enter and exit events.
void RouteFocusColouring(QWidget* dialog);

}  // namespace vexta
