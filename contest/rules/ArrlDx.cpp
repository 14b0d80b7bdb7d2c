#include "contest/rules/ArrlDx.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/TextUtils.h"

namespace vexta {
namespace {

const TExchangeQuestion kArrlDxPowerQuestion{fcField1, "Invalid power. Correct it now?"};
const TExchangeQuestion kArrlDxStateQuestion{fcField1, "Invalid state/province. Correct it now?"};

// The power a DX station sends, as a number of watts: "K" and "KW" (a kilowatt) are 1000, and a number
// sent with its unit ("100W") is the number.
QString PowerWatts(const QString& sent)
{
    const QString power = sent.trimmed().toUpper();
    if (power == u"K" || power == u"KW")
        return QStringLiteral("1000");
    if (power.endsWith(u'W') && IsWholeNumber(power.chopped(1)))
        return power.chopped(1);
    return power;
}

}  // namespace

const QStringList& TArrlDxA::CanadianMults()
{
    static const QStringList mults{"NB", "NS", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "NF", "LB", "NU", "YT", "PE"};
    return mults;
}

TArrlDxA::TArrlDxA(IRulesHost& host) : TRuleModule(host)
{
    wve_ = OwnEntity().IsLower48OrCanada;
    TModuleSetup s;
    s.ContestId = 11;
    s.ContestName = "Arrl Dx";
    s.LogPrefix = "ArrlDx_";
    s.LogFilter = "Arrl Dx Files|ArrlDx_*.db";
    s.RulesFile = "Rules\\ArrlDx.rtf";
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = 2;
    s.MultTitle = "Mult";
    s.MultModesFromLog = true;
    s.ExtraMults = CanadianMults();
    if (wve_) {
        s.Titles = {"Power", "", "", ""};
    } else {
        s.Titles = {"State", "", "", ""};
        s.UseStates = true;
        s.IncludeDC = true;
        s.NeededTitle = s.ZoneMapTitle = s.MultTitle = "States";
        s.MyExchangeLabel = "My Power";
    }
    Configure(s);
    TScoreModel score{{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}};
    // The DX side sees which states and provinces it still needs on the band and mode.
    score.NeededList = !wve_;
    score.NeededGroup = 0;
    SetScoreModel(score);
    Host().SetGridColumnTitle("Field1", s.Titles[0]);
    Host().SetExchangeKeys(this);
}

TArrlDxA::~TArrlDxA() { Host().SetExchangeKeys(nullptr); }

bool TArrlDxA::IsWVeCall(const QString& call)
{
    TCountryData country;
    return Host().LookupCall(call, country) == 1 && country.IsLower48OrCanada;
}

bool TArrlDxA::ExchangeKeyPress(IEntryBoxes& line, const TExchangeKey& key)
{
    if (!wve_ || key.Box != fcField1)
        return false;
    const bool kilo = key.Text.compare("k", Qt::CaseInsensitive) == 0;
    const bool watts = key.Text.compare("w", Qt::CaseInsensitive) == 0;
    if ((!kilo && !watts) || IsWVeCall(line.BoxText(fcCall)))
        return false;
    if (kilo) {
        line.SetBoxText(fcField1, "1000");
        return true;
    }
    // The unit after a number ("KW", "100W") is no part of the power.
    const QString power = line.BoxText(fcField1);
    return !power.isEmpty() && power.back().isDigit();
}

bool TArrlDxA::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = data.Mult2Field = 0;
    data.Mult1Kind = data.Mult2Kind = 0;
    if (call.isEmpty()) {
        if (!wve_) {
            data.Mult1Field = fcField1;
            data.Mult1Kind = MultKindValidOnly;
        }
        return false;
    }
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return false;
    if (wve_) {
        if (country.IsLower48OrCanada)
            return false;
        data.Multiplier1 = country.Country;
        data.Mult1Field = fcCountryBox;
        data.Mult1Kind = 1;
        return true;
    }
    if (!country.IsLower48OrCanada)
        return false;
    data.Mult1Field = fcField1;
    data.Mult1Kind = MultKindValidOnly;
    if (Host().Window().LookupPreviousExchange(call, data))
        data.Multiplier1 = data.Field1;
    return true;
}

bool TArrlDxA::ValidateExchange(TContestData& data)
{
    if (!wve_ && !RequireOwnExchange(!data.UserInfo.isEmpty(), "You must enter your power"))
        return false;
    ClearResult(data);
    TCountryData worked;
    const bool wveWorked = Worked(data, worked) && worked.IsLower48OrCanada;
    // Only contacts across the two sides count: the rest are logged with no points and no multiplier.
    if (wve_ == wveWorked)
        return true;
    if (wve_) {
        data.Multiplier1 = data.Country;
        data.Points = 3;
        data.Field1 = PowerWatts(data.Field1);
        return IsWholeNumber(data.Field1) || Ask(kArrlDxPowerQuestion);
    }
    if (Mults().IsValidMult(data.Field1))
        data.Multiplier1 = data.Field1;
    else if (!Ask(kArrlDxStateQuestion))
        return false;
    data.Points = 3;
    return true;
}

std::optional<TCabrilloPlan> TArrlDxA::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.LogModes = {1, 2};
    plan.Contest = {{1, "ARRL-DX-CW"}, {2, "ARRL-DX-SSB"}};
    plan.Mode = TCabrilloPlan::ModeOfLog;
    plan.Categories.Operators = {2, 3, 4, 5, 6};
    plan.Categories.Bands = {1, 2, 3, 4, 5, 6, 7};
    plan.Categories.Powers = {3, 4, 5};
    if (wve_)
        plan.Columns.Texts = {{Own().State, 49}};
    else
        plan.Columns.Fields.push_back({fcUserInfo, 49});
    return plan;
}

void TArrlDxA::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    TCountryData country;
    if (!Host().LookupCountryName(old.Country, country)) {
        // An unknown country keeps what the other side sent, without a multiplier.
        data.Field1 = wve_ ? old.Power : old.State;
        return;
    }
    if (country.IsLower48OrCanada) {
        data.Field1 = old.State;
        if (!wve_)
            data.Multiplier1 = old.State;
    } else {
        data.Field1 = old.Power;
        data.Multiplier1 = old.Country;
    }
}

void TArrlDxA::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (IsWholeNumber(data.Field1))
        row.Power = data.Field1;
}

void TArrlDxA::GetFieldsFromMasterDatabase(TContestData& data)
{
    Host().Window().GetMasterField(wve_ ? fcPower : fcState, data.Field1);
}

}  // namespace vexta
