// The save path of the contest window: Enter and Escape with the CQ and S&P sequences, storing a QSO,
// editing and voiding one, and the recount of multipliers and zones that follows an edit or a void.
#include "contest/ContestChecks.h"
#include "contest/ContestForm.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestQsoText.h"
#include "contest/EntryFrame.h"
#include "contest/MultStatusFrame.h"
#include "contest/NetworkWindows.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CountryInfo.h"
#include "core/DBGridOD.h"
#include "core/KeyingLinks.h"
#include "core/ShowCountryInfo.h"
#include "core/Modes.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "platform/MessageService.h"
#include "platform/Table.h"
#include "platform/TableModel.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace vexta {

// Enter is tried in a fixed order: the grid's edit, a number in the call box, the missing log, the
// band map, and the pick list. Then come the CQ and S&P message steps, and the entry is saved only
// when none of these takes the key.
void TContestForm::EnterBtnClick()
{
    if (IsGridFocused()) {
        EditSelectedQso();
        return;
    }
    TEntryFrame* line = active_;
    QLineEdit* call = line->CallBox();
    // A decimal number in the call box goes to TuneOrTurn and is never saved as a call.
    if (IsDecimal(call->text())) {
        line->TuneOrTurn();
        return;
    }
    if (!IsLogOpen()) {
        ShowError("No log file open");
        return;
    }
    if (FrameFocused(nullptr, views_.BandMapFrame)) {
        views_.BandMapFrame->WorkSelectedSpot();
        return;
    }
    if (pickList_->hasFocus()) {
        PickFromList(true);
        return;
    }
    HidePickList();
    // While a QSO is being edited, the message steps are skipped and Enter saves at once.
    if (!line->IsEditing()) {
        const int mode = line->OpMode();
        if (call->hasFocus()) {
            if (!call->text().isEmpty()) {
                // In CQ, the first Enter on a typed call sends the exchange and leaves the call
                // box. The next Enter, with the focus elsewhere, reaches SaveEntry.
                if (mode == TEntryFrame::omCq) {
                    SendRoleMessage(TContestMessages::rlExchange);
                    SetRepeatState(0);
                    line->LeaveCall();
                    return;
                }
                if (mode == TEntryFrame::omSearchAndPounce) {
                    // In S&P with a dupe shown, no call is sent and this Enter does nothing more.
                    if (!line->IsDupeShown()) {
                        SendRoleMessage(TContestMessages::rlCall);
                        SetRepeatState(0);
                    }
                    return;
                }
            } else {
                if (mode == TEntryFrame::omCq) {
                    SendRoleMessage(TContestMessages::rlCq);
                    SetRepeatState(0);
                }
                return;
            }
        } else if (mode == TEntryFrame::omSearchAndPounce && line->CallLeftInSp()) {
            SendRoleMessage(TContestMessages::rlExchange, "TU");
            line->ClearCallLeftInSp();
            SetRepeatState(0);
            return;
        }
    }
    SaveEntry();
}

// Fills a TContestData from the active entry line, checks it, and hands it to AddContestQso. It
// returns false with nothing stored when any check fails, and the report memory, spots, serial and
// rates change only after a successful store.
bool TContestForm::SaveEntry()
{
    TEntryFrame* line = active_;
    const QString call = line->CallBox()->text();
    // Calls of two characters or fewer are dropped here without a message. AddContestQso checks
    // this again.
    if (call.size() <= 2)
        return false;
    const std::uint8_t band = line->GetBand();
    const std::uint8_t mode = line->GetMode();
    // A mode or band of 0 is refused only while its box is visible, so a hidden box lets 0
    // through.
    if (mode == 0 && line->ModeBox()->isVisible()) {
        ShowError("No Mode Selected");
        line->ModeBox()->setFocus();
        return false;
    }
    if (band == 0 && line->BandBox()->isVisible()) {
        ShowError("No band selected");
        return false;
    }
    if (config_.Entry.ShowReports) {
        // CheckContestRst returning 1 puts the focus on the received report, 2 on the sent one,
        // and any other value passes.
        const int check = CheckContestRst(line->SentBox()->text(), line->RcvdBox()->text(), mode);
        if (check == 1) {
            line->RcvdBox()->setFocus();
            return false;
        }
        if (check == 2) {
            line->SentBox()->setFocus();
            return false;
        }
    }
    TContestData data = line->Record();
    data.Call = call;
    data.Band = band;
    data.Mode = mode;
    data.Sent = line->SentBox()->text();
    data.Rcvd = line->RcvdBox()->text();
    data.Prefix = line->CountryData().Kind == 1 ? line->CountryData().Prefix : QString();
    data.DxccNumber = line->CountryData().Kind == 1 ? line->CountryData().DxccNumber : 0;
    data.Country = line->CountryBox()->text();
    data.Field1 = line->ExchangeBox(1)->text();
    data.Field2 = line->ExchangeBox(2)->text();
    data.Field3 = line->ExchangeBox(3)->text();
    data.Field4 = line->ExchangeBox(4)->text();
    data.UserInfo = userInfo_->text();
    data.Radio = line->Radio();
    const bool editing = line->IsEditing();
    // An edit keeps the row's identity (Sync, QSO number, date, time, frequency) from the edited
    // record, so the same row is rewritten and found by its Sync.
    if (editing) {
        const TContestData& edited = line->EditedRecord();
        data.Qso = edited.Qso;
        data.Date = edited.Date;
        data.Time = edited.Time;
        data.Frequency = edited.Frequency;
        data.Sync = edited.Sync;
        data.Notes = edited.Notes;
        data.Operator = edited.Operator;
        data.Number = edited.Number;
    } else {
        data.Qso = session_.NewQsoNumber();
        const QDateTime now = UtcNow();
        data.Date = now.date();
        // Milliseconds are dropped from the stored time.
        data.Time = QTime(now.time().hour(), now.time().minute(), now.time().second());
        data.Frequency = line->Frequency();
    }
    // A failed exchange check stops the save before anything is written.
    if (!rules_->ValidateExchange(data))
        return false;
    // A station worked again with another text in the contest's dupe field (a mobile in a new county)
    // is no dupe.
    if (line->IsDupeShown() && (config_.DupeFieldId == 0 || log_.IsDupeQso(data)))
        data.Points = 0;
    // Decided now, booked once the QSO is on disk.
    data.NewMult = (!data.Multiplier1.isEmpty() && mults_.IsNewMult(data.Multiplier1, band, mode)) ||
                   (!data.Multiplier2.isEmpty() && mults_.IsNewMult(data.Multiplier2, band, mode));
    // A zone can be new only in a contest with zones (ZoneCount > 0).
    data.NewZone = config_.ZoneCount > 0 && !data.Zone.isEmpty() && mults_.IsNewZone(data.Zone, band, mode);
    const bool cq = line->OpMode() == TEntryFrame::omCq;
    if (!AddContestQso(data))
        return false;
    // The next QSO proposes the report of this one, only once it is saved: a refused QSO changes nothing.
    if (mode == mdSSB)
        config_.LastSentPhone = data.Sent;
    else
        config_.LastSentCw = data.Sent;
    views_.Spots->MarkWorked(data.Call, data.Frequency);
    for (IContestBandMap* map : {views_.BandMapWindow, views_.BandMapFrame})
        map->LearnQso(data);
    if (!editing) {
        if (cq) {
            SendRoleMessage(TContestMessages::rlTu);
            SetRepeatState(0);
        }
        // A spot of an edited QSO would announce a station heard long ago.
        SendAutoSpot(data);
        // The next serial follows the stored QSO number, for example 58 after QSO 57.
        if (config_.SerialNumbers) {
            session_.SetNextSerial(data.Qso + 1);
            // A slave takes its next number from the master, so no two positions send the same.
            if (networkMode_ == 1)
                RequestQsoNumber(band);
        }
        ShowNextSerial();
    }
    ShowRates();
    fixedTime_.clear();
    // The pending command is posted only for these two contests, but it is cleared after every
    // save.
    if ((config_.ContestId == ContestIdFieldDay || config_.ContestId == ContestIdRttyRoundup) && pendingCommand_ > 0)
        PostCommand(pendingCommand_);
    pendingCommand_ = 0;
    return true;
}

QString TContestForm::BackupFileName() const
{
    // The backup takes the log's name without its last suffix, so "Contest.log" gives
    // "Contest.CBU" in the contest backups folder.
    return QDir(Folders.ContestBackupsDir).filePath(QFileInfo(log_.GetLogFileName()).completeBaseName() + ".CBU");
}

// Writes the row (insert, or rewrite of the edited one), books or recounts its multipliers and
// zone, appends the real-time backup, and queues the stored row for the network. It then rescores
// and clears the entry line. It returns false with the log unchanged when the call is too short,
// no log is open, the edited row is gone or the write fails.
bool TContestForm::AddContestQso(TContestData& data)
{
    if (data.Call.size() <= 2 || !IsLogOpen())
        return false;
    TEntryFrame* line = active_;
    const bool editing = line->IsEditing();
    TContestData before;
    int recNo = 0;
    if (editing) {
        // By the QSO's identity: a QSO inserted since the edit began moves the record numbers.
        recNo = log_.FindIndexEntry(ikSyncs, line->EditedRecord().Sync) + 1;
        if (recNo <= 0 || !log_.ReadContestRecord(recNo, before)) {
            ShowError("The edited Qso is no longer in the log");
            return false;
        }
        // The other positions take back what this QSO had been the first of; the new row books again.
        if (before.NewMult)
            QueueNetworkLine(identity_.ContestName + " DELETE MULT " + ContestQsoText(before));
        if (before.NewZone)
            QueueNetworkLine(identity_.ContestName + " DELETE ZONE " + ContestQsoText(before));
    } else {
        // A new QSO's Sync is the position number, a dash, and QsoDayNumber of the local date and
        // time with 8 decimals. Edits and voids find the row by this Sync.
        data.Sync = QString::number(positionNumber_) + "-" +
                    QString::number(QsoDayNumber(QDate::currentDate(), QTime::currentTime()), 'f', 8);
    }
    // A new row is written with record number 0 and waInsert.
    if (!log_.WriteContestRecord(recNo, editing ? TContestLogFrame::waEdit : TContestLogFrame::waInsert, data)) {
        ShowError("The Qso was not saved: " + log_.LastError());
        return false;
    }
    if (editing) {
        // The old and the new multipliers of the row are recounted from the live rows.
        session_.RecountQso(before);
        session_.RecountQso(data);
    } else {
        // Each multiplier that is still new after the write is booked, so a QSO holding both
        // Multiplier1 and Multiplier2 can book two.
        for (const QString& mult : {data.Multiplier1, data.Multiplier2}) {
            if (!mult.isEmpty() && mults_.IsNewMult(mult, data.Band, data.Mode))
                mults_.MarkMult(mult, data.Band, data.Mode, TMults::maBook);
        }
        if (data.NewZone)
            mults_.MarkZone(data.Zone, data.Band, data.Mode, TMults::maBook);
    }
    // When option 1408 is ticked, the row just written, found by its Sync, is appended to the
    // real-time backup.
    if (Ticked(1408))
        AppendRealTimeBackup(log_.FindIndexEntry(ikSyncs, data.Sync) + 1);
    if (networkMode_ != 0) {
        // The row as stored, with the flags the recount left.
        TContestData stored = data;
        // The row is read back because the recount may have changed its NewMult and NewZone flags.
        // If the Sync is not found, the unread copy is sent.
        const int row = log_.FindIndexEntry(ikSyncs, data.Sync);
        if (row >= 0)
            log_.ReadContestRecord(row + 1, stored);
        QueueNetworkLine(identity_.ContestName + " ADD QSO " + ContestQsoText(stored));
    }
    log_.ComputeScoreTable();
    rules_->UpdateScore();
    if (editing)
        line->RestoreBandMode();
    // Editing is switched off before ClearEntry, because ClearEntry keeps the editing state and
    // fills in default reports only for a new QSO.
    line->SetEditing(false);
    ShowElapsed();
    ClearEntry();
    return true;
}

// Escape first releases a frame or stops CW sending. From the band, mode or user-info box it only
// returns to the call box. Otherwise it abandons an edit and clears the entry.
void TContestForm::CancelBtnClick()
{
    if (ShowCountryInfo)
        ShowCountryInfo->ClearLastCall();
    if (ReturnFromFrame())
        return;
    HidePickList();
    SetRepeatState(0);
    if (IKeyerLink* keyer = KeyerLink(); keyer && keyer->AbortCw(true))
        return;  // the first Escape only stops the sending
    QWidget* focus = focusWidget();
    TEntryFrame* line = active_;
    // From these boxes the typed entry is kept and only the focus moves.
    if (focus == line->BandBox() || focus == line->ModeBox() || focus == userInfo_) {
        line->CallBox()->setFocus();
    } else {
        if (line->IsEditing()) {
            // The marks released when the edit began follow the log again.
            const TContestData& edited = line->EditedRecord();
            // EditSelectedQso released the row's marks, so abandoning the edit recounts the
            // unchanged record to book them again.
            session_.RecountQso(edited);
            line->RestoreBandMode();
            line->SetEditing(false);
        }
        ClearEntry();
        line->SetValidStation(false);
        line->SetEditing(false);
    }
    // The pending command is posted on Escape only when the line is in RTTY, and it is cleared
    // either way.
    if (line->GetMode() == mdRTTY && pendingCommand_ > 0)
        PostCommand(pendingCommand_);
    pendingCommand_ = 0;
}

void TContestForm::ClearEntry()
{
    SetGridEditing(false);
    enter_->setText("Save Qso");
    // ClearLine may reset the line's editing flag, so the state is saved before it and set again
    // after it.
    const bool editing = active_->IsEditing();
    active_->ClearLine();
    active_->SetEditing(editing);
    status_->ClearStation();
    status_->ClearMult();
    if (!editing) {
        const int mode = active_->GetMode();
        if (mode == mdCW || mode == mdRTTY) {
            // CW and RTTY get 599 received, and sent gets the last CW report or 599. SSB gets 59
            // and the last phone report, and other modes keep empty reports.
            active_->RcvdBox()->setText("599");
            active_->SentBox()->setText(config_.LastSentCw.isEmpty() ? "599" : config_.LastSentCw);
        } else if (mode == mdSSB) {
            active_->RcvdBox()->setText("59");
            active_->SentBox()->setText(config_.LastSentPhone.isEmpty() ? "59" : config_.LastSentPhone);
        }
    }
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UpdatePartials(QString());
    active_->CallBox()->setFocus();
}

void TContestForm::EditSelectedQso()
{
    if (!IsLogOpen() || !model_)
        return;
    const int row = model_->CurrentRow();
    TContestData data;
    // The grid row plus one is the record number. Voided rows (Points < 0) cannot be edited.
    if (row < 0 || !log_.ReadContestRecord(row + 1, data) || data.Points < 0)
        return;
    TEntryFrame* line = active_;
    line->ClearLine();
    line->EditedRecord() = data;
    line->SetEditedRecordNumber(row + 1);
    line->Record() = data;
    line->RememberBandMode();
    line->SetCountryText(data.Country);
    line->CallBox()->setText(data.Call);
    line->SentBox()->setText(data.Sent);
    line->RcvdBox()->setText(data.Rcvd);
    for (int n = 1; n <= 4; ++n)
        line->ExchangeBox(n)->setText(std::array<QString, 4>{data.Field1, data.Field2, data.Field3, data.Field4}[size_t(n - 1)]);
    line->MultBox()->setText(data.Multiplier1);
    line->SelectBandText(BandCodeToNumberText(data.Band));
    // Modes other than CW and SSB show "DIG", and RTTY then replaces that with "RTTY".
    line->SelectModeText(data.Mode == mdCW ? "CW" : data.Mode == mdSSB ? "SSB" : "DIG");
    if (data.Mode == mdRTTY)
        line->SelectModeText("RTTY");
    if (CountryInfo) {
        TCountryData country;
        CountryInfo->LookupCall(data.Call, country, config_.Countries());
        // The country lookup is written straight into the line's country data through a
        // const_cast.
        const_cast<TCountryData&>(line->CountryData()) = country;
    }
    // A QSO that was first for its multiplier or zone releases that mark, so the edited version
    // can be booked again on save. Escape rebooks it through RecountQso.
    if (data.NewMult)
        mults_.MarkMult(data.Multiplier1, data.Band, data.Mode, TMults::maRelease);
    if (data.NewZone)
        mults_.MarkZone(data.Zone, data.Band, data.Mode, TMults::maRelease);
    line->SetEditing(true);
    line->CallBox()->setFocus();
}

void TContestForm::DeleteSelectedQso()
{
    // No void is allowed while either entry line is editing, because the recount after a void
    // would meet released marks.
    if (entry1_->IsEditing() || entry2_->IsEditing()) {
        ShowError("Cannot delete Qso while edit in progress");
        return;
    }
    if (ShowMessageBox("Are you sure you wish to void this Qso?", mtConfirmation, mbYesNo) == mrYes)
        VoidContestQso(true);
}

void TContestForm::VoidContestQso(bool network)
{
    // This is checked again because VoidContestQso can be reached without the confirmation above.
    if (entry1_->IsEditing() || entry2_->IsEditing()) {
        ShowError("Cannot delete Qso while edit in progress");
        return;
    }
    if (!IsLogOpen() || !model_)
        return;
    const int row = model_->CurrentRow();
    if (row < 0)
        return;
    VoidRow(row, network);
}

bool TContestForm::VoidRow(int row, bool network)
{
    TContestData data;
    if (!log_.ReadContestRecord(row + 1, data))
        return false;
    // A local void (network true) of a row that is already voided reports an error and returns
    // false. A void arriving from another position counts as done and returns true.
    if (data.Points < 0) {
        // A void from the network finds it done already.
        if (network)
            ShowError("This Qso has already been voided");
        return !network;
    }
    TContestData voided = data;
    // Points of -1 mark the void, and both first-of flags are cleared so the row books nothing in
    // the recount.
    voided.Points = -1;
    voided.NewMult = false;
    voided.NewZone = false;
    if (!log_.WriteContestRecord(row + 1, TContestLogFrame::waEdit, voided)) {
        // A local failure gets an error dialog, while a failed void from the network goes only to
        // the monitor.
        if (network)
            ShowError("The Qso was not voided: " + log_.LastError());
        else
            monitor_->AddLine("The Qso " + data.Sync + " was not voided: " + log_.LastError());
        return false;
    }
    log_.VoidIndexEntry(row);
    // The backup restores the QSO voided, as the log has it now.
    if (Ticked(1408))
        AppendRealTimeBackup(row + 1);
    // The recount uses the row as it was before the void, so the multipliers and zone it held
    // follow the remaining live rows.
    session_.RecountQso(data);
    // The station shown (the voided QSO's, as the grid showed it) no longer counts that QSO.
    status_->Refresh(log_.Index());
    // Only a local void is queued as DELETE QSO, so one that came from the network is not sent
    // back.
    if (network && networkMode_ != 0)
        QueueNetworkLine(identity_.ContestName + " DELETE QSO <" + data.Sync + ">");
    log_.ComputeScoreTable();
    rules_->UpdateScore();
    if (network)
        active_->CallBox()->setFocus();
    return true;
}

}  // namespace vexta
