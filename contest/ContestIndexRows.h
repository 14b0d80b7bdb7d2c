// The in-memory index's row of a contest QSO, made from its record without a string per text: the
// texts' UTF-8 bytes go into buffers that keep their room from one row to the next (a load makes one
// for every row of a log).
#pragma once

#include "contest/ContestLogIndex.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <string>

namespace vexta {

struct TContestData;

class TIndexRowMaker {
public:
    // The row of a QSO as the index keeps it: a voided QSO (points below 0) has blank call, band,
    // mode and multipliers; without voidedOnly (an edit) so has a QSO left without points. The view
    // holds until the next call.
    const TIndexRowView& Of(const TContestData& data, std::int64_t rowId, bool voidedOnly);

private:
    std::string_view Hold(QByteArray& bytes, const QString& text);
    const std::string& BandText(int code);
    const std::string& ModeText(int code);

    QByteArray call_, sync_, mult1_, mult2_, zone_;
    char points_[16] = {};
    // By code: the index's band and mode texts, made when first asked for.
    std::array<std::string, 256> bands_, modes_;
    std::array<bool, 256> bandMade_{}, modeMade_{};
    TIndexRowView view_;
};

}  // namespace vexta
