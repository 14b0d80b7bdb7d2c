// ARRL Field Day: every station sends its class (transmitters and a letter A-F) and its ARRL/RAC
// section; 2 points a QSO on CW and digital modes, 1 on phone, no multipliers in the score. In place of
// a Cabrillo file two worksheets for the entry: "Field Day Qso Totals" and "Field Day Summary".
#pragma once

#include "contest/ExchangeKeys.h"
#include "contest/rules/RuleModule.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vexta {

// The three mode columns of the worksheets.
enum TFieldDayMode { fdCw = 0, fdDigital = 1, fdPhone = 2 };

// "Field Day Qso Totals": QSOs per band row and mode, and the totals of each mode.
class TFDQsoTotals : public QDialog {
    Q_OBJECT
public:
    // "160:" .. "10:", "50:", "144:", "222:", "432:", "GOTA:", "Satellite:" and two bands typed in.
    static constexpr int RowCount = 14;
    static const std::array<const char*, 12>& RowTitles();

    explicit TFDQsoTotals(QWidget* parent = nullptr);

    QSpinBox* Counter(int row, TFieldDayMode mode) const { return counters_[size_t(row)][size_t(mode)]; }
    int Total(TFieldDayMode mode) const;
    QLabel* TotalLabel(TFieldDayMode mode) const { return totals_[size_t(mode)]; }

private:
    void Recount();

    std::array<std::array<QSpinBox*, 3>, RowCount> counters_{};
    std::array<QLabel*, 3> totals_{};
};

// "Field Day Summary": the entry's worksheet, its QSO points, power multiplier and bonus points.
class TFDSummary : public QDialog {
    Q_OBJECT
public:
    // The bonus boxes in their order; the first is "100% Emergency power".
    static constexpr int BonusCount = 12;
    static constexpr int FormalMessagesBonus = 6;

    struct TOwn {
        QString Call, Section, Club, Name, Address;
        QDate Date;
    };

    TFDSummary(const std::array<int, 3>& qsos, const TOwn& own, QWidget* parent = nullptr);

    int QsoPoints() const { return qsoPoints_; }
    QString ClaimedScore() const;
    int BonusPoints() const { return bonus_; }
    QButtonGroup* PowerGroup() const { return power_; }
    QCheckBox* BonusBox(int index) const { return bonusBoxes_[size_t(index)]; }
    QSpinBox* Messages() const { return messages_; }
    QSpinBox* Transmitters() const { return transmitters_; }
    QLabel* MultiplierLabel() const { return multiplierLabel_; }

private:
    void Rescore();

    int qsoPoints_ = 0;
    int bonus_ = 0;
    QButtonGroup* power_;
    std::array<QCheckBox*, BonusCount> bonusBoxes_{};
    QSpinBox* messages_;
    QSpinBox* transmitters_;
    QLabel* multiplierLabel_;
    QLabel* claimedLabel_;
    QLabel* bonusLabel_;
};

class TFieldDayA : public TRuleModule, public IExchangeKeys {
public:
    explicit TFieldDayA(IRulesHost& host);
    ~TFieldDayA() override;

    void InitContest() override;
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    void FillExchangeFromLookup() override;
    bool ValidateExchange(TContestData& data) override;
    void UpdateScore() override;
    void MakeCabrilloFile() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // The class box takes digits and the letters A-F (a letter moves on to the section with "&Auto
    // Parse Exchange"); the section box shows the section's worked status.
    bool ExchangeKeyPress(IEntryBoxes& line, const TExchangeKey& key) override;
    void ExchangeKeyUp(IEntryBoxes& line, const TExchangeKey& key) override;

    // The QSO counts of the totals worksheet from the log: CW and digital QSOs are their points / 2,
    // phone QSOs their points (dupes score nothing), per band row of the worksheet.
    std::array<std::array<int, 3>, TFDQsoTotals::RowCount> LogCounts();
};

}  // namespace vexta
