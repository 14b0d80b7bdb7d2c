/*
 * Specializes the tracker frame for four-character grid squares. It fills the table from the grid
 * square list with an empty second key. It cuts longer locators down to their square before
 * locating a row or scoring status. It also lets the user jump to a square. GridInfo uses
 * ColumnOfBandText to turn a grid matrix band text into a band column, then reads the hundred
 * squares of one field on that column into per-class letter strings.
 */
#include "trackers/TrackerGrid.h"

#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/Grid.h"
#include "platform/MessageService.h"

namespace vexta {

bool TGridTrackerFrame::FillEntities()
{
    // One row per square in list order, each with an empty second key; the reserve matches the
    // list size so the vector allocates once.
    std::vector<TFillRow> rows;
    const QStringList& squares = GridSquares();
    rows.reserve(size_t(squares.size()));
    for (const QString& square : squares)
        rows.push_back({square, QString()});
    TFillPlan plan;
    plan.ProgressText = QStringLiteral("Creating Grid Database");
    plan.CanCancel = true;
    plan.RowError = QStringLiteral("Cannot initialize grid list - ");
    return FillTable(rows, plan);
}

bool TGridTrackerFrame::CheckLocateKey(QString& key, QString&) const
{
    if (key.isEmpty())
        return false;
    // The key is changed in place for the caller, so a six-character locator such as FN31pr
    // locates its square row FN31; keys of one to four characters pass through unchanged.
    if (key.size() >= 5)
        key.truncate(4);
    return true;
}

std::uint8_t TGridTrackerFrame::GetStatus(const QString& key, const QString& key2, int band, int mode, int flags)
{
    // A key too short to name a square is never tracked; longer keys are scored on their first
    // four characters, so FN31pr counts toward FN31.
    if (key.size() < 4)
        return tsNotTracked;
    return TTrackerFrame::GetStatus(key.left(4), key2, band, mode, flags);
}

void TGridTrackerFrame::ShowEntityInfo()
{
    const TEntity* row = CurrentEntity();
    if (!AppRunning || !CountryInfo || !row)
        return;
    TCountryData data;
    // Only a lookup result of 2 emits heading and distance; any other result, or no running app,
    // country info or current row, shows nothing.
    if (CountryInfo->LookupGrid(row->Key, data) == 2)
        emit EntityInfoShown(data.Heading, data.Distance);
}

void TGridTrackerFrame::FindGrid()
{
    QString text;
    if (InputQuery(QStringLiteral("Input"), QStringLiteral("Grid to find:"), text))
        FindGrid(text);
}

void TGridTrackerFrame::FindGrid(const QString& text)
{
    if (text.isEmpty())
        return;
    // Only exactly four characters are accepted, and uppercasing happens after the check, so
    // "fn31" finds FN31.
    if (text.size() != 4) {
        ShowError(QStringLiteral("Invalid Grid"));
        return;
    }
    const QString square = text.toUpper();
    if (!LocateEntity(square, QString(), 0))
        ShowError("Grid " + square + " not found");
}

int TGridTrackerFrame::ColumnOfBandText(const QString& bandSuffix)
{
    QString suffix = bandSuffix.toUpper();
    // Two matrix spellings are mapped onto column suffixes: "50" to "6" and "10GHZ" (after
    // uppercasing "10GHz") to "10G"; every other text must equal a suffix once uppercased.
    if (suffix == QLatin1String("50"))
        suffix = QStringLiteral("6");
    else if (suffix == QLatin1String("10GHZ"))
        suffix = QStringLiteral("10G");
    // Band columns are numbered from 1, which leaves 0 free as the no-match result.
    for (int column = 1; column <= BandColumnCount; ++column) {
        if (BandColumnSuffix(column) == suffix)
            return column;
    }
    return 0;
}

bool TGridTrackerFrame::GridInfo(const QString& field, const QString& bandSuffix, QString& combined, QString& dig,
                                 QString& ssb, QString& cw)
{
    const int column = ColumnOfBandText(bandSuffix);
    // Locating the field's 00 square checks that the field exists and moves the current row there;
    // on failure the output strings are left as they were.
    if (column == 0 || !LocateEntity(field + "00", QString(), 0))
        return false;
    cw.clear();
    ssb.clear();
    dig.clear();
    // The status field numbers of the three classes depend only on the column, so they are worked
    // out once before the walk.
    const int fields[3] = {StatusFieldNumber(column, TrackerClassCw), StatusFieldNumber(column, TrackerClassSsb),
                           StatusFieldNumber(column, TrackerClassDig)};
    for (int n = 0; n < 100; ++n) {
        // Squares are numbered with two digits, e.g. n = 7 on field EM gives EM07; the first
        // missing square ends the walk.
        const TEntity* square = FindEntity(field + QString::number(n).rightJustified(2, QLatin1Char('0')));
        if (!square)
            break;
        // A zero letter is written as a space, so each string keeps exactly one character per
        // square.
        const char c = square->Letter(fields[0]), s = square->Letter(fields[1]), d = square->Letter(fields[2]);
        cw += QChar(c ? c : ' ');
        ssb += QChar(s ? s : ' ');
        dig += QChar(d ? d : ' ');
        // B, C and L count as confirmed, and confirmed outranks worked: a square with CW W and DIG
        // L gets C.
        auto confirmed = [](char x) { return x == 'B' || x == 'C' || x == 'L'; };
        if (confirmed(c) || confirmed(s) || confirmed(d))
            combined += QLatin1Char('C');
        else if (c == 'W' || s == 'W' || d == 'W')
            combined += QLatin1Char('W');
        else
            combined += QLatin1Char('N');
    }
    // True only when all hundred squares were found; an early break leaves shorter strings and
    // gives false.
    return cw.size() == 100 && ssb.size() == 100 && dig.size() == 100 && combined.size() == 100;
}

}  // namespace vexta
