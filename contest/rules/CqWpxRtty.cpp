#include "contest/rules/CqWpxRtty.h"

#include "contest/ContestConfig.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"
#include "core/TextUtils.h"

namespace vexta {
namespace {

TModuleSetup RttySetup()
{
    TModuleSetup s;
    s.ContestId = 26;
    s.ContestName = "CQ Wpx Rtty";
    s.LogPrefix = "CQWPX_Rtty_";
    s.LogFilter = "CQWPX Files|CQWPX_Rtty_*.db";
    s.RulesFile = "Rules\\CqWpx_Rtty.rtf";
    s.Bands = {bc80m, bc40m, bc20m, bc15m, bc10m};
    s.ContestMode = mdRTTY;
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = 1;
    s.ShowMult = true;
    s.SerialNumbers = true;
    s.Titles = {"Num", "", "", ""};
    s.AutoSpotField = fcMultiplier1;
    s.MultModes = {mdRTTY};
    return s;
}

}  // namespace

TCqWpxRtty::TCqWpxRtty(IRulesHost& host)
    : TCQWPX(host, {RttySetup(), {{1, 2, 3}, {2, 4, 6}, {bc80m, bc40m}, 1}, 2})
{
}

void TCqWpxRtty::PutDigitalText(const QString& word)
{
    if (IsWholeNumber(word))
        Host().SetBoxText(fcField1, word);
    else if (LooksLikeCall(word))
        Host().EnterCall(word);
}

std::optional<TCabrilloPlan> TCqWpxRtty::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "CQ-WPX-RTTY"}};
    plan.Mode = 3;
    plan.Categories.Operators = {2, 4, 5, 6};
    plan.Categories.Bands = {1, 3, 4, 5, 6, 7};
    plan.Categories.Overlays = {1};
    // Multi-Op Two-Tx has no power class of its own and is written HIGH like the other multi-operator
    // entries: an empty power word would leave "RTTY" where the one-line category reads the power.
    plan.Categories.Powers = {3, 4};
    plan.Header.QsoNumberZeroPad = true;
    plan.Columns = Columns();
    return plan;
}

}  // namespace vexta
