#include "contest/rules/Arrl160.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/ContestDefaults.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kArrl160SectionQuestion{fcField1, "Invalid section. Correct it now?"};

}  // namespace

TArrl160A::TArrl160A(IRulesHost& host) : TRuleModule(host)
{
    wve_ = IsWVe(OwnEntity());
    TModuleSetup s;
    s.ContestId = 6;
    s.ContestName = "Arrl 160 Meter";
    s.LogPrefix = "Arrl160_CW_";
    s.LogFilter = "Arrl 160 Meter|Arrl160_*.db";
    s.RulesFile = "Rules\\Arrl160.rtf";
    s.Bands = {bc160m};
    s.ContestMode = mdCW;
    s.ScoreRows = {7};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 1;
    s.MultRule = 1;
    s.UseSections = true;
    s.Titles = {"Pfx/Sec", "", "", ""};
    s.Widths = {65, 40, 40, 40};
    s.NeededTitle = "Sections";
    Configure(s);
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, false, -1, true, 17, 1});
}

bool TArrl160A::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Mult1Field = data.Mult2Field = 0;
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return true;
    if (IsWVe(country)) {
        data.Mult1Field = fcField1;
        data.Mult1Kind = MultKindValidOnly;
        if (Host().Window().LookupPreviousExchange(call, data))
            data.Multiplier1 = data.Field1;
        return true;
    }
    // A DX station's contact with another DX station does not count.
    if (!wve_)
        return false;
    data.Multiplier1 = country.Country;
    data.Mult1Kind = 1;
    data.Mult1Field = fcCountryBox;
    data.Field1 = country.Prefix;
    return true;
}

bool TArrl160A::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    TCountryData worked;
    const bool known = Worked(data, worked);
    if (!known || !IsWVe(worked)) {
        if (!wve_)
            return true;  // DX with DX: logged without points or multiplier
        data.Multiplier1 = data.Country;
        data.Points = 5;
        // The box shows the prefix the station stands for when nothing else was typed.
        if (data.Field1.isEmpty() && known)
            data.Field1 = worked.Prefix;
        return true;
    }
    data.Points = 2;
    if (Mults().IsValidMult(data.Field1))
        data.Multiplier1 = data.Field1;
    else if (!Ask(kArrl160SectionQuestion))
        return false;
    return true;
}

std::optional<TCabrilloPlan> TArrl160A::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "ARRL-160"}};
    plan.Mode = 6;  // no mode word: the contest is CW only
    plan.Categories.Operators = {2, 4};
    plan.Categories.Powers = {3, 4, 5};
    plan.Categories.PresetBand = 2;
    plan.Columns.Texts = {{OrDx(Own().Section), 49}};
    return plan;
}

void TArrl160A::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    qso.State = TContestDefaults::SectionToState(data.Field1);
}

void TArrl160A::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    TCountryData country;
    if (!Host().LookupCountryName(old.Country, country))
        return;
    if (country.IsUsaOrCanada) {
        data.Field1 = data.Multiplier1 = old.Sec;
    } else {
        data.Field1 = old.Prefix;
        data.Multiplier1 = old.Country;
    }
}

void TArrl160A::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (Mults().IsValidMult(data.Field1))
        row.Sec = data.Field1;
}

void TArrl160A::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString section;
    Host().Window().GetMasterField(fcSection, section);
    if (Mults().IsValidMult(section))
        data.Field1 = section;
}

}  // namespace vexta
