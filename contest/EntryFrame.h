// One QSO entry line of the contest window (radio 1 or radio 2): the call box with its dupe colouring,
// country lookup, multipliers and prefill, the reports, up to four exchange boxes, band, mode and band
// source, and the special keys of contest operating. Saving belongs to the contest window.
#pragma once

#include "contest/ContestConfig.h"
#include "contest/ContestData.h"
#include "contest/ExchangeKeys.h"
#include "core/CountryData.h"

#include <QFrame>

#include <array>
#include <cstdint>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace vexta {

class TContestForm;

class TEntryFrame : public QFrame, public IEntryBoxes {
    Q_OBJECT
public:
    enum TOpMode : std::uint8_t { omManual = 0, omCq = 1, omSearchAndPounce = 2 };

    explicit TEntryFrame(QWidget* parent = nullptr);

    void SetOwner(TContestForm* form, int radio);
    int Radio() const { return radio_; }
    void ConfigureFields(const TEntryConfig& entry, const TModeSet& modeSet);
    void FillBandList(const TBandSet& bandSet);
    void FillModeList(const TModeSet& modeSet);
    void ClearLine();

    std::uint8_t GetBand() const;
    std::uint8_t GetMode() const;
    void SetOpMode(std::uint8_t mode);
    std::uint8_t OpMode() const { return opMode_; }
    bool CheckDupe();
    bool ShowPreviousMark(const QString& call);
    void ClearDupeMark();
    void HighlightField(bool isNew, int fieldCode);
    void SetDefaultReports();
    void ProcessCall();
    // Leaves the call box as its leave handler does (Space, the window's Enter); the focus move that
    // follows does not run it again.
    void LeaveCall();
    bool StepBand(bool advance);
    bool StepMode(bool advance, QString& call);
    void CycleBandSource();
    bool TuneOrTurn();
    // "Select Country" on the looked-up country (the country box not empty); OK makes the choice the
    // line's country.
    void PickCountry();
    // The call box's country lookup into the line's country data.
    void LookupCountry();
    // The contest's country list (DXCC alone without a window).
    TCountryList Countries() const;
    // The focus moves from the call box to a frame: leaving it then does not process a half-typed call.
    // Only that one leave is skipped; the call box's next leave processes its call again.
    void SkipNextLeave();

    // The QSO as the line holds it: the entry record (the multipliers the module set) with the call,
    // band, mode, reports, country, exchange boxes, radio and frequency of the line.
    void Collect(TContestData& data) const;

    // The line's state.
    TContestData& Record() { return entry_; }
    TContestData& EditedRecord() { return edited_; }
    const TCountryData& CountryData() const { return country_; }
    bool IsEditing() const { return editing_; }
    void SetEditing(bool editing) { editing_ = editing; }
    int EditedRecordNumber() const { return editedRecNo_; }
    void SetEditedRecordNumber(int recNo) { editedRecNo_ = recNo; }
    bool IsDupeShown() const { return dupe_; }
    bool IsValidStation() const { return valid_; }
    void SetValidStation(bool valid) { valid_ = valid; }
    bool CallLeftInSp() const { return spCall_; }
    void ClearCallLeftInSp() { spCall_ = false; }
    QString Frequency() const { return frequency_; }
    void SetFrequency(const QString& kHz) { frequency_ = kHz; }
    // Band and mode box positions kept while a logged QSO is edited.
    void RememberBandMode();
    void RestoreBandMode();
    void SelectBandText(const QString& text);
    // The band a radio reports: its item, or nothing when the box does not offer it (the box is then
    // red). True when the selection changed.
    bool SelectRadioBand(int bandCode);
    // The mode text of a radio's mode ("CW", "SSB", "RTTY"; a digital mode also takes "DIG"); true when
    // the selection changed.
    bool SelectRadioMode(const QString& text);
    void SelectModeText(const QString& text);
    void SetCountryText(const QString& text);
    // The box of an exchange field code (38, 39, 21..24); nullptr for others.
    QLineEdit* BoxOfTag(int tag) const;
    // IEntryBoxes: the exchange boxes and the call box (40) by field code.
    QString BoxText(int fieldCode) override;
    void SetBoxText(int fieldCode, const QString& text) override;
    void FocusBox(int fieldCode) override;

    QLineEdit* CallBox() const { return call_; }
    QLineEdit* CountryBox() const { return country_box_; }
    QLineEdit* MultBox() const { return mult_; }
    QLineEdit* SentBox() const { return sent_; }
    QLineEdit* RcvdBox() const { return rcvd_; }
    QLineEdit* ExchangeBox(int n) const { return exchange_[size_t(n - 1)]; }
    QComboBox* BandBox() const { return band_; }
    QComboBox* ModeBox() const { return mode_; }
    QComboBox* BandSourceBox() const { return source_; }
    QLabel* OpModeLabel() const { return opLabel_; }
    QLabel* ExchangeLabel(int n) const { return exchangeLabels_[size_t(n - 1)]; }
    // Every input of the line, for the window's key handling.
    QList<QWidget*> Inputs() const;

    static void SetBoxColor(QLineEdit* box, const QColor& background, const QColor& text = Qt::black);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CallKeyPress(QKeyEvent* event);
    void CallKeyUp(QKeyEvent* event);
    void CallExit();
    bool ExchangeKeyPress(QLineEdit* box, QKeyEvent* event);
    void ExchangeKeyUp(QLineEdit* box);
    void LookupTypedCall(const QString& call);
    // The looked-up station in the Station Info window.
    void ShowStation();
    int TagOf(QObject* box) const;

    TContestForm* form_ = nullptr;
    int radio_ = 1;
    QLineEdit *call_ = nullptr, *country_box_ = nullptr, *mult_ = nullptr, *sent_ = nullptr, *rcvd_ = nullptr;
    std::array<QLineEdit*, 4> exchange_{};
    std::array<QLabel*, 4> exchangeLabels_{};
    QLabel *sentLabel_ = nullptr, *rcvdLabel_ = nullptr, *multLabel_ = nullptr, *bandLabel_ = nullptr,
           *modeLabel_ = nullptr, *opLabel_ = nullptr;
    QComboBox *band_ = nullptr, *mode_ = nullptr, *source_ = nullptr;

    TContestData entry_, edited_;
    TCountryData country_;
    QString frequency_;
    bool valid_ = false, dupe_ = false, editing_ = false, spCall_ = false;
    int editedRecNo_ = 0;
    int savedBand_ = -1, savedMode_ = -1;
    std::uint8_t opMode_ = omManual;
    bool callTyped_ = false, callCommand_ = false, exchangeTyped_ = false, arrowLeft_ = false, callChanged_ = false;
    bool leaving_ = false;
};

}  // namespace vexta
