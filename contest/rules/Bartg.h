// BARTG HF and BARTG Sprint: RTTY on 80-10 m with serial numbers, one point a QSO. The multipliers are
// the DX countries, the call areas of Japan, Canada, Australia and the USA ("JA1", "VE3", "VK2", "W6")
// and the continents. BARTG HF also exchanges the UTC time of the QSO and counts each continent once in
// the contest; BARTG Sprint counts its multipliers once in the contest.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TBartg : public TRuleModule {
public:
    bool GetCallMultipliers(const QString& call, TContestData& data) override;

    // The call area of a Japanese, Canadian, Australian or US call: the letters of its country and the
    // last digit of its WPX prefix; empty for other entities or without a digit.
    static QString CallAreaOf(const QString& call, int dxccNumber);
    // "AF", "AS", "EU", "NA", "OC", "SA"; empty for any other continent.
    static QString ContinentText(ContinentCode continent);
    static const QStringList& Continents();
    // JA1..JA0, VE1..VE0, VK1..VK0, W1..W0.
    static const QStringList& CallAreas();

protected:
    TBartg(IRulesHost& host, bool areaInMultiplier1);
    // The received number filled to four digits, or the question about it; false refuses the QSO.
    bool ReceivedNumber(TContestData& data);
    // The call area from the mult box, the country of a DXCC entity, and the QSO's one point.
    void AreaAndCountry(TContestData& data);
    // The worked station's continent code (from its call).
    QString ContinentOf(const TContestData& data);

private:
    bool areaInMultiplier1_;
};

class TBartgHF : public TBartg {
public:
    explicit TBartgHF(IRulesHost& host);

    void ArrangePanels() override;
    bool ValidateExchange(TContestData& data) override;
    void SetupForLogMode() override;
    void RescoreLoadedQso(TContestData& data) override;
    void RecountQso(const TContestData& data) override;
    void UpdateScore() override;
    void PutDigitalText(const QString& word) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;

    // The continents not yet worked in the contest, as "Needed Continents" shows them.
    const QStringList& NeededContinents() const { return needed_; }

private:
    // A continent leaves the list when first worked: booked once in the contest, on 160 m.
    bool TakeContinent(const QString& continent, int mode);
    void ShowContinents();

    QStringList needed_;
};

class TBartgSprint : public TBartg {
public:
    explicit TBartgSprint(IRulesHost& host);

    bool ValidateExchange(TContestData& data) override;
    void RescoreLoadedQso(TContestData& data) override;
    void RecountQso(const TContestData& data) override;
    void PutDigitalText(const QString& word) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
};

}  // namespace vexta
