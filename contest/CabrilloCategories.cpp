/*
 * Maps each category kind to a static table of code, picker caption and Cabrillo header word, each
 * table in picker order. Rows is the one place that ties a kind to its table. CategoryChoices
 * filters a table by the allowed bit set, and the header-word functions look a code up in the same
 * table through TextOf. The cancel codes and the nothing-chosen messages are kept per kind in
 * their own switches.
 */
#include "contest/CabrilloCategories.h"

namespace vexta {
namespace {

// Code is the bit number tested in a TCategorySet, so every code here stays below 32. Caption
// labels the picker button and Text is the header word.
struct TCategoryRow {
    int Code;
    const char* Caption;
    const char* Text;
};

// Each table in the order the picker offers its buttons.
const TCategoryRow kOperators[] = {
    {23, "Single-Op Low Power", "SOAB-LP"},
    {24, "Single-Op High Power", "SOAB-HP"},
    {25, "Multi-One High Power", "MOST_HP"},
    {20, "Expert", "SINGLE-OP EXPERT"},
    {2, "Single-Op", "SINGLE-OP"},
    {22, "Single-Op 6", "SINGLE-OP6"},
    {3, "Single-Op Assisted", "SINGLE-OP-ASSISTED"},
    {19, "Single-Op Conservative", "SINGLE-OP-CONSERVATIVE"},
    {4, "Multi-Op Single-Tx", "MULTI-ONE"},
    {5, "Multi-Op Two-Tx", "MULTI-TWO"},
    {6, "Multi-Op Multi-Tx", "MULTI-MULTI"},
    {7, "School Club", "SCHOOL-CLUB"},
    {9, "Single-Op Qrp-Portable", "SINGLE-OP-QRP-PORTABLE"},
    {10, "Rover", "ROVER"},
    {11, "Multi-Op Limited", "MULTI-LIMITED"},
    {12, "Multi-Op Unlimited", "MULTI-UNLIMITED"},
    {14, "Club", "CLUB"},
    {13, "Team", "TEAM"},
    {16, "County Expedition", "COUNTY EXPEDITION"},
    {17, "Mobile", "MOBILE"},
    {18, "Novice/Tech", "NOVICE/TECH"},
    {8, "Check Log", "CHECKLOG"},
    {21, "SWL", "SWL"},
    {26, "Rookie", "SINGLE-OP ROOKIE"},
};
const TCategoryRow kPowers[] = {{5, "Qrp", "QRP"}, {4, "Low", "LOW"}, {3, "High", "HIGH"}};
// Empty header words, so this table gives no time-category word.
const TCategoryRow kTimes[] = {{0, "12 Hours", ""}, {1, "24 Hours", ""}};
const TCategoryRow kBands[] = {
    {1, "All bands", "ALL"}, {2, "160 only", "160M"}, {3, "80 only", "80M"}, {4, "40 only", "40M"},
    {5, "20 only", "20M"},   {6, "15 only", "15M"},   {7, "10 only", "10M"}, {8, "Limited", "LIMITED"},
};
const TCategoryRow kModes[] = {{1, "CW", "CW"}, {2, "SSB", "SSB"}, {3, "RTTY", "RTTY"}, {4, "Mixed", "MIXED"}};
const TCategoryRow kOverlays[] = {
    {1, "Rookie", "ROOKIE"}, {2, "Band Limited", "BAND-LIMITED"}, {3, "Tribander + Wires", "TB-WIRES"}};

// A half-open range over one table; Begin == End means no rows.
struct TRows {
    const TCategoryRow* Begin;
    const TCategoryRow* End;
};

// Deduces N from the array, so the range follows the table's length without a separate count.
template <std::size_t N>
TRows RowsOf(const TCategoryRow (&rows)[N])
{
    return {rows, rows + N};
}

TRows Rows(TCategoryKind kind)
{
    switch (kind) {
    case TCategoryKind::Operator: return RowsOf(kOperators);
    case TCategoryKind::Power: return RowsOf(kPowers);
    case TCategoryKind::Time: return RowsOf(kTimes);
    case TCategoryKind::Band: return RowsOf(kBands);
    case TCategoryKind::Mode: return RowsOf(kModes);
    case TCategoryKind::Overlay: return RowsOf(kOverlays);
    }
    // Reached only for a value outside the enum; the empty range makes every loop over it run zero
    // times.
    return {nullptr, nullptr};
}

// Linear scan where the first matching code wins, and a code not in the table gives an empty
// string: Power code 4 gives "LOW", code 0 gives "".
QString TextOf(TCategoryKind kind, int code)
{
    const TRows rows = Rows(kind);
    for (const TCategoryRow* row = rows.Begin; row != rows.End; ++row)
        if (row->Code == code)
            return QString::fromLatin1(row->Text);
    return {};
}

}  // namespace

// Keeps table order, not code order: Power with CategorySet({3, 5}) gives Qrp, then High.
std::vector<TCategoryChoice> CategoryChoices(TCategoryKind kind, TCategorySet allowed)
{
    std::vector<TCategoryChoice> choices;
    const TRows rows = Rows(kind);
    for (const TCategoryRow* row = rows.Begin; row != rows.End; ++row)
        if (allowed & (TCategorySet(1) << row->Code))
            choices.push_back({row->Code, QString::fromLatin1(row->Caption)});
    // Added whatever allowed holds; code 5 is in no overlay row, so its header word is empty.
    if (kind == TCategoryKind::Overlay)
        choices.push_back({NoOverlayCategory, QStringLiteral("None")});
    return choices;
}

// Each cancel code lies outside its kind's table and differs from NoOverlayCategory, so looking it
// up gives an empty header word.
int CategoryCancelCode(TCategoryKind kind)
{
    switch (kind) {
    case TCategoryKind::Operator: return 27;
    case TCategoryKind::Power: return 0;
    case TCategoryKind::Time: return 3;
    case TCategoryKind::Band: return 10;
    case TCategoryKind::Mode: return 7;
    case TCategoryKind::Overlay: return 4;
    }
    return 0;
}

QString NothingChosenMessage(TCategoryKind kind)
{
    switch (kind) {
    case TCategoryKind::Operator: return QStringLiteral("No category selected");
    case TCategoryKind::Power: return QStringLiteral("No power category selected");
    case TCategoryKind::Time: return QStringLiteral("No time category selected");
    case TCategoryKind::Band: return QStringLiteral("No band category selected");
    case TCategoryKind::Mode: return QStringLiteral("No mode category selected");
    case TCategoryKind::Overlay: return QStringLiteral("No overlayelected");
    }
    return {};
}

QString OperatorCategoryText(int code) { return TextOf(TCategoryKind::Operator, code); }
QString PowerCategoryText(int code) { return TextOf(TCategoryKind::Power, code); }
QString BandCategoryText(int code) { return TextOf(TCategoryKind::Band, code); }
QString ModeCategoryText(int code) { return TextOf(TCategoryKind::Mode, code); }
QString OverlayCategoryText(int code) { return TextOf(TCategoryKind::Overlay, code); }

}  // namespace vexta
