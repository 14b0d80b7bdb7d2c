/*
 * Scores and checks the UK DX RTTY exchange. The constructor decides once, from the own station's
 * entity number, whether this station is a UK entrant. That flag changes four things: whether the
 * own area code is asked for, how points are scored, whether the Cabrillo log holds the own area
 * code or the sent serial, and whether the own-exchange label is shown. Area codes are looked up
 * in the table "UKAreaCodes.lst". They are the multipliers for UK QSOs, and the worked country is
 * the multiplier for all other QSOs.
 */
#include "contest/rules/UKDXRtty.h"

#include "contest/ContestConfig.h"
#include "contest/ContestWindow.h"
#include "contest/rules/CodeTables.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {
namespace {

const TExchangeQuestion kUkAreaQuestion{fcField1, "Invalid Area Code. Correct it now?"};
const TExchangeQuestion kUkSerialQuestion{fcField1, "Invalid serial number. Correct it now?"};
// Own entity 1, own continent 2, other continents 3.
const TPointModel kUkDistancePoints{{1, 2, 3}, {}, {}, 1};
// Points that a non-UK entrant scores for any QSO with a UK station, whatever the distance class.
constexpr int kUkStationPoints = 5;

}  // namespace

bool TUKDXRtty::IsUkEntity(int dxccNumber)
{
    switch (dxccNumber) {
    case 106: case 114: case 122: case 223: case 265: case 279: case 294: return true;
    default: return false;
    }
}

const QStringList& TUKDXRtty::AreaCodes() { return SuppliedCodeTable("UKAreaCodes.lst").Codes; }

bool TUKDXRtty::IsAreaCode(const QString& text) { return SuppliedCodeTable("UKAreaCodes.lst").Contains(text); }

// ukEntrant_ is set in the initializer list so that the setup below can already use it.
TUKDXRtty::TUKDXRtty(IRulesHost& host) : TRuleModule(host), ukEntrant_(IsUkEntity(Own().DxccNumber))
{
    TModuleSetup s;
    s.ContestId = 25;
    s.ContestName = "UK Dx Rtty Contest";
    s.LogPrefix = "UKDXRtty_";
    s.LogFilter = "UK DX Rtty Files|UKDXRtty_*.db";
    s.Bands = {bc80m, bc40m, bc20m, bc15m, bc10m};
    s.ContestMode = mdRTTY;
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = 2;
    s.Titles = {"Nr/AC", "", "", ""};
    s.SerialNumbers = true;
    s.NeededTitle = s.MultTitle = s.ZoneMapTitle = "Area Code";
    s.MultModes = {mdRTTY};
    // A UK station sends its own area code, kept with each QSO from the own-exchange box.
    if (ukEntrant_)
        s.MyExchangeLabel = "My Area";
    // The full area-code list is offered as extra multipliers, in table order.
    s.ExtraMults = AreaCodes();
    Configure(s);
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, true, -1, true, -1, 4});
}

// The multiplier is not taken from the call. It is cleared here and set later by ValidateExchange
// from Field1 or from the worked country.
bool TUKDXRtty::GetCallMultipliers(const QString&, TContestData& data)
{
    data.Multiplier1.clear();
    data.Mult1Field = fcField1;
    data.Mult2Field = 0;
    data.Mult1Kind = data.Mult2Kind = 0;
    return true;
}

bool TUKDXRtty::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    // A UK entrant must have a valid own area code (trimmed, upper-cased) before any QSO is
    // accepted. Focus moves to that box and the QSO is refused.
    if (ukEntrant_ && !IsAreaCode(data.UserInfo.trimmed().toUpper())) {
        Host().ShowError("Please enter your area code");
        Host().FocusBox(fcUserInfo);
        return false;
    }
    TCountryData worked;
    Worked(data, worked);
    // The points by distance class hold for every QSO of a UK station; others score 5 for a UK QSO.
    const int distance = DistancePoints(kUkDistancePoints, Own(), worked, data.Band);
    if (IsUkEntity(worked.DxccNumber)) {
        // For example, a non-UK entrant working a UK station scores 5. A UK entrant working the
        // same station scores its distance points: 1 if it is the same entity.
        data.Points = ukEntrant_ ? distance : kUkStationPoints;
        // A UK QSO whose Field1 is not an area code gets no multiplier. It is refused only when
        // Ask returns false.
        if (IsAreaCode(data.Field1))
            data.Multiplier1 = data.Field1;
        else if (!Ask(kUkAreaQuestion))
            return false;
        return true;
    }
    data.Multiplier1 = worked.Country;
    // A non-UK QSO keeps the worked country as its multiplier even when the serial is not a number
    // and Ask lets it through.
    if (!IsWholeNumber(data.Field1) && !Ask(kUkSerialQuestion))
        return false;
    if (IsWholeNumber(data.Field1))
        data.Field1 = data.Field1.rightJustified(3, '0');
    data.Points = distance;
    return true;
}

void TUKDXRtty::PutDigitalText(const QString& word)
{
    // A decoded word is tried as a serial or area code first, then as a call. Other words are
    // ignored, but the window is still shown.
    if (IsWholeNumber(word) || IsAreaCode(word))
        Host().SetBoxText(fcField1, word);
    else if (LooksLikeCall(word))
        Host().EnterCall(word);
    Host().ShowWindow();
}

std::optional<TCabrilloPlan> TUKDXRtty::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "UK-DX-RTTY"}};
    plan.Mode = 6;
    plan.Categories.Operators = {23, 24, 25};
    plan.Categories.PresetBand = 0;
    plan.Categories.PresetPower = 2;
    // Three-digit zero-padded QSO numbers match the padding given to received serials.
    plan.Header.QsoNumberWidth = 3;
    plan.Header.QsoNumberZeroPad = true;
    // The sent exchange: a UK station's area code, another station's serial as it was sent.
    if (ukEntrant_)
        plan.Columns.Fields.push_back({fcUserInfo, 49});
    else
        plan.Header.SerialColumn = 49;
    return plan;
}

void TUKDXRtty::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    // When the old record's Nr reads as zero or less, its Power field is taken as an area code and
    // used as the multiplier as it stands. Otherwise the serial and the old country are used.
    if (StrToIntOrZero(old.Nr) <= 0) {
        data.Field1 = data.Multiplier1 = old.Power;
    } else {
        data.Field1 = old.Nr;
        data.Multiplier1 = old.Country;
    }
}

void TUKDXRtty::FormatFieldsForMasterDatabase(const TContestData& data, TMasterData& row)
{
    // Only area codes go to the master database's State field. Serials are never stored there.
    if (IsAreaCode(data.Field1))
        row.State = data.Field1;
}

void TUKDXRtty::GetFieldsFromMasterDatabase(TContestData& data)
{
    QString state;
    Host().Window().GetMasterField(fcState, state);
    // A stored State that is not an area code is ignored, so Field1 is left as it was.
    if (IsAreaCode(state))
        data.Field1 = state;
}

}  // namespace vexta
