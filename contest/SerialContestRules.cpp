/*
 * Sets up a generic serial-number contest on a contest form and answers the form's rule calls. The
 * constructor writes bands, modes, entry columns and score layout into the form's config and
 * identity. ValidateExchange accepts a QSO and gives it its point and multiplier, and UpdateScore
 * fills the score grid from the log's band totals. GetCallMultipliers keeps the base class's
 * result unless the country lookup finds the call.
 */
#include "contest/SerialContestRules.h"

#include "contest/ContestForm.h"
#include "contest/EntryFrame.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CountryInfo.h"
#include "core/Modes.h"
#include "platform/MessageService.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace vexta {

TSerialContestRules::TSerialContestRules(TContestForm& form, const QString& contestName)
    : TContestRules(form.Config(), form.Mults(), &form), form_(form)
{
    TContestConfig& config = Config();
    config.BandSet.reset();
    for (int band : {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m})
        config.BandSet.set(size_t(band));
    config.ModeSet.reset();
    config.ModeSet.set(mdCW);
    config.ModeSet.set(mdSSB);
    config.ContestMode = 0;
    config.DupeRule = 4;
    config.MultRule = 2;
    config.SerialNumbers = true;
    config.Entry.ShowReports = true;
    config.Entry.ShowMult = false;
    config.Entry.Titles = {"Nr", "", "", ""};
    config.Entry.Widths = {50, 40, 40, 40};
    config.MultTitle = "Country";
    config.MultModes.reset();
    config.MultModes.set(mdCW);
    config.MultModes.set(mdSSB);
    config.LogNameModes.reset();
    config.LogNameModes.set(1);
    config.LogNameModes.set(2);
    config.ZoneCount = 0;
    // Called once the band and mode sets are final.
    RebuildContestLists(config);

    TContestIdentity& identity = form.Identity();
    identity.ContestName = contestName;
    // The contest name without spaces plus an underscore, e.g. "Spring Sprint" gives
    // "SpringSprint_".
    identity.LogPrefix = QString(contestName).remove(' ') + "_";
    identity.ScoreRows.reset();
    identity.ScoreRows.set(7);
    identity.ScoreRows.set(6);
    identity.ScoreColumns.reset();
    for (int c : {0, 4, 5})
        identity.ScoreColumns.set(size_t(c));
}

bool TSerialContestRules::GetCallMultipliers(const QString& call, TContestData& data)
{
    // The base result stands when the call is empty, no country table is loaded or the lookup does
    // not return 1; otherwise the country prefix replaces Multiplier1. The result is true in every
    // case.
    TContestRules::GetCallMultipliers(call, data);
    TCountryData country;
    if (!call.isEmpty() && CountryInfo && CountryInfo->LookupStation(call, country) == 1) {
        data.Multiplier1 = country.Prefix;
        data.Mult1Field = fcCountryBox;
    }
    return true;
}

bool TSerialContestRules::ValidateExchange(TContestData& data)
{
    bool ok = false;
    const int number = data.Field1.toInt(&ok);
    // Rejects text that is not a number, such as "12a", and zero or negative numbers. Focus goes
    // to the first exchange box of the active entry line, when there is one.
    if (!ok || number <= 0) {
        ShowError("Invalid serial number received");
        if (TEntryFrame* line = form_.ActiveEntry())
            line->ExchangeBox(1)->setFocus();
        return false;
    }
    data.Points = 1;
    // A multiplier already set is kept.
    if (data.Multiplier1.isEmpty())
        GetCallMultipliers(data.Call, data);
    return true;
}

void TSerialContestRules::UpdateScore()
{
    QTableWidget* grid = form_.ScoreGrid();
    const QStringList& bands = Config().ContestBands;
    TBandScoreRows rows;
    form_.LogFrame().GetBandTotals(0, rows);
    int qsos = 0, mults = 0, points = 0;
    // Row r of the grid is the r-th contest band, mapped through its band code to its slot in the
    // totals; rows past either the band list or the grid are skipped.
    for (int r = 0; r < bands.size() && r < grid->rowCount(); ++r) {
        const int slot = BandCodeToContestIndex(BandTextToCode(bands[r]));
        const TBandScore& score = rows[size_t(slot)];
        grid->item(r, 0)->setText(QString::number(score.Qsos));
        grid->item(r, 1)->setText(QString::number(score.Mults));
        grid->item(r, 2)->setText(QString::number(score.Points));
        qsos += score.Qsos;
        mults += score.Mults;
        points += score.Points;
    }
    const int total = int(bands.size());
    // The row right after the bands holds the totals, written only when the grid has that row.
    if (total < grid->rowCount()) {
        grid->item(total, 0)->setText(QString::number(qsos));
        grid->item(total, 1)->setText(QString::number(mults));
        grid->item(total, 2)->setText(QString::number(points));
    }
    // For example, 150 points and 30 multipliers give 4500.
    claimed_ = points * mults;
    form_.ScoreLabel()->setText("Score: " + QString::number(claimed_));
}

}  // namespace vexta
