// One golden Cabrillo file for each rule module that writes one. A small fixed log of each contest goes
// through the module's own exchange rules into a contest log on disk, the log is opened in the real
// contest window (which scores it), and "&Make Cabrillo Log" runs with its real category pickers, questions
// and soapbox; the file saved from the viewer must equal, byte for byte, the golden file in
// tests/contest/rules/golden/. The golden files are written from the published Cabrillo templates of the
// contests, and each passes the tests' own Cabrillo checker with its contest's QSO template.
#include "../ContestWindowSupport.h"
#include "CabrilloDialogDriver.h"
#include "CqWwScore.h"
#include "contest/CabrilloWriter.h"
#include "contest/ContestDefaults.h"
#include "contest/rules/ContestModules.h"
#include "contest/rules/ContestDefinition.h"
#include "contest/rules/Sweepstakes.h"
#include "tests/support/CabrilloChecker.h"
#include "tests/support/CtyReference.h"
#include "tests/support/TestHome.h"

#include "core/CommandCodes.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace vexta::test {
namespace {

struct TGoldenQso {
    const char* time;  // hh:mm:ss on the case's date
    const char* call;
    const char* band;  // as the band box lists it
    int mode;
    QString box1, box2, box3, box4;
};

struct TGoldenStation {
    const char *call, *cqZone, *state, *section, *name, *address, *ownExchange;
};

struct TGoldenCase {
    const char* name;    // test name
    const char* module;  // menu text in "Select Contest"
    const char* logName;
    const char* date;
    TGoldenStation own;
    std::vector<TGoldenQso> qsos;
    std::deque<QString> categories;  // the captions clicked in the pickers, in order
    const char* operators;
    QString soapbox;                 // typed into the soapbox dialog
    const char* golden;              // under tests/contest/rules/golden/
    TCabrilloTemplate qsoTemplate;
    int firstSerial = 1;  // the first QSO's number
    QString ssExchange;   // precedence and check typed into "SS Exchange"
    // The module's own questions before the writer's: Yes/No answers and input-box texts.
    std::vector<TModalResult> moduleAnswers = {};
    QStringList moduleInputs = {};
    // A contest defined in the contest builder, in place of a module of "Select Contest".
    std::optional<TContestDefinition> userContest;
};

using K = TCabrilloFieldKind;

// The published QSO templates: the sent and received exchanges after the own call, at 45/49 and 70/74.
TCabrilloTemplate ExchangeTemplate(const char* exchange, K sentKind, K rcvdKind)
{
    return {{"freq", K::Frequency, 6},
            {"mo", K::Mode, 12},
            {"date", K::Date, 15},
            {"time", K::Time, 26},
            {"call sent", K::Call, 31},
            {"rst sent", K::Report, 45},
            {QString(exchange) + " sent", sentKind, 49},
            {"call rcvd", K::Call, 56},
            {"rst rcvd", K::Report, 70},
            {QString(exchange) + " rcvd", rcvdKind, 74}};
}

const TGoldenStation kGermany{"DL1ABC", "14", "DX", "DX", "Anna Beispiel", "Hauptstr. 1, Berlin", ""};
const TGoldenStation kConnecticut{"K1ABC", "5", "CT", "CT", "John Doe", "12 Main St, Hartford CT", ""};
// Sends "100" watts from Germany; sends the name "John" from Connecticut.
const TGoldenStation kGermanPower{"DL1ABC", "14", "DX", "DX", "Anna Beispiel", "Hauptstr. 1, Berlin", "100"};
const TGoldenStation kConnecticutName{"K1ABC", "5", "CT", "CT", "John Doe", "12 Main St, Hartford CT", "John"};
// In no state and no section, sending the name "Anna".
const TGoldenStation kGermanyNoSection{"DL1ABC", "14", "", "", "Anna Beispiel", "Hauptstr. 1, Berlin", "Anna"};

// The published templates of the ARRL and North American contests, at the columns the modules use; the
// Sweepstakes serials right-aligned in their four columns, as its template shows them.
TCabrilloTemplate SweepstakesTemplate()
{
    return {{"freq", K::Frequency, 6},  {"mo", K::Mode, 12},      {"date", K::Date, 15},
            {"time", K::Time, 26},      {"call sent", K::Call, 31}, {"nr sent", K::Text, 42, 4},
            {"p sent", K::Text, 47},    {"ck sent", K::Text, 49},   {"sec sent", K::Text, 52},
            {"call rcvd", K::Call, 56}, {"nr rcvd", K::Text, 67, 4}, {"p rcvd", K::Text, 72},
            {"ck rcvd", K::Text, 74},   {"sec rcvd", K::Text, 77}};
}

const TGoldenStation kHartfordGrid{"K1ABC", "5", "CT", "CT", "John Doe", "12 Main St, Hartford CT", "FN31"};
const TGoldenStation kIsleOfWight{"G4ABC", "14", "DX", "DX", "Ann Smith", "1 High St, Newport", "EU-120"};

// The grid contests: the own grid at 49, the worked station's at 74.
TCabrilloTemplate GridTemplate(bool reports)
{
    TCabrilloTemplate t{{"freq", K::Frequency, 6}, {"mo", K::Mode, 12}, {"date", K::Date, 15},
                        {"time", K::Time, 26},     {"call sent", K::Call, 31}};
    if (reports)
        t.push_back({"rst sent", K::Report, 45});
    t.push_back({"grid sent", K::Text, 49});
    t.push_back({"call rcvd", K::Call, 56});
    if (reports)
        t.push_back({"rst rcvd", K::Report, 70});
    t.push_back({"grid rcvd", K::Text, 74});
    return t;
}

// The IOTA contest's: report, serial and reference both ways ("------" for a station on no island).
TCabrilloTemplate IotaTemplate()
{
    return {{"freq", K::Frequency, 6},  {"mo", K::Mode, 12},        {"date", K::Date, 15},
            {"time", K::Time, 26},      {"call sent", K::Call, 31}, {"rst sent", K::Report, 45},
            {"nr sent", K::Text, 49},   {"iota sent", K::Text, 54}, {"call rcvd", K::Call, 61},
            {"rst rcvd", K::Report, 75}, {"nr rcvd", K::Text, 79},  {"iota rcvd", K::Text, 84}};
}

TCabrilloTemplate NameStateTemplate(bool serial)
{
    TCabrilloTemplate t{{"freq", K::Frequency, 6}, {"mo", K::Mode, 12}, {"date", K::Date, 15},
                        {"time", K::Time, 26},     {"call sent", K::Call, 31}};
    if (serial)
        t.push_back({"nr sent", K::Text, 42});
    t.push_back({"name sent", K::Text, 47});
    t.push_back({"exch sent", K::StateOrDx, 58});
    t.push_back({"call rcvd", K::Call, 62});
    if (serial)
        t.push_back({"nr rcvd", K::Text, 73});
    t.push_back({"name rcvd", K::Text, 78});
    t.push_back({"exch rcvd", K::StateOrDx, 89});
    return t;
}

// BARTG HF: report, serial and time each way, the report at 42 and the received report at 67.
TCabrilloTemplate BartgHfTemplate()
{
    return {{"freq", K::Frequency, 6},  {"mo", K::Mode, 12},       {"date", K::Date, 15},
            {"time", K::Time, 26},      {"call sent", K::Call, 31}, {"rst sent", K::Report, 42},
            {"nr sent", K::Text, 46},   {"time sent", K::Time, 51}, {"call rcvd", K::Call, 56},
            {"rst rcvd", K::Report, 67}, {"nr rcvd", K::Text, 71},  {"time rcvd", K::Time, 76}};
}

// The serial alone each way (BARTG Sprint).
TCabrilloTemplate SerialOnlyTemplate()
{
    return {{"freq", K::Frequency, 6}, {"mo", K::Mode, 12},         {"date", K::Date, 15},
            {"time", K::Time, 26},     {"call sent", K::Call, 31},  {"nr sent", K::Text, 49},
            {"call rcvd", K::Call, 56}, {"nr rcvd", K::Text, 74}};
}

// The California QSO Party: serial and QTH each way, no reports.
TCabrilloTemplate CqpTemplate()
{
    return {{"freq", K::Frequency, 6}, {"mo", K::Mode, 12},          {"date", K::Date, 15},
            {"time", K::Time, 26},     {"call sent", K::Call, 31},   {"nr sent", K::Text, 44},
            {"qth sent", K::Text, 57}, {"call rcvd", K::Call, 62},   {"nr rcvd", K::Text, 76},
            {"qth rcvd", K::Text, 81}};
}

// A sprint defined in the contest builder: serial and name, CW on 80-20 m, every QSO a point, the
// countries per band.
TContestDefinition EuroSprint()
{
    TContestDefinition d;
    d.Name = "Euro Sprint";
    d.SerialNumbers = true;
    d.Titles = {"Name", "", "", ""};
    d.Types = {1, 0, 0, 0};
    d.Bands = {false, true, true, true};
    d.UsePhone = false;
    d.StationCount = 1;
    d.MultIsCountry = true;
    d.MultCount = 2;
    d.Points[TContestDefinition::ptAll][0] = 1;
    return d;
}

std::vector<TGoldenCase> GoldenCases()
{
    return {
        // Own country (0 points, a multiplier), the same continent, other continents; countries of the
        // WAE list (Sicily beside Italy on one band, African Italy) and a whole call (UN HQ, in North
        // America); the dupe left out.
        {"CqWwCw", "CQ Worldwide", "CQWW_CW_2024.db", "2024-11-30", kGermany,
         {{"00:01:15", "K1XX", "20", mdCW, "5", ""},
          {"00:03:40", "DK5XY", "40", mdCW, "14", ""},
          {"00:05:20", "I2AAA", "20", mdCW, "15", ""},
          {"00:07:02", "JA1YYY", "15", mdCW, "25", ""},
          {"00:09:10", "IT9BBB", "20", mdCW, "15", ""},
          {"00:12:30", "K1XX", "20", mdCW, "5", ""},
          {"00:14:05", "IG9CCC", "40", mdCW, "33", ""},
          {"00:15:55", "G4ZZZ", "80", mdCW, "14", ""},
          {"00:18:30", "4U1UN", "15", mdCW, "5", ""},
          {"00:20:10", "K1XX", "10", mdCW, "5", ""}},
         {"Single-Op", "All bands", "Low"}, "DL1ABC", "Ten QSOs in the log,\nthe dupe left out", "CQWW_CW.log",
         CqWwTemplate()},
        // RTTY: zone and state both ways ("DX" outside the lower 48 and Canada); a multi-operator entry.
        {"CqWwRtty", "CQ Worldwide", "CQWW_RTTY_2024.db", "2024-09-28", kConnecticut,
         {{"00:00:30", "W6AAA", "20", mdRTTY, "3", "CA"},
          {"00:02:10", "VE3BBB", "20", mdRTTY, "4", "ON"},
          {"00:05:45", "DL1CCC", "15", mdRTTY, "14", ""},
          {"00:09:20", "KH6DDD", "40", mdRTTY, "31", ""},
          {"00:14:00", "W6AAA", "15", mdRTTY, "3", "CA"}},
         {"Multi-Op Single-Tx"}, "k1abc n1xyz", "", "CQWW_RTTY.log", CqWwTemplate(true)},
        // Two-letter phone reports, the sent serial, received numbers filled to three digits; one band.
        {"CqWpxSsb", "CQ WPX", "CQWPX_SSB_2024.db", "2024-03-30", kGermany,
         {{"00:00:05", "K1XX", "20", mdSSB, "12", ""},
          {"00:01:30", "G4ZZZ", "20", mdSSB, "7", ""},
          {"00:04:12", "JA1YYY", "20", mdSSB, "1234", ""},
          {"00:06:00", "OH2AAA", "20", mdSSB, "45", ""},
          {"00:09:48", "K1XX", "20", mdSSB, "12", ""},
          {"00:12:00", "W6BBB", "20", mdSSB, "311", ""}},
         {"Single-Op", "20 only"}, "DL1ABC", "Twenty only", "CQWPX_SSB.log",
         ExchangeTemplate("nr", K::Text, K::Text)},
        // RTTY on four bands, the overlay line.
        {"CqWpxRtty", "CQ WPX RTTY", "CQWPX_Rtty_2024.db", "2024-02-10", kGermany,
         {{"00:00:20", "K1XX", "80", mdRTTY, "1", ""},
          {"00:02:00", "JA1YYY", "20", mdRTTY, "25", ""},
          {"00:05:10", "W6BBB", "40", mdRTTY, "102", ""},
          {"00:08:30", "VK2CCC", "15", mdRTTY, "9", ""},
          {"00:11:00", "K1XX", "20", mdRTTY, "2", ""}},
         {"Single-Op", "All bands", "Rookie", "Low"}, "DL1ABC", "", "CQWPX_RTTY.log",
         ExchangeTemplate("nr", K::Text, K::Text)},
        // A DX station sends its CQ zone; states, provinces and zones received; a call once in the contest.
        {"Cq160Cw", "CQ160", "CQWW160_CW_2024.db", "2024-01-26", kGermany,
         {{"22:00:10", "K1XX", "160", mdCW, "CT", ""},
          {"22:03:00", "VE3BBB", "160", mdCW, "ON", ""},
          {"22:05:30", "G4ZZZ", "160", mdCW, "14", ""},
          {"22:08:45", "DK5XY", "160", mdCW, "14", ""},
          {"22:10:00", "W1YYY", "160", mdCW, "CT", ""},
          {"22:12:20", "K1XX", "160", mdCW, "CT", ""}},
         {"Single-Op", "Low"}, "DL1ABC", "", "CQ160_CW.log", ExchangeTemplate("exch", K::Text, K::Text)},
        // A US station sends its state; a check log writes no power word.
        {"Cq160CwFromTheUsa", "CQ160", "CQWW160_CW_2024.db", "2024-01-27", kConnecticut,
         {{"01:00:00", "W6AAA", "160", mdCW, "CA", ""},
          {"01:02:30", "VE3BBB", "160", mdCW, "ON", ""},
          {"01:05:00", "XE1CCC", "160", mdCW, "6", ""},
          {"01:08:00", "DL1CCC", "160", mdCW, "14", ""},
          {"01:10:00", "KH6DDD", "160", mdCW, "31", ""}},
         {"Check Log"}, "K1ABC", "", "CQ160_CW_W.log", ExchangeTemplate("exch", K::Text, K::Text)},
        // A Japanese station sends its prefecture; band points; a Japanese QSO kept with 0 points.
        {"JidxCw", "Japan International Dx", "JIDX_CW_2024.db", "2024-04-13",
         {"JA1ABC", "25", "DX", "DX", "Taro Yamada", "1-2-3 Chiyoda, Tokyo", "10"},
         {{"07:00:15", "K1XX", "160", mdCW, "5", ""},
          {"07:04:00", "DL1CCC", "20", mdCW, "14", ""},
          {"07:06:30", "W6BBB", "10", mdCW, "3", ""},
          {"07:09:10", "JA2AAA", "20", mdCW, "20", ""},
          {"07:12:00", "VK2CCC", "80", mdCW, "30", ""}},
         {"Single-Op", "All bands", "High"}, "JA1ABC", "", "JIDX_CW.log",
         ExchangeTemplate("pref/zone", K::Text, K::CqZone)},
        // From outside Japan on SSB: the own CQ zone sent, prefectures received, a non-Japanese QSO at 0.
        {"JidxSsbFromEurope", "Japan International Dx", "JIDX_SSB_2024.db", "2024-11-09", kGermany,
         {{"07:00:00", "JA1YYY", "20", mdSSB, "10", ""},
          {"07:03:00", "JA3ZZZ", "15", mdSSB, "25", ""},
          {"07:06:00", "JA8AAA", "40", mdSSB, "01", ""},
          {"07:09:00", "JA1YYY", "80", mdSSB, "10", ""},
          {"07:12:00", "K1XX", "20", mdSSB, "5", ""}},
         {"Single-Op", "All bands", "Low"}, "DL1ABC", "", "JIDX_SSB_DX.log",
         ExchangeTemplate("zone/pref", K::CqZone, K::Text)},
        // CW and SSB in one log; the sent serials continue from 11 (a log started at another number);
        // oblasts and numbers received.
        {"RussianDx", "Russian Dx", "RussianDx_2024.db", "2024-03-16", kGermany,
         {{"12:00:05", "RA3AA", "20", mdCW, "MA", ""},
          {"12:02:40", "UA9CCC", "15", mdCW, "SV", ""},
          {"12:05:00", "G4ZZZ", "20", mdSSB, "12", ""},
          {"12:07:30", "K1XX", "20", mdCW, "5", ""},
          {"12:09:00", "DK5XY", "40", mdSSB, "31", ""},
          {"12:11:00", "RA3AA", "20", mdCW, "MA", ""},
          {"12:13:15", "RA3AA", "40", mdSSB, "MA", ""}},
         {"Single-Op", "All bands", "Mixed", "High"}, "DL1ABC", "", "RussianDx.log",
         ExchangeTemplate("exch", K::Text, K::Text), 11},
        // From Connecticut: the state sent; powers received ("1000" for "K"); a W/VE contact and a dupe.
        {"ArrlDxCwFromTheUsa", "Arrl International DX", "ArrlDx_CW_2024.db", "2024-02-17", kConnecticut,
         {{"00:00:10", "DL1CCC", "20", mdCW, "100"},
          {"00:04:00", "JA1YYY", "15", mdCW, "1000"},
          {"00:08:30", "G4ZZZ", "40", mdCW, "400"},
          {"00:12:00", "VE3BBB", "20", mdCW, "ON"},
          {"00:16:45", "DL1CCC", "40", mdCW, "100"},
          {"00:20:00", "DL1CCC", "20", mdCW, "100"}},
         {"Single-Op", "All bands", "High"}, "K1ABC", "", "ARRLDX_CW_W.log",
         ExchangeTemplate("exch", K::StateOrDx, K::Text)},
        // From Germany on SSB: the own power sent; states and provinces received; Hawaii is DX: 0 points.
        {"ArrlDxSsbFromEurope", "Arrl International DX", "ArrlDx_SSB_2024.db", "2024-03-02", kGermanPower,
         {{"12:00:00", "K1XX", "20", mdSSB, "CT"},
          {"12:03:00", "VE3BBB", "20", mdSSB, "ON"},
          {"12:06:00", "W6AAA", "15", mdSSB, "CA"},
          {"12:09:00", "KH6DDD", "20", mdSSB, "HI"},
          {"12:12:00", "K1XX", "40", mdSSB, "CT"}},
         {"Multi-Op Single-Tx"}, "DL1ABC DL2XYZ", "", "ARRLDX_SSB_DX.log",
         ExchangeTemplate("exch", K::Text, K::StateOrDx)},
        // CW and SSB in one log, a state once on each; the same station again on CW a dupe.
        {"Arrl10", "Arrl 10", "Arrl10_All_2024.db", "2024-12-14", kConnecticut,
         {{"15:00:00", "W6AAA", "10", mdCW, "CA"},
          {"15:05:00", "W6AAA", "10", mdSSB, "CA"},
          {"15:10:00", "DL1CCC", "10", mdCW, "15"},
          {"15:15:00", "KH6DDD", "10", mdSSB, "HI"},
          {"15:20:00", "VE3BBB", "10", mdCW, "ON"},
          {"15:25:00", "W6AAA", "10", mdCW, "CA"}},
         {"Single-Op", "Mixed", "Low"}, "K1ABC", "", "ARRL10.log", ExchangeTemplate("exch", K::StateOrDx, K::Text)},
        // The own section sent; sections, a possession and DX prefixes (typed or not) received.
        {"Arrl160", "Arrl 160", "Arrl160_CW_2024.db", "2024-12-06", kConnecticut,
         {{"22:00:00", "W6AAA", "160", mdCW, "SCV"},
          {"22:04:00", "VE3BBB", "160", mdCW, "ONE"},
          {"22:08:00", "DL1CCC", "160", mdCW, ""},
          {"22:12:00", "KP4DDD", "160", mdCW, "PR"},
          {"22:16:00", "G4ZZZ", "160", mdCW, "G"},
          {"22:20:00", "W6AAA", "160", mdCW, "SCV"}},
         {"Multi-Op Single-Tx"}, "K1ABC N1XYZ", "", "ARRL160.log", ExchangeTemplate("exch", K::Text, K::Text)},
        // From Germany, without a section: "DX" sent in its place, so the columns after it keep theirs.
        {"Arrl160FromEurope", "Arrl 160", "Arrl160_CW_2024.db", "2024-12-07", kGermanyNoSection,
         {{"02:00:00", "W1AW", "160", mdCW, "CT"},
          {"02:04:00", "VE3BBB", "160", mdCW, "ONE"},
          {"02:08:00", "K6XX", "160", mdCW, "SCV"}},
         {"Single-Op", "Low"}, "DL1ABC", "", "ARRL160_DX.log", ExchangeTemplate("exch", K::Text, K::Text)},
        // The serials sent as stored, from 100; "EM" logged as "EMA"; a call once in the contest.
        {"Sweepstakes", "Sweepstakes", "SS_CW_2024.db", "2024-11-02", kConnecticut,
         {{"21:00:00", "W6AAA", "20", mdCW, "12", "A", "72", "SCV"},
          {"21:03:00", "VE3BBB", "40", mdCW, "5", "B", "99", "ONS"},
          {"21:06:00", "K1XX", "20", mdCW, "101", "Q", "68", "CT"},
          {"21:09:00", "W1YYY", "40", mdCW, "33", "U", "01", "EM"},
          {"21:12:00", "W6AAA", "15", mdCW, "12", "A", "72", "SCV"},
          {"21:15:00", "KP4DDD", "80", mdCW, "7", "M", "55", "PR"}},
         {"Single-Op", "Low"}, "K1ABC", "", "SS_CW.log", SweepstakesTemplate(), 100, "A 72"},
        // The own name and state sent; a name long enough to push the state right; a European contact.
        {"NaQsoParty", "NA Qso Party", "NAQP_CW_Jan_2024.db", "2024-01-13", kConnecticutName,
         {{"18:00:00", "W6AAA", "20", mdCW, "BOB", "CA"},
          {"18:03:00", "VE3BBB", "40", mdCW, "SUE", "ON"},
          {"18:06:00", "XE1CCC", "20", mdCW, "LUIS", "DX"},
          {"18:09:00", "DL1CCC", "15", mdCW, "BARTHOLOMEWS", "DX"},
          {"18:12:00", "W6AAA", "40", mdCW, "BOB", "CA"},
          {"18:15:00", "KL7DDD", "20", mdCW, "JOE", "AK"},
          {"18:18:00", "W6AAA", "20", mdCW, "BOB", "CA"}},
         {"Single-Op", "Low"}, "K1ABC", "", "NAQP_CW.log", NameStateTemplate(false)},
        // From Germany: the name and "DX" for the state sent; a European station's empty state written "DX".
        {"NaQsoPartyFromEurope", "NA Qso Party", "NAQP_SSB_Aug_2024.db", "2024-08-17", kGermanyNoSection,
         {{"18:00:00", "K1XX", "20", mdSSB, "BOB", "CT"},
          {"18:03:00", "VE3BBB", "20", mdSSB, "SUE", "ON"},
          {"18:06:00", "G4ZZZ", "20", mdSSB, "TOM", ""}},
         {"Single-Op", "Low"}, "DL1ABC", "", "NAQP_SSB_DX.log", NameStateTemplate(false)},
        // The serials sent as stored, from 20; Alaska and Hawaii count by their countries (4 multipliers).
        {"NaSprint", "NA Sprint", "Sprint_CW_Sep_2024.db", "2024-09-07", kConnecticutName,
         {{"00:00:00", "W6AAA", "20", mdCW, "12", "BOB", "CA"},
          {"00:02:00", "VE3BBB", "40", mdCW, "3", "SUE", "ON"},
          {"00:04:00", "KL7DDD", "20", mdCW, "5", "JOE", "AK"},
          {"00:06:00", "KH6EEE", "40", mdCW, "9", "KAI", "HI"},
          {"00:08:00", "W6AAA", "80", mdCW, "15", "BOB", "CA"},
          {"00:10:00", "W6AAA", "20", mdCW, "12", "BOB", "CA"}},
         {"High"}, "K1ABC", "", "Sprint_CW.log", NameStateTemplate(true), 20},
        // From Germany: the serial sent; states, DC, a province and serials received.
        {"RttyRoundupFromEurope", "Rtty Roundup", "Rtty_Roundup_2024.db", "2024-01-06", kGermany,
         {{"18:00:00", "W6AAA", "20", mdRTTY, "CA"},
          {"18:03:00", "VE3BBB", "40", mdRTTY, "ON"},
          {"18:06:00", "KL7DDD", "20", mdRTTY, "17"},
          {"18:09:00", "G4ZZZ", "15", mdRTTY, "42"},
          {"18:12:00", "W6AAA", "40", mdRTTY, "CA"},
          {"18:15:00", "W3CCC", "20", mdRTTY, "DC"}},
         {"Single-Op", "Low"}, "DL1ABC", "", "RttyRoundup_DX.log", ExchangeTemplate("exch", K::Text, K::Text)},
        // Distance points from the own grid; the same square 1 point; a call once; low power doubles the
        // claimed score.
        {"StewPerry", "Stew Perry", "StewPerry_2024.db", "2024-12-28", kHartfordGrid,
         {{"15:00:00", "W1AW", "160", mdCW, "FN31"},
          {"15:04:00", "W6AAA", "160", mdCW, "CM87"},
          {"15:09:00", "DL1CCC", "160", mdCW, "JO62"},
          {"15:14:00", "VE3BBB", "160", mdCW, "FN03"},
          {"15:20:00", "W1AW", "160", mdCW, "FN31"}},
         {"Single-Op", "Low"}, "K1ABC", "", "StewPerry.log", GridTemplate(true)},
        // Band points from 50 MHz to 10 GHz, the digital mode, a rover; the own grid with every QSO.
        {"ArrlVhfJune", "Arrl Vhf Contests", "ArrlVhf_Jun_2024.db", "2024-06-08", kHartfordGrid,
         {{"18:00:00", "W1AW", "50", mdCW, "FN31"},
          {"18:05:00", "W2XYZ", "144", mdSSB, "FN20"},
          {"18:10:00", "W2XYZ", "432", mdCW, "FN20"},
          {"18:15:00", "K2ROV/R", "1296", mdSSB, "FN21"},
          {"18:17:00", "W2XYZ", "902", mdCW, "FN20"},
          {"18:20:00", "W1XX", "10G", 11, "FN32"},
          {"18:25:00", "W2XYZ", "144", mdSSB, "FN20"}},
         {"Single-Op", "Low"}, "K1ABC", "", "ArrlVhf_Jun.log", GridTemplate(false)},
        // Island and mainland stations on both modes; the own island 3 points; references typed with and
        // without hyphen; the sent serials as stored; an island expedition of 12 hours.
        {"Iota", "IOTA Contest", "IOTA_All_2024.db", "2024-07-27", kIsleOfWight,
         {{"12:00:00", "DL1CCC", "20", mdCW, "1"},
          {"12:03:00", "EA8AAA", "20", mdCW, "12", "AF004"},
          {"12:06:00", "G4ZZZ", "40", mdCW, "5", "EU120"},
          {"12:09:00", "EA8AAA", "20", mdSSB, "15", "AF-004"},
          {"12:12:00", "JA1YYY", "15", mdCW, "233", "as007"},
          {"12:15:00", "DL1CCC", "20", mdCW, "1"}},
         {"Single-Op", "Mixed", "12 Hours", "Low"}, "G4ABC", "", "IOTA.log", IotaTemplate(), 1, "", {mrYes},
         {"Isle of Wight"}},
        // From Germany: the serials sent as stored, from 5; received numbers filled to three digits and
        // UK areas; the dupe left out.
        {"UkDxRtty", "UK DX Rtty", "UKDXRtty_2024.db", "2024-02-10", kGermany,
         {{"12:00:05", "G4ZZZ", "20", mdRTTY, "KT", ""},
          {"12:02:30", "GM3ABC", "20", mdRTTY, "GW", ""},
          {"12:05:00", "JA1YYY", "15", mdRTTY, "7", ""},
          {"12:07:10", "F5ABC", "40", mdRTTY, "123", ""},
          {"12:09:00", "G4ZZZ", "20", mdRTTY, "KT", ""},
          {"12:11:00", "G4ZZZ", "80", mdRTTY, "KT", ""}},
         {"Single-Op Low Power"}, "DL1ABC", "", "UKDXRtty.log", ExchangeTemplate("exch", K::Text, K::Text), 5},
        // Serials and times both ways, filled to four digits; the time sent is the QSO's.
        {"BartgHf", "BARTG HF Rtty", "BARTG_HF_2024.db", "2024-01-20", kGermany,
         {{"12:00:05", "W6AAA", "20", mdRTTY, "7", "1159"},
          {"12:03:00", "JA1YYY", "15", mdRTTY, "123", "1202"},
          {"12:05:30", "G4ZZZ", "40", mdRTTY, "45", "1205"},
          {"12:08:00", "VK2CCC", "20", mdRTTY, "9", "807"},
          {"12:10:00", "W6AAA", "20", mdRTTY, "7", "1209"},
          {"12:12:00", "W6AAA", "40", mdRTTY, "8", "1211"}},
         {"Single-Op", "All bands", "Low"}, "DL1ABC", "", "BARTG_HF.log", BartgHfTemplate()},
        {"BartgSprint", "BARTG Sprint", "BARTG_Sprint_2024.db", "2024-09-14", kGermany,
         {{"17:00:00", "W6AAA", "20", mdRTTY, "7", ""},
          {"17:02:00", "VE3BBB", "20", mdRTTY, "15", ""},
          {"17:04:00", "G4ZZZ", "40", mdRTTY, "3", ""},
          {"17:06:00", "W6AAA", "40", mdRTTY, "12", ""},
          {"17:08:00", "W6AAA", "40", mdRTTY, "12", ""}},
         {"Single-Op", "Low"}, "DL1ABC", "", "BARTG_Sprint.log", SerialOnlyTemplate()},
        // From Connecticut: the own state sent; counties and a county line received; a mobile worked
        // again from another county is kept, worked again from the first one is a dupe.
        {"CaliforniaQsoParty", "California Qso Party", "CQP_All_2024.db", "2024-10-05", kConnecticut,
         {{"16:00:00", "W6AAA", "20", mdCW, "12", "SDIE"},
          {"16:02:00", "K6BBB", "40", mdSSB, "45", "LANG"},
          {"16:04:00", "W6AAA", "20", mdCW, "13", "IMPE"},
          {"16:06:00", "N6CCC", "15", mdCW, "101", "SDIE/IMPE"},
          {"16:08:00", "W6AAA", "20", mdCW, "12", "SDIE"}},
         {"Single-Op", "Low"}, "K1ABC", "", "CQP.log", CqpTemplate()},
        // From Connecticut: counties and a county line of the seventh area received, the own state sent.
        {"SeventhAreaQsoParty", "7QP", "7QP_All_2024.db", "2024-05-04", kConnecticut,
         {{"13:00:00", "W7AAA", "20", mdCW, "AZMCP", ""},
          {"13:02:00", "K7BBB", "40", mdSSB, "IDONE", ""},
          {"13:04:00", "W7AAA", "20", mdSSB, "AZMCP", ""},
          {"13:06:00", "N7CCC", "15", mdCW, "WAKLI/SNO", ""},
          {"13:08:00", "W7AAA", "20", mdCW, "AZMCP", ""}},
         {"Multi-Op Single-Tx"}, "K1ABC K1XYZ", "", "7QP.log", ExchangeTemplate("exch", K::StateOrDx, K::Text)},
        // The contest of a definition: its name as the contest word, the serial sent, the name received.
        {"UserDefinedContest", "", "Euro_Sprint_2024.db", "2024-06-01", kGermany,
         {{"18:00:00", "G4ZZZ", "20", mdCW, "BOB", ""},
          {"18:02:00", "F5ABC", "20", mdCW, "JEAN", ""},
          {"18:04:00", "G4ZZZ", "40", mdCW, "BOB", ""},
          {"18:06:00", "G4ZZZ", "40", mdCW, "BOB", ""},
          {"18:08:00", "JA1YYY", "80", mdCW, "TARO", ""}},
         {"Single-Op", "Low"}, "DL1ABC", "", "Euro_Sprint.log", ExchangeTemplate("exch", K::Text, K::Text), 1, "",
         {}, {}, EuroSprint()},
    };
}

void PrintTo(const TGoldenCase& c, std::ostream* os) { *os << c.name; }

QStringList LinesOf(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes).split('\n');
}

// The first line where the files differ, both versions shown with their ends marked.
std::string FirstDifference(const QByteArray& expected, const QByteArray& actual)
{
    const QStringList want = LinesOf(expected), got = LinesOf(actual);
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
        const QString w = want.value(i, "<no line>"), g = got.value(i, "<no line>");
        if (w != g || i >= want.size() || i >= got.size())
            return "first difference in line " + std::to_string(i + 1) + "\n  expected: |" + w.toStdString() +
                   "|\n  actual:   |" + g.toStdString() + "|";
    }
    return "the files differ in their bytes (line ends?)";
}

class GoldenCabrillo : public TContestStationFixture, public ::testing::WithParamInterface<TGoldenCase> {
protected:
    TContestConfig config;
    std::unique_ptr<TContestForm> form;

    void TearDown() override
    {
        form.reset();
        TContestStationFixture::TearDown();
    }

    void SaveDefaults(const TGoldenStation& own)
    {
        TContestDefaults defaults;
        defaults.Call = defaults.Station = own.call;
        defaults.CqZone = own.cqZone;
        defaults.State = own.state;
        defaults.Section = own.section;
        TCountryData country;
        ASSERT_EQ(CountryInfo->LookupCall(own.call, country), 1);
        defaults.Country = country.Country;
        defaults.ItuZone = country.ItuZone;
        defaults.Club = "Test Contest Club";
        defaults.Name = own.name;
        defaults.Address = own.address;
        ASSERT_TRUE(defaults.Save());
    }

    // A QSO as the entry line hands it over: looked up, checked and scored by the module, a dupe by
    // the log's dupe test at 0 points, then posted to the log on disk.
    void Log(const TGoldenCase& c, const TGoldenQso& q, int serial)
    {
        SCOPED_TRACE(q.call);
        TEntryFrame& line = *form->ActiveEntry();
        if (line.BandBox()->findText(q.band) >= 0)
            line.BandBox()->setCurrentIndex(line.BandBox()->findText(q.band));
        line.SelectModeText(q.mode == mdSSB ? "SSB" : q.mode == mdRTTY ? "RTTY" : q.mode == 11 ? "DIG" : "CW");
        TContestData d;
        d.Date = QDate::fromString(c.date, "yyyy-MM-dd");
        d.Time = QTime::fromString(q.time, "HH:mm:ss");
        d.Call = q.call;
        d.Band = form->GetCurrentBand();
        d.Mode = form->GetCurrentMode();
        ASSERT_EQ(d.Band, BandTextToCode(q.band));
        ASSERT_EQ(d.Mode, q.mode);
        d.Sent = d.Rcvd = q.mode == mdSSB ? "59" : "599";
        d.Qso = serial;
        d.UserInfo = c.own.ownExchange;
        TCountryData country;
        ASSERT_EQ(CountryInfo->LookupCall(q.call, country, form->Config().Countries()), 1);
        d.Country = country.Country;
        d.DxccNumber = country.DxccNumber;
        d.Prefix = country.Prefix;
        form->Rules().GetCallMultipliers(q.call, d);
        // The modules that show the multiplier in the mult box take it from there.
        line.MultBox()->setText(d.Mult1Field == fcMultBox   ? d.Multiplier1
                                : d.Mult2Field == fcMultBox ? d.Multiplier2
                                                            : QString());
        d.Field1 = q.box1;
        d.Field2 = q.box2;
        d.Field3 = q.box3;
        d.Field4 = q.box4;
        const int asked = messages.Count();
        ASSERT_TRUE(form->Rules().ValidateExchange(d)) << messages.LastText().toStdString();
        ASSERT_EQ(messages.Count(), asked) << "a golden QSO raises no question: " << messages.LastText().toStdString();
        if (form->LogFrame().IsDupeQso(d))
            d.Points = 0;
        ASSERT_TRUE(form->LogFrame().WriteContestRecord(0, TContestLogFrame::waInsert, d))
            << form->LogFrame().LastError().toStdString();
    }
};

TEST_P(GoldenCabrillo, MakeCabrilloLogWritesTheGoldenFile)
{
    const TGoldenCase& c = GetParam();
    const QString golden = TestHome::Fixture(QString("contest/rules/golden/") + c.golden);
    QFile goldenFile(golden);
    ASSERT_TRUE(goldenFile.open(QIODevice::ReadOnly)) << golden.toStdString();
    const QByteArray expected = goldenFile.readAll();
    const TCabrilloCheck check = CheckCabrilloFile(golden, c.qsoTemplate);
    EXPECT_TRUE(check.Ok()) << c.golden << ":\n" << check.Errors.join('\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(SaveDefaults(c.own));
    TContestForm::TRulesCreator creator = ModuleCreator(c.module);
    if (c.userContest) {
        const QString file = QDir(Folders.DefinitionsDir).filePath(DefinitionFileName(c.userContest->Name));
        ASSERT_TRUE(c.userContest->Save(file));
        creator = UserContestCreator(file);
    }
    ASSERT_TRUE(creator);
    form = std::make_unique<TContestForm>(config, creator, Links());
    form->StartModule();
    form->UserInfoBox()->setText(c.own.ownExchange);
    form->show();
    const QString logPath = QDir(Folders.ContestLogsDir).filePath(c.logName);
    ASSERT_TRUE(form->NewContestLog(logPath)) << messages.LastText().toStdString();
    for (size_t i = 0; i < c.qsos.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(Log(c, c.qsos[i], c.firstSerial + int(i)));
    // Opened again, the window scores the log from disk.
    ASSERT_TRUE(form->OpenContestLog(logPath)) << messages.LastText().toStdString();
    ASSERT_EQ(form->LogFrame().GetRecordCount(), int(c.qsos.size()));

    TSavingCabrilloViewer viewer(form->Cabrillo());
    const QString& fileName = viewer.fileName;
    TCabrilloDialogDriver dialogs;
    dialogs.captions = c.categories;
    dialogs.soapbox = c.soapbox;
    dialogs.other = [&c](QWidget* modal) {
        auto* exchange = qobject_cast<TGetSSExchange*>(modal);
        if (!exchange)
            return false;
        const QStringList sent = c.ssExchange.split(' ');
        exchange->PrecedenceButton(sent.value(0))->click();
        QTest::keyClicks(exchange->CheckBox(), sent.value(1));
        QTest::mouseClick(exchange->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return true;
    };
    messages.Clear();
    for (TModalResult answer : c.moduleAnswers)
        messages.Answer(answer);
    for (const QString& input : c.moduleInputs)
        messages.Input(input);
    for (const QString& answer : {QString(c.operators), QString("Test Contest Club"), QString(c.own.name),
                                  QString(c.own.address)})
        messages.Input(answer);
    messages.Answer(mrNo);  // no dupes
    form->Action(cmd::contest::MakeCabrillo)->trigger();
    ASSERT_FALSE(fileName.isEmpty()) << messages.LastText().toStdString();
    EXPECT_EQ(fileName, Folders.CabrilloDir + "/" + QFileInfo(c.logName).completeBaseName() + ".log");
    EXPECT_TRUE(dialogs.captions.empty()) << "pickers not asked: " << dialogs.captions.size();
    EXPECT_EQ(messages.Count(), 5 + int(c.moduleAnswers.size() + c.moduleInputs.size()))
        << messages.LastText().toStdString();

    QFile written(fileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << fileName.toStdString();
    const QByteArray actual = written.readAll();
    EXPECT_TRUE(actual == expected) << c.golden << ": " << FirstDifference(expected, actual) << "\nwritten:\n"
                                     << actual.toStdString();
}

// The golden CQ World Wide CW file claims the score its own QSO lines make by the contest's rules, over
// the tests' own reading of cty.csv: the window that writes it byte for byte scores by the rules.
TEST(GoldenCabrilloScore, TheCqWwCwFileClaimsTheScoreOfThePublishedRules)
{
    TCtyReference cty;
    ASSERT_TRUE(cty.Read());
    const TCabrilloCheck check =
        CheckCabrilloFile(TestHome::Fixture("contest/rules/golden/CQWW_CW.log"), CqWwTemplate());
    ASSERT_TRUE(check.Ok()) << check.Errors.join('\n').toStdString();
    TCqWwScore score(cty, check.Tags.value("CALLSIGN").value(0));
    for (const QStringList& f : check.Qsos)
        EXPECT_TRUE(score.Add(f[0], f[7], f[9].toInt())) << "a dupe in the file: " << f.join(' ').toStdString();
    // 18 QSO points; 20 m: USA, Italy, Sicily, zones 5 and 15; 40 m: Germany, African Italy, zones 14
    // and 33; 15 m: Japan, UN HQ, zones 25 and 5; 80 m and 10 m two each.
    EXPECT_EQ(score.QsoPoints(), 18);
    EXPECT_EQ(score.Countries() + score.Zones(), 17);
    EXPECT_EQ(check.Tags.value("CLAIMED-SCORE"), QStringList{QString::number(score.Claimed())});
}

INSTANTIATE_TEST_SUITE_P(Modules, GoldenCabrillo, ::testing::ValuesIn(GoldenCases()),
                         [](const ::testing::TestParamInfo<TGoldenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexta::test
