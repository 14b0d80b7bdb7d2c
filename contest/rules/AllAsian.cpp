/*
 * Rules for the All Asian contest, where everything hangs on whether the own station's continent
 * is kAsia. If it is, a multiplier is a worked country and stations outside kAsia score triple;
 * otherwise only stations in kAsia count, and their WPX prefix is the multiplier. Points per QSO
 * depend on the band. MakeCabrilloFile builds the summary sheet tags, per-band score lines and a
 * fixed-column log sheet, asking the host for category, name, address and soapbox on the way.
 */
#include "contest/rules/AllAsian.h"

#include "contest/CabrilloWriter.h"
#include "contest/ContestWindow.h"
#include "contest/ContestConfig.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"
#include "core/TextUtils.h"

#include <QFileInfo>
#include <QLocale>

#include <map>

namespace vexta {
namespace {

// The question is always refused, so a bad age keeps the QSO out.
const TExchangeQuestion kAllAsianAgeQuestion{fcField1, "Invalid Age. Correct it now?",
                                             TExchangeQuestion::AlwaysRefuses};
constexpr ContinentCode kAsia = 2;
constexpr int kAllAsianLineWidth = 100;

// Five characters wide, with a leading space on the lower bands; any other band gives an empty
// column.
QString AllAsianBandFrequency(int band)
{
    switch (band) {
    case bc160m: return " 1800";
    case bc80m: return " 3500";
    case bc40m: return " 7000";
    case bc20m: return "14000";
    case bc15m: return "21000";
    case bc10m: return "28000";
    default: return {};
    }
}

QString ScoreFigures(const TBandScore& score)
{
    // Written as "QSOs,Mults,Points", e.g. "120,30,150".
    return QString::number(score.Qsos) + "," + QString::number(score.Mults) + "," + QString::number(score.Points);
}

}  // namespace

TAllAsian1::TAllAsian1(IRulesHost& host) : TRuleModule(host)
{
    // Fixed at construction from the own station's data.
    asia_ = Own().Continent == kAsia;
    TModuleSetup s;
    s.ContestId = 1;
    s.ContestName = "All Asian";
    s.LogPrefix = "AllAsian_";
    s.LogFilter = "All Asian Files|AllAsian_*.db";
    s.RulesFile = "Rules\\AllAsian.txt";
    s.ContestMode = ContestModeFromLogName;
    s.LogNameModes = {1, 2};
    s.DupeRule = 2;
    s.MultRule = 2;
    s.Titles = {"Age", "", "", ""};
    s.MyExchangeLabel = "My Age:";
    s.AutoSpotPrefix = "AA";
    s.AutoSpotField = fcMultiplier1;
    s.MultModesFromLog = true;
    // An own station in kAsia counts countries, shown in the country box; others count prefixes
    // and show the mult column.
    s.MultTitle = asia_ ? "Country" : "Prefix";
    s.ShowMult = !asia_;
    Configure(s);
    // The band rows, then the totals in a row without a title.
    Host().SetScoreLayout({"160", "80", "40", "20", "15", "10", ""}, {"QSOs", "Mults", "Pnts"});
    SetScoreModel({{TScoreValue::Qsos, TScoreValue::Mults, TScoreValue::Points}});
}

int TAllAsian1::BandPoints(int band)
{
    // 160 m gives 3 points, 80 and 10 m give 2, and every other band gives 1.
    switch (band) {
    case bc160m: return 3;
    case bc80m:
    case bc10m: return 2;
    default: return 1;
    }
}

void TAllAsian1::FillExchangeFromLookup()
{
    const QString age = Host().BoxText(fcUserInfo);
    // The own age must be exactly two characters and a whole number.
    RequireOwnExchange(age.size() == 2 && IsWholeNumber(age), "Your age is invalid");
}

bool TAllAsian1::GetCallMultipliers(const QString& call, TContestData& data)
{
    // Cleared first, so a call that is not counted leaves no multiplier from an earlier one.
    data.Multiplier1.clear();
    data.Multiplier2.clear();
    data.Mult1Field = 0;
    data.Mult2Field = 0;
    TCountryData country;
    // False when the lookup does not return 1, when an own station in kAsia works its own country,
    // or when another station works outside kAsia.
    if (Host().LookupCall(call, country) != 1)
        return false;
    if (asia_) {
        if (Own().SameCountry(country))
            return false;
        data.Multiplier1 = country.Country;
        data.Mult1Field = fcCountryBox;
    } else {
        if (country.Continent != kAsia)
            return false;
        // Tagged for the mult box, which ValidateExchange reads back as the multiplier.
        data.Multiplier1 = WpxPrefix(call);
        data.Mult1Field = fcMultBox;
    }
    data.Mult1Kind = 1;
    return true;
}

bool TAllAsian1::ValidateExchange(TContestData& data)
{
    ClearResult(data);
    // Up to nine characters, all a whole number; anything else asks the age question and rejects
    // the QSO.
    if (!IsWholeNumber(data.Field1) || data.Field1.size() > 9) {
        Ask(kAllAsianAgeQuestion);
        return false;
    }
    data.Points = BandPoints(data.Band);
    TCountryData worked;
    const bool known = Worked(data, worked);
    if (asia_) {
        // A QSO with the own country scores 0. Any other gets the worked country as its
        // multiplier, and a known station outside kAsia triples the band points, e.g. 9 on 160 m.
        if (known && Own().SameCountry(worked)) {
            data.Points = 0;
        } else {
            data.Multiplier1 = worked.Country;
            if (known && worked.Continent != kAsia)
                data.Points *= 3;
        }
    } else if (known && worked.Continent == kAsia) {
        data.Multiplier1 = Host().BoxText(fcMultBox);
    } else {
        // Stations outside kAsia, and calls the lookup did not place, score 0 but are still
        // accepted.
        data.Points = 0;
    }
    return true;
}

QString TAllAsian1::SheetText(const QString& text)
{
    QString escaped = StripControlChars(text);
    // The ampersand goes first, so the entities written for < and > are not escaped again.
    escaped.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return escaped;
}

QString TAllAsian1::LogSheetLine(const TContestData& qso, int recordNumber)
{
    // Each text starts at its given column of a 100-character line.
    std::vector<TPlacedText> values{
        {1, qso.Date.toString("yyyy-MM-dd")},
        {13, qso.Time.toString("HHmm")},
        {19, QString::number(recordNumber).rightJustified(4, ' ')},
        {25, AllAsianBandFrequency(qso.Band)},
        {32, qso.Call},
        {46, qso.Sent},
        {50, qso.UserInfo},
        {54, qso.Rcvd},
        {58, qso.Field1},
        {74, QString::number(qso.Points)},
    };
    // The multiplier column is filled only on the QSO that first made it.
    if (qso.NewMult)
        values.push_back({65, qso.Multiplier1});
    return PlaceColumns(std::move(values), kAllAsianLineWidth);
}

void TAllAsian1::MakeCabrilloFile()
{
    // Nothing happens without an open log.
    if (!Host().IsLogOpen())
        return;
    const bool cw = LogMode() == mdCW;
    // A log holds one mode (its name says which): every QSO is booked in the all-modes group.
    const TBandScoreRows totals = Host().BandTotals(4);

    QString code, name;
    // Only operator categories 2, 4 and 6 are offered; any other answer stops with an error.
    switch (Host().PickCategory(TCategoryKind::Operator, {2, 4, 6})) {
    case 2: code = "SO", name = "SingleOP"; break;
    case 4: code = "M/S", name = "MultiOP SingleTX"; break;
    case 6: code = "M/M", name = "MultiOp"; break;
    default: Host().ShowError("No category selected"); return;
    }
    // A single operator also picks a band: category 4 turns "SO" into "SO40" and "SingleOP" into
    // "SingleOP 40M".
    if (code == "SO") {
        static const std::map<int, std::pair<const char*, const char*>> bands{
            {1, {"AB", " MultiBand"}}, {2, {"160", " 160M"}}, {3, {"80", " 80M"}}, {4, {"40", " 40M"}},
            {5, {"20", " 20M"}},       {6, {"15", " 15M"}},   {7, {"10", " 10M"}}};
        const auto band = bands.find(Host().PickCategory(TCategoryKind::Band, {1, 2, 3, 4, 5, 6, 7}));
        if (band == bands.end()) {
            Host().ShowError("No BAND category selected");
            return;
        }
        code += band->second.first;
        name += band->second.second;
    }
    const TOwnStation own = Own();
    // Cancel keeps the prefilled text.
    QString opName = own.Name, address = own.Address;
    Host().InputText("Log Data", "Name:", opName);
    Host().InputText("Log Data", "Address:", address);
    const QStringList soapbox = Host().AskSoapbox();

    // The entity of the own station, as the country list names it.
    TCountryData entity;
    Host().LookupCall(own.Call, entity);

    QStringList lines{"<SUMMARYSHEET VERSION=R1.0AA>",
                      cw ? "<CONTESTNAME>ALL ASIAN DX CW</CONTESTNAME>" : "<CONTESTNAME>ALL ASIAN DX PHONE</CONTESTNAME>",
                      "<CATEGORYCODE>" + code + "</CATEGORYCODE>",
                      "<CATEGORYNAME>" + name + "</CATEGORYNAME>",
                      "<CALLSIGN>" + SheetText(own.Station) + "</CALLSIGN>",
                      "<ENTITY>" + SheetText(entity.Country.toUpper()) + "</ENTITY>",
                      "<OPCALLSIGN>" + SheetText(own.Call) + "</OPCALLSIGN>"};
    TBandScore sum;
    const int bandCodes[] = {bc160m, bc80m, bc40m, bc20m, bc15m, bc10m};
    const char* bandWords[] = {"160", "80", "40", "20", "15", "10"};
    for (int i = 0; i < 6; ++i) {
        const TBandScore& band = totals[size_t(BandCodeToContestIndex(bandCodes[i]))];
        lines << QString("<SCORE BAND=") + bandWords[i] + ">" + ScoreFigures(band) + "</SCORE>";
        sum.Qsos += band.Qsos;
        sum.Mults += band.Mults;
        sum.Points += band.Points;
    }
    lines << "<SCORE BAND=TOTAL>" + ScoreFigures(sum) + "</SCORE>";
    // Multiplied in 64 bits, so a large score does not overflow int.
    lines << "<TOTALSCORE>" + QString::number(qint64(sum.Mults) * sum.Points) + "</TOTALSCORE>";
    lines << "<NAME>" + SheetText(opName) + "</NAME>";
    lines << "<ADDRESS>" + SheetText(address) + "</ADDRESS>";
    if (!soapbox.isEmpty()) {
        QStringList comments;
        for (const QString& line : soapbox)
            comments << SheetText(line);
        // A one-line soapbox gets both tags on that line.
        comments.first().prepend("<COMMENTS>");
        comments.last().append("</COMMENTS>");
        lines << comments;
    }
    lines << "<OATH>I have observed all rules for the above mentioned contest as well as all"
          << "regulations for Amateur Radio in my country. The particulars in this"
          << "sheet and in any accompanying sheets are correct and true to the best"
          << "of my knowledge. I agree to be bound by the decisions of the JARL"
          << "Contest Committee.</OATH>";
    // The date in UTC with English month names, whatever the desktop's language.
    lines << "<DATE>" + QLocale::c().toString(Host().TodayUtc(), "dd,MMM,yyyy ") + "</DATE>";
    lines << "<SIGNATURE>" + SheetText(own.Name) + "</SIGNATURE>";
    lines << "</SUMMARYSHEET>" << "<LOGSHEET TYPE=VEXTA>" << ""
          << "   DATE     TIME   NUM   FREQ  CALL          SENT    RCVD    NEW MULTS  PTS" << "";
    const int rows = Host().LogIndex().Count();
    // NUM comes from the log position, so a skipped void leaves a gap in the numbers.
    for (int row = 0; row < rows; ++row) {
        TContestData qso;
        // A voided QSO is no QSO of the log.
        if (Host().ReadLogRow(row, qso) && qso.Points >= 0)
            lines << LogSheetLine(qso, row + 1);
    }
    lines << "</LOGSHEET>";
    const QFileInfo log(Host().LogFileName());
    // Shown under the log's folder and base name, with ".Log" in place of its extension.
    Host().ShowText("Contest Log Viewer", log.path() + "/" + log.completeBaseName() + ".Log", lines);
}

void TAllAsian1::ConvertOldLogRecord(const TOldLogData& old, TContestData& data)
{
    // An old record's age and WPX prefix become the exchange field and the multiplier.
    data.Field1 = old.Age;
    data.Multiplier1 = old.WPX;
}

}  // namespace vexta
