#include "contest/rules/FormRulesHost.h"

#include "contest/ContestForm.h"
#include "contest/Contesting.h"
#include "contest/EntryFrame.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/TimeUtils.h"
#include "core/CountryInfo.h"
#include "core/WindowRegistry.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace vexta {
namespace {

TContesting* DefaultsDialog()
{
    return qobject_cast<TContesting*>(Windows().Form(TWindowId::Contesting));
}

}  // namespace

TFormRulesHost::TFormRulesHost(TContestForm& form) : form_(form) {}

IContestWindow& TFormRulesHost::Window() { return form_; }
TContestConfig& TFormRulesHost::Config() { return form_.Config(); }
TContestIdentity& TFormRulesHost::Identity() { return form_.Identity(); }
TMults& TFormRulesHost::Mults() { return form_.Mults(); }

TOwnStation TFormRulesHost::OwnStation()
{
    TContestDefaults loaded;
    const TContestDefaults* defaults = nullptr;
    if (TContesting* dialog = DefaultsDialog()) {
        defaults = &dialog->Defaults();
    } else {
        loaded.Load();
        defaults = &loaded;
    }
    TOwnStation own;
    own.Call = defaults->Call;
    own.Station = defaults->Station;
    own.State = defaults->State;
    own.Section = defaults->Section;
    own.CqZone = defaults->CqZone;
    own.ItuZone = defaults->ItuZone;
    own.Name = defaults->Name;
    own.Address = defaults->Address;
    own.Club = defaults->Club;
    own.DxccNumber = defaults->GetMyDxccNumber();
    own.Continent = defaults->GetMyContinent();
    if (Config().WaeCountries)
        own.Country = defaults->Country;
    return own;
}

int TFormRulesHost::LookupCall(const QString& call, TCountryData& data)
{
    return CountryInfo && !call.isEmpty() ? CountryInfo->LookupStation(call, data, Config().Countries()) : 0;
}

bool TFormRulesHost::LookupCountryName(const QString& name, TCountryData& data)
{
    return CountryInfo && CountryInfo->LookupCountryName(name, data);
}

bool TFormRulesHost::AskYesNo(const QString& question)
{
    return ShowMessageBox(question, mtError, mbYesNo) == mrYes;
}

void TFormRulesHost::ShowError(const QString& text) { vexta::ShowError(text); }

void TFormRulesHost::ShowContestDefaults(int focusBox)
{
    TContesting* dialog = DefaultsDialog();
    if (!dialog)
        return;
    dialog->LoadDefaults();
    if (QLineEdit* box = dialog->Box(TContestDefaults::TBox(focusBox)))
        box->setFocus();
    dialog->exec();
}

int TFormRulesHost::ExecDialog(QDialog& dialog) { return dialog.exec(); }

bool TFormRulesHost::AskInformation(const QString& question)
{
    return ShowMessageBox(question, mtInformation, mbYesNo) == mrYes;
}

bool TFormRulesHost::InputText(const QString& title, const QString& prompt, QString& text)
{
    return InputQuery(title, prompt, text);
}

QStringList TFormRulesHost::AskSoapbox() { return form_.Cabrillo().AskSoapbox(); }

void TFormRulesHost::ShowText(const QString& title, const QString& fileName, const QStringList& lines)
{
    form_.Cabrillo().ShowText(title, fileName, lines);
}

QDate TFormRulesHost::TodayUtc() { return UtcNow().date(); }

QLineEdit* TFormRulesHost::Box(int fieldCode)
{
    TEntryFrame* line = form_.ActiveEntry();
    switch (fieldCode) {
    case fcMultBox: return line->MultBox();
    case fcCountryBox: return line->CountryBox();
    case fcUserInfo: return form_.UserInfoBox();
    case fcCall: return line->CallBox();
    default: return line->BoxOfTag(fieldCode);
    }
}

QString TFormRulesHost::BoxText(int fieldCode)
{
    QLineEdit* box = Box(fieldCode);
    return box ? box->text() : QString();
}

void TFormRulesHost::SetBoxText(int fieldCode, const QString& text)
{
    if (QLineEdit* box = Box(fieldCode))
        box->setText(text);
}

void TFormRulesHost::FocusBox(int fieldCode)
{
    if (QLineEdit* box = Box(fieldCode))
        box->setFocus();
}

TContestData& TFormRulesHost::ActiveRecord() { return form_.ActiveEntry()->Record(); }

void TFormRulesHost::EnterCall(const QString& call)
{
    TEntryFrame* line = form_.ActiveEntry();
    line->CallBox()->setText(call);
    line->LeaveCall();
    line->CallBox()->setFocus();
    form_.show();
}

void TFormRulesHost::ShowWindow() { form_.show(); }

void TFormRulesHost::SetExchangeKeys(IExchangeKeys* keys) { form_.SetExchangeKeys(keys); }

bool TFormRulesHost::AutoParse()
{
    const QAction* parse = form_.Action(cmd::contest::AutoParseExchange);
    return parse && parse->isEnabled() && parse->isChecked();
}

void TFormRulesHost::SetGridColumnTitle(const QString& field, const QString& title)
{
    form_.SetGridColumn(field, true, title);
}

void TFormRulesHost::SetCallBoxColors(const QColor& base, const QColor& text)
{
    TEntryFrame::SetBoxColor(form_.ActiveEntry()->CallBox(), base, text);
}

void TFormRulesHost::SetManualBandSource()
{
    for (int radio : {1, 2})
        form_.EntryLine(radio)->BandSourceBox()->setCurrentIndex(0);
}

void TFormRulesHost::CancelEntry() { form_.CancelBtnClick(); }

QString TFormRulesHost::FixedSentTime() { return form_.FixedSentTime(); }

void TFormRulesHost::AddPickItem(const QString& name, const QString& abbreviation)
{
    form_.AddPickItem(name, abbreviation);
}

bool TFormRulesHost::AnyLiveQso(const std::function<bool(const TContestData&)>& match)
{
    TContestLogFrame& log = form_.LogFrame();
    if (!log.IsLogOpen())
        return false;
    log.SetLogControlsEnabled(false);
    log.SaveLogPosition();
    bool found = false;
    TContestData qso;
    for (int record = 1; record <= log.GetRecordCount() && !found; ++record)
        found = log.ReadContestRecord(record, qso) && qso.Points >= 0 && match(qso);
    log.RestoreLogPosition();
    log.SetLogControlsEnabled(true);
    return found;
}

bool TFormRulesHost::IsLogOpen() { return form_.IsLogOpen(); }

QString TFormRulesHost::LogFileName() { return form_.IsLogOpen() ? form_.LogFrame().GetLogFileName() : QString(); }

TBandScoreRows TFormRulesHost::BandTotals(int group)
{
    TBandScoreRows rows;
    form_.LogFrame().GetBandTotals(group, rows);
    return rows;
}

int TFormRulesHost::CurrentRecordNumber() { return form_.LogFrame().GetRecordNumber(); }

const TContestLogIndex& TFormRulesHost::LogIndex() { return form_.LogFrame().Index(); }

bool TFormRulesHost::ReadLogRow(int row, TContestData& data)
{
    return row >= 0 && form_.LogFrame().ReadContestRecord(row + 1, data);
}

void TFormRulesHost::ShowLogRow(int row) { form_.LogFrame().GotoIndexRow(row); }

void TFormRulesHost::SetScoreLayout(const QStringList& rows, const QStringList& columns)
{
    form_.SetScoreGridTitles(rows, columns);
}

int TFormRulesHost::ScoreRowCount() { return form_.ScoreGrid()->rowCount(); }

void TFormRulesHost::SetScoreCell(int row, int column, const QString& text)
{
    QTableWidget* grid = form_.ScoreGrid();
    if (row >= grid->rowCount() || column >= grid->columnCount())
        return;
    if (!grid->item(row, column))
        grid->setItem(row, column, new QTableWidgetItem);
    grid->item(row, column)->setText(text);
}

void TFormRulesHost::SetClaimedScore(const QString& score)
{
    claimed_ = score;
    form_.Cabrillo().ClaimedScore = score;
    form_.ScoreLabel()->setText("Score: " + score);
}

void TFormRulesHost::ShowNeededList(const QStringList* names)
{
    QListWidget* list = form_.NeededList();
    list->clear();
    if (names)
        list->addItems(*names);
}

bool TFormRulesHost::IsNeededListShown() { return form_.IsNeededPanelShown(); }

void TFormRulesHost::ShowListPanel(const QString& title, const QStringList& names)
{
    QListWidget* list = form_.ModulePanel(title);
    list->clear();
    list->addItems(names);
}

int TFormRulesHost::PickCategory(TCategoryKind kind, const QList<int>& allowed)
{
    TCategorySet set = 0;
    for (int code : allowed)
        set |= CategorySet({code});
    return form_.Cabrillo().PickCategory(kind, set);
}

void ApplyCabrilloHeader(const TCabrilloHeader& header, TCabrilloWriter& writer)
{
    writer.CabrilloContest = header.Contest;
    writer.OperatorCategory = header.Operator;
    writer.BandCategory = header.Band;
    writer.PowerCategory = header.Power;
    writer.ModeCategory = header.Mode;
    writer.OverlayCategory = header.Overlay;
    writer.RecordNumberColumn = header.RecordNumberColumn;
    writer.SerialColumn = header.SerialColumn;
    writer.QsoNumberWidth = header.QsoNumberWidth;
    writer.QsoNumberZeroPad = header.QsoNumberZeroPad;
    writer.CabrilloHeaderExtra = header.HeaderExtra;
    writer.FieldFormats = header.FieldFormats;
}

void TFormRulesHost::SetCabrilloHeader(const TCabrilloHeader& header)
{
    cabrillo_ = header;
    ApplyCabrilloHeader(header, form_.Cabrillo());
}

}  // namespace vexta
