// UK DX RTTY: RTTY on 80-10 m. Stations of the United Kingdom and the Crown dependencies send a
// two-letter area code, others a serial number. The area codes and the other stations' countries count
// per band.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TUKDXRtty : public TRuleModule {
public:
    explicit TUKDXRtty(IRulesHost& host);

    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void PutDigitalText(const QString& word) override;
    std::optional<TCabrilloPlan> CabrilloPlan() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;
    void FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row) override;
    void GetFieldsFromMasterDatabase(TContestData& data) override;

    // England, Scotland, Wales, Northern Ireland, the Isle of Man, Guernsey and Jersey.
    static bool IsUkEntity(int dxccNumber);
    // The 170 area codes ("UKAreaCodes.lst"), in the order the multiplier list takes them.
    static const QStringList& AreaCodes();
    static bool IsAreaCode(const QString& text);

private:
    bool ukEntrant_ = false;  // the own station is a UK station: it sends its area code
};

}  // namespace vexta
