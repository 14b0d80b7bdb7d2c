// Colours as the settings file stores them: Windows integers.
//
// A plain colour is $00BBGGRR (blue in the high byte). A system colour is $80000000 + its index, which
// reads as a negative number from the file; it maps to the matching role of the application's palette,
// so such a setting follows the desktop theme the way it followed the Windows scheme.
#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

namespace vexta {

// Constants of the colours the program's settings use by name.
constexpr int clBlack = 0x000000;
constexpr int clWhite = 0xFFFFFF;
constexpr int clRed = 0x0000FF;
constexpr int clLime = 0x00FF00;
constexpr int clBlue = 0xFF0000;
constexpr int clYellow = 0x00FFFF;
constexpr int clAqua = 0xFFFF00;
constexpr int clNone = 0x1FFFFFFF;
constexpr int clDefault = 0x20000000;
constexpr int clBtnFace = int(0x8000000Fu);
constexpr int clWindow = int(0x80000005u);
constexpr int clWindowText = int(0x80000008u);
constexpr int clHighlight = int(0x8000000Du);
constexpr int clHighlightText = int(0x8000000Eu);

// The palette role of a system colour ($80000000 + index); nothing for a plain colour.
std::optional<QPalette::ColorRole> SystemColorRole(int winColor);

// The colour a stored integer stands for; clNone and clDefault give an invalid QColor.
QColor WinColorToQColor(int winColor);
QColor WinColorToQColor(int winColor, const QPalette& palette);

// The integer to store for a colour (always a plain colour; an invalid colour stores clNone).
int QColorToWinColor(const QColor& color);

}  // namespace vexta
