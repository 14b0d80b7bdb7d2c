// "Contest Colors": the QSO grid's text and background and the entry panel's colour, shown on samples
// and chosen with the program's colour dialog. Made for one use by the contest window, which saves the
// colours (SaveColors) after OK.
#pragma once

#include "contest/ContestColorSet.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vexta {

class TContestColors : public QDialog {
    Q_OBJECT
public:
    // The colour dialog opened at a colour: the chosen colour, or the given one on Cancel.
    using TColorPicker = std::function<QColor(const QColor&)>;

    explicit TContestColors(TColorPicker picker = {}, QWidget* parent = nullptr);

    const TContestColorSet& Colors() const { return colors_; }
    bool SaveColors();

    // Widgets, for the tests.
    QLabel* GridSample() const { return gridSample_; }
    QWidget* PanelSample() const { return panelSample_; }
    QPushButton* TextColorButton() const { return text_; }
    QPushButton* BackgroundColorButton() const { return background_; }
    QPushButton* PanelColorButton() const { return panel_; }

private:
    void ShowSamples();
    void Pick(QColor& color);

    TColorPicker picker_;
    TContestColorSet colors_;
    QLabel* gridSample_ = nullptr;
    QWidget* panelSample_ = nullptr;
    QPushButton *text_ = nullptr, *background_ = nullptr, *panel_ = nullptr;
};

}  // namespace vexta
