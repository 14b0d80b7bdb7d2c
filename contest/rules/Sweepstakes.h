// ARRL Sweepstakes: stations of the USA and Canada (and of the countries whose main prefix begins with
// "K") exchange a serial number, a precedence letter, a two-digit check and their ARRL/RAC section; no
// report. A call counts once in the contest and each section once; 2 points a QSO.
#pragma once

#include "contest/ExchangeKeys.h"
#include "contest/rules/RuleModule.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace vexta {

// "SS Exchange": the precedence and check the own station sent, asked when the Cabrillo log is made.
class TGetSSExchange : public QDialog {
    Q_OBJECT
public:
    explicit TGetSSExchange(QWidget* parent = nullptr);

    // The chosen precedence letter (empty when none) and the typed check.
    QString Precedence() const;
    QString Check() const;

    QRadioButton* PrecedenceButton(const QString& letter) const;
    QLineEdit* CheckBox() const { return check_; }

    // OK: refused, with the reason, while no precedence is chosen or the check has fewer than two digits.
    void accept() override;

private:
    QButtonGroup* precedence_;
    QLineEdit* check_;
};

class TSweepstakes1 : public TRuleModule, public IExchangeKeys {
public:
    explicit TSweepstakes1(IRulesHost& host);
    ~TSweepstakes1() override;

    void InitContest() override;
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void FormatFieldsForMainLog(const TContestData& data, TQsoData& qso) override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // Number, precedence, check and section boxes take only what they can hold; with "&Auto Parse
    // Exchange" a precedence letter typed after the number goes to its box, and two check digits move on
    // to the section.
    bool ExchangeKeyPress(IEntryBoxes& line, const TExchangeKey& key) override;
    void ExchangeKeyUp(IEntryBoxes& line, const TExchangeKey& key) override;

    static bool IsPrecedence(QChar c);
    // Stations that take part: the USA and Canada, and countries whose main prefix begins with "K".
    static bool IsCountable(const TCountryData& country);
};

}  // namespace vexta
