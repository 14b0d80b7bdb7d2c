// The Cabrillo writer of the contest window: the rule module chooses the categories, names the contest
// and lays out its columns here; Write then asks the log data, walks the log and hands the finished
// Cabrillo 2.0 text to the viewer, which proposes CabrilloDir/<log base name>.log for it.
//
// QSO lines are 90 columns wide; each value goes to its column, and one that would run into the next
// value pushes that value (and the later ones, as needed) right, one blank between, so no value is cut.
// Dupes are decided by the contest's dupe test (an earlier QSO of the call under the dupe rule), not by
// their points, so 0-point QSOs that count stay; voided QSOs are never written. A cancelled picker, a
// cancelled question or a walk cancelled midway gives no text at all.
#pragma once

#include "contest/CabrilloCategories.h"
#include "contest/ContestData.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace vexta {

class IProgress;
class IProgressFactory;
class TContestLogFrame;
class TEditor;

// The own station as the header needs it (from the Contest Defaults).
struct TCabrilloStation {
    int ContestId = 0;
    QString Call, Section, State, Club, Name, Address;
    QString County;  // the QTH of a California station in the QSO parties
};

// How a field of the QSO line is written: right-aligned in Width columns (0: as it is), and Empty in
// place of an empty field, so that every later value keeps its column for a log checker.
struct TCabrilloFieldFormat {
    int Code = 0;  // ContestFieldCode
    int Width = 0;
    QString Empty;
};

// The answers to the writer's questions.
struct TCabrilloAnswers {
    QString Operators, Club, Name, Address;  // upper case
    QStringList Soapbox;
    bool ShowDupes = false;
};

class TCabrilloWriter {
public:
    static constexpr int MaxTableEntries = 10;
    static constexpr int LineWidth = 90;

    struct TColumn {
        int Code = 0;  // ContestFieldCode
        int Column = 0;
    };
    struct TLiteral {
        QString Text;
        int Column = 0;
    };
    using TViewer = std::function<void(const QString& title, const QString& fileName, const QStringList& lines)>;
    using TSoapboxAsker = std::function<QStringList()>;

    TCabrilloWriter();
    // The default viewer remembers the text viewer it used: no copies.
    TCabrilloWriter(const TCabrilloWriter&) = delete;
    TCabrilloWriter& operator=(const TCabrilloWriter&) = delete;

    // --- What the module sets ------------------------------------------------------------------------
    int OperatorCategory = 0, BandCategory = 0, PowerCategory = 0, ModeCategory = 0;
    int OverlayCategory = NoOverlayCategory;
    int TimeCategory = 0;
    QString CabrilloContest;
    QString ClaimedScore;
    QStringList CabrilloHeaderExtra;
    int RecordNumberColumn = 0;  // 0: no record numbers
    int SerialColumn = 0;        // the stored sent serial (the record number for none); 0: none
    int QsoNumberWidth = 0;      // 0: numbers not filled
    bool QsoNumberZeroPad = false;
    std::vector<TCabrilloFieldFormat> FieldFormats;

    // "&Make Cabrillo Log" starts here: both tables emptied, no picker cancelled yet.
    void BeginMakeLog();
    // Ignored beyond MaxTableEntries entries.
    void AddCabrilloField(int code, int column);
    void AddCabrilloText(const QString& text, int column);
    const std::vector<TColumn>& Columns() const { return columns_; }
    const std::vector<TLiteral>& Literals() const { return literals_; }

    // The category pickers as the modules ask them: the chosen code, or the picker's cancelled code,
    // after which Write writes nothing.
    int PickCategory(TCategoryKind kind, TCategorySet allowed);
    int PickOperatorCategory(TCategorySet allowed) { return PickCategory(TCategoryKind::Operator, allowed); }
    int PickPowerCategory(TCategorySet allowed) { return PickCategory(TCategoryKind::Power, allowed); }
    int PickTimeCategory(TCategorySet allowed) { return PickCategory(TCategoryKind::Time, allowed); }
    int PickBandCategory(TCategorySet allowed) { return PickCategory(TCategoryKind::Band, allowed); }
    int PickModeCategory(TCategorySet allowed) { return PickCategory(TCategoryKind::Mode, allowed); }
    int PickOverlayCategory(TCategorySet allowed) { return PickCategory(TCategoryKind::Overlay, allowed); }
    bool PickerCancelled() const { return pickerCancelled_; }

    // --- The parts of the file -----------------------------------------------------------------------
    // START-OF-LOG to CLAIMED-SCORE.
    QStringList HeaderLines(const TCabrilloStation& station) const;
    // OPERATORS, CLUB, NAME, ADDRESS and the SOAPBOX lines.
    static QStringList AnswerLines(const TCabrilloAnswers& answers);
    QString QsoLine(const TContestData& qso, int recordNumber, const QString& ownCall) const;
    // The whole file from the open log; nothing when the walk was cancelled or a QSO could not be read
    // (then *error says which).
    std::optional<QStringList> BuildLog(TContestLogFrame& log, const TCabrilloStation& station,
                                        const TCabrilloAnswers& answers, IProgress* progress,
                                        QString* error = nullptr) const;

    // --- The command ---------------------------------------------------------------------------------
    // The four "Log Data" questions, the soapbox and the dupe question; false on Cancel.
    bool AskAnswers(const TCabrilloStation& station, TCabrilloAnswers& answers) const;
    // Asks, walks the log (progress from the factory, the program's dialog without one) and shows the
    // text; false when nothing was shown.
    bool Write(TContestLogFrame& log, const TCabrilloStation& station, IProgressFactory* progress = nullptr);

    // The viewer (the program's text editor unless replaced) and the soapbox dialog (tests).
    void SetViewer(TViewer viewer) { viewer_ = std::move(viewer); }
    void SetSoapboxAsker(TSoapboxAsker asker) { soapbox_ = std::move(asker); }
    // What they do, for a module's own report.
    void ShowText(const QString& title, const QString& fileName, const QStringList& lines) const
    {
        viewer_(title, fileName, lines);
    }
    QStringList AskSoapbox() const { return soapbox_(); }

    // The own station from the Contest Defaults.
    static TCabrilloStation StationFromDefaults(int contestId, const QString& county);
    // CabrilloDir/<base name of the log>.log.
    static QString ProposedFileName(const QString& logFile);
    // The file pattern under which "&View Cabrillo Log" lists a module's files.
    static QString FilePattern(const QString& logPrefix) { return logPrefix + "*.log"; }
    // "&View Cabrillo Log": a file of CabrilloDir picked and shown in the text viewer.
    void ViewCabrilloLog(QWidget* parent, const QString& contestName, const QString& logPrefix);
    // The contest window closes: the text viewer goes with it while it still shows what this writer put
    // there (a text not saved yet asks first, as the viewer does); showing another window's text, it stays.
    void CloseViewer();

private:
    // A field's text as stored, and as the line writes it (FieldFormats applied).
    QString StoredFieldText(const TContestData& qso, int code) const;
    QString FieldText(const TContestData& qso, int code) const;
    QString Padded(int number) const;

    std::vector<TColumn> columns_;
    std::vector<TLiteral> literals_;
    bool pickerCancelled_ = false;
    // The program's text viewer (null without one), remembered with the title this writer gives it.
    TEditor* TakeViewer(const QString& title);

    TViewer viewer_;
    TSoapboxAsker soapbox_;
    QPointer<TEditor> shownIn_;
    QString shownTitle_;
};

// A value of a fixed-column line and its 1-based start column.
struct TPlacedText {
    int Column = 0;
    QString Text;
};
// Lays the values into a line of width blanks in column order. A value that would run into the one
// before it starts one blank after that one, so nothing is cut (the line grows when it must); a value's
// leading blanks place it but are not written.
QString PlaceColumns(std::vector<TPlacedText> values, int width);

// The Cabrillo word of a band in the frequency column ("1800" .. "28000", "50" .. "24G"); empty for a
// band it has none for.
QString CabrilloBandText(int band);
// "CW", "RY" for RTTY, "DG" for the other digital modes, else "PH".
QString CabrilloModeText(int mode);

}  // namespace vexta
