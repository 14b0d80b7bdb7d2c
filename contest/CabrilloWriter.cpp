/*
 * Builds the Cabrillo text of the open contest log and shows it in the program's text editor. A
 * rule module calls BeginMakeLog, picks categories and fills the column tables and formats. Write
 * then asks for the log data, and BuildLog joins HeaderLines, AnswerLines and one QsoLine per
 * written record, each laid out by PlaceColumns. A cancelled picker sets a flag that blocks Write
 * until the next BeginMakeLog, and the writer remembers the editor and title it used so
 * CloseViewer closes only that editor while it still carries that title.
 */
#include "contest/CabrilloWriter.h"

#include "contest/ContestDefaults.h"
#include "contest/ContestLogFrame.h"
#include "contest/MakeLogs.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Editor.h"
#include "core/GetMemo.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "logbook/LogInterfaceProgress.h"
#include "platform/FileDialogs.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace vexta {
namespace {

// Both a built log and a viewed file get this title, which CloseViewer compares against.
const char* const kViewerTitle = "Cabrillo Log Viewer";

// Null when the registry has no editor window or that window is not a TEditor.
TEditor* ProgramEditor()
{
    return dynamic_cast<TEditor*>(Windows().Get(TWindowId::Editor));
}

// The label goes above the memo's own widgets only when its layout is a QVBoxLayout; anything but
// OK yields an empty list.
QStringList AskSoapboxLines()
{
    TGetMemo memo;
    memo.setWindowTitle("Soapbox");
    if (auto* layout = qobject_cast<QVBoxLayout*>(memo.layout()))
        layout->insertWidget(0, new QLabel("Soapbox (Comments):", &memo));
    memo.exec();
    return memo.result() == QDialog::Accepted ? memo.Lines() : QStringList();
}

}  // namespace

// HF bands are written as kHz figures, 6 m to 902 as MHz, and higher ones with a G suffix. A band
// not listed gives empty, which QsoLine pads to five blanks that PlaceColumns skips, leaving the
// column blank.
QString CabrilloBandText(int band)
{
    switch (band) {
    case bc160m: return QStringLiteral("1800");
    case bc80m: return QStringLiteral("3500");
    case bc40m: return QStringLiteral("7000");
    case bc20m: return QStringLiteral("14000");
    case bc15m: return QStringLiteral("21000");
    case bc10m: return QStringLiteral("28000");
    case bc6m: return QStringLiteral("50");
    case bc2m: return QStringLiteral("144");
    case bc222: return QStringLiteral("222");
    case bc432: return QStringLiteral("432");
    case bc902: return QStringLiteral("902");
    case bc1296: return QStringLiteral("1.2G");
    case bc2304: return QStringLiteral("2.3G");
    case bc3456: return QStringLiteral("3.4G");
    case bc5760: return QStringLiteral("5.7G");
    case bc10G: return QStringLiteral("10G");
    case bc24G: return QStringLiteral("24G");
    default: return {};
    }
}

// RTTY is tested before the digital test, so it gets RY whatever IsDigitalMode says of it;
// everything else falls to PH.
QString CabrilloModeText(int mode)
{
    if (mode == mdCW)
        return QStringLiteral("CW");
    if (mode == mdRTTY)
        return QStringLiteral("RY");
    // The other digital modes, the mode box's "DIG" among them.
    if (IsDigitalMode(mode))
        return QStringLiteral("DG");
    return QStringLiteral("PH");
}

QString PlaceColumns(std::vector<TPlacedText> values, int width)
{
    // Stable, so values given for the same column keep their given order and the earlier one is
    // written first.
    std::stable_sort(values.begin(), values.end(),
                     [](const TPlacedText& a, const TPlacedText& b) { return a.Column < b.Column; });

    QString line(width, ' ');
    // Example: {1, "QSO:"} fills indexes 0..3 and sets end to 4; a following {5, "X"} would start
    // at 4, so it moves to 5, one blank after.
    int end = 0;  // just past the last character written
    for (const TPlacedText& value : values) {
        // Leading blanks (right-aligned numbers) place the value but are not written: they never wipe
        // out what is already there.
        const QString text = value.Text;
        qsizetype first = 0;
        while (first < text.size() && text[first] == ' ')
            ++first;
        qsizetype last = text.size();
        while (last > first && text[last - 1] == ' ')
            --last;
        if (first == last)
            continue;
        // Columns are 1-based, and 0 or below counts as column 1. A right-aligned " 1800" at
        // column 6 starts writing at index 6.
        int at = std::max(1, value.Column) - 1 + int(first);
        // The first value written may start at index 0; each later one keeps at least one blank
        // after the previous value.
        if (end > 0 && at < end + 1)
            at = end + 1;
        const QString core = text.mid(first, last - first);
        // The line grows past width rather than cutting the value.
        if (at + core.size() > line.size())
            line.resize(at + core.size(), ' ');
        line.replace(at, core.size(), core);
        end = at + int(core.size());
    }
    return line;
}

// The default viewer goes through TakeViewer so CloseViewer can later find the editor it used.
TCabrilloWriter::TCabrilloWriter()
    : viewer_([this](const QString& title, const QString& fileName, const QStringList& lines) {
          if (TEditor* editor = TakeViewer(title))
              editor->ShowList(title, fileName, lines);
          else
              ShowError("The text viewer is not available");
      }),
      soapbox_(AskSoapboxLines)
{
}

TEditor* TCabrilloWriter::TakeViewer(const QString& title)
{
    shownIn_ = ProgramEditor();
    shownTitle_ = title;
    return shownIn_;
}

void TCabrilloWriter::CloseViewer()
{
    // QPointer turns null if the editor was destroyed; a different title means it now shows other
    // text and stays open.
    if (shownIn_ && shownIn_->isVisible() && shownIn_->windowTitle() == shownTitle_)
        shownIn_->close();
    shownIn_ = nullptr;
}

void TCabrilloWriter::BeginMakeLog()
{
    // Only the tables and the cancel flag are reset; the categories, formats and column settings
    // the module set keep their values.
    columns_.clear();
    literals_.clear();
    pickerCancelled_ = false;
}

void TCabrilloWriter::AddCabrilloField(int code, int column)
{
    if (int(columns_.size()) < MaxTableEntries)
        columns_.push_back({code, column});
}

void TCabrilloWriter::AddCabrilloText(const QString& text, int column)
{
    if (int(literals_.size()) < MaxTableEntries)
        literals_.push_back({text, column});
}

int TCabrilloWriter::PickCategory(TCategoryKind kind, TCategorySet allowed)
{
    bool cancelled = false;
    // Qualified to reach the free picker, because unqualified the name would find this member. The
    // flag only ever turns on here, so one cancelled picker blocks Write even if later ones
    // succeed.
    const int code = vexta::PickCategory(kind, allowed, &cancelled);
    pickerCancelled_ = pickerCancelled_ || cancelled;
    return code;
}

// --- The file ---------------------------------------------------------------------------------------

QStringList TCabrilloWriter::HeaderLines(const TCabrilloStation& station) const
{
    QStringList lines{QStringLiteral("START-OF-LOG: 2.0")};
    // Contest 17 writes a QTH line, the county for a CA station and the state otherwise; all other
    // contests write the section.
    if (station.ContestId == 17)
        lines << "QTH: " + (station.State == u"CA" ? station.County : station.State);
    else  // a station in no section writes DX, as the sections' list has it for one
        lines << "ARRL-SECTION: " + (station.Section.trimmed().isEmpty() ? QStringLiteral("DX") : station.Section);
    lines << "CONTEST: " + CabrilloContest;
    lines << "CALLSIGN: " + station.Call;
    // A code with no header word leaves an empty word but keeps its separating blanks.
    lines << "CATEGORY: " + OperatorCategoryText(OperatorCategory) + " " + BandCategoryText(BandCategory) + " " +
                 PowerCategoryText(PowerCategory) + " " + ModeCategoryText(ModeCategory);
    if (OverlayCategory != NoOverlayCategory)
        lines << "CATEGORY-OVERLAY: " + OverlayCategoryText(OverlayCategory);
    lines << CabrilloHeaderExtra;
    if (station.ContestId == 19) {
        // The power factor of the contest's own scoring.
        const int factor = PowerCategory == 3 ? 1 : PowerCategory == 4 ? 2 : PowerCategory == 5 ? 4 : 0;
        if (factor > 0)
            lines << "CLAIMED-SCORE: " + QString::number(ClaimedScore.trimmed().toLongLong() * factor);
    } else {
        lines << "CLAIMED-SCORE: " + ClaimedScore;
    }
    return lines;
}

QStringList TCabrilloWriter::AnswerLines(const TCabrilloAnswers& answers)
{
    // What was typed goes into the file without control characters (a Tab breaks a log checker's read).
    QStringList lines{"OPERATORS: " + StripControlChars(answers.Operators), "CLUB: " + StripControlChars(answers.Club),
                      "NAME: " + StripControlChars(answers.Name), "ADDRESS: " + StripControlChars(answers.Address)};
    // Blank lines before and after the comments (a Return in the empty box) are no comments.
    qsizetype first = 0, end = answers.Soapbox.size();
    // Example: {"", "Great", "", "fun", " "} writes Great, an empty SOAPBOX line and fun, because
    // inner blank lines stay.
    while (first < end && answers.Soapbox[first].trimmed().isEmpty())
        ++first;
    while (end > first && answers.Soapbox[end - 1].trimmed().isEmpty())
        --end;
    for (qsizetype i = first; i < end; ++i)
        lines << "SOAPBOX: " + StripControlChars(answers.Soapbox[i]);
    return lines;
}

QString TCabrilloWriter::Padded(int number) const
{
    // A negative width counts as 0, and rightJustified never cuts: width 3 with zero fill gives
    // "007" for 7 and "1234" for 1234.
    return QString::number(number).rightJustified(std::max(0, QsoNumberWidth), QsoNumberZeroPad ? '0' : ' ');
}

QString TCabrilloWriter::FieldText(const TContestData& qso, int code) const
{
    QString text = StoredFieldText(qso, code);
    // Every matching format applies in turn: Empty replaces a blank text, then Width right-aligns
    // it. Width 4 with Empty "0" turns "" into "   0"; a text wider than Width is not cut.
    for (const TCabrilloFieldFormat& format : FieldFormats) {
        if (format.Code != code)
            continue;
        if (text.trimmed().isEmpty())
            text = format.Empty;
        if (format.Width > 0)
            text = text.trimmed().rightJustified(format.Width, ' ');
    }
    return text;
}

QString TCabrilloWriter::StoredFieldText(const TContestData& qso, int code) const
{
    // Reports are cut to two characters on SSB and to three otherwise, so "599" on SSB becomes
    // "59".
    const int reportWidth = qso.Mode == mdSSB ? 2 : 3;
    switch (code) {
    case fcUserInfo: return qso.UserInfo;
    case fcField1: return qso.Field1;
    case fcField2: return qso.Field2;
    case fcField3: return qso.Field3;
    case fcField4: return qso.Field4;
    case fcSentRst: return qso.Sent.left(reportWidth);
    case fcRcvdRst: return qso.Rcvd.left(reportWidth);
    case fcCall: return qso.Call;
    case fcOperator: return qso.Operator.toUpper();
    // A serial of 0 or less gives empty, which a FieldFormats Empty can replace.
    case fcQsoNumber: return qso.Qso > 0 ? Padded(qso.Qso) : QString();
    default: return {};
    }
}

QString TCabrilloWriter::QsoLine(const TContestData& qso, int recordNumber, const QString& ownCall) const
{
    // The band, right-aligned in five columns, ends at column 10; mode, date, time and own call
    // follow. Module values come after these, so on an equal column the fixed value is written
    // first.
    std::vector<TPlacedText> values{
        {1, QStringLiteral("QSO:")},
        {6, CabrilloBandText(qso.Band).rightJustified(5, ' ')},
        {12, CabrilloModeText(qso.Mode)},
        {15, qso.Date.toString(QStringLiteral("yyyy-MM-dd"))},
        {26, qso.Time.toString(QStringLiteral("HHmm"))},
        {31, ownCall},
    };
    if (RecordNumberColumn > 0)
        values.push_back({RecordNumberColumn, Padded(recordNumber)});
    if (SerialColumn > 0)
        values.push_back({SerialColumn, Padded(qso.Qso > 0 ? qso.Qso : recordNumber)});
    for (const TColumn& column : columns_)
        values.push_back({column.Column, FieldText(qso, column.Code)});
    for (const TLiteral& literal : literals_)
        values.push_back({literal.Column, literal.Text});
    return PlaceColumns(std::move(values), LineWidth);
}

std::optional<QStringList> TCabrilloWriter::BuildLog(TContestLogFrame& log, const TCabrilloStation& station,
                                                     const TCabrilloAnswers& answers, IProgress* progress,
                                                     QString* error) const
{
    // Cleared first, so nullopt with an empty error means a closed log or a cancelled walk.
    if (error)
        error->clear();
    if (!log.IsLogOpen())
        return std::nullopt;
    QStringList lines = HeaderLines(station);
    lines << AnswerLines(answers);

    const int count = log.GetRecordCount();
    if (progress)
        progress->Start("Creating cabrillo file", count, true);
    // Re-enabled after the loop, which both breaks leave, so the controls come back on every path
    // out of it.
    log.SetLogControlsEnabled(false);
    bool complete = true;
    TContestData qso;
    // Records are numbered from 1. The step is counted before the voided and dupe skips, so every
    // record read advances the progress.
    for (int record = 1; record <= count; ++record) {
        if (progress && progress->Cancelled()) {
            complete = false;
            break;
        }
        if (!log.ReadContestRecord(record, qso)) {
            if (error)
                *error = "Cannot read QSO " + QString::number(record) + " of " + log.GetLogFileName() +
                         (log.LastError().isEmpty() ? QString() : ": " + log.LastError());
            complete = false;
            break;
        }
        if (progress)
            progress->StepIt();
        if (qso.Points < 0)
            continue;  // voided
        // Only the records before this one take part in the dupe test; a dupe is left out unless
        // ShowDupes is set.
        const bool dupe = log.IsDupeQso(qso, record - 1);
        if (dupe && !answers.ShowDupes)
            continue;
        lines << QsoLine(qso, record, station.Call);
    }
    log.SetLogControlsEnabled(true);
    // Checked again so a cancel during the last record still discards the text.
    if (progress && progress->Cancelled())
        complete = false;
    if (!complete)
        return std::nullopt;
    lines << QStringLiteral("END-OF-LOG:");
    return lines;
}

// --- The command ------------------------------------------------------------------------------------

bool TCabrilloWriter::AskAnswers(const TCabrilloStation& station, TCabrilloAnswers& answers) const
{
    // References tie each question to its preset and to the answer it fills, so one loop asks all
    // four.
    const struct {
        const char* Prompt;
        const QString& Preset;
        QString& Answer;
    } questions[] = {
        {"Operator(s):", station.Call, answers.Operators},
        {"Club:", station.Club, answers.Club},
        {"Name:", station.Name, answers.Name},
        {"Address:", station.Address, answers.Address},
    };
    for (const auto& question : questions) {
        QString value = question.Preset;
        // Cancel on any question stops there; the answers already given stay written in answers.
        if (!InputQuery("Log Data", question.Prompt, value))
            return false;
        question.Answer = value.toUpper();
    }
    answers.Soapbox = soapbox_ ? soapbox_() : QStringList();
    answers.ShowDupes =
        ShowMessageBox("Show Duplicate QSOs in Cabrillo file?", mtConfirmation, mbYesNo) == mrYes;
    return true;
}

bool TCabrilloWriter::Write(TContestLogFrame& log, const TCabrilloStation& station, IProgressFactory* progress)
{
    // A cancelled picker stops Write before any question is asked.
    if (!log.IsLogOpen() || pickerCancelled_)
        return false;
    TCabrilloAnswers answers;
    if (!AskAnswers(station, answers))
        return false;
    // Lives until return, so it outlives the job created from it; the job is closed before any
    // error is shown.
    TLogInterfaceProgress dialogs;
    std::unique_ptr<IProgress> job = (progress ? progress : &dialogs)->Create();
    QString error;
    const std::optional<QStringList> lines = BuildLog(log, station, answers, job.get(), &error);
    job->Close();
    if (!lines) {
        if (!error.isEmpty())
            ShowError(error);
        return false;
    }
    if (viewer_)
        viewer_(kViewerTitle, ProposedFileName(log.GetLogFileName()), *lines);
    return true;
}

TCabrilloStation TCabrilloWriter::StationFromDefaults(int contestId, const QString& county)
{
    TContestDefaults defaults;
    defaults.Load();
    TCabrilloStation station;
    station.ContestId = contestId;
    station.Call = defaults.Call;
    station.Section = defaults.Section;
    station.State = defaults.State;
    station.Club = defaults.Club;
    station.Name = defaults.Name;
    station.Address = defaults.Address;
    station.County = county;
    return station;
}

QString TCabrilloWriter::ProposedFileName(const QString& logFile)
{
    // completeBaseName drops only the last suffix: "cq.ww.dat" gives CabrilloDir/cq.ww.log.
    return Folders.CabrilloDir + "/" + QFileInfo(logFile).completeBaseName() + ".log";
}

void TCabrilloWriter::ViewCabrilloLog(QWidget* parent, const QString& contestName, const QString& logPrefix)
{
    const std::optional<QString> chosen =
        GetOpenFileName(parent, "Open " + contestName + " Cabrillo File", Folders.CabrilloDir + "/",
                        "Cabrillo Files (" + FilePattern(logPrefix) + ")");
    // A cancelled dialog, or a file gone since it was picked, shows nothing.
    if (!chosen || !QFile::exists(*chosen))
        return;
    // Taken through TakeViewer so that CloseViewer can close it later.
    if (TEditor* editor = TakeViewer(kViewerTitle))
        editor->ShowFile(kViewerTitle, *chosen, false);
}

}  // namespace vexta
