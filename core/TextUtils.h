// Small text and number converters. Numbers are always read and written in the C locale, whatever
// the user's locale.
//
// Character positions (NextField, OverwriteStr) are 1-based, as in the rest of the design.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>

namespace vexta {

// Non-empty, only "0".."9", and the value fits a signed 64-bit integer (no sign, no point).
bool IsInteger(const QString& text);
// Same test under the name the band and frequency code uses.
bool IsWholeNumber(const QString& text);
// Only digits (IsWholeNumber) and a value in lo..hi (zones, serial numbers).
bool IsNumberIn(const QString& text, int lo, int hi);
// The whole text reads as a floating-point number (C locale; blanks around it and a leading "+"
// are allowed).
bool IsFloat(const QString& text);
// Non-empty, only digits and ".", and it reads as a floating-point number.
bool IsDecimal(const QString& text);

// The value when IsInteger and it fits an int, else 0.
int StrToIntOrZero(const QString& text);
// C-locale reading of a whole floating-point text; false (value untouched) when it does not read.
bool TryStrToFloat(const QString& text, double& value);
// A finite number of a file that may have been written under a decimal-comma locale: "." or "," as
// the point, blanks around it allowed; false when it does not read.
bool ReadPointOrCommaNumber(const QString& text, double& value);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t RoundHalfEven(double value);
// C-locale text of a floating-point value in the general format (42.5, 71, 0.001).
QString FloatToStr(double value);

// "1".."9" -> 1..9, "A".."F" -> 10..15, anything else (also "0" and lower-case letters) -> 0.
int HexDigitValue(QChar c);
// 16 x the first digit + the second; 0 for an empty text.
int HexToByte(const QString& text);

// The characters from pos up to the next delimiter or the end; pos then points past the delimiter.
// A pos below 1 counts as 1. An empty text gives an empty result.
QString NextField(const QString& text, QChar delimiter, int& pos);

QString UpCaseStr(const QString& text);  // ASCII a..z only
QString LeftStr(const QString& text, int count);
QString RightStr(const QString& text, int count);
// Writes source over text from position pos on; text never grows.
void OverwriteStr(QString& text, const QString& source, int pos);
QString PadLeftZeros(const QString& text, int len);
// The text without CR, LF, Tab and the other control characters: what may go to a node as one line, or
// into one line of a file.
QString StripControlChars(const QString& text);

}  // namespace vexta
