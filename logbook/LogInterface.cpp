#include "logbook/LogInterface.h"

#include "core/AfterFirstPaint.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "logbook/LogFields.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/TableCheck.h"
#include "platform/TableTransaction.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace vexta {

namespace {

TFieldType TableType(TLogFieldKind kind)
{
    switch (kind) {
    case TLogFieldKind::Date: return ftDate;
    case TLogFieldKind::Time: return ftTime;
    case TLogFieldKind::Text: return ftString;
    case TLogFieldKind::SmallInt: return ftSmallint;
    case TLogFieldKind::Integer: return ftInteger;
    case TLogFieldKind::Boolean: return ftBoolean;
    case TLogFieldKind::Memo: return ftMemo;
    }
    return ftString;
}

class TNullProgress : public IProgress {
public:
    void Start(const QString&, int, bool) override {}
    void StepIt() override {}
    bool Cancelled() const override { return false; }
    void Close() override {}
};

const char* const kDateFields[] = {"QslSentDate", "QslRcvdDate", "LotwSentDate", "LotwRcvdDate"};
const char* const kFlagFields[] = {"QSent", "QRcvd", "LotwSent", "LotwRcvd"};

}  // namespace

// --- Lifecycle ---------------------------------------------------------------------------------------

TLogInterface::TLogInterface(TLogServices services, QObject* parent)
    : QObject(parent),
      services_(services),
      log_(std::make_unique<TTable>()),
      history_(std::make_unique<TTable>())
{
    DefineLogFields();
    log_->Close();
    log_->SetTableName(QString());
    AttachFieldHandlers();
    timer_.setInterval(250);
    connect(&timer_, &QTimer::timeout, this, &TLogInterface::Timer1Timer);
    timer_.start();
}

TLogInterface::~TLogInterface()
{
    timer_.stop();
    if (log_->Active() && log_->State() != dsBrowse)
        log_->Cancel();
}

void TLogInterface::SetupFrame(int frameNo)
{
    frameNo_ = frameNo;
    history_->Close();
    historyUnready_ = false;
    if (HoldingUntilFirstPaint()) {
        // The history of a QSO's call is read only when a call is looked up: at start-up its table is
        // put in place after the control panel's first paint (or by the first lookup before it).
        historyUnready_ = true;
        RunAfterFirstPaint(this, [this] { EnsureHistory(); });
        return;
    }
    SetupHistory();
}

void TLogInterface::EnsureHistory()
{
    if (!historyUnready_)
        return;
    historyUnready_ = false;
    SetupHistory();
}

void TLogInterface::SetupHistory()
{
    if (!ReuseHistory("History" + QString::number(frameNo_) + ".db")
        && !CreateTableFile(*history_, "History" + QString::number(frameNo_) + ".db"))
        return;
    try {
        history_->Open();
        ApplyDateFormat(*history_);
        AttachBandFreq(*history_);
        history_->FieldByName("Time").SetDisplayFormat(QStringLiteral("HHmm"));
    } catch (const ETableError& e) {
        ShowError("Error creating " + history_->TableName() + "\n" + e.Message());
    }
}

bool TLogInterface::ReuseHistory(const QString& tableName)
{
    // The scratch table of the last run, when it has the log's layout, is emptied rather than built
    // again: building a table costs several file syncs at every start.
    try {
        history_->SetTableName(tableName);
        if (!history_->Exists())
            return false;
        history_->SetFieldDefs(fieldDefs_);
        history_->Open(fieldDefs_);
        if (!history_->IsEmpty())
            history_->EmptyTable();
        return true;
    } catch (const ETableError&) {
        history_->Close();  // of another layout, damaged or unreadable: made anew
        return false;
    }
}

void TLogInterface::DefineLogFields()
{
    fieldDefs_.clear();
    for (const TLogFieldDef& def : LogFieldDefs()) {
        TFieldDef d;
        d.Name = QString::fromLatin1(def.Name);
        d.DataType = TableType(def.Kind);
        d.Size = (def.Kind == TLogFieldKind::Text || def.Kind == TLogFieldKind::Memo) ? def.Size : 0;
        fieldDefs_.push_back(d);
    }
}

bool TLogInterface::CreateTableFile(TTable& table, const QString& tableName)
{
    try {
        table.Close();
        table.SetTableName(tableName);
        table.SetFieldDefs(fieldDefs_);
        table.SetIndexDefs({});
        table.CreateTable();
        return true;
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        ShowError("Error creating " + tableName + "\n" + e.Message());
        return false;
    }
}

bool TLogInterface::CreateLog(const QString& tableName)
{
    DefineLogFields();
    if (!CreateTableFile(*log_, tableName)) {
        log_->Close();
        return false;
    }
    try {
        log_->Open();
        LogOpened();
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        log_->Close();
        ShowError("Error creating " + tableName + "\n" + e.Message());
        return false;
    }
    index_.Clear();
    indexUnchecked_ = false;
    indexUnread_ = false;
    SaveCallIndex();
    return true;
}

bool TLogInterface::OpenLog(const QString& fileName)
{
    lastError_.clear();
    if (fileName.isEmpty() || !TTable::TableExists(fileName))
        return false;
    try {
        log_->Close();
        const TTableInfo info = TTable::Probe(fileName);
        const int count = info.FieldCount();
        if (count == Log63FieldCount || count == Log80FieldCount)
            TTableCheck::TakeAhead(ResolveInProgramDir(fileName)).reset();  // ended first: the conversion writes
        if (count == Log63FieldCount)
            return ConvertLog63(fileName);
        if (count == Log80FieldCount)
            return ConvertLog80(fileName);
        bool layoutOk = count == LogFieldCount;
        for (int i = 0; layoutOk && i < count; ++i)
            layoutOk = info.FieldDefs[size_t(i)].Name.compare(fieldDefs_[size_t(i)].Name, Qt::CaseInsensitive) == 0;
        if (!layoutOk) {
            // Not one of the three layouts of a log: opening it would let the logbook write into a
            // table it does not understand.
            lastError_ = QFileInfo(fileName).fileName() + " is not a log table (" + QString::number(count)
                + " fields)";
            ShowError(lastError_);
            return false;
        }
        log_->SetTableName(fileName);
        // A log changed since its last check is checked while its call index is read (at start-up:
        // while the other windows are made); it is shown and written only once the check found it
        // whole.
        openCheckPending_ = false;
        log_->OpenCheckingAside();
        LogOpened();
        log_->Last();
        CheckCallIndex();
        if (HoldingUntilFirstPaint()) {
            openCheckPending_ = true;
            RunAfterFirstPaint(this, [this] {
                if (!SettleOpenCheck())
                    ShowError("Unable to open " + log_->TableName() + "\n" + lastError_);
            });
        } else {
            log_->FinishCheck();
        }
        return true;
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        try {
            log_->FinishCheck();  // a damaged log is said to be damaged, whatever reading it ran into
        } catch (const ETableError& damaged) {
            lastError_ = damaged.Message();
        }
        log_->Close();
        index_.Clear();
        return false;
    }
}

bool TLogInterface::SettleOpenCheck()
{
    if (!openCheckPending_)
        return true;
    openCheckPending_ = false;
    try {
        log_->FinishCheck();
        return true;
    } catch (const ETableError& e) {
        // The table closed itself; what the open left is undone as a failed open undoes it.
        lastError_ = e.Message();
        log_->Close();
        index_.Clear();
        indexUnchecked_ = false;
        indexUnread_ = false;
        return false;
    }
}

void TLogInterface::CloseLog()
{
    openCheckPending_ = false;
    indexUnchecked_ = false;
    indexUnread_ = false;
    log_->Close();
    log_->SetTableName(QString());
}

QString TLogInterface::GetLogName() const
{
    if (!log_->Active())
        return QStringLiteral("No log open");
    QString name = QFileInfo(log_->TableName()).completeBaseName();
    const QString head = name.left(6).toUpper();
    if (head == QLatin1String("LOG63_") || head == QLatin1String("LOG80_"))
        name = name.mid(6);
    return name;
}

QString TLogInterface::GetTableName() const
{
    return log_->TableName();
}

int TLogInterface::GetRecordCount() const
{
    return log_->Active() ? log_->RecordCount() : -1;
}

int TLogInterface::GetRecNo() const
{
    return log_->Active() ? log_->RecNo() : 0;
}

void TLogInterface::SetRecNo(int recNo)
{
    if (log_->Active() && recNo > 0)
        log_->SetRecNo(recNo);
}

bool TLogInterface::CheckLogReady()
{
    if (!log_->Active()) {
        ShowError(QStringLiteral("No log open"));
        return false;
    }
    const TDataSetState state = log_->State();
    if (state == dsEdit || state == dsInsert) {
        const TModalResult answer = ShowMessageBox(
            QStringLiteral("Function not available while Qso operation in progress. Cancel current operation?"),
            mtConfirmation, mbYesNo);
        if (answer != mrYes)
            return false;
        SendMsg(cmd::CancelEntry);
    }
    return true;
}

// --- Field handlers ----------------------------------------------------------------------------------

void TLogInterface::AttachBandFreq(TTable& table)
{
    TField& band = table.FieldByName("Band");
    band.SetOnGetText([](TField& f, QString& text, bool) { text = LogFieldText::BandText(f.Value()); });
    band.SetOnSetText([](TField& f, const QString& text) {
        if (const auto value = LogFieldText::BandFromText(text))
            f.SetAsInteger(*value);
    });
    TField& freq = table.FieldByName("Freq");
    freq.SetOnGetText([](TField& f, QString& text, bool) { text = LogFieldText::FreqText(f.Value()); });
    freq.SetOnSetText([](TField& f, const QString& text) {
        const LogFieldText::TFreqInput in = LogFieldText::FreqFromText(text);
        switch (in.kind) {
        case LogFieldText::TFreqInput::Value: f.SetAsInteger(in.value); break;
        case LogFieldText::TFreqInput::Empty: f.Clear(); break;
        case LogFieldText::TFreqInput::Refused: throw ETableError(in.error);
        }
    });
}

void TLogInterface::AttachLogHandlers()
{
    TTable& log = *log_;
    AttachBandFreq(log);
    TField& time = log.FieldByName("Time");
    time.SetDisplayFormat(QStringLiteral("HHmm"));
    time.SetOnSetText([](TField& f, const QString& text) {
        QString why;
        const auto value = LogFieldText::TimeFromText(text, &why);
        if (!value)
            throw ETableError(why);
        f.SetAsTime(*value);
    });
    for (const char* name : kDateFields) {
        log.FieldByName(name).SetOnGetText([this](TField& f, QString& text, bool) {
            text = LogFieldText::DateText(f.Value(), log_->ShortDateFormat());
        });
    }
    for (const char* name : kFlagFields)
        log.FieldByName(name).SetOnGetText([](TField& f, QString& text, bool) { text = LogFieldText::FlagText(f.Value()); });
    for (int list = 1; list <= 3; ++list) {
        TField& field = log.FieldByName("OptionButtons" + QString::number(list));
        field.SetOnGetText([this, list](TField& f, QString& text, bool) {
            text.clear();
            if (services_.Lists)
                text = LogFieldText::OptionText(f.Value(), services_.Lists->OptionItems(list));
        });
        field.SetOnSetText([this, list](TField& f, const QString&) {
            f.SetAsInteger(services_.Lists ? services_.Lists->SelectedOptionIndex(list) : -1);
        });
    }
    log.SetAfterScroll([this](TTable& t) { LogAfterScroll(t); });
}

void TLogInterface::RemoveLogHandlers()
{
    TTable& log = *log_;
    for (int i = 0; i < log.FieldCount(); ++i) {
        log.Fields(i).SetOnGetText(nullptr);
        log.Fields(i).SetOnSetText(nullptr);
    }
    log.SetAfterScroll(nullptr);
}

void TLogInterface::SetDateFormat(const QString& pattern)
{
    dateFormat_ = pattern;
    for (TTable* table : {log_.get(), history_.get()}) {
        ApplyDateFormat(*table);
        // The grids over the table drop the texts they hold and show the records again.
        if (table->Active() && !table->ControlsDisabled()) {
            table->DisableControls();
            table->EnableControls();
        }
    }
}

void TLogInterface::ApplyDateFormat(TTable& table)
{
    if (dateFormat_.isEmpty())
        return;
    // The QSO date, the QSL dates and the dates typed into searches all follow the one format.
    table.SetShortDateFormat(dateFormat_);
    if (TField* date = table.FindField(QStringLiteral("Date")))
        date->SetDisplayFormat(dateFormat_);
}

void TLogInterface::LogOpened()
{
    ApplyDateFormat(*log_);
    log_->SetOnPostError([](TTable&, const ETableError&, TDataAction& action) { action = daAbort; });
    if (handlersAttached_)
        AttachLogHandlers();
}

void TLogInterface::AttachFieldHandlers()
{
    handlersAttached_ = true;
    if (log_->Active())
        AttachLogHandlers();
    log_->EnableAllControls();
    history_->EnableAllControls();
}

void TLogInterface::DetachFieldHandlers()
{
    handlersAttached_ = false;
    log_->DisableControls();
    history_->DisableControls();
    if (log_->Active())
        RemoveLogHandlers();
}

void TLogInterface::SetScrollHandler(bool attach)
{
    if (attach)
        log_->SetAfterScroll([this](TTable& t) { LogAfterScroll(t); });
    else
        log_->SetAfterScroll(nullptr);
}

void TLogInterface::SetControlsEnabled(bool enabled)
{
    if (enabled) {
        log_->EnableAllControls();
        history_->EnableAllControls();
    } else {
        log_->DisableControls();
        history_->DisableControls();
    }
}

THandlersOff::THandlersOff(TLogInterface& frame)
    : frame_(frame), owner_(frame.FieldHandlersAttached())
{
    if (owner_)
        frame_.DetachFieldHandlers();
}

THandlersOff::~THandlersOff()
{
    if (owner_)
        frame_.AttachFieldHandlers();
}

// --- After scroll and the country display ------------------------------------------------------------

void TLogInterface::LogAfterScroll(TTable& table)
{
    if (AppRunning) {
        SendMsg(cmd::RefreshCountyList);
        if (services_.Trackers)
            services_.Trackers->UpdateTrackerStatus(*this);
    }
    if (table.State() == dsBrowse) {
        countdown_ = 1;
        pendingCall_ = table.FieldByName("Call").AsString();
    }
}

void TLogInterface::Timer1Timer()
{
    if (countdown_ > 0) {
        --countdown_;
        return;
    }
    if (pendingCall_.isEmpty() || !log_->Active() || log_->State() != dsBrowse)
        return;
    pendingCall_.clear();
    try {
        if (services_.CountryDisplay && !log_->IsEmpty()) {
            services_.CountryDisplay->ShowCountryByName(log_->FieldByName("Country").AsString(),
                                                        log_->FieldByName("Call").AsString());
        }
    } catch (const ETableError&) {
        // A record that cannot be read shows no country; the logbook carries on.
    }
}

// --- Filter and records ------------------------------------------------------------------------------

int TLogInterface::ApplyFilter(const QString& expression)
{
    // A new search stands alone: a partial-call search before it must not narrow it further.
    log_->SetOnFilterRecord(nullptr);
    try {
        log_->SetFilter(expression);
        log_->SetFiltered(true);
    } catch (const ETableError& e) {
        ShowError(e.Message());
        ClearFilter();
        return 0;
    }
    return log_->RecordCount();
}

void TLogInterface::ClearFilter()
{
    log_->SetOnFilterRecord(nullptr);
    if (log_->Filtered()) {
        log_->SetFiltered(false);
        log_->SetFilter(QString());
    }
}

void TLogInterface::ResetEntryFlags()
{
    if (log_->State() != dsEdit && log_->State() != dsInsert)
        return;
    for (int n = 1; n <= 16; ++n)
        log_->FieldByName("OptionBox" + QString::number(n)).SetAsBoolean(false);
    for (const char* flag : {"QSent", "QRcvd", "LotwSent", "LotwRcvd"})
        log_->FieldByName(QString::fromLatin1(flag)).SetAsBoolean(false);
    for (int n = 1; n <= 3; ++n)
        log_->FieldByName("OptionButtons" + QString::number(n)).SetAsInteger(-1);
}

void TLogInterface::UpdateTrackerStatus()
{
    if (services_.Trackers)
        services_.Trackers->UpdateTrackerStatus(*this);
}

void TLogInterface::BeginAppend()
{
    if (log_->State() != dsInsert)
        log_->Append();
}

bool TLogInterface::BeginEdit()
{
    if (log_->State() != dsBrowse || log_->IsEmpty())
        return false;
    log_->Edit();
    return true;
}

void TLogInterface::PostRecord()
{
    const bool inserting = log_->State() == dsInsert;
    const std::int64_t editedRow = inserting ? 0 : log_->CurrentRowId();
    log_->Post();
    log_->FlushBuffers();
    log_->Refresh();
    UpdateIndexLine(editedRow);
}

void TLogInterface::UpdateCallIndex()
{
    UpdateIndexLine(log_->State() == dsInsert ? 0 : log_->CurrentRowId());
}

void TLogInterface::UpdateIndexLine(std::int64_t rowId)
{
    if (!log_->Active())
        return;
    EnsureCallIndex();  // a start-up open's index is read before it is kept in step
    bool inStep = true;
    bool appended = false;
    try {
        THandlersOff off(*this);
        WithoutFilter([&] {
            const int total = log_->RecordCount();
            if (index_.Count() < total) {
                // A new record lands at the end of the table.
                inStep = index_.Count() == total - 1;
                if (inStep)
                    log_->WithRecord(total, [&] { index_.Append(log_->FieldByName("Call").AsString()); });
                appended = inStep;
            } else if (const int pos = PositionOfRow(rowId); pos > 0 && index_.Count() == total) {
                log_->WithRecord(pos, [&] { index_.Replace(pos - 1, log_->FieldByName("Call").AsString()); });
            } else {
                inStep = index_.Count() == total;
            }
        });
    } catch (const ETableError&) {
        inStep = false;
    }
    if (inStep)
        SaveCallIndex(appended);
    else
        BuildCallIndex();
}

void TLogInterface::AddToCallIndex()
{
    UpdateIndexLine(0);
}

void TLogInterface::DeleteRecord()
{
    if (!log_->Active() || log_->IsEmpty())
        return;
    if (log_->State() == dsInsert) {
        log_->Cancel();
        return;
    }
    EnsureCallIndex();  // before the record goes: the index read is compared with the table as it was
    const std::int64_t row = log_->CurrentRowId();
    int physical = 0;
    {
        THandlersOff off(*this);
        WithoutFilter([&] { physical = PositionOfRow(row); });
    }
    log_->Delete();
    if (physical > 0 && index_.Count() == log_->TotalRecordCount() + 1) {
        index_.Remove(physical - 1);
        SaveCallIndex();
    } else {
        BuildCallIndex();
    }
}

void TLogInterface::SendMsg(int code)
{
    if (services_.Commands)
        services_.Commands->ExecuteAction(code);
}

// --- Helpers -----------------------------------------------------------------------------------------

std::unique_ptr<IProgress> TLogInterface::MakeProgress() const
{
    if (services_.Progress) {
        if (auto progress = services_.Progress->Create())
            return progress;
    }
    return std::make_unique<TNullProgress>();
}

void TLogInterface::WithoutFilter(const std::function<void()>& body)
{
    if (!log_->Filtered()) {
        body();
        return;
    }
    const std::int64_t row = log_->CurrentRowId();
    log_->SetFiltered(false);
    struct Restore {
        TLogInterface& self;
        std::int64_t row;
        ~Restore()
        {
            try {
                self.log_->SetFiltered(true);
                if (const int pos = self.PositionOfRow(row); pos > 0)
                    self.log_->SetRecNo(pos);
            } catch (const ETableError&) {
                // The filter was applied before, so it applies again; nothing to report here.
            }
        }
    } restore{*this, row};
    body();
}

int TLogInterface::PositionOfRow(std::int64_t rowId) const
{
    if (rowId == 0)
        return 0;
    const int count = log_->RecordCount();
    // Records keep their append order, so row ids normally rise with the position.
    int lo = 1, hi = count;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::int64_t id = log_->RowIdAt(mid);
        if (id == rowId)
            return mid;
        if (id < rowId)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    for (int k = 1; k <= count; ++k) {
        if (log_->RowIdAt(k) == rowId)
            return k;
    }
    return 0;
}

// --- The record writer -------------------------------------------------------------------------------

QStringList TLogInterface::CutFields() const
{
    QStringList cut;
    if (log_->Active())
        for (const QString& name : log_->CutFields())
            cut << name.toUpper() + " " + QString::number(log_->FieldByName(name).Size());
    return cut;
}

QString TLogInterface::CutFieldsLine(const QStringList& cut, const QString& record)
{
    return cut.isEmpty() ? QString() : "CUT TO FIELD SIZE (" + cut.join(", ") + "): " + record;
}

bool TLogInterface::AppendQso(const TQsoData& qso, bool showError)
{
    if (!log_->Active())
        return false;
    TQsoData q = qso;
    if (q.DxccNumber == 6)
        q.State = QStringLiteral("AK");
    else if (q.DxccNumber == 110)
        q.State = QStringLiteral("HI");
    if (q.Freq == 0 && IsFloat(q.FreqText)) {
        double x = 0;
        if (TryStrToFloat(q.FreqText, x) && std::isfinite(x) && std::fabs(x) * 10 < 2147483647.0)
            q.Freq = x > 0 ? -int(std::lround(x * 10)) : int(std::lround(x));
    }
    TTable& log = *log_;
    // The grid and the entry panel see the new record once, when it is posted, not after each of its
    // fields (a repaint of every bound control per field).
    struct TQuietAppend {
        TTable& log;
        explicit TQuietAppend(TTable& t) : log(t) { log.DisableControls(); }
        ~TQuietAppend() { log.EnableControls(); }
    } quiet(log);
    try {
        log.Append();
        // The open log's fields stand in the layout's order (OpenLog refuses any other): each is
        // reached by its position, not looked up by name for every record.
        auto f = [&log](int position) -> TField& { return log.Fields(position); };
        namespace F = LogField;
        f(F::Date).SetAsDate(q.Date);
        f(F::Time).SetAsTime(q.Time);
        f(F::Call).SetAsString(q.Call);
        // SWL has no band number of its own among the codes; the log keeps it as 10007.
        f(F::Band).SetAsInteger(q.Band == bcSwl ? bnSwl : BandCodeToNumber(q.Band));
        f(F::Mode).SetAsString(ModeCodeToText(q.Mode));
        f(F::Power).SetAsInteger(q.Power);
        f(F::Sent).SetAsString(q.Sent);
        f(F::Rcvd).SetAsString(q.Rcvd);
        f(F::QSent).SetAsBoolean(q.QSent);
        f(F::QRcvd).SetAsBoolean(q.QRcvd);
        f(F::Qth).SetAsString(q.Qth);
        f(F::Name).SetAsString(q.Name);
        f(F::Route).SetAsString(q.Route);
        f(F::Grid).SetAsString(q.Grid);
        f(F::Country).SetAsString(q.Country);
        f(F::Prefix).SetAsString(q.Prefix);
        if (IsInteger(q.CQ_Zone))
            f(F::CQ_Zone).SetAsString(q.CQ_Zone);
        if (IsInteger(q.ITU_Zone))
            f(F::ITU_Zone).SetAsString(q.ITU_Zone);
        f(F::State).SetAsString(q.State);
        f(F::County).SetAsString(q.County);
        for (int i = 0; i < 3; ++i)
            f(F::OptionButtons1 + i).SetAsInteger(q.OptionButtons[size_t(i)]);
        for (int i = 0; i < 16; ++i)
            f(F::OptionBox1 + i).SetAsBoolean(q.OptionBox[size_t(i)]);
        QString notes;
        for (const QString& line : std::as_const(q.Notes))
            notes += line + '\n';
        f(F::Notes).SetAsString(notes);
        f(F::WPX).SetAsString(q.WPX);
        f(F::Freq).SetAsInteger(q.Freq);
        f(F::IOTA).SetAsString(q.IOTA);
        f(F::Operator).SetAsString(q.Operator);
        f(F::DxccNumber).SetAsInteger(q.DxccNumber);
        for (int i = 0; i < 5; ++i)
            f(F::User1 + i).SetAsString(q.User[size_t(i)]);
        f(F::LotwSent).SetAsBoolean(q.LotwSent);
        f(F::LotwRcvd).SetAsBoolean(q.LotwRcvd);
        f(F::QslSentDate).SetAsDate(q.QslSentDate);
        f(F::QslRcvdDate).SetAsDate(q.QslRcvdDate);
        f(F::LotwSentDate).SetAsDate(q.LotwSentDate);
        f(F::LotwRcvdDate).SetAsDate(q.LotwRcvdDate);
        f(F::SatMode).SetAsString(q.SatMode);
        f(F::SatName).SetAsString(q.SatName);
        f(F::PropMode).SetAsString(q.PropMode);
        f(F::NewBandMode).SetAsBoolean(q.NewBandMode);
        log.Post();
        return true;
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        if (log.State() == dsInsert || log.State() == dsEdit)
            log.Cancel();
        if (showError)
            ShowError("Error writing qso: " + e.Message());
        return false;
    }
}

// --- The call index ----------------------------------------------------------------------------------

QString TLogInterface::CallIndexFileName() const
{
    return TCallIndex::IndexFileName(log_->FilePath());
}

bool TLogInterface::SaveCallIndex(bool appended)
{
    if (log_->TableName().isEmpty())
        return false;
    if (!(appended ? index_.SaveAppended(CallIndexFileName()) : index_.Save(CallIndexFileName()))) {
        lastError_ = index_.ErrorString();
        // Said once, not at every QSO while the disk stays full: the records are safe in the table
        // and a stale index is rebuilt when the log is next opened.
        if (!indexWriteFailed_)
            ShowError(lastError_ + "\nThe QSOs are in the log; its call index is built again when the log is "
                                   "next opened.");
        indexWriteFailed_ = true;
        return false;
    }
    indexWriteFailed_ = false;
    return true;
}

TCallIndex TLogInterface::ReadCalls()
{
    // The one column in one pass over the file: no record is read whole, no string made per call.
    TCallIndex calls;
    calls.Reserve(log_->RecordCount());
    log_->ForEachFieldText(QStringLiteral("Call"), [&](const char* utf8, qsizetype size) { calls.AppendUtf8(utf8, size); });
    calls.Squeeze();
    return calls;
}

void TLogInterface::CheckCallIndex()
{
    index_.Clear();
    indexUnchecked_ = false;
    indexUnread_ = false;
    if (!log_->Active())
        return;
    if (HoldingUntilFirstPaint()) {
        // A start-up open reads the file and compares it after the control panel's first paint (or at
        // the first reader or writer of the index before it).
        indexUnread_ = true;
        RunAfterFirstPaint(this, [this] { EnsureCallIndex(); });
        return;
    }
    // Every line is compared, not a sample: a damaged line anywhere would send lookups to the wrong
    // records.
    bool rebuild = false;
    try {
        THandlersOff off(*this);
        WithoutFilter([&] {
            // A file with more lines than the table has records is out of step, however long it is.
            if (!index_.Load(CallIndexFileName(), log_->RecordCount()) || index_.Count() != log_->RecordCount())
                rebuild = true;
        });
    } catch (const ETableError&) {
        // An unreadable record ends the check; the lookups skip what they cannot read.
        return;
    }
    if (rebuild) {
        log_->FinishCheck();  // the index is made from a log found whole
        BuildCallIndex();
        return;
    }
    indexUnchecked_ = true;
    EnsureCallIndex();
}

void TLogInterface::EnsureCallIndex()
{
    if (indexUnread_) {
        indexUnread_ = false;
        if (!log_->Active())
            return;
        // The file as it is: one that cannot be the table's reads as no lines, and the comparison below
        // puts the table's calls in its place.
        try {
            THandlersOff off(*this);
            WithoutFilter([&] { index_.Load(CallIndexFileName(), log_->RecordCount() + 1); });
        } catch (const ETableError&) {
            return;
        }
        indexUnchecked_ = true;
    }
    if (!indexUnchecked_)
        return;
    indexUnchecked_ = false;
    if (!log_->Active())
        return;
    // The index as kept since it was read (lines added, changed and removed with the records) against
    // the table as it is now: in step exactly when the file was.
    bool changed = false;
    try {
        THandlersOff off(*this);
        WithoutFilter([&] {
            changed = index_.MatchCalls([&](const auto& each) { log_->ForEachFieldText(QStringLiteral("Call"), each); });
        });
    } catch (const ETableError&) {
        // An unreadable record ends the check; the lookups skip what they cannot read.
    }
    if (changed) {
        log_->FinishCheck();  // a damaged log must not replace a good index
        SaveCallIndex();
    }
}

void TLogInterface::BuildCallIndex(QStringList appendedCalls)
{
    if (!log_->Active())
        return;
    if (log_->Filtered() || log_->TotalRecordCount() != appendedCalls.size()) {
        BuildCallIndex();
        return;
    }
    // The same steps as a build that reads the table, less the reading.
    auto progress = MakeProgress();
    progress->Start(QStringLiteral("Building index"), log_->RecordCount(), false);
    index_.Assign(std::move(appendedCalls));
    indexUnread_ = false;
    progress->Close();
    SaveCallIndex();
}

void TLogInterface::BuildCallIndex()
{
    if (!log_->Active())
        return;
    auto progress = MakeProgress();
    index_.Clear();
    indexUnchecked_ = false;
    indexUnread_ = false;
    bool ok = true;
    try {
        THandlersOff off(*this);
        WithoutFilter([&] {
            progress->Start(QStringLiteral("Building index"), log_->RecordCount(), false);
            index_ = ReadCalls();
        });
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        ok = false;
    }
    progress->Close();
    if (ok)
        SaveCallIndex();
}

}  // namespace vexta
