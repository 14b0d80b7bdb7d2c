// The "Contest Builder" window: the user describes a contest the program has no module for (name,
// rules document, log prefix, bands and modes, exchange fields, which stations count, multipliers,
// zones and scoring), previews the entry line and the score grid it gives, and saves the description as
// a definition file (".cni") in Contesting/Definitions, or loads one to edit it. A saved definition is a
// line of "Select Contest".
#pragma once

#include "contest/rules/ContestDefinition.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace vexta {

class TEntryFrame;

class TContestBuilder : public QDialog {
    Q_OBJECT
public:
    explicit TContestBuilder(QWidget* parent = nullptr);

    // The controls as a definition, and a definition into the controls.
    TContestDefinition Definition() const;
    void SetDefinition(const TContestDefinition& definition);

    // Save: the name must be given; the save dialog proposes its file in the definitions folder. The
    // file written, or empty.
    QString SaveClick();
    // "Load Contest Configuration File": the open dialog, then the file into the controls.
    void LoadClick();
    bool LoadFile(const QString& fileName);
    // "Browse" of the multiplier names file.
    void BrowseNamesClick();
    // "Preview": the entry line the exchange fields give.
    void PreviewClick();
    // The score grid the scoring choices give.
    void RefreshScoreGrid();
    // "Zone Type": None, CQ and ITU fix the number of zones.
    void ZoneTypeChanged();

    QLineEdit* NameBox() const { return name_; }
    QSpinBox* FieldCountBox() const { return fieldCount_; }
    QLineEdit* TitleBox(int n) const { return titles_[size_t(n)]; }
    QComboBox* ZoneTypeBox() const { return zoneType_; }
    QSpinBox* TotalZonesBox() const { return totalZones_; }
    QSpinBox* ColumnCountBox() const { return columnCount_; }
    QComboBox* ColumnBox(int n) const { return columns_[size_t(n)]; }
    QCheckBox* BandBox(int n) const { return bands_[size_t(n)]; }
    QCheckBox* BandsForRowsBox() const { return bandsForRows_; }
    QCheckBox* MultsPerColumnBox() const { return multsPerColumn_; }
    QSpinBox* PointsBox(int kind, int mode) const { return points_[size_t(kind)][size_t(mode)]; }
    QPlainTextEdit* ProvincesBox() const { return provinces_; }
    QTableWidget* ScoreGrid() const { return scoreGrid_; }
    TEntryFrame* PreviewLine() const { return preview_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* LoadButton() const { return load_; }
    QPushButton* PreviewButton() const { return previewButton_; }
    QLineEdit* NamesFileBox() const { return nameFile_; }

private:
    QLineEdit *name_, *rules_, *prefix_, *nameFile_, *abbrFile_;
    QSpinBox *fieldCount_, *totalZones_, *zoneField_, *maxDx_, *columnCount_;
    QCheckBox *reports_, *serials_, *cw_, *phone_, *digital_, *wpx_, *dxcc_, *alaska_, *hawaii_, *dc_, *useProvinces_;
    QCheckBox *all_, *ownCountry_, *ownContinent_, *otherCountry_, *otherContinent_, *outsideUsVe_, *insideUsVe_,
        *inAlaska_, *inHawaii_, *bandsForRows_, *multsPerColumn_;
    std::array<QCheckBox*, 6> continents_{};
    std::array<QCheckBox*, 17> bands_{};
    std::array<QLineEdit*, 4> titles_{};
    std::array<QSpinBox*, 4> widths_{};
    std::array<QComboBox*, 4> types_{}, multTypes_{}, columns_{};
    QComboBox *eventType_, *zoneType_, *zonesCount_, *multCount_, *stationCount_;
    std::array<std::array<QSpinBox*, 3>, 7> points_{};
    QPlainTextEdit* provinces_;
    QTableWidget* scoreGrid_;
    TEntryFrame* preview_;
    QPushButton *save_, *load_, *previewButton_;
};

}  // namespace vexta
