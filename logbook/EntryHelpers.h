// The smaller duties of the logbook's entry panel: the tool bar displays of the current radio and the
// antenna heading, the rotor and antenna-selection commands toward the station's heading, the QSO sent
// as a DX spot, the county and prefecture list fed by the trackers, and the handlers of single entry
// fields (focus colours, grid and name formatting, state zones, QSL date stamps, option list resets,
// the time field, the country button).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QToolBar;
class QWidget;

namespace vexta {

class TLogbook2;
class TLogbook2EntryPanel;
class TTable;
class TTableModel;

class TEntryHelpers : public QObject {
    Q_OBJECT
public:
    TEntryHelpers(TLogbook2& logbook, TLogbook2EntryPanel& panel);
    ~TEntryHelpers() override;

    // The frequency display (click: Set Frequency), the mode display, the antenna heading display (click:
    // Rotor Control) and the "Go" button (the antenna to the heading), added to the logbook's tool bar.
    void BuildToolBarDisplays(QToolBar* bar);
    // Wires the field handlers to the panel's controls (once, after the panel is built).
    void AttachFieldHandlers();

    // Each display is written only when its text changed; empty texts while the radio is silent.
    void ShowRadio(const QString& freqText, const QString& modeText);
    void ShowRotorHeading(const QString& text);
    // The entry panel's heading label: the beam heading to the station the Station Info window shows.
    void SetHeadingText(const QString& text);
    void RotateToHeading();         // 22207, "Go"
    void SelectAntennas(int which);  // 0 TX and RX, 1 TX, 2 RX (1709, 1710, 1711)
    void SendQsoAsSpot();           // 1209

    // The county list: source and label for an entity; shown or hidden.
    void FillEntityList(int dxccNumber);
    void ShowEntityList();
    bool EntityListHasFocus() const;
    // The county list follows the record's entity and closes (after a move, a change of country or state).
    void FollowRecordEntity();
    // The list's chosen row: its "Country" value into `County`; the list hidden, `County` focused.
    void TakeEntityListChoice();

    // The entities with a county list: the USA, Alaska and Hawaii (counties), Japan (prefectures).
    static bool IsUsEntity(int dxcc) { return dxcc == 6 || dxcc == 110 || dxcc == 291; }
    static bool IsJapaneseEntity(int dxcc) { return dxcc == 177 || dxcc == 192 || dxcc == 339; }

    // Field formatting, also applied when a QSO is saved.
    static QString FormatGridText(const QString& grid);  // "fn42ab" -> "FN42ab"; 3 characters or fewer unchanged
    static QString FormatNameText(const QString& name);  // the first character in upper case
    void FormatGridField();
    void FormatNameField();

    // Focus colouring of an entry field, unless it is marked lime green.
    void SetEntryColor(QWidget* control);
    void SetExitColor(QWidget* control);

    // The displays, for tests.
    QLabel* FreqDisplay() const { return freq_; }
    QLabel* ModeDisplay() const { return mode_; }
    QLabel* RotorDisplay() const { return rotor_; }
    QPushButton* GoButton() const { return go_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTable& Log() const;
    bool Editable() const;  // the current log in edit or insert state
    void SetField(const QString& fieldName, const QString& text);
    int RecordDxcc() const;
    void SetCountySource(TTable* table);
    void EditTimeEnter();
    void EditStateChange();
    void StampQslDate(const QString& dateField);
    void DatesButtonClick();
    void ShowDatesHiddenControls();
    void ResetListButtonClick(int list);
    void CountryBtnClick();
    void EditBandChange();

    TLogbook2& logbook_;
    TLogbook2EntryPanel& panel_;
    QLabel* freq_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* rotor_ = nullptr;
    QPushButton* go_ = nullptr;
    TTableModel* countyModel_ = nullptr;
    QPointer<TTable> countySource_;
    // The log's state when a QSL box was pressed: a click that itself starts the edit stamps no date.
    int stateAtPress_ = 0;
};

}  // namespace vexta
