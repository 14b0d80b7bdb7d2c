// The multiplier status frame of the contest window: two band-by-mode grids, "Station" and "Mult", whose
// cells turn green where the station being entered (or its multiplier) has a QSO in the contest log.
// Everything it shows comes from the log's in-memory index, so it is cheap enough for every keystroke.
#pragma once

#include "contest/ContestConfig.h"
#include "contest/ContestLogIndex.h"

#include <QFrame>
#include <QStringList>

#include <array>

class QGroupBox;
class QLabel;

namespace vexta {

class TMultStatusFrame : public QFrame {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 17;
    enum TBox { bxStation = 0, bxMult = 1 };
    enum TRow { rwCw = 0, rwSsb = 1, rwDig = 2 };

    explicit TMultStatusFrame(QWidget* parent = nullptr);

    // Lays the frame out for the contest: no MultModes hides it. currentMode (1 CW, 2 SSB, 3 DIG) picks
    // the row when MultModes holds 44.
    void Configure(const TBandSet& bandSet, const QString& multTitle, const TModeSet& multModes, int currentMode);
    // Marks where call (cut at its suffix) and multiplier were worked. The multiplier is shown and matched
    // as the text it is: the modules book countries by name, so a number is the box's own value (a zone,
    // a prefecture, a district, a serial typed into the state box), never a DXCC entity.
    void UpdateStatus(const QString& call, const QString& multiplier, const TContestLogIndex& index);
    // The marks of what the frame shows again, after the log changed under it (a void, a network QSO).
    void Refresh(const TContestLogIndex& index);
    void ClearStation();
    void ClearMult();

    // The band texts of the columns, in order ("160" .. "24000"; the labels read "1.2", "10G" ...).
    const QStringList& Bands() const { return bands_; }
    bool IsWorked(TBox box, TRow row, int column) const { return worked_[box][row][size_t(column)]; }
    bool IsRowVisible(TRow row) const { return rows_[row]; }
    QString Caption(TBox box) const;  // the text the box's caption shows
    bool IsMultBoxShown() const;

private:
    struct TBoxWidgets {
        QGroupBox* box = nullptr;
        std::array<QLabel*, 3> rowLabels{};
        std::array<QLabel*, ColumnCount> columnLabels{};
        std::array<std::array<QLabel*, ColumnCount>, 3> cells{};
    };
    using TBoxMarks = std::array<std::array<bool, ColumnCount>, 3>;  // per row of modes, per band column
    using TWorked = std::array<TBoxMarks, 2>;
    void Mark(TBoxMarks& marks, const QString& band, const QString& mode) const;
    // Sets each cell's colour from worked_; a cell whose colour stays is not painted again.
    void Paint(TBox box);
    void Clear(TBox box);
    void SetCaption(TBox box, const QString& text);

    std::array<TBoxWidgets, 2> boxes_;
    TWorked worked_{};
    std::array<bool, 3> rows_{};
    QStringList bands_;
    std::array<QString, 2> captions_;
    QString call_, multiplier_;  // what the boxes show, for Refresh
};

}  // namespace vexta
