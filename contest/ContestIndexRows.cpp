#include "contest/ContestIndexRows.h"

#include "contest/ContestData.h"
#include "contest/ContestLogFields.h"
#include "core/Bands.h"
#include "platform/TableSql.h"

#include <charconv>

namespace vexta {

namespace {

constexpr std::string_view kBlank = " ";

}  // namespace

std::string_view TIndexRowMaker::Hold(QByteArray& bytes, const QString& text)
{
    TTableSql::HoldUtf8(text, bytes);
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

const std::string& TIndexRowMaker::BandText(int code)
{
    const size_t at = size_t(code & 0xFF);
    if (!bandMade_[at]) {
        bands_[at] = BandCodeToNumberText(code).toStdString();
        bandMade_[at] = true;
    }
    return bands_[at];
}

const std::string& TIndexRowMaker::ModeText(int code)
{
    const size_t at = size_t(code & 0xFF);
    if (!modeMade_[at]) {
        modes_[at] = IndexModeOf(code).toStdString();
        modeMade_[at] = true;
    }
    return modes_[at];
}

const TIndexRowView& TIndexRowMaker::Of(const TContestData& data, std::int64_t rowId, bool voidedOnly)
{
    TIndexRowView& row = view_;
    row.Sync = Hold(sync_, data.Sync);
    const auto end = std::to_chars(points_, points_ + sizeof points_, data.Points).ptr;
    row.Points = std::string_view(points_, size_t(end - points_));
    row.Time = QsoDayNumber(data);
    row.RowId = rowId;
    row.BandCode = data.Band;
    row.Qso = data.Qso;
    row.Zone = Hold(zone_, data.Zone);
    row.NewMult = data.NewMult;
    row.NewZone = data.NewZone;
    // Loading blanks voided rows; an edit that leaves a QSO without points takes it out at once.
    if (voidedOnly ? data.Points < 0 : data.Points <= 0) {
        row.Call = row.Band = row.Mode = row.Mult1 = row.Mult2 = kBlank;
        return row;
    }
    row.Call = Hold(call_, data.Call);
    row.Band = BandText(data.Band);
    row.Mode = ModeText(data.Mode);
    row.Mult1 = data.Multiplier1.isEmpty() ? kBlank : Hold(mult1_, data.Multiplier1);
    row.Mult2 = data.Multiplier2.isEmpty() ? kBlank : Hold(mult2_, data.Multiplier2);
    return row;
}

}  // namespace vexta
