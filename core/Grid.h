// Maidenhead grid squares.
#pragma once

#include "core/Headings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vexta {

// The 32400 four-character squares AA00 .. RR99: letter A..R, letter A..R, digit, digit, nested in
// that order.
const QStringList& GridSquares();

// Length 4 or 6, the first four characters, upper-cased, are a square, and characters 5 and 6, when
// present, are letters in either case.
bool IsGridSquare(const QString& text);

// 4 characters upper case, 6 characters "FN42ab"; empty stays empty. Any other length shows the error
// "Invalid grid" and returns the text unchanged.
QString NormalizeGrid(const QString& text);

// The centre of the 2 x 1 degree square of a grid (characters 5 and 6 ignored), west positive:
// FN42 -> 42.5 N, 71 W. nullopt when the text is no grid square.
std::optional<TGeoPoint> GridSquareCentre(const QString& grid);

}  // namespace vexta
