#include "contest/rules/StateParty.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/UsStates.h"
#include "logbook/QsoData.h"

namespace vexta {
namespace {

const TExchangeQuestion kPartyNumberQuestion{fcField1, "Invalid Number. Correct it now?",
                                             TExchangeQuestion::AlwaysRefuses};
const char* const kFirstCounty = "First county is invalid. Correct it now?";
const char* const kSecondCounty = "Second county is invalid. Correct it now?";
constexpr int kPartyDigital = 11;  // the mode box's "DIG"

TModuleSetup PartySetup(bool cqp, bool inArea)
{
    TModuleSetup s;
    s.ContestId = ContestIdStatePartyCqp;
    s.ContestName = cqp ? "California Qso Party" : "Seventh Area Qso Party";
    s.LogPrefix = cqp ? "CQP_All_" : "7QP_All_";
    s.LogFilter = cqp ? "CQP Files|CQP_All_*.db" : "7QP Files|7QP_All_*.db";
    s.RulesFile = cqp ? "Rules\\CQP.rtf" : "Rules\\7QP.rtf";
    s.Bands = {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m, bc6m, bc2m};
    s.BoxModes = cqp ? QList<int>{mdCW, mdSSB} : QList<int>{mdCW, mdSSB, kPartyDigital};
    s.MultModes = s.BoxModes;
    s.ScoreRows = cqp ? QList<int>{7, 6, 4} : QList<int>{7, 0, 4};
    s.ScoreColumns = cqp ? QList<int>{1, 2, 5} : QList<int>{1, 2, 3, 5};
    s.DupeRule = 4;
    s.MultRule = 1;
    s.NeededTitle = "Mults";
    s.MultTitle = "Mult";
    s.ExcludeAKHI = false;
    if (cqp) {
        s.Titles = {"Num", "Rcvd", "", ""};
        s.Widths = {40, 80, 40, 40};
        s.SerialNumbers = true;
        s.SerialPerBand = true;
        s.MyExchangeLabel = "My County";
        s.MultFieldId = s.DupeFieldId = fcField2;
    } else {
        s.Titles = {inArea ? "State" : "State/Cnty", "", "", ""};
        s.Widths = {80, 40, 40, 40};
        if (inArea)
            s.MyExchangeLabel = "County";
        s.MultFieldId = s.DupeFieldId = fcField1;
    }
    return s;
}

}  // namespace

TStateParty::TStateParty(IRulesHost& host, const QString& countiesFile, bool inArea, int countyBox)
    : TRuleModule(host), counties_(SuppliedCodeTable(countiesFile)), inArea_(inArea), countyBox_(countyBox)
{
}

bool TStateParty::GetCallMultipliers(const QString&, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = countyBox_;
    data.Mult2Field = 0;
    Config().MultFieldId = countyBox_;
    return true;
}

void TStateParty::LoadCountyList()
{
    for (qsizetype i = 0; i < counties_.Codes.size(); ++i)
        Host().AddPickItem(counties_.Names[i], counties_.Codes[i]);
}

bool TStateParty::CheckOwnCounty(const TContestData& data)
{
    if (!inArea_ || IsCounty(data.UserInfo))
        return true;
    Host().ShowError("Please enter your county designator");
    Host().FocusBox(fcUserInfo);
    return false;
}

void TStateParty::ScoreByModes(const QList<int>& groups)
{
    const QStringList& bands = Config().ContestBands;
    std::vector<TBandScoreRows> totals;
    for (int group : groups)
        totals.push_back(Host().BandTotals(group));
    std::vector<long long> sums(groups.size() + 1, 0);
    int row = 0;
    for (; row < bands.size(); ++row) {
        const size_t slot = size_t(BandCodeToContestIndex(BandTextToCode(bands[row])));
        long long points = 0;
        for (size_t g = 0; g < totals.size(); ++g) {
            Host().SetScoreCell(row, int(g), QString::number(totals[g][slot].Qsos));
            sums[g] += totals[g][slot].Qsos;
            points += totals[g][slot].Points;
        }
        Host().SetScoreCell(row, int(groups.size()), QString::number(points));
        sums.back() += points;
    }
    for (size_t c = 0; c < sums.size(); ++c)
        Host().SetScoreCell(row, int(c), QString::number(sums[c]));
    // The multipliers count once in the contest.
    const long long mults = Host().BandTotals(4)[17].Mults;
    Host().SetScoreCell(row + 1, int(groups.size()), QString::number(mults));
    SetClaimed(QString::number(mults * sums.back()));
    ShowNeeded(17, 4);
}

void TStateParty::UpdateScore() { ScoreByModes({1, 2}); }

// --- California QSO Party ---------------------------------------------------------------------------

namespace {

bool CaliforniaStation(IRulesHost& host) { return host.OwnStation().State == u"CA"; }

}  // namespace

TCQP::TCQP(IRulesHost& host) : TStateParty(host, "CQPCounties.lst", CaliforniaStation(host), fcField2)
{
    TModuleSetup s = PartySetup(true, IsInArea());
    if (IsInArea()) {
        // US states with Alaska and Hawaii, and the Canadian areas.
        s.UseStates = true;
        s.ExtraMults = {"MR", "QC", "ON", "MB", "SK", "AB", "BC", "NT"};
    } else {
        s.ExtraMults = Counties().Codes;
    }
    s.CountyCount = int(Counties().Codes.size());
    Configure(s);
}

bool TCQP::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!CheckOwnCounty(data))
        return false;
    QString box2 = data.Field2.trimmed().toUpper();
    // Newfoundland and Labrador sends "NL" today, its postal code; "NF" and "LB" in older logs.
    if (QStringList{"NL", "NF", "LB", "NS", "PE", "NB"}.contains(box2))
        box2 = "MR";
    else if (box2 == u"NU" || box2 == u"YT")
        box2 = "NT";
    if (!IsWholeNumber(data.Field1.trimmed())) {
        Ask(kPartyNumberQuestion);
        return false;
    }
    data.Field2 = box2;
    TCountryData worked;
    if (Worked(data, worked) && worked.IsUsaOrCanada) {
        if (!box2.contains('/')) {
            if (IsCounty(box2)) {
                data.Field3 = "CA";
                data.Multiplier1 = IsInArea() ? QString("CA") : box2;
            } else if (IsInArea() && Mults().IsValidMult(box2)) {
                data.Multiplier1 = box2;
            } else if (!Ask({fcField2, IsInArea() ? "Invalid State/Province. Correct it now?"
                                                    : "Invalid county. Correct it now?"})) {
                return false;
            }
        } else {
            const QStringList parts = box2.split('/');
            const QString first = parts.value(0), second = parts.value(1);
            // A county that is not one counts nothing; Yes corrects it.
            if (IsCounty(first)) {
                data.Field3 = "CA";
                data.Multiplier1 = IsInArea() ? QString("CA") : first;
            } else if (!Ask({fcField2, kFirstCounty})) {
                return false;
            }
            if (IsCounty(second)) {
                data.Field3 = "CA";
                if (!IsInArea())
                    data.Multiplier2 = second;
            } else if (!Ask({fcField2, kSecondCounty})) {
                return false;
            }
        }
    }
    data.Points = data.Mode == mdCW ? 3 : 2;
    // Two stations outside California score nothing.
    if (!IsInArea() && data.Field3 != u"CA")
        data.Points = 0;
    return true;
}

void TCQP::UpdateScore() { ScoreByModes({1, 2}); }

std::optional<TCabrilloPlan> TCQP::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "CA-QSO-PARTY"}};
    plan.Mode = 6;
    plan.Categories.Operators = {2, 4, 6, 7, 14, 16, 17, 18};
    plan.Categories.Powers = {3, 4, 5};
    // The one-line category is read by position: an empty band word would put the power in its place.
    plan.Categories.PresetBand = 1;
    plan.Columns.Fields = {{fcQsoNumber, 44}, {fcCall, 62}, {fcField1, 76}, {fcField2, 81}};
    if (IsInArea())
        plan.Columns.Fields.push_back({fcUserInfo, 49});
    else
        plan.Columns.Texts.push_back({OrDx(Own().State), 57});
    return plan;
}

void TCQP::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (IsUsState(data.Field2))
        qso.State = data.Field2;
    else if (IsCounty(data.Field2))
        qso.State = "CA";
}

void TCQP::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (IsCounty(data.Field2)) {
        row.County = data.Field2;
        row.State = "CA";
    } else if (IsUsState(data.Field2)) {
        row.State = data.Field2;
    }
}

void TCQP::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString state, county;
    Host().Window().GetMasterField(fcState, state);
    Host().Window().GetMasterField(fcCounty, county);
    if (IsInArea() && !state.isEmpty() && state != u"CA")
        data.Field2 = state;
    else if (IsCounty(county))
        data.Field2 = county;
}

void TCQP::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    data.Field1 = old.Nr;
    data.Field2 = data.Field4 = old.Power;
    if (IsUsState(old.State))
        data.Field3 = old.State;
    if (Mults().IsValidMult(old.Power))
        data.Multiplier1 = old.Power;
    else if (IsCounty(old.Power))
        data.Multiplier1 = "CA";
}

// --- Seventh Area QSO Party -------------------------------------------------------------------------

bool TSevenQP::IsSeventhAreaState(const QString& state)
{
    static const QStringList states{"AZ", "ID", "MT", "NV", "OR", "UT", "WA", "WY"};
    return states.contains(state);
}

namespace {

bool SeventhAreaStation(IRulesHost& host) { return TSevenQP::IsSeventhAreaState(host.OwnStation().State); }

}  // namespace

TSevenQP::TSevenQP(IRulesHost& host) : TStateParty(host, "7QPCounties.lst", SeventhAreaStation(host), fcField1)
{
    TModuleSetup s = PartySetup(false, IsInArea());
    if (IsInArea()) {
        s.UseStates = true;
        s.ExtraMults = {"NS", "QC", "ON", "MB", "SK", "AB", "BC", "NT", "NB", "VO", "YT", "PE", "NU"};
    } else {
        s.CountyCount = int(Counties().Codes.size());
    }
    Configure(s);
}

void TSevenQP::LoadCountyList()
{
    TStateParty::LoadCountyList();
    Mults().SetValidMults(Counties().Codes);
}

bool TSevenQP::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!CheckOwnCounty(data))
        return false;
    QString box1 = data.Field1.trimmed().toUpper();
    // Newfoundland and Labrador sends "NL" today, its postal code; "NF" and "LB" in older logs.
    if (box1 == u"NL" || box1 == u"NF" || box1 == u"LB")
        box1 = "VO";
    data.Field1 = box1;
    TCountryData worked;
    if (Worked(data, worked) && worked.IsUsaOrCanada) {
        if (!box1.contains('/')) {
            if (IsCounty(box1) || Mults().IsValidMult(box1))
                data.Multiplier1 = IsInArea() && IsCounty(box1) ? box1.left(2) : box1;
            else if (!Ask({fcField1, "Invalid State or County. Correct it now?"}))
                return false;
        } else {
            const QStringList parts = box1.split('/');
            QString first = parts.value(0), second = parts.value(1);
            // Three letters after "/" name a county of the same state.
            if (second.size() < 5) {
                second = first.left(2) + second;
                data.Field1 = first + "/" + second;
            }
            if (IsCounty(first))
                data.Multiplier1 = first;
            else if (!Ask({fcField1, kFirstCounty}))
                return false;
            if (IsCounty(second))
                data.Multiplier2 = second;
            else if (!Ask({fcField1, kSecondCounty}))
                return false;
            if (IsInArea()) {
                data.Multiplier1 = IsCounty(first) ? first.left(2) : QString();
                data.Multiplier2.clear();
            }
        }
    } else {
        data.Field1 = "DX";
    }
    if (IsUsState(box1))
        data.Field3 = box1;
    else if (IsCounty(data.Multiplier1))
        data.Field3 = data.Multiplier1.left(2);
    else if (IsUsState(data.Multiplier1))
        data.Field3 = data.Multiplier1;
    data.Points = data.Mode == mdSSB ? 2 : 3;
    // Two stations outside the party area score nothing, as in the California party.
    if (!IsInArea() && !IsSeventhAreaState(data.Field3))
        data.Points = 0;
    return true;
}

void TSevenQP::UpdateScore() { ScoreByModes({1, 2, 3}); }

std::optional<TCabrilloPlan> TSevenQP::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "7QP"}};
    plan.Mode = 6;
    plan.Categories.Operators = {2, 4, 16, 17};
    plan.Categories.Powers = {3, 4, 5};
    // The one-line category is read by position: an empty band word would put the power in its place.
    plan.Categories.PresetBand = 1;
    if (IsInArea())
        plan.Columns.Fields.push_back({fcUserInfo, 49});
    else
        plan.Columns.Texts.push_back({OrDx(Own().State), 49});
    return plan;
}

void TSevenQP::FormatFieldsForMainLog(const TContestData& data, TQsoData& qso)
{
    if (IsUsState(data.Field3))
        qso.State = data.Field3;
}

void TSevenQP::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    if (IsCounty(data.Field1)) {
        row.County = data.Field1;
        if (IsUsState(data.Field1.left(2)))
            row.State = data.Field1.left(2);
    } else if (IsUsState(data.Field3)) {
        row.State = data.Field3;
    }
}

void TSevenQP::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString state, county;
    Host().Window().GetMasterField(fcState, state);
    Host().Window().GetMasterField(fcCounty, county);
    if (IsInArea() && IsSeventhAreaState(state) && IsCounty(county))
        data.Field1 = county;
    else if (IsUsState(state))
        data.Field1 = state;
}

}  // namespace vexta
