// The log searches: the Search menu, the grid's popup searches and the filters other windows apply
// through the logbook. Each narrows the current page's log to the QSOs that match one value, until the
// search is cleared; call searches may go through the call index into the search results instead.
#pragma once

#include <QString>

#include <optional>

namespace vexta {

class ILogSearchPickers;
class TLogInterface;

// What a search needs of the logbook window.
class ILogSearchHost {
public:
    virtual ~ILogSearchHost() = default;
    virtual TLogInterface& SearchFrame() = 0;  // the current page's frame
    virtual void SearchStatusChanged() = 0;    // the status bar follows the filter
    virtual void FocusGrid() = 0;
    virtual bool SearchInResults() = 0;        // the user configuration's call-search choice
    virtual ILogSearchPickers* SearchPickers() = 0;  // nullptr: state and country searches end with 0
    virtual QString UserFieldLabel(int n) = 0;  // the entry panel's label of user field n (1..5)
    virtual void SendCommand(int code) = 0;
    // The date range dialog: its result (QDialog::Accepted, Rejected or TEnterDate::AllDates) and, on
    // OK, the range; nothing when a date in it was refused.
    struct TDateAnswer {
        int Result = 0;
        QString Start, End;  // dates as the filter writes them
        bool SingleDate = false;
    };
    virtual std::optional<TDateAnswer> AskDateRange(const QString& dateFormat) = 0;
};

class TLogSearch {
public:
    enum TKind {
        skClear = 0, skCall = 1, skDate = 2, skState = 3, skCountry = 4, skGrid = 5, skCounty = 6,
        skPartialCall = 7, skZone = 8, skPrefecture = 9, skUser1 = 10, skUser5 = 14, skExpression = 16
    };

    explicit TLogSearch(ILogSearchHost& host) : host_(host) {}

    // The count of matching records; 0 when none, refused or cancelled. Kind 16 applies Caption as it is.
    int SearchLog(int kind, const QString& caption = {}, const QString& fieldName = {});
    int ApplyFilter(const QString& expression);
    void ClearFilter();
    void FastSearchCall(const QString& call);
    void SearchField(const QString& fieldName, const QString& value);
    // "Fast Call Search" / "Partial Call Search" through the call index into the search results.
    int FastCallSearchDialog(bool partial)
    {
        return FastCallDialog(partial ? QStringLiteral("Partial Call Search") : QStringLiteral("Fast Call Search"), partial);
    }

    // The partial-call filter of a frame: records whose call contains the text (case matters).
    static int FilterPartialCall(TLogInterface& frame, const QString& text);
    // A text as the filter expressions quote it.
    static QString Quoted(const QString& text);
    // The kind of a Search menu command, -1 for another code.
    static int KindOfCommand(int code);
    // The expression a kind makes of the user's text (kinds 1, 3..6, 8..14).
    static QString FieldFilter(int kind, const QString& text);

private:
    // An input box: caption + " Entry", prompt caption + ":"; the text upper-cased; nothing when
    // cancelled or empty.
    std::optional<QString> AskText(const QString& caption);
    int FastCallDialog(const QString& caption, bool partial);
    QString BuildFilter(int kind, const QString& caption, bool& cancelled);
    int CommonEnd();

    ILogSearchHost& host_;
};

}  // namespace vexta
