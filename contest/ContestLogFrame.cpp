#include "contest/ContestLogFrame.h"

#include "contest/ContestBackup.h"
#include "contest/ContestConfig.h"
#include "contest/ContestIndexRows.h"
#include "contest/ContestLogConversion.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestQsoText.h"
#include "contest/ContestRowReader.h"
#include "contest/ContestRules.h"
#include "contest/ContestWindow.h"
#include "contest/Mults.h"
#include "core/Bands.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "logbook/LogServices.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableField.h"
#include "platform/TableTransaction.h"

#include <optional>

namespace vexta {

namespace {

QString ZoneText(const TField& field)
{
    return field.IsNull() ? QString() : QString::number(field.AsInteger());
}

QDateTime RowDateTime(const TContestData& data)
{
    return QDateTime(data.Date, data.Time.isValid() ? data.Time : QTime(0, 0), Qt::UTC);
}

}  // namespace

TContestLogFrame::TContestLogFrame(TContestConfig& config, TMults& mults)
    : config_(config), mults_(mults), commonRules_(std::make_unique<TContestRules>(config, mults)),
      log_(std::make_unique<TTable>())
{
    // Persistent fields: they exist while the log is closed and keep their handlers across files.
    log_->SetFieldDefs(ContestLogFields());
    log_->SetIndexDefs(ContestLogIndexes());
    for (int i = 0; i < fCount; ++i)
        fields_[size_t(i)] = &log_->Fields(i);
    auto cross = [](TField& field, QString& text, bool) { text = field.AsBoolean() ? QStringLiteral("X") : QString(); };
    fields_[fNewZone]->SetOnGetText(cross);
    fields_[fNewMult]->SetOnGetText(cross);
    log_->SetAfterPost([this](TTable&) { LogAfterPost(); });
    log_->SetAfterScroll([this](TTable&) { LogAfterScroll(); });
}

TContestLogFrame::~TContestLogFrame() = default;

IContestRules& TContestLogFrame::Rules()
{
    return rules_ ? *rules_ : *commonRules_;
}

void TContestLogFrame::ClearState()
{
    index_.Clear();
    score_.Clear();
    operating_.Reset();
    currentBand_ = 0;
    bandEntered_ = QDateTime();
}

// --- Open, create, close ----------------------------------------------------------------------------

bool TContestLogFrame::CreateContestLog(const QString& fileName, const QString& multTableTitle)
{
    log_->Close();
    ClearState();
    fileName_ = fileName;
    try {
        log_->SetTableName(fileName);
        log_->CreateTable();
        log_->Open(ContestLogFields());
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        log_->Close();
        return false;
    }
    if (!multTableTitle.isEmpty())
        mults_.CreateMultTable(fileName);
    return true;
}

bool TContestLogFrame::OpenExisting(const QString& fileName)
{
    try {
        log_->SetTableName(fileName);
        log_->Open(ContestLogFields());
        fileName_ = fileName;
        return true;
    } catch (const ETableError& e) {
        log_->Close();
        ShowError("Cannot open " + fileName + ": " + e.Message());
        return false;
    }
}

bool TContestLogFrame::OpenLogTable(const QString& fileName, const QString& multTableTitle)
{
    ClearState();
    log_->Close();
    TTableInfo info;
    try {
        info = TTable::Probe(fileName);
    } catch (const ETableError& e) {
        ShowError("Cannot open " + fileName + ": " + e.Message());
        return false;
    }
    if (info.FieldCount() == OldContestLogFieldCount)
        TContestLogConversion(*this).ConvertOldLog(fileName, multTableTitle);
    else if (info.FieldCount() == ContestLogFieldCount)
        OpenExisting(fileName);
    return IsLogOpen();
}

bool TContestLogFrame::LoadContestLog()
{
    if (!IsLogOpen())
        return false;
    TBusyScope busy(*this);
    loading_ = true;
    ClearState();
    // A reload reads the file as it is now (right after the open, the view is that already).
    try {
        log_->RefreshIfChangedElsewhere();
    } catch (const ETableError& e) {
        loading_ = false;
        ShowError("Cannot open " + fileName_ + ": " + e.Message());
        return false;
    }
    if (!config_.ZoneMapTitle.isEmpty())
        mults_.LoadMultTable(fileName_);
    mults_.SetTableControlsEnabled(false);
    mults_.ResetNeededLists();
    log_->DisableControls();
    std::unique_ptr<IProgress> progress = progress_ ? progress_->Create() : nullptr;
    if (progress)
        progress->Start(QStringLiteral("Loading contest log"), log_->RecordCount(), false);

    int unread = 0;
    QString firstUnread;
    bool ok = true;
    try {
        TTableTransaction logWalk(*log_);
        std::optional<TTableTransaction> multWalk;
        if (mults_.IsTableOpen())
            multWalk.emplace(mults_.Table());
        double lastTime = 0;
        // Rows whose NewMult / NewZone flags the rescoring changed, written once the walk is done.
        struct TFlags {
            int recNo;
            bool newMult, newZone;
        };
        std::vector<TFlags> changed;
        index_.Reserve(log_->RecordCount());
        // One record, its texts keeping their room from row to row, and only the columns the index and
        // the rules need: a load reads every row of the log.
        TContestData data;
        TContestRowReader reader;
        int row = 0;
        log_->ForEachRecordValues(TContestRowReader::Columns(), [&](const TTable::TRecordValues& values) {
            ++row;
            const std::int64_t rowId = values.RowId();
            QString why;
            try {
                reader.Read(values, data);
                // Date and time are its key: a row without them was never written as a QSO.
                if (!data.Date.isValid() || !data.Time.isValid())
                    why = QStringLiteral("it has no date or time");
            } catch (const ETableError& e) {
                why = e.Message();
            }
            if (!why.isEmpty()) {
                // The row keeps its place, so the record numbers after it still match their rows.
                if (unread++ == 0)
                    firstUnread = QStringLiteral("row %1: %2").arg(row).arg(why);
                TIndexRowView blank;
                blank.Call = blank.Band = blank.Mode = blank.Mult1 = blank.Mult2 = " ";
                blank.Time = lastTime;
                blank.RowId = rowId;
                index_.Append(blank);
                if (progress)
                    progress->StepIt();
                return true;
            }
            const double time = QsoDayNumber(data);
            lastTime = time;
            operating_.Add(time);
            if (data.Points >= 0) {
                if (data.Band != currentBand_) {
                    currentBand_ = data.Band;
                    bandEntered_ = RowDateTime(data);
                }
                const bool newMult = data.NewMult;
                const bool newZone = data.NewZone;
                Rules().RescoreLoadedQso(data);
                if (data.NewMult != newMult || data.NewZone != newZone)
                    changed.push_back({row, data.NewMult, data.NewZone});
            }
            index_.Append(rowMaker_.Of(data, rowId, true));
            if (progress)
                progress->StepIt();
            return true;
        });
        for (const TFlags& flags : changed) {
            log_->EditAt(flags.recNo);
            fields_[fNewMult]->SetAsBoolean(flags.newMult);
            fields_[fNewZone]->SetAsBoolean(flags.newZone);
            log_->Post();
        }
        if (multWalk)
            multWalk->Commit();
        logWalk.Commit();
        log_->Last();
    } catch (const ETableError& e) {
        if (log_->Active() && log_->State() != dsBrowse)
            log_->Cancel();
        ShowError("Cannot open " + fileName_ + ": " + e.Message());
        ok = false;
    }
    if (progress)
        progress->Close();
    log_->EnableAllControls();
    mults_.SetTableControlsEnabled(true);
    ComputeScoreTable();
    loading_ = false;
    if (unread > 0)
        ShowError(QStringLiteral("%1 QSOs of %2 could not be read and were left out of the counts (%3)")
                      .arg(unread)
                      .arg(fileName_, firstUnread));
    return ok;
}

void TContestLogFrame::CloseContestLog()
{
    log_->Close();
    fileName_.clear();
    ClearState();
}

void TContestLogFrame::SetLogFileName(const QString& fileName)
{
    fileName_ = fileName;
    if (!log_->Active())
        log_->SetTableName(fileName);
}

bool TContestLogFrame::IsLogOpen() const
{
    return log_->Active();
}

int TContestLogFrame::GetRecordCount() const
{
    return IsLogOpen() ? log_->RecordCount() : 0;
}

int TContestLogFrame::GetRecordNumber() const
{
    return IsLogOpen() ? log_->RecNo() : 0;
}

// --- Records ----------------------------------------------------------------------------------------

void TContestLogFrame::ReadCurrent(TContestData& data) const
{
    const auto& f = fields_;
    data.Date = f[fDate]->AsDate();
    data.Time = f[fTime]->AsTime();
    data.Call = f[fCall]->AsString();
    data.Qso = f[fQso]->AsInteger();
    data.Band = std::uint8_t(BandTextToCode(f[fBand]->AsString()));
    data.Mode = std::uint8_t(ContestModeCode(f[fMode]->AsString()));
    data.Sent = f[fSent]->AsString();
    data.Rcvd = f[fRcvd]->AsString();
    data.Prefix = f[fPrefix]->AsString();
    data.Country = f[fCountry]->AsString();
    data.DxccNumber = f[fDxcc]->AsInteger();
    data.NewZone = f[fNewZone]->AsBoolean();
    data.NewMult = f[fNewMult]->AsBoolean();
    data.Points = f[fPoints]->AsInteger();
    data.Radio = f[fRadio]->AsInteger();
    data.Frequency = f[fFrequency]->AsString();
    data.Operator = f[fOperator]->AsString();
    data.Sync = f[fSync]->AsString();
    data.Field1 = f[fField1]->AsString();
    data.Field2 = f[fField2]->AsString();
    data.Field3 = f[fField3]->AsString();
    data.Field4 = f[fField4]->AsString();
    data.Multiplier1 = f[fMult1]->AsString();
    data.Multiplier2 = f[fMult2]->AsString();
    data.Notes = f[fNotes]->AsString();
    data.Number = f[fNumber]->AsInteger();
    data.Zone = ZoneText(*f[fZone]);
    data.UserInfo = f[fUserInfo]->AsString();
}

bool TContestLogFrame::ReadContestRecord(int recordNumber, TContestData& data)
{
    ClearContestData(data);
    if (!IsLogOpen())
        return false;
    try {
        if (recordNumber <= 0) {
            if (log_->IsEmpty())
                return false;
            ReadCurrent(data);
            return true;
        }
        // Another row is read in place: the grid neither moves nor repaints.
        return log_->WithRecord(recordNumber, [&] { ReadCurrent(data); });
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        ClearContestData(data);
        return false;
    }
}

void TContestLogFrame::SetFields(const TContestData& d, bool insert, int keyMs)
{
    auto& f = fields_;
    f[fDate]->SetAsDate(d.Date);
    if (d.Time.isValid())
        f[fTime]->SetAsTime(QTime(d.Time.hour(), d.Time.minute(), d.Time.second(), keyMs));
    else
        f[fTime]->Clear();
    f[fCall]->SetAsString(d.Call);
    if (insert)
        f[fQso]->SetAsInteger(d.Qso);
    f[fBand]->SetAsString(BandCodeToNumberText(d.Band));
    f[fMode]->SetAsString(ContestModeText(d.Mode));
    f[fSent]->SetAsString(d.Sent);
    f[fRcvd]->SetAsString(d.Rcvd);
    f[fPrefix]->SetAsString(d.Prefix);
    f[fCountry]->SetAsString(d.Country);
    f[fDxcc]->SetAsInteger(d.DxccNumber);
    f[fNewZone]->SetAsBoolean(d.NewZone);
    f[fNewMult]->SetAsBoolean(d.NewMult);
    f[fPoints]->SetAsInteger(d.Points);
    f[fRadio]->SetAsInteger(d.Radio);
    f[fFrequency]->SetAsString(d.Frequency);
    f[fOperator]->SetAsString(d.Operator);
    if (insert)
        f[fSync]->SetAsString(d.Sync);
    f[fField1]->SetAsString(d.Field1);
    f[fField2]->SetAsString(d.Field2);
    f[fField3]->SetAsString(d.Field3);
    f[fField4]->SetAsString(d.Field4);
    f[fMult1]->SetAsString(d.Multiplier1);
    f[fMult2]->SetAsString(d.Multiplier2);
    f[fNotes]->SetAsString(d.Notes);
    f[fNumber]->SetAsInteger(d.Number);
    // "07" and "7" are one zone; a text that is no zone number stores nothing.
    const QString zone = d.Zone.trimmed();
    if (IsInteger(zone) && zone.toLongLong() <= 32767)
        f[fZone]->SetAsInteger(int(zone.toLongLong()));
    else
        f[fZone]->Clear();
    f[fUserInfo]->SetAsString(d.UserInfo);
}

void TContestLogFrame::PostRecord(int recordNumber, int action, const TContestData& data)
{
    try {
        PostRecordAt(recordNumber, action, data, 0);
    } catch (const EKeyViolation&) {
        // Two QSOs of one call in one second (two positions on two bands): the later one takes the
        // first free millisecond of that second, which nothing shows, so the key keeps every QSO.
        if (data.Sync.isEmpty() || (action == waInsert && !IsBusy() && index_.Find(ikSyncs, data.Sync) >= 0))
            throw;
        for (int ms = 1; ms < 1000; ++ms) {
            try {
                PostRecordAt(recordNumber, action, data, ms);
                return;
            } catch (const EKeyViolation&) {
                if (ms == 999)
                    throw;
            }
        }
    }
}

void TContestLogFrame::PostRecordAt(int recordNumber, int action, const TContestData& data, int keyMs)
{
    try {
        if (action == waEdit) {
            if (recordNumber > 0) {
                if (recordNumber > log_->RecordCount())
                    throw ETableError(QStringLiteral("%1 has no QSO number %2").arg(fileName_).arg(recordNumber));
                log_->SetRecNo(recordNumber);
            }
            log_->Edit();
        } else {
            log_->Append();
        }
        SetFields(data, action == waInsert, keyMs);
        log_->Post();
    } catch (const ETableError&) {
        if (log_->Active() && log_->State() != dsBrowse)
            log_->Cancel();
        throw;
    }
}

void TContestLogFrame::AfterWrite(int action, const TContestData& data)
{
    if (action != waInsert)
        return;
    if (data.Band != currentBand_) {
        bandEntered_ = UtcNow();
        currentBand_ = data.Band;
    }
    operating_.Add(QsoDayNumber(data));
}

bool TContestLogFrame::WriteContestRecord(int recordNumber, int action, const TContestData& data)
{
    lastError_.clear();
    if (action != waEdit && action != waInsert)
        return false;
    if (!IsLogOpen()) {
        lastError_ = QStringLiteral("No log file open");
        return false;
    }
    if (IsBusy()) {
        lastError_ = QStringLiteral("The contest log %1 is being loaded; the QSO was not written").arg(fileName_);
        return false;
    }
    try {
        PostRecord(recordNumber, action, data);
    } catch (const ETableError& e) {
        lastError_ = e.Message();
        return false;
    }
    AfterWrite(action, data);
    return true;
}

bool TContestLogFrame::KeepsMultipliers(const TContestData& data) const
{
    auto fits = [](const TField& field, const QString& text) { return field.Size() <= 0 || text.size() <= field.Size(); };
    return fits(*fields_[fMult1], data.Multiplier1) && fits(*fields_[fMult2], data.Multiplier2);
}

QString TContestLogFrame::ContestRecordText()
{
    TContestData data;
    ReadContestRecord(0, data);
    return ContestQsoText(data);
}

void TContestLogFrame::CancelEdit()
{
    if (IsLogOpen() && log_->State() != dsBrowse)
        log_->Cancel();
}

void TContestLogFrame::LogAfterPost()
{
    if (loading_)
        return;
    TContestData data;
    ReadCurrent(data);
    const std::int64_t rowId = log_->CurrentRowId();
    const int pos = log_->RecNo() - 1;
    const int known = index_.PositionOfRowId(rowId, pos);
    if (known < 0)
        index_.Insert(pos, rowMaker_.Of(data, rowId, true));
    else if (known == pos)
        index_.Replace(pos, rowMaker_.Of(data, rowId, false));
    else
        index_.Move(known, pos, rowMaker_.Of(data, rowId, false));
}

void TContestLogFrame::LogAfterScroll()
{
    if (!loading_ && window_ && log_->State() == dsBrowse && !log_->ControlsDisabled())
        window_->LogAfterScroll();
}

// --- Navigation -------------------------------------------------------------------------------------

void TContestLogFrame::FirstQso()
{
    if (IsLogOpen())
        log_->First();
}

void TContestLogFrame::NextQso()
{
    if (IsLogOpen())
        log_->Next();
}

void TContestLogFrame::LastQso()
{
    if (IsLogOpen())
        log_->Last();
}

bool TContestLogFrame::IsEndOfLog() const
{
    return !IsLogOpen() || log_->Eof();
}

void TContestLogFrame::SaveLogPosition()
{
    savedRecNo_ = GetRecordNumber();
}

void TContestLogFrame::RestoreLogPosition()
{
    if (IsLogOpen() && savedRecNo_ > 0 && savedRecNo_ <= log_->RecordCount())
        log_->SetRecNo(savedRecNo_);
}

bool TContestLogFrame::RestoreLogPositionIfWithin(int count)
{
    if (!IsLogOpen() || count > log_->RecordCount())
        return false;
    if (savedRecNo_ > 0)
        log_->SetRecNo(savedRecNo_);
    return true;
}

void TContestLogFrame::SetLogControlsEnabled(bool enabled)
{
    if (enabled)
        log_->EnableAllControls();
    else
        log_->DisableControls();
}

// --- Index queries and statistics -------------------------------------------------------------------

bool TContestLogFrame::IsDupe(const QString& call, int band, bool noMove, int mode)
{
    const int row = index_.FindDupe(call, band, mode, config_);
    if (row < 0)
        return false;
    if (!noMove)
        GotoIndexRow(row);
    return true;
}

void TContestLogFrame::GotoIndexRow(int row)
{
    if (IsLogOpen() && row >= 0 && row < log_->RecordCount())
        log_->SetRecNo(row + 1);
}

bool TContestLogFrame::IsDupeQso(const TContestData& qso, int beforeRow)
{
    auto field = [code = config_.DupeFieldId](const TContestData& d) {
        switch (code) {
        case fcField1: return d.Field1;
        case fcField2: return d.Field2;
        case fcField3: return d.Field3;
        case fcField4: return d.Field4;
        default: return QString();
        }
    };
    const QString own = field(qso).trimmed();
    for (int pos : index_.DupeRows(qso.Call, qso.Band, qso.Mode, config_)) {
        if (beforeRow >= 0 && pos >= beforeRow)
            break;
        if (config_.DupeFieldId == 0)
            return true;
        TContestData earlier;
        if (!ReadContestRecord(pos + 1, earlier) || earlier.Points < 0)
            continue;
        if (beforeRow < 0 && !qso.Sync.isEmpty() && earlier.Sync == qso.Sync)
            continue;
        if (field(earlier).trimmed().compare(own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void TContestLogFrame::ComputeScoreTable()
{
    score_.Compute(index_, config_, mults_);
}

int TContestLogFrame::GetLastQsoOnBand(int band) const
{
    if ((band & 0x7F) == 0)
        return -1;
    return index_.LastQsoOnSlot(BandCodeToContestIndex(band));
}

bool TContestLogFrame::ComputeRates(int upToRow, int& hourCount, int& tenMinuteCount) const
{
    hourCount = tenMinuteCount = 0;
    return IsLogOpen() && vexta::ComputeRates(index_.Times(), upToRow, hourCount, tenMinuteCount);
}

double TContestLogFrame::GetTimeOnBand() const
{
    if (currentBand_ == 0 || !bandEntered_.isValid())
        return 0;
    return bandEntered_.msecsTo(UtcNow()) / 86400000.0;
}

void TContestLogFrame::SetDateDisplayFormat(const QString& qtPattern)
{
    fields_[fDate]->SetDisplayFormat(qtPattern);
}

// --- Backups ----------------------------------------------------------------------------------------

QString TContestLogFrame::BackupLine()
{
    return TContestBackup(*this).BackupLine();
}

bool TContestLogFrame::BackupLog(const QString& fileName)
{
    return TContestBackup(*this).BackupLog(fileName);
}

bool TContestLogFrame::RestoreBackup(const QString& fileName, QString& newLogName)
{
    return TContestBackup(*this).RestoreBackup(fileName, newLogName);
}

bool TContestLogFrame::AppendBackupLine(const QString& backupFile, int recordNumber, QString* error)
{
    return TContestBackup(*this).AppendLine(backupFile, recordNumber, error);
}

int TContestLogFrame::CatchUpBackup(const QString& backupFile, QString* error)
{
    return TContestBackup(*this).CatchUp(backupFile, error);
}

}  // namespace vexta
