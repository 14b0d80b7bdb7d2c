#include "contest/rules/Bartg.h"

#include "contest/ContestConfig.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"

#include <QTime>

namespace vexta {
namespace {

const TExchangeQuestion kBartgNumberQuestion{fcField1, "Invalid number. Correct it now?"};
const TExchangeQuestion kBartgTimeQuestion{fcField2, "Invalid time. Correct it now?"};
const char* const kNeededContinents = "Needed Continents";
// BARTG HF books each continent once in the contest, in the 160 m slot it does not otherwise use.
constexpr int kContinentBand = bc160m;
constexpr int kContinentSlot = 0;

TModuleSetup BartgSetup(bool hf)
{
    TModuleSetup s;
    s.ContestId = hf ? 24 : 23;
    s.ContestName = hf ? "BARTG HF" : "BARTG Sprint";
    s.LogPrefix = hf ? "BARTG_HF_" : "BARTG_Sprint_";
    s.LogFilter = hf ? "BARTG HF Files|BARTG_HF_*.db" : "BARTG Sprint Files|BARTG_Sprint_*.db";
    s.Bands = {bc80m, bc40m, bc20m, bc15m, bc10m};
    s.ContestMode = mdRTTY;
    s.ScoreRows = {7, 6};
    s.ScoreColumns = {0, 4, 5};
    s.DupeRule = 2;
    s.MultRule = hf ? 2 : 1;
    s.PrefillFromLog = !hf;
    s.ShowMult = true;
    s.ShowReports = hf;
    if (hf) {
        s.Titles = {"Nr", "Time", "", ""};
    } else {
        s.Titles = {"Number", "", "", ""};
        s.Widths = {60, 40, 40, 40};
    }
    s.ExtraMults = hf ? TBartg::CallAreas() : TBartg::Continents() + TBartg::CallAreas();
    s.NeededTitle = s.MultTitle = "Mults";
    s.MultModes = {mdRTTY};
    s.SerialNumbers = true;
    return s;
}

}  // namespace

const QStringList& TBartg::Continents()
{
    static const QStringList continents{"AF", "AS", "EU", "NA", "OC", "SA"};
    return continents;
}

const QStringList& TBartg::CallAreas()
{
    static const QStringList areas = [] {
        QStringList list;
        for (const char* country : {"JA", "VE", "VK", "W"})
            for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"})
                list << QString(country) + digit;
        return list;
    }();
    return areas;
}

QString TBartg::CallAreaOf(const QString& call, int dxccNumber)
{
    QString letters;
    switch (dxccNumber) {
    case 1: letters = "VE"; break;
    case 35: case 38: case 111: case 147: case 150: case 153: case 171: case 189: case 303: letters = "VK"; break;
    case 291: letters = "W"; break;
    case 339: letters = "JA"; break;
    default: return {};
    }
    const QString digit = LastDigit(WpxPrefix(call));
    return digit.isEmpty() ? QString() : letters + digit;
}

QString TBartg::ContinentText(ContinentCode continent)
{
    switch (continent) {
    case 0: return "AF";
    case 2: return "AS";
    case 3: return "EU";
    case 4: return "NA";
    case 5: return "OC";
    case 6: return "SA";
    default: return {};
    }
}

TBartg::TBartg(IRulesHost& host, bool areaInMultiplier1) : TRuleModule(host), areaInMultiplier1_(areaInMultiplier1)
{
}

bool TBartg::ReceivedNumber(TContestData& data)
{
    if (IsWholeNumber(data.Field1)) {
        data.Field1 = data.Field1.rightJustified(4, '0');
        return true;
    }
    return Ask(kBartgNumberQuestion);
}

void TBartg::AreaAndCountry(TContestData& data)
{
    data.Multiplier2 = Host().BoxText(fcMultBox);
    if (!data.Multiplier2.isEmpty() && Mults().IsNewMult(data.Multiplier2, data.Band, data.Mode))
        data.NewMult = true;
    if (data.DxccNumber > 0)
        data.Multiplier1 = data.Country;
    data.Points = 1;
}

QString TBartg::ContinentOf(const TContestData& data)
{
    TCountryData worked;
    return Worked(data, worked) ? ContinentText(worked.Continent) : QString();
}

bool TBartg::GetCallMultipliers(const QString& call, TContestData& data)
{
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = data.Mult2Field = 0;
    TCountryData country;
    if (Host().LookupCall(call, country) != 1)
        return true;
    data.Country = country.Country;
    const QString area = CallAreaOf(call, country.DxccNumber);
    if (areaInMultiplier1_) {
        data.Multiplier1 = area.isEmpty() ? country.Country : area;
        data.Mult1Field = area.isEmpty() ? fcCountryBox : fcMultBox;
    } else {
        data.Multiplier1 = country.Country;
        data.Mult1Field = fcCountryBox;
        if (!area.isEmpty()) {
            data.Multiplier2 = area;
            data.Mult2Field = fcMultBox;
        }
    }
    return true;
}

// --- BARTG HF ---------------------------------------------------------------------------------------

TBartgHF::TBartgHF(IRulesHost& host) : TBartg(host, false), needed_(Continents())
{
    Configure(BartgSetup(true));
}

void TBartgHF::ArrangePanels()
{
    TContestRules::ArrangePanels();
    ShowContinents();
}

void TBartgHF::ShowContinents() { Host().ShowListPanel(kNeededContinents, needed_); }

void TBartgHF::SetupForLogMode()
{
    // The log about to load books its continents again.
    needed_ = Continents();
    ShowContinents();
}

bool TBartgHF::TakeContinent(const QString& continent, int mode)
{
    if (!needed_.contains(continent))
        return false;
    needed_.removeAll(continent);
    Mults().MarkMult(continent, kContinentBand, mode, TMults::maBook);
    ShowContinents();
    return true;
}

bool TBartgHF::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!ReceivedNumber(data))
        return false;
    QTime time;
    if (TryParseTime(data.Field2, time))
        data.Field2 = data.Field2.rightJustified(4, '0');
    else if (!Ask(kBartgTimeQuestion))
        return false;
    // The time sent: fixed by the "^" macro when it was sent, else the QSO's own time.
    data.Field3 = Host().FixedSentTime();
    if (data.Field3.isEmpty())
        data.Field3 = data.Time.isValid() ? data.Time.toString("HHmm") : QTime::currentTime().toString("HHmm");
    data.Field4 = ContinentOf(data);
    if (TakeContinent(data.Field4, data.Mode))
        data.NewMult = true;
    AreaAndCountry(data);
    return true;
}

void TBartgHF::RescoreLoadedQso(TContestData& data)
{
    TContestRules::RescoreLoadedQso(data);
    if (TakeContinent(data.Field4, data.Mode))
        data.NewMult = true;
}

void TBartgHF::RecountQso(const TContestData& data)
{
    const QString continent = data.Field4;
    if (continent.isEmpty() || needed_.contains(continent) ||
        Host().AnyLiveQso([&continent](const TContestData& qso) { return qso.Field4 == continent; }))
        return;
    Mults().MarkMult(continent, kContinentBand, data.Mode, TMults::maRelease);
    // Back in its place in the list.
    QStringList needed;
    for (const QString& c : Continents())
        if (c == continent || needed_.contains(c))
            needed << c;
    needed_ = needed;
    ShowContinents();
}

void TBartgHF::UpdateScore()
{
    const QStringList& bands = Config().ContestBands;
    const TBandScoreRows all = Host().BandTotals(4);
    long long qsos = 0, mults = 0, points = 0;
    int row = 0;
    for (; row < bands.size(); ++row) {
        const TBandScore& band = all[size_t(BandCodeToContestIndex(BandTextToCode(bands[row])))];
        Host().SetScoreCell(row, 0, QString::number(band.Qsos));
        Host().SetScoreCell(row, 1, QString::number(band.Mults));
        Host().SetScoreCell(row, 2, QString::number(band.Points));
        qsos += band.Qsos;
        mults += band.Mults;
        points += band.Points;
    }
    const long long continents = all[kContinentSlot].Mults;
    Host().SetScoreCell(row, 0, QString::number(qsos));
    Host().SetScoreCell(row, 1, QString::number(mults + continents));
    Host().SetScoreCell(row, 2, QString::number(points));
    // Points x (countries + call areas) x continents, as the published rules score it.
    SetClaimed(QString::number(points * mults * continents));
    ShowNeeded(-1, 4);
}

void TBartgHF::PutDigitalText(const QString& word)
{
    auto put = [this](const QString& part) {
        if (IsWholeNumber(part))
            Host().SetBoxText(part.size() < 4 ? fcField1 : fcField2, part);
    };
    if (word.size() > 2 && word[0].isDigit() && word[1].isDigit() && word.contains('/')) {
        const qsizetype slash = word.lastIndexOf('/');
        put(word.left(slash));
        put(word.mid(slash + 1));
    } else if (IsWholeNumber(word)) {
        Host().SetBoxText(word.size() > 3 ? fcField2 : fcField1, word);
    } else if (LooksLikeCall(word)) {
        Host().CancelEntry();
        Host().EnterCall(word);
    }
    Host().ShowWindow();
}

std::optional<TCabrilloPlan> TBartgHF::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "BARTG-RTTY"}};
    plan.Mode = 3;
    plan.Categories.Operators = {2, 4, 20, 21, 22};
    plan.Categories.AskedAsSingleOp = {4};
    plan.Categories.Bands = {1, 3, 4, 5, 6, 7};
    plan.Categories.Powers = {3, 4};
    plan.Categories.PowerOnEveryBand = true;
    plan.Header.QsoNumberWidth = 4;
    plan.Header.QsoNumberZeroPad = true;
    plan.Columns.Fields = {{fcSentRst, 42}, {fcQsoNumber, 46}, {fcField3, 51}, {fcCall, 56},
                           {fcRcvdRst, 67}, {fcField1, 71}, {fcField2, 76}};
    return plan;
}

// --- BARTG Sprint -----------------------------------------------------------------------------------

TBartgSprint::TBartgSprint(IRulesHost& host) : TBartg(host, true)
{
    Configure(BartgSetup(false));
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}, true, 17, true, 17, 4,
                   {TScoreValue::Qsos}});
}

bool TBartgSprint::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    if (!ReceivedNumber(data))
        return false;
    data.Field4 = ContinentOf(data);
    if (!data.Field4.isEmpty() && Mults().IsNewMult(data.Field4, data.Band, data.Mode)) {
        data.NewMult = true;
        Mults().MarkMult(data.Field4, data.Band, data.Mode, TMults::maBook);
    }
    AreaAndCountry(data);
    return true;
}

void TBartgSprint::RescoreLoadedQso(TContestData& data)
{
    TContestRules::RescoreLoadedQso(data);
    if (!data.Field4.isEmpty() && Mults().IsNewMult(data.Field4, data.Band, data.Mode)) {
        Mults().MarkMult(data.Field4, data.Band, data.Mode, TMults::maBook);
        data.NewMult = true;
    }
}

void TBartgSprint::RecountQso(const TContestData& data)
{
    // The continents count once in the contest: one live QSO anywhere holds one.
    const QString continent = data.Field4;
    if (continent.isEmpty() || Mults().IsNewMult(continent, data.Band, data.Mode))
        return;
    if (!Host().AnyLiveQso([&continent](const TContestData& qso) { return qso.Field4 == continent; }))
        Mults().MarkMult(continent, data.Band, data.Mode, TMults::maRelease);
}

void TBartgSprint::PutDigitalText(const QString& word)
{
    if (IsWholeNumber(word))
        Host().SetBoxText(fcField1, word);
    else if (LooksLikeCall(word))
        Host().EnterCall(word);
    Host().ShowWindow();
}

std::optional<TCabrilloPlan> TBartgSprint::CabrilloPlan()
{
    TCabrilloPlan plan;
    plan.Contest = {{0, "BARTG-SPRINT"}};
    plan.Mode = 3;
    plan.Categories.Operators = {2, 4, 20, 21};
    plan.Categories.Powers = {3, 4};
    plan.Categories.PowerAskedOf = {4};
    plan.Header.QsoNumberWidth = 4;
    plan.Header.QsoNumberZeroPad = true;
    plan.Columns.Fields = {{fcQsoNumber, 49}, {fcCall, 56}, {fcField1, 74}};
    return plan;
}

}  // namespace vexta
