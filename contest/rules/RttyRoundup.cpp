#include "contest/rules/RttyRoundup.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kRoundupStateQuestion{fcField1, "Invalid state/province. Correct it now?"};
const TExchangeQuestion kRoundupNumberQuestion{fcField1, "Invalid Qso Number. Correct it now?"};

}  // namespace

TRoundup::TRoundup(IRulesHost& host) : TRuleModule(host)
{
    wve_ = OwnEntity().IsLower48OrCanada;
    TModuleSetup s;
    s.ContestId = ContestIdRttyRoundup;
    s.ContestName = "Arrl RTTY Roundup";
    s.LogPrefix = "Rtty_Roundup_";
    s.LogFilter = "RTTY Roundup Files|Rtty_Roundup_*.db";
    s.RulesFile = "Rules\\RttyRoundup.rtf";
    s.Bands = {bc80m, bc40m, bc20m, bc15m, bc10m};
    s.ContestMode = mdRTTY;
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = 1;
    s.UseStates = true;
    s.IncludeDC = true;
    s.ExtraMults = CanadianAreas14();
    s.Titles = {"Nr/State", "", "", ""};
    s.Widths = {60, 40, 40, 40};
    s.NeededTitle = "States";
    s.MultTitle = "Mults";
    s.MultModes = {mdRTTY};
    // Everyone outside the lower 48 states and Canada sends a serial number.
    s.SerialNumbers = !wve_;
    Configure(s);
    TScoreModel score{{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, true, 17, true, 17};
    score.BandColumns = {TScoreValue::Qsos, TScoreValue::Blank, TScoreValue::Blank};
    SetScoreModel(score);
}

bool TRoundup::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = fcField1;
    data.Mult2Field = 0;
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return true;
    if (!country.IsLower48OrCanada) {
        data.Multiplier1 = country.Country;
        data.Mult1Field = fcCountryBox;
    } else if (Host().Window().LookupPreviousExchange(call, data)) {
        data.Multiplier1 = data.Field1;
    }
    return true;
}

bool TRoundup::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    TCountryData worked;
    if (Worked(data, worked) && worked.IsLower48OrCanada) {
        if (Mults().IsValidMult(data.Field1))
            data.Multiplier1 = data.Field1;
        else if (!Ask(kRoundupStateQuestion))
            return false;
    } else {
        data.Multiplier1 = data.Country;
        if (!IsWholeNumber(data.Field1) && !Ask(kRoundupNumberQuestion))
            return false;
    }
    data.Points = 1;
    return true;
}

void TRoundup::PutDigitalText(const QString& word)
{
    if (LooksLikeCall(word)) {
        Host().EnterCall(word);
        return;
    }
    Host().SetBoxText(fcField1, word);
    Host().ShowWindow();
}

std::optional<TCabrilloPlan> TRoundup::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "ARRL-RTTY"}};
    plan.Mode = 3;
    plan.Categories.Operators = {2, 4};
    plan.Categories.Powers = {3, 4};
    plan.Categories.PowerAskedOf = {4};
    SendStateOrSerial(wve_, plan.Header, plan.Columns);
    return plan;
}

void TRoundup::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (IsUsState(data.Field1))
        qso.State = data.Field1;
}

void TRoundup::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    TCountryData country;
    if (!Host().LookupCountryName(old.Country, country))
        return;
    if (country.IsLower48OrCanada) {
        data.Field1 = old.State;
        if (Mults().IsValidMult(old.State))
            data.Multiplier1 = old.State;
    } else {
        data.Field1 = old.Nr;
        data.Multiplier1 = old.Country;
    }
}

void TRoundup::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (IsUsState(data.Field1))
        row.State = data.Field1;
}

void TRoundup::GetFieldsFromMasterDatabase(TContestData& data)
{
    Host().Window().GetMasterField(fcState, data.Field1);
}

}  // namespace vexta
