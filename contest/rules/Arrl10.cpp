#include "contest/rules/Arrl10.h"

#include "contest/ContestConfig.h"
#include "contest/rules/CodeTables.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kArrl10StateQuestion{fcField1, "Invalid state or province. Correct it now?"};
const TExchangeQuestion kArrl10NumberQuestion{fcField1, "Invalid number. Correct it now?"};
const TExchangeQuestion kArrl10RegionQuestion{fcField1, "Invalid ITU region. Correct it now?"};
constexpr int kArrl10Slot = 17;  // the one band's slot
constexpr int kArrl10Mexico = 50;

// The contest's Mexican states, as its rules list them.
const TCodeTable& MexicanStates()
{
    return SuppliedCodeTable(QStringLiteral("MexicanStates.lst"));
}

// A maritime mobile station sends its ITU region, which counts as a multiplier of its own.
bool IsMaritimeMobile(const QString& call)
{
    return call.trimmed().toUpper().endsWith(u"/MM");
}

}  // namespace

bool TArrl101::SendsState(const TCountryData& country)
{
    return country.IsUsaOrCanada || country.DxccNumber == kArrl10Mexico;
}

TArrl101::TArrl101(IRulesHost& host) : TRuleModule(host)
{
    wve_ = SendsState(OwnEntity());
    TModuleSetup s;
    s.ContestId = 5;
    s.ContestName = "Arrl 10 Meter";
    s.LogPrefix = "Arrl10_All_";
    s.LogFilter = "Arrl 10 Meter|Arrl10_*.db";
    s.RulesFile = "Rules\\Arrl10.rtf";
    s.Bands = {bc10m};
    s.BoxModes = {mdCW, mdSSB};
    s.RttyAsCw = true;
    s.ScoreRows = {1, 2, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 3;
    s.MultRule = 3;
    s.UseStates = true;
    s.ExcludeAKHI = false;
    s.IncludeDC = true;
    s.ExtraMults = CanadianAreas14() + MexicanStates().Codes;
    s.Titles = {"Nr/State", "", "", ""};
    s.NeededTitle = "States";
    s.MultTitle = "State";
    s.MultModes = {mdCW, mdSSB};
    // Everyone outside the USA, Canada and Mexico sends a serial number.
    s.SerialNumbers = !wve_;
    Configure(s);
}

bool TArrl101::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Mult1Field = fcField1;
    data.Mult2Field = 0;
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return true;
    if (IsMaritimeMobile(call)) {
        data.Mult1Kind = 0;  // the region typed into box 1
        return true;
    }
    if (SendsState(country)) {
        data.Mult1Kind = MultKindValidOnly;
        if (Host().Window().LookupPreviousExchange(call, data))
            data.Multiplier1 = data.Field1;
    } else {
        data.Multiplier1 = country.Country;
        data.Mult1Kind = 1;
        data.Mult1Field = fcCountryBox;
    }
    return true;
}

bool TArrl101::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    TCountryData worked;
    const bool known = Worked(data, worked);
    if (IsMaritimeMobile(data.Call)) {
        if (IsNumberIn(data.Field1, 1, 3))
            data.Multiplier1 = "ITU Region " + data.Field1.trimmed();
        else if (!Ask(kArrl10RegionQuestion))
            return false;
    } else if (known && SendsState(worked)) {
        if (Mults().IsValidMult(data.Field1))
            data.Multiplier1 = data.Field1;
        else if (!Ask(kArrl10StateQuestion))
            return false;
    } else {
        data.Multiplier1 = data.Country;
        if (!IsInteger(data.Field1) && !Ask(kArrl10NumberQuestion))
            return false;
    }
    if (data.Mode == mdSSB)
        data.Points = 2;
    else
        data.Points = data.Call.contains("/N") || data.Call.contains("/T") ? 8 : 4;
    return true;
}

void TArrl101::UpdateScore()
{
    const TBandScore cw = Host().BandTotals(mdCW)[kArrl10Slot];
    const TBandScore ssb = Host().BandTotals(mdSSB)[kArrl10Slot];
    const TBandScore total{cw.Qsos + ssb.Qsos, cw.Mults + ssb.Mults, 0, cw.Points + ssb.Points};
    int row = 0;
    for (const TBandScore& score : {cw, ssb, total}) {
        Host().SetScoreCell(row, 0, QString::number(score.Qsos));
        Host().SetScoreCell(row, 1, QString::number(score.Mults));
        Host().SetScoreCell(row, 2, QString::number(score.Points));
        ++row;
    }
    const QString claimed = QString::number(qint64(total.Mults) * total.Points);
    SetClaimed(claimed);
    ShowNeeded(kArrl10Slot, 0);
}

std::optional<TCabrilloPlan> TArrl101::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "ARRL-10"}};
    plan.Mode = 4;  // mixed, unless a single operator says otherwise
    plan.Categories.Operators = {2, 4};
    plan.Categories.Modes = {1, 2, 4};
    plan.Categories.Powers = {3, 4, 5};
    plan.Categories.PresetBand = 7;
    SendStateOrSerial(wve_, plan.Header, plan.Columns);
    return plan;
}

void TArrl101::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (IsUsState(data.Field1))
        qso.State = data.Field1;
}

void TArrl101::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    TCountryData country;
    if (!Host().LookupCountryName(old.Country, country))
        return;
    if (country.IsUsaOrCanada) {
        data.Field1 = data.Multiplier1 = old.State;
    } else {
        data.Field1 = old.Nr;
        data.Multiplier1 = old.Country;
    }
}

void TArrl101::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (IsUsState(data.Field1))
        row.State = data.Field1;
}

void TArrl101::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString state;
    Host().Window().GetMasterField(fcState, state);
    if (IsUsState(state))
        data.Field1 = state;
}

}  // namespace vexta
