// Text as the keying thread's element queue.
//
// One byte per element: bit 7 set keys down, clear keys up; bits 0..2 are the further ticks the byte
// lasts (a byte lasts 1 + (byte AND 7) ticks of one Morse unit). Timing is the standard one: a dot is one
// unit, a dash three, one unit between the elements of a character, three between characters and seven
// between words, so that a speed in WPM keys the word PARIS that many times a minute, as the serial and
// LAN keyers do at the same setting.
#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <string>

namespace vexta {

inline constexpr std::uint8_t kElementDot = 0x80;   // 1 tick down
inline constexpr std::uint8_t kElementDash = 0x82;  // 3 ticks down
inline constexpr std::uint8_t kElementGap = 0x00;   // 1 tick up after every dot and dash
inline constexpr std::uint8_t kCharacterGap = 0x01; // 2 more ticks up: 3 with the element gap
inline constexpr std::uint8_t kWordGap = 0x01;      // 2 more ticks before a space's character gap: 7

// The dots and dashes of a character ('.' and '-'); empty for a character outside the table. Letters
// of either case, the digits, , . / ? and "-" (sent as the double-dash sign -...-).
QString MorsePattern(QChar c);
// Appends one character: its elements, each followed by the element gap, then the character gap; a
// space appends the word gap before it; a character outside the table appends only the character gap.
void AppendMorse(QChar c, std::string& queue);
// The elements of a whole text.
std::string MorseElements(const QString& text);
// Ticks the elements last.
int ElementTicks(const std::string& elements);

}  // namespace vexta
