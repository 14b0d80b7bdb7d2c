// The "Grid Matrix" window: the hundred squares of one grid field (a block such as EM) as a 10 by 10
// matrix coloured by the grid tracker's status on one band and mode. Arrow buttons move the block; a
// click on a square shows it in the grid tracker.
#pragma once

#include "core/WindowRegistry.h"
#include "platform/DeferredWindow.h"

#include <QPoint>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vexta {

class TTrackers;

class TGridMap : public TDeferredWindow<QWidget>, public IBusWindow {
    Q_OBJECT
public:
    enum TMove { mvLeft, mvRight, mvDown, mvUp };

    explicit TGridMap(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    // The trackers window it reads; without one the program's.
    void SetTrackers(TTrackers* trackers) { trackers_ = trackers; }

    // Redraws the block from the grid tracker (nothing while its table is closed).
    void Refresh();
    // An arrow button: the block moves one field (A..R) and the matrix is redrawn.
    void MoveBlock(TMove move);
    // A click on square n (00..99): the grid tracker shows that square.
    void ClickSquare(int n);

    // Where square n lies: column n div 10 from the left, row 9 - n mod 10 from the top.
    static QPoint SquarePosition(int n);
    // The block one field further in that direction; the same block at the edge (A or R).
    static QString MovedBlock(const QString& block, TMove move);

    // The controls, made as the window first shows (or on the first ask).
    QLineEdit* BlockEdit() const { return Built(block_); }
    QLabel* BlockName() const { return Built(blockName_); }
    QComboBox* BandChoice() const { return Built(band_); }
    QComboBox* ModeChoice() const { return Built(mode_); }
    QPushButton* Square(int n) const { return Built(squares_)[size_t(n)]; }
    // The letter a square shows (empty before any drawing).
    QString SquareLetter(int n) const;

private:
    void BuildControls() override;
    TTrackers* Trackers() const;
    void PaintSquare(int n, QChar letter);

    QLineEdit* block_ = nullptr;
    QLabel* blockName_ = nullptr;
    QComboBox* band_ = nullptr;
    QComboBox* mode_ = nullptr;
    std::array<QPushButton*, 100> squares_{};
    std::array<QChar, 100> letters_{};
    TTrackers* trackers_ = nullptr;
};

}  // namespace vexta
