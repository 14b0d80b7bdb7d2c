// The contest window as the host of its rule module.
#pragma once

#include "contest/rules/RulesHost.h"

class QLineEdit;

namespace vexta {

class TCabrilloWriter;
class TContestForm;

// Sets the writer's contest word, categories and number columns from a module's choices.
void ApplyCabrilloHeader(const TCabrilloHeader& header, TCabrilloWriter& writer);

class TFormRulesHost : public IRulesHost {
public:
    explicit TFormRulesHost(TContestForm& form);

    IContestWindow& Window() override;
    TContestConfig& Config() override;
    TContestIdentity& Identity() override;
    TMults& Mults() override;

    TOwnStation OwnStation() override;
    int LookupCall(const QString& call, TCountryData& data) override;
    bool LookupCountryName(const QString& name, TCountryData& data) override;

    bool AskYesNo(const QString& question) override;
    void ShowError(const QString& text) override;
    void ShowContestDefaults(int focusBox) override;
    int ExecDialog(QDialog& dialog) override;
    bool AskInformation(const QString& question) override;
    bool InputText(const QString& title, const QString& prompt, QString& text) override;
    QStringList AskSoapbox() override;
    void ShowText(const QString& title, const QString& fileName, const QStringList& lines) override;
    QDate TodayUtc() override;

    QString BoxText(int fieldCode) override;
    void SetBoxText(int fieldCode, const QString& text) override;
    void FocusBox(int fieldCode) override;
    TContestData& ActiveRecord() override;
    void EnterCall(const QString& call) override;
    void ShowWindow() override;
    void SetExchangeKeys(IExchangeKeys* keys) override;
    bool AutoParse() override;
    void SetGridColumnTitle(const QString& field, const QString& title) override;
    void SetCallBoxColors(const QColor& base, const QColor& text) override;
    void SetManualBandSource() override;
    void CancelEntry() override;
    QString FixedSentTime() override;
    void AddPickItem(const QString& name, const QString& abbreviation) override;

    bool IsLogOpen() override;
    QString LogFileName() override;
    TBandScoreRows BandTotals(int group) override;
    int CurrentRecordNumber() override;
    const TContestLogIndex& LogIndex() override;
    bool ReadLogRow(int row, TContestData& data) override;
    void ShowLogRow(int row) override;
    bool AnyLiveQso(const std::function<bool(const TContestData&)>& match) override;

    void SetScoreLayout(const QStringList& rows, const QStringList& columns) override;
    int ScoreRowCount() override;
    void SetScoreCell(int row, int column, const QString& text) override;
    void SetClaimedScore(const QString& score) override;
    void ShowNeededList(const QStringList* names) override;
    bool IsNeededListShown() override;
    void ShowListPanel(const QString& title, const QStringList& names) override;

    int PickCategory(TCategoryKind kind, const QList<int>& allowed) override;
    void SetCabrilloHeader(const TCabrilloHeader& header) override;

    const TCabrilloHeader& CabrilloHeader() const { return cabrillo_; }
    const QString& ClaimedScore() const { return claimed_; }

private:
    QLineEdit* Box(int fieldCode);

    TContestForm& form_;
    TCabrilloHeader cabrillo_;
    QString claimed_;
};

}  // namespace vexta
