/*
 * Scores the Russian DX contest. A worked station counts as Russian by its DXCC entity, or, in
 * Antarctica, by an R or U call; it gives 10 points and its oblast as the multiplier. Any other
 * station gives its country as the multiplier and distance-class points. GetCallMultipliers sets
 * the multiplier's target box when the call is looked up, and ValidateExchange later fills in the
 * value and the points. The oblast list also feeds the extra multipliers, the Cabrillo plan and
 * the master-database State field.
 */
#include "contest/rules/RussianDx.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {
namespace {

const TExchangeQuestion kOblastQuestion{fcField1, "Invalid oblast. Correct it now?"};
const TExchangeQuestion kSerialQuestion{fcField1, "Invalid serial number. Correct it now?"};
// Points are 2 for the same entity, 3 for the same continent and 5 for another continent, with no
// low-band row and a factor of 1; for example, a non-Russian station on another continent scores
// 5.
const TPointModel kRussianDxPoints{{2, 3, 5}, {}, {}, 1};
constexpr int kAntarctica = 13;

bool IsOblast(const QString& text)
{
    // The match is exact and case-sensitive against the two-letter codes.
    return TRussianDx::Oblasts().contains(text);
}

}  // namespace

const QStringList& TRussianDx::Oblasts()
{
    // The list is built once on first use; ExtraMults copies it, so the multipliers are loaded in
    // this order.
    static const QStringList oblasts{
        "SP", "LO", "KL", "AR", "NO", "VO", "NV", "PS", "MU", "KA", "MA", "MO", "OR", "LP", "TV", "SM", "YR", "KS", "TL",
        "VR", "TB", "RA", "NN", "IV", "VL", "KU", "KG", "BR", "BO", "VG", "SA", "PE", "SR", "UL", "KI", "TA", "MR", "MD",
        "UD", "CU", "KR", "KC", "ST", "KM", "SO", "RO", "CN", "IN", "AO", "DA", "KB", "AD", "UO", "AB", "CB", "SV", "PM",
        "KP", "TO", "HM", "YN", "TN", "OM", "NS", "KN", "OB", "KE", "BA", "KO", "AL", "GA", "KK", "TM", "HK", "EA", "SL",
        "EV", "MG", "AM", "CK", "PK", "BU", "YA", "IR", "CT", "HA", "KY", "TU", "KT", "AN", "FJ", "MV"};
    return oblasts;
}

bool TRussianDx::IsRussian(const TCountryData& country, const QString& call)
{
    switch (country.DxccNumber) {
    case 15: case 54: case 61: case 126: case 151: return true;
    // Russian Antarctic stations ("AN" in the oblast list) sign R or U; others are not Russian.
    case kAntarctica: return call.startsWith('R') || call.startsWith('U');
    default: return false;
    }
}

TRussianDx::TRussianDx(IRulesHost& host) : TRuleModule(host)
{
    TModuleSetup s;
    s.ContestId = 14;
    s.ContestName = "Russian Dx Contest";
    s.LogPrefix = "RussianDx_";
    s.LogFilter = "Russian Dx|RussianDx_*.db";
    s.RulesFile = "Rules\\RussianDx.rtf";
    s.BoxModes = {mdCW, mdSSB};
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {1, 2, 4, 5};
    s.DupeRule = 4;
    s.MultRule = 2;
    s.Titles = {"Nr/Obl", "", "", ""};
    s.SerialNumbers = true;
    s.NeededTitle = "Oblasts";
    s.ZoneMapTitle = "Oblasts";
    s.MultTitle = "Oblast";
    s.MultModes = {mdCW, mdSSB};
    s.ExtraMults = Oblasts();
    Configure(s);
    // The band rows' sums give the total's multipliers (slot -1), and the needed list is shown at
    // its default slot (the entry band's) and group 4 (all modes).
    SetScoreModel({{TScoreValue::CwQsos, TScoreValue::SsbQsos, TScoreValue::Mults, TScoreValue::CwSsbPoints},
                   true, -1, true});
}

bool TRussianDx::GetCallMultipliers(const QString& call, TContestData& data)
{
    // Box 1 is the default multiplier box because a Russian station's oblast goes there; an
    // unknown call keeps these defaults and still returns true.
    data.Multiplier1.clear();
    data.Mult1Field = fcField1;
    data.Mult2Field = 0;
    data.Mult1Kind = data.Mult2Kind = 0;
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return true;
    if (!IsRussian(country, call)) {
        data.Multiplier1 = country.Country;
        data.Mult1Field = fcCountryBox;
    }
    return true;
}

bool TRussianDx::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    TCountryData worked;
    Worked(data, worked);
    // A Russian QSO scores 10 on any band; an invalid oblast accepted with No leaves the
    // multiplier empty, as ClearResult left it.
    if (IsRussian(worked, data.Call)) {
        data.Points = 10;
        if (IsOblast(data.Field1))
            data.Multiplier1 = data.Field1;
        else if (!Ask(kOblastQuestion))
            return false;
        return true;
    }
    data.Multiplier1 = worked.Country;
    // A non-Russian exchange that fails IsWholeNumber is questioned as a serial, but its country
    // stays the multiplier either way.
    if (!IsWholeNumber(data.Field1) && !Ask(kSerialQuestion))
        return false;
    data.Points = DistancePoints(kRussianDxPoints, Own(), worked, data.Band);
    return true;
}

std::optional<TCabrilloPlan> TRussianDx::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "RUSSIAN-DX"}};
    plan.Mode = 4;
    plan.Categories.Operators = {2, 4, 14};
    plan.Categories.Bands = {1, 2, 3, 4, 5, 6, 7};
    plan.Categories.Modes = {1, 2, 4};
    plan.Categories.Powers = {3, 4};
    // The serial sent is the QSO's own number: the log's record number differs from it when the log
    // started at another number or a QSO sorts in before others.
    plan.Columns.Fields = {{fcSentRst, 45}, {fcQsoNumber, 49}, {fcCall, 56}, {fcRcvdRst, 70}, {fcField1, 74}};
    return plan;
}

void TRussianDx::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    // When Nr is not above zero, the old record's Power text becomes both the exchange and the
    // multiplier; otherwise the serial and the country are kept.
    if (StrToIntOrZero(old.Nr) <= 0) {
        data.Field1 = data.Multiplier1 = old.Power;
    } else {
        data.Field1 = old.Nr;
        data.Multiplier1 = old.Country;
    }
}

void TRussianDx::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    // Only a valid oblast goes into the master row's State field, so serial numbers are never
    // stored there.
    if (IsOblast(data.Field1))
        row.State = data.Field1;
}

void TRussianDx::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString state;
    Host().Window().GetMasterField(fcState, state);
    // A master State text that is not an oblast leaves box 1 untouched.
    if (IsOblast(state))
        data.Field1 = state;
}

}  // namespace vexta
