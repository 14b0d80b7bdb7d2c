// The entry categories of a Cabrillo log: the codes a rule module allows, the captions the category
// picker offers for them (in the picker's order), the code a cancelled picker returns, and the words the
// Cabrillo header writes for each code.
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vexta {

enum class TCategoryKind { Operator, Power, Time, Band, Mode, Overlay };

// A set of category codes: bit n = code n.
using TCategorySet = std::uint32_t;

constexpr TCategorySet CategorySet(std::initializer_list<int> codes)
{
    TCategorySet set = 0;
    for (int code : codes)
        if (code >= 0 && code < 32)
            set |= TCategorySet(1) << code;
    return set;
}

// Overlay code 5: no overlay (always offered, written as no word and no header line).
constexpr int NoOverlayCategory = 5;

struct TCategoryChoice {
    int Code = 0;
    QString Caption;
    bool operator==(const TCategoryChoice&) const = default;
};

// The buttons offered for the allowed codes, in the picker's order; the overlay picker always ends
// with "None".
std::vector<TCategoryChoice> CategoryChoices(TCategoryKind kind, TCategorySet allowed);
// What the picker returns when cancelled: 27, 0, 3, 10, 7 and 4 in the kind order above.
int CategoryCancelCode(TCategoryKind kind);
// The error shown when OK is pressed with nothing chosen.
QString NothingChosenMessage(TCategoryKind kind);

// The header words of the codes; empty for a code not listed (the time category has none: a module
// writes it itself).
QString OperatorCategoryText(int code);
QString PowerCategoryText(int code);
QString BandCategoryText(int code);
QString ModeCategoryText(int code);
QString OverlayCategoryText(int code);

}  // namespace vexta
