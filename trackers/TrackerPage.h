// The face of one tracker in the trackers window: the list of entities, the HF, VHF and USER band pages
// with a CW, SSB and DIG status lamp per band column for the current row, and the variant's own buttons
// (find by prefix, find a grid or IOTA reference, the state of the county list).
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QTabWidget;
class QVBoxLayout;

namespace vexta {

class TDBBar;
class TDBGridOD;
class TTableModel;
class TTrackerFrame;

class TTrackerPage : public QWidget {
    Q_OBJECT
public:
    explicit TTrackerPage(TTrackerFrame& frame, QWidget* parent = nullptr);

    TTrackerFrame& Frame() const { return frame_; }
    // The grid of the tracker's table, made when the page first shows (or the grid is asked for).
    TDBGridOD* Grid()
    {
        MakeGrid();
        return grid_;
    }
    QTabWidget* BandPages() const { return bands_; }
    QComboBox* StateChooser() const { return states_; }
    // The lamp of a status field (1..81). The band pages are filled when the page first shows (or a lamp
    // is asked for): eight trackers' 243 lamps are most of the window's making, and at start it is hidden.
    TDBBar* Lamp(int fieldNumber)
    {
        FillBandPages();
        return lamps_[size_t(fieldNumber - 1)];
    }
    // Whether a click on a lamp edits it (the window's Manual Entry mode).
    void SetManualEntry(std::function<bool()> manual) { manual_ = std::move(manual); }
    void RefreshLamps();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeGrid();
    void FillBandPages();
    void FillBandPage(QWidget* page, int firstColumn, int columns, bool userNames);

    TTrackerFrame& frame_;
    QVBoxLayout* left_ = nullptr;
    TDBGridOD* grid_ = nullptr;
    TTableModel* model_ = nullptr;
    QTabWidget* bands_ = nullptr;
    QComboBox* states_ = nullptr;
    std::vector<TDBBar*> lamps_;
    bool bandPagesFilled_ = false;
    std::function<bool()> manual_;
};

}  // namespace vexta
