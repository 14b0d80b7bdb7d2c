// A scripted host for the rule modules: the contest window's configuration and multipliers, the
// supplied country table, an own station, scripted answers to the "Correct it now?" questions and to
// the category pickers, and a record of what the module showed, focused, scored and wrote.
#pragma once

#include "contest/CabrilloWriter.h"
#include "contest/ContestConfig.h"
#include "contest/ContestData.h"
#include "contest/ContestForm.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestLogIndex.h"
#include "contest/ContestWindow.h"
#include "contest/ExchangeKeys.h"
#include "contest/Mults.h"
#include "contest/rules/RulesHost.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CountryInfo.h"
#include "core/SuppliedData.h"
#include "core/UsStates.h"
#include "platform/ProgramDir.h"

#include <QColor>
#include <QDate>
#include <QDialog>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <ostream>

// Readable texts in the failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vexta::test {

// The window as the rules call it: band and mode of the entry line, previous exchanges, and the
// Cabrillo tables as they are filled.
struct TRulesWindowDouble : IContestWindow {
    std::uint8_t band = 8, mode = 1;
    std::map<QString, TContestData> previous;  // by call
    std::vector<std::pair<int, int>> cabrilloFields;
    std::vector<std::pair<QString, int>> cabrilloTexts;
    int written = 0, inits = 0, applies = 0, layouts = 0;
    // What the window's own set-up does with the multiplier list.
    TContestConfig* config = nullptr;
    TMults* mults = nullptr;
    IContestRules* rules = nullptr;

    std::uint8_t GetCurrentBand() override { return band; }
    std::uint8_t GetCurrentMode() override { return mode; }
    void UpdateMultStatus(const QString&, const QString&) override {}
    bool LookupPreviousExchange(const QString& call, TContestData& data) override
    {
        auto it = previous.find(call);
        if (it == previous.end())
            return false;
        data.Field1 = it->second.Field1;
        data.Field2 = it->second.Field2;
        data.Field3 = it->second.Field3;
        data.Field4 = it->second.Field4;
        if (!it->second.Zone.isEmpty())
            data.Zone = it->second.Zone;
        return true;
    }
    void GetMasterField(int, QString&) override {}
    void ClearEntry() override {}
    void ApplyContestConfig() override { ++applies; }
    void ApplyEntryLayout() override { ++layouts; }
    bool OpenContestLog(const QString&) override { return false; }
    void PostCommand(int) override {}
    void AddCabrilloField(int code, int column) override { cabrilloFields.push_back({code, column}); }
    void AddCabrilloText(const QString& text, int column) override { cabrilloTexts.push_back({text, column}); }
    void WriteCabrilloLog() override { ++written; }
    TCabrilloWriter cabrillo;
    TCabrilloWriter& Cabrillo() override { return cabrillo; }
    void InitContestBase() override
    {
        ++inits;
        if (!config || !mults)
            return;
        mults->ClearValidMults();
        if (config->UseStates) {
            QStringList states = UsStateAbbrevs();
            if (config->ExcludeAKHI) {
                states.removeAll("AK");
                states.removeAll("HI");
            }
            mults->SetValidMults(states);
        }
        else if (config->UseSections)
            mults->LoadValidMults("Section.lst");
        if (config->IncludeDC)
            mults->AddValidMult("DC");
        if (config->ExtraMultCount > 0 && rules)
            rules->LoadExtraMultipliers();
    }
    void ArrangePanelsBase() override {}
    void ShowMultiplierStatusBase() override {}
    void ClassifySpotBase(const TCallBandMode&, const QString&) override {}
    void LogAfterScroll() override {}
    void ShowBandMap() override {}
    void ShowContestSpots() override {}
    void ShowPartials() override {}
};

class TRulesTestHost : public IRulesHost {
public:
    TContestConfig config;
    TContestIdentity identity;
    TMults mults{config};
    TRulesWindowDouble window;
    TOwnStation own;
    QString ownCountry;
    QString defaultState;  // the own state where SetOwn is given none
    std::unique_ptr<TCountryInfo> countries;

    std::deque<bool> answers;        // Yes / No of the next questions; No when none is left
    QStringList questions, errors;
    std::vector<int> focused;
    std::map<int, QString> boxes;
    TContestData record;
    QStringList enteredCalls;
    bool logOpen = false;
    QString logName;
    std::map<int, TBandScoreRows> totals;  // by group
    int recordNumber = 0;
    int scoreRows = 7;
    std::map<std::pair<int, int>, QString> cells;
    QString claimed;
    bool neededShown = true;
    QStringList needed;
    std::vector<int> defaultsShown;
    // Answers of the category pickers in order; the picker's Cancel when none is left.
    std::deque<int> categories;
    std::vector<std::pair<TCategoryKind, QList<int>>> asked;
    TCabrilloHeader header;
    std::function<void()> onDefaults;  // what the operator does in the Contest Defaults
    // What the operator does in a module's dialog: its result (Rejected when not set).
    std::function<int(QDialog&)> onDialog;
    int dialogs = 0, shown = 0;
    IExchangeKeys* exchangeKeys = nullptr;
    bool autoParse = false;
    std::map<QString, QString> gridTitles;
    // Information questions and input boxes as they were put; answers in order (No, and Cancel, when
    // none is left).
    QStringList informations, inputPrompts;
    std::deque<bool> informationAnswers;
    std::deque<std::optional<QString>> inputs;
    QStringList soapbox;
    struct TShownText {
        QString title, fileName;
        QStringList lines;
    };
    std::vector<TShownText> texts;
    QDate today{2024, 6, 15};
    QColor callBase, callText;
    bool manualBand = false;
    // The log as the frame keeps it: its rows and their index.
    TContestLogIndex index;
    std::vector<TContestData> rows;
    int shownRow = -1;
    QStringList scoreRowTitles, scoreColumnTitles;
    int cancels = 0;
    QString fixedTime;
    QStringList pickNames, pickAbbreviations;
    std::vector<TContestData> liveQsos;  // the log's rows as AnyLiveQso walks them
    std::map<QString, QStringList> panels;

    TRulesTestHost()
    {
        window.config = &config;
        window.mults = &mults;
    }
    // The supplied country table, and the own station from its call.
    void Open()
    {
        ASSERT_TRUE(InitDataFolders());
        ASSERT_TRUE(InstallSuppliedFile("CountryList.db"));
        ASSERT_TRUE(InstallSuppliedFile("Section.lst"));
        countries = std::make_unique<TCountryInfo>();
        ASSERT_TRUE(countries->OpenTable("CountryList.db"));
        CountryInfo = countries.get();
    }
    ~TRulesTestHost() override { CountryInfo = nullptr; }
    void SetOwn(const QString& call, const QString& cqZone = {}, const QString& ituZone = {},
                const QString& state = {})
    {
        TCountryData data;
        countries->LookupStation(call, data);
        own.Call = call;
        own.CqZone = cqZone.isEmpty() ? data.CqZone : cqZone;
        own.ItuZone = ituZone.isEmpty() ? data.ItuZone : ituZone;
        own.State = state.isEmpty() ? defaultState : state;
        own.DxccNumber = data.DxccNumber;
        own.Continent = data.Continent;
        ownCountry = data.Country;  // the Contest Defaults' country, a DXCC entity's name
    }
    // A QSO as the window hands it to ValidateExchange: call, band, mode, country, reports and boxes.
    TContestData Qso(const QString& call, int band, int mode, const QString& box1 = {}, const QString& box2 = {})
    {
        TContestData d;
        d.Call = call;
        d.Band = std::uint8_t(band);
        d.Mode = std::uint8_t(mode);
        d.Sent = d.Rcvd = "599";
        TCountryData country;
        if (countries->LookupStation(call, country, config.Countries()) == 1) {
            d.Country = country.Country;
            d.DxccNumber = country.DxccNumber;
            d.Prefix = country.Prefix;
        }
        d.Field1 = box1;
        d.Field2 = box2;
        d.UserInfo = boxes[fcUserInfo];
        return d;
    }

    IContestWindow& Window() override { return window; }
    TContestConfig& Config() override { return config; }
    TContestIdentity& Identity() override { return identity; }
    TMults& Mults() override { return mults; }
    // As the window's host: the own country's name only where the contest counts the WAE list.
    TOwnStation OwnStation() override
    {
        TOwnStation station = own;
        if (config.WaeCountries && station.Country.isEmpty())
            station.Country = ownCountry;
        return station;
    }
    int LookupCall(const QString& call, TCountryData& data) override
    {
        return call.isEmpty() ? 0 : countries->LookupStation(call, data, config.Countries());
    }
    bool LookupCountryName(const QString& name, TCountryData& data) override
    {
        return countries->LookupCountryName(name, data);
    }
    bool AskYesNo(const QString& question) override
    {
        questions << question;
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void ShowError(const QString& text) override { errors << text; }
    void ShowContestDefaults(int focusBox) override
    {
        defaultsShown.push_back(focusBox);
        if (onDefaults)
            onDefaults();
    }
    int ExecDialog(QDialog& dialog) override
    {
        ++dialogs;
        return onDialog ? onDialog(dialog) : int(QDialog::Rejected);
    }
    void ShowWindow() override { ++shown; }
    bool AskInformation(const QString& question) override
    {
        informations << question;
        if (informationAnswers.empty())
            return false;
        const bool yes = informationAnswers.front();
        informationAnswers.pop_front();
        return yes;
    }
    bool InputText(const QString& title, const QString& prompt, QString& text) override
    {
        inputPrompts << title + ": " + prompt;
        if (inputs.empty() || !inputs.front()) {
            if (!inputs.empty())
                inputs.pop_front();
            return false;
        }
        text = *inputs.front();
        inputs.pop_front();
        return true;
    }
    QStringList AskSoapbox() override { return soapbox; }
    void ShowText(const QString& title, const QString& fileName, const QStringList& lines) override
    {
        texts.push_back({title, fileName, lines});
    }
    QDate TodayUtc() override { return today; }
    void SetCallBoxColors(const QColor& base, const QColor& text) override
    {
        callBase = base;
        callText = text;
    }
    void SetManualBandSource() override { manualBand = true; }
    const TContestLogIndex& LogIndex() override { return index; }
    bool ReadLogRow(int row, TContestData& data) override
    {
        if (row < 0 || row >= int(rows.size()))
            return false;
        data = rows[size_t(row)];
        return true;
    }
    void ShowLogRow(int row) override { shownRow = row; }
    void SetScoreLayout(const QStringList& rowTitles, const QStringList& columnTitles) override
    {
        scoreRowTitles = rowTitles;
        scoreColumnTitles = columnTitles;
        scoreRows = int(rowTitles.size());
        cells.clear();
    }
    // A QSO added to the log: a row and its index entry as the log frame makes them (a voided row blank).
    void AddLogRow(const TContestData& data)
    {
        rows.push_back(data);
        TIndexRow row;
        const bool voided = data.Points < 0;
        row.Call = voided ? IndexBlank : data.Call;
        row.Band = voided ? IndexBlank : BandCodeToNumberText(data.Band);
        row.Mode = voided ? IndexBlank : IndexModeOf(data.Mode);
        row.Mult1 = voided || data.Multiplier1.isEmpty() ? IndexBlank : data.Multiplier1;
        row.Mult2 = voided || data.Multiplier2.isEmpty() ? IndexBlank : data.Multiplier2;
        row.Points = QString::number(data.Points);
        row.Sync = data.Sync;
        row.BandCode = data.Band;
        row.Qso = data.Qso;
        index.Append(row);
    }
    void SetExchangeKeys(IExchangeKeys* keys) override { exchangeKeys = keys; }
    bool AutoParse() override { return autoParse; }
    void SetGridColumnTitle(const QString& field, const QString& title) override { gridTitles[field] = title; }
    void CancelEntry() override { ++cancels; }
    QString FixedSentTime() override { return fixedTime; }
    void AddPickItem(const QString& name, const QString& abbreviation) override
    {
        pickNames << name;
        pickAbbreviations << abbreviation;
    }
    bool AnyLiveQso(const std::function<bool(const TContestData&)>& match) override
    {
        for (const TContestData& qso : liveQsos)
            if (qso.Points >= 0 && match(qso))
                return true;
        return false;
    }
    void ShowListPanel(const QString& title, const QStringList& names) override { panels[title] = names; }
    QString BoxText(int fieldCode) override { return boxes[fieldCode]; }
    void SetBoxText(int fieldCode, const QString& text) override { boxes[fieldCode] = text; }
    void FocusBox(int fieldCode) override { focused.push_back(fieldCode); }
    TContestData& ActiveRecord() override { return record; }
    void EnterCall(const QString& call) override { enteredCalls << call; }
    bool IsLogOpen() override { return logOpen; }
    QString LogFileName() override { return logName; }
    TBandScoreRows BandTotals(int group) override { return totals[group]; }
    int CurrentRecordNumber() override { return recordNumber; }
    int ScoreRowCount() override { return scoreRows; }
    void SetScoreCell(int row, int column, const QString& text) override { cells[{row, column}] = text; }
    void SetClaimedScore(const QString& score) override { claimed = score; }
    void ShowNeededList(const QStringList* names) override { needed = names ? *names : QStringList(); }
    bool IsNeededListShown() override { return neededShown; }
    int PickCategory(TCategoryKind kind, const QList<int>& allowed) override
    {
        asked.push_back({kind, allowed});
        if (categories.empty())
            return CategoryCancelCode(kind);
        const int code = categories.front();
        categories.pop_front();
        return code;
    }
    void SetCabrilloHeader(const TCabrilloHeader& h) override { header = h; }

    // Opens a log of that name (its mode is read from it).
    void OpenLog(const QString& name)
    {
        logOpen = true;
        logName = name;
    }
    QString Cell(int row, int column) { return cells[{row, column}]; }
};

// One entry line's boxes as a module's key handlers see them, and the keys typed into them as the line
// hands them over (its own handling has let them through): a key the module does not drop is typed at
// the end of the box it was pressed in; its release goes to the box focused by then.
struct TEntryBoxesDouble : IEntryBoxes {
    std::map<int, QString> texts;
    int focus = fcField1;
    QString BoxText(int fieldCode) override { return texts[fieldCode]; }
    void SetBoxText(int fieldCode, const QString& text) override { texts[fieldCode] = text; }
    void FocusBox(int fieldCode) override { focus = fieldCode; }
    // Types the text key by key into the focused box.
    void Type(IExchangeKeys& keys, const QString& text)
    {
        for (QChar c : text) {
            const int box = focus;
            const TExchangeKey key{box, c == '\b' ? int(Qt::Key_Backspace) : int(c.toUpper().unicode()), QString(c)};
            if (!keys.ExchangeKeyPress(*this, key)) {
                if (c == '\b')
                    texts[box].chop(1);
                else
                    texts[box] += c;
            }
            // The release goes to the box that has the focus by then.
            keys.ExchangeKeyUp(*this, {focus, key.Key, key.Text});
        }
    }
};

// One row of a module's table of exchange cases.
struct TExchangeCase {
    const char* name;
    const char* own;   // own call
    const char* call;  // worked call
    int band, mode;
    QString box1, box2;
    std::vector<bool> answers;  // Yes / No to the questions, in order
    bool accepted;
    QString question;           // the question asked (empty: none)
    int points;
    QString mult1, mult2, zone, field1, field2;
};

// Runs a table of exchange cases through a fresh module of the type each, on one host; prepare sets the
// module up (a log, its mode) before the case's QSO is validated.
template <class TModule>
void RunExchangeCases(TRulesTestHost& host, const std::vector<TExchangeCase>& cases,
                      const std::function<void(TModule&)>& prepare = {})
{
    for (const TExchangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetOwn(c.own);
        TModule module(host);
        host.window.rules = &module;
        module.InitContest();
        host.window.mode = std::uint8_t(c.mode);
        host.window.band = std::uint8_t(c.band);
        if (prepare)
            prepare(module);
        host.questions.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        // The entry line as the look-up left it: its record and, for the modules that show it there,
        // the multiplier in the mult box.
        TContestData d = host.Qso(c.call, c.band, c.mode, c.box1, c.box2);
        module.GetCallMultipliers(c.call, d);
        host.boxes[fcMultBox] = d.Mult1Field == fcMultBox   ? d.Multiplier1
                                : d.Mult2Field == fcMultBox ? d.Multiplier2
                                                            : QString();
        d.Field1 = c.box1;
        d.Field2 = c.box2;
        EXPECT_EQ(module.ValidateExchange(d), c.accepted);
        EXPECT_EQ(host.questions.join(" | "), c.question);
        if (c.accepted) {
            EXPECT_EQ(d.Points, c.points);
            EXPECT_EQ(d.Multiplier1, c.mult1);
            EXPECT_EQ(d.Multiplier2, c.mult2);
            EXPECT_EQ(d.Zone, c.zone);
            EXPECT_EQ(d.Field1, c.field1);
            EXPECT_EQ(d.Field2, c.field2);
        }
        host.window.rules = nullptr;
    }
}

}  // namespace vexta::test
