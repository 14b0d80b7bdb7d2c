// What a contest rule module asks of its surroundings: the contest window's configuration, log and
// entry line, the own station of the Contest Defaults, the country service, the questions it puts to
// the operator, the score display and the Cabrillo writer with its category pickers. The contest window
// is the real host (TFormRulesHost); tests script one, so every module runs without a screen.
#pragma once

#include "contest/CabrilloCategories.h"
#include "contest/CabrilloWriter.h"
#include "contest/ContestLogIndex.h"
#include "contest/ContestScoreTable.h"
#include "core/CountryData.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QColor;
#include <functional>

class QDialog;

namespace vexta {

class IContestWindow;
class IExchangeKeys;
class TMults;
struct TContestConfig;
struct TContestData;
struct TContestIdentity;

// The own station as the rules see it (the Contest Defaults).
struct TOwnStation {
    QString Call, State, Section, CqZone, ItuZone, Name, Address, Club;  // the boxes' texts
    QString Station;  // the station's call, when it is not the operator's
    int DxccNumber = 0;
    ContinentCode Continent = 8;
    // The own country's name where the contest counts the WAE list's countries (Sicily and Italy share
    // a DXCC number there but are two countries); empty where the DXCC number alone tells.
    QString Country;

    // A worked station of the own country (by the contest's country list).
    bool SameCountry(const TCountryData& worked) const
    {
        return worked.DxccNumber == DxccNumber &&
               (Country.isEmpty() || worked.Country.compare(Country, Qt::CaseInsensitive) == 0);
    }
};

// The Cabrillo category questions (TCategoryKind) and the codes that mean Cancel (CategoryCancelCode):
// contest/CabrilloCategories.h.

// What a module sets before the writer runs: the contest word, the category codes and the number
// columns.
struct TCabrilloHeader {
    QString Contest;
    int Operator = 0, Band = 0, Power = 0, Mode = 0;
    int Overlay = 5;  // none
    int RecordNumberColumn = 0;  // 0: no record-number column
    // The sent serial stored with each QSO at that column (its record number when none was stored);
    // 0: none.
    int SerialColumn = 0;
    int QsoNumberWidth = 0;
    bool QsoNumberZeroPad = false;
    // Header lines of the contest's own after the category lines.
    QStringList HeaderExtra;
    // The fields written right-aligned or with a text for an empty field.
    std::vector<TCabrilloFieldFormat> FieldFormats;
};

class IRulesHost {
public:
    virtual ~IRulesHost() = default;

    virtual IContestWindow& Window() = 0;
    virtual TContestConfig& Config() = 0;
    virtual TContestIdentity& Identity() = 0;
    virtual TMults& Mults() = 0;

    // --- Own station and country service -------------------------------------------------------------
    virtual TOwnStation OwnStation() = 0;
    // TCountryInfo::LookupStation: 0 nothing, 1 country (a call is never read as a grid square).
    virtual int LookupCall(const QString& call, TCountryData& data) = 0;
    virtual bool LookupCountryName(const QString& name, TCountryData& data) = 0;

    // --- Questions -----------------------------------------------------------------------------------
    // An error box with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& question) = 0;
    virtual void ShowError(const QString& text) = 0;
    // Shows the Contest Defaults modally, the focus in one of its boxes (TContestDefaults::TBox).
    virtual void ShowContestDefaults(int focusBox) = 0;
    // Runs one of the module's own dialogs modally: QDialog::Accepted or QDialog::Rejected.
    virtual int ExecDialog(QDialog& dialog) = 0;
    // An information box with Yes and No; true for Yes.
    virtual bool AskInformation(const QString& question) = 0;
    // An input box: text holds the proposed text and, on OK, the typed one; false on Cancel.
    virtual bool InputText(const QString& title, const QString& prompt, QString& text) = 0;
    // The soapbox memo ("Soapbox (Comments):"): its lines, none on Cancel.
    virtual QStringList AskSoapbox() = 0;
    // Shows a text in the program's text viewer, which proposes the file name when it is saved.
    virtual void ShowText(const QString& title, const QString& fileName, const QStringList& lines) = 0;
    // Today's date in UTC, as every logging date is.
    virtual QDate TodayUtc() = 0;

    // --- The active entry line -----------------------------------------------------------------------
    // The box of a field code: 4 mult box, 6 country box, 15 own exchange, 21..24 exchange boxes,
    // 40 call box.
    virtual QString BoxText(int fieldCode) = 0;
    virtual void SetBoxText(int fieldCode, const QString& text) = 0;
    virtual void FocusBox(int fieldCode) = 0;
    virtual TContestData& ActiveRecord() = 0;
    // The call box takes the call and is processed as when the operator leaves it, keeping the focus;
    // the window is shown.
    virtual void EnterCall(const QString& call) = 0;
    // Shows the contest window (a word taken from a digital terminal).
    virtual void ShowWindow() = 0;
    // The module's handling of the keys typed into the exchange boxes of both lines (nullptr: none);
    // the module stays its owner and clears it before it goes.
    virtual void SetExchangeKeys(IExchangeKeys* keys) = 0;
    // Whether "&Auto Parse Exchange" is ticked.
    virtual bool AutoParse() = 0;
    // A design column of the QSO grid (by its field name) gets another title.
    virtual void SetGridColumnTitle(const QString& field, const QString& title) = 0;
    // The call box's colours (the window colour for a plain call).
    virtual void SetCallBoxColors(const QColor& base, const QColor& text) = 0;
    // Both entry lines take their band from the band box ("Manual"), not from a radio.
    virtual void SetManualBandSource() = 0;
    // Cancels the active line's entry as the Cancel button does.
    virtual void CancelEntry() = 0;
    // The own UTC time ("hhmm") that the "^" macro sent in this QSO's exchange; empty when none was sent.
    virtual QString FixedSentTime() = 0;
    // The window's multiplier pick list (beside the box of MultFieldId) takes a name and its abbreviation.
    virtual void AddPickItem(const QString& name, const QString& abbreviation) = 0;

    // --- The log -------------------------------------------------------------------------------------
    virtual bool IsLogOpen() = 0;
    virtual QString LogFileName() = 0;
    // Group 1 CW, 2 SSB, 3 digital, 4 all modes.
    virtual TBandScoreRows BandTotals(int group) = 0;
    // The record number of the log's current row (0 for none).
    virtual int CurrentRecordNumber() = 0;
    // The log's in-memory index, one entry per row in log order: its pooled rows, read as the dupe and
    // partial checks read them (the rows of a cut call, text numbers), not copied.
    virtual const TContestLogIndex& LogIndex() = 0;
    // Reads the QSO of an index row (0-based) without moving the log; false when there is none.
    virtual bool ReadLogRow(int row, TContestData& data) = 0;
    // The log grid moves to an index row.
    virtual void ShowLogRow(int row) = 0;
    // Whether a QSO of the log that is not voided matches.
    virtual bool AnyLiveQso(const std::function<bool(const TContestData&)>& match) = 0;

    // --- Score display -------------------------------------------------------------------------------
    // The score grid laid out by the module: its row and column titles, every cell empty.
    virtual void SetScoreLayout(const QStringList& rows, const QStringList& columns) = 0;
    virtual int ScoreRowCount() = 0;
    virtual void SetScoreCell(int row, int column, const QString& text) = 0;
    virtual void SetClaimedScore(const QString& score) = 0;
    // nullptr or an empty list empties the needed-multiplier list.
    virtual void ShowNeededList(const QStringList* names) = 0;
    virtual bool IsNeededListShown() = 0;
    // A list panel of the module's own above the score box ("Needed Continents"), made on first use;
    // it shows the names.
    virtual void ShowListPanel(const QString& title, const QStringList& names) = 0;

    // --- Cabrillo ------------------------------------------------------------------------------------
    // The chosen code, or CategoryCancelCode(kind).
    virtual int PickCategory(TCategoryKind kind, const QList<int>& allowed) = 0;
    virtual void SetCabrilloHeader(const TCabrilloHeader& header) = 0;
};

}  // namespace vexta
