// All Asian DX: a report and the operator's age exchanged. An Asian station counts DX countries and
// earns three times the points outside Asia; a station elsewhere works Asian stations only and counts
// their WPX prefixes. Make Cabrillo writes the contest's tagged summary sheet and its fixed-column log
// sheet instead, shown in the text viewer.
#pragma once

#include "contest/rules/RuleModule.h"

namespace vexta {

class TAllAsian1 : public TRuleModule {
public:
    explicit TAllAsian1(IRulesHost& host);

    void FillExchangeFromLookup() override;
    bool GetCallMultipliers(const QString& call, TContestData& data) override;
    bool ValidateExchange(TContestData& data) override;
    void MakeCabrilloFile() override;
    void ConvertOldLogRecord(const TOldLogData& old, TContestData& data) override;

    static int BandPoints(int band);
    // One QSO of the log sheet, from column 1.
    static QString LogSheetLine(const TContestData& qso, int recordNumber);
    // A typed text as the sheet carries it: its tag characters written as entities.
    static QString SheetText(const QString& text);

private:
    bool asia_ = false;
};

}  // namespace vexta
