// The contest window's side of saving a QSO: Enter and Escape with the CQ and S&P sequences, the entry
// handed to the session and what the window does once it stored it, editing and voiding a QSO.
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

void TContestForm::EnterBtnClick()
{
    if (IsGridFocused()) {
        EditSelectedQso();
        return;
    }
    TEntryFrame* line = active_;
    QLineEdit* call = line->CallBox();
    // When IsDecimal accepts the call box text, Enter neither saves nor sends: the text goes to
    // TuneOrTurn and the line stays as typed.
    if (IsDecimal(call->text())) {
        line->TuneOrTurn();
        return;
    }
    // Nothing past this point runs without an open log. That includes working a band-map spot and
    // the whole CQ and S&P sequence.
    if (!IsLogOpen()) {
        ShowError("No log file open");
        return;
    }
    // With the keyboard in the band-map frame, Enter works the frame's selected spot instead of
    // saving the entry line.
    if (FrameFocused(nullptr, views_.BandMapFrame)) {
        views_.BandMapFrame->WorkSelectedSpot();
        return;
    }
    if (pickList_->hasFocus()) {
        PickFromList(true);
        return;
    }
    HidePickList();
    // Only a new QSO runs the keying sequence. While an edit is in progress, Enter always falls
    // through to SaveEntry.
    if (!line->IsEditing()) {
        const int mode = line->OpMode();
        if (call->hasFocus()) {
            if (!call->text().isEmpty()) {
                // In CQ mode, the first Enter on a filled call box sends the exchange and leaves
                // the call box without saving. A later Enter, from another box, reaches SaveEntry.
                if (mode == TEntryFrame::omCq) {
                    SendRoleMessage(TContestMessages::rlExchange);
                    SetRepeatState(0);
                    line->LeaveCall();
                    return;
                }
                if (mode == TEntryFrame::omSearchAndPounce) {
                    // In S&P mode, Enter on the call box sends the operator's call unless the line
                    // shows a dupe. It never saves from the call box in S&P.
                    if (!line->IsDupeShown()) {
                        SendRoleMessage(TContestMessages::rlCall);
                        SetRepeatState(0);
                    }
                    return;
                }
            } else {
                // An empty call box sends the CQ message in CQ mode and does nothing in S&P mode.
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

// SaveEntry collects the active line and adds the user-info text. It hands the data to the session
// together with the original record when editing (null for a new QSO) and the line's dupe flag. On
// refusal it shows the session's message, moves the focus to the box the session names, leaves the
// line untouched and returns false.
bool TContestForm::SaveEntry()
{
    TEntryFrame* line = active_;
    TContestData data;
    line->Collect(data);
    data.UserInfo = userInfo_->text();
    const bool editing = line->IsEditing();
    const bool cq = line->OpMode() == TEntryFrame::omCq;
    const TContestSession::TSaveResult saved =
        session_.Save(data, editing ? &line->EditedRecord() : nullptr, line->IsDupeShown());
    if (!saved.Stored) {
        if (!saved.Message.isEmpty())
            ShowError(saved.Message);
        switch (saved.Focus) {
        case TContestSession::TSaveResult::foMode: line->ModeBox()->setFocus(); break;
        case TContestSession::TSaveResult::foSent: line->SentBox()->setFocus(); break;
        case TContestSession::TSaveResult::foRcvd: line->RcvdBox()->setFocus(); break;
        default: break;
        }
        return false;
    }
    // The band and mode remembered by EditSelectedQso are put back before the editing flag drops.
    if (editing)
        line->RestoreBandMode();
    line->SetEditing(false);
    ShowElapsed();
    // ClearEntry keeps the editing flag it finds. Because the flag was just cleared, it fills in
    // the default reports of a new QSO.
    ClearEntry();
    // Edited QSOs also mark the spot worked and are learned by both band maps, so the views follow
    // the stored data either way.
    views_.Spots->MarkWorked(data.Call, data.Frequency);
    for (IContestBandMap* map : {views_.BandMapWindow, views_.BandMapFrame})
        map->LearnQso(data);
    // The TU message, the automatic spot and the next serial apply only to a new QSO. TU is sent
    // only in CQ mode.
    if (!editing) {
        if (cq) {
            SendRoleMessage(TContestMessages::rlTu);
            SetRepeatState(0);
        }
        // A spot of an edited QSO would announce a station heard long ago.
        SendAutoSpot(data);
        ShowNextSerial();
    }
    ShowRates();
    fixedTime_.clear();
    // A pending command is posted only in the Field Day and RTTY Roundup contests. Either way it
    // is dropped afterwards, so a command left pending in another contest is lost.
    if ((config_.ContestId == ContestIdFieldDay || config_.ContestId == ContestIdRttyRoundup) && pendingCommand_ > 0)
        PostCommand(pendingCommand_);
    pendingCommand_ = 0;
    return true;
}

QString TContestForm::BackupFileName() const
{
    // The backup name takes the log's complete base name, for example "cq.ww.log" gives
    // "cq.ww.CBU", placed in the contest backups folder.
    return QDir(Folders.ContestBackupsDir).filePath(QFileInfo(log_.GetLogFileName()).completeBaseName() + ".CBU");
}

// Escape works as a cascade and stops at the first step that applies. The steps are: leave a frame
// or the pick list, stop the keyer, leave the band, mode or user-info box, and finally clear the
// line.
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
    // From the band, mode or user-info box, Escape only returns to the call box and keeps the
    // line's contents.
    if (focus == line->BandBox() || focus == line->ModeBox() || focus == userInfo_) {
        line->CallBox()->setFocus();
    } else {
        // Before the line is cleared, the session recounts the original record and the remembered
        // band and mode are restored.
        if (line->IsEditing()) {
            // The marks released when the edit began follow the log again.
            const TContestData& edited = line->EditedRecord();
            session_.RecountQso(edited);
            line->RestoreBandMode();
            line->SetEditing(false);
        }
        ClearEntry();
        line->SetValidStation(false);
        // The editing flag is cleared again after ClearEntry because that method puts back
        // whatever flag it found.
        line->SetEditing(false);
    }
    // Unlike SaveEntry, Escape posts the pending command only when the active line is in RTTY
    // mode.
    if (line->GetMode() == mdRTTY && pendingCommand_ > 0)
        PostCommand(pendingCommand_);
    pendingCommand_ = 0;
}

// ClearEntry empties the line but carries its editing flag across ClearLine. Default reports go in
// only for a new QSO: 599 received on CW or RTTY, with the last CW sent report or 599 as sent. On
// SSB the received report is 59 and the sent one is the last phone report or 59. Other modes get
// no defaults.
void TContestForm::ClearEntry()
{
    SetGridEditing(false);
    enter_->setText("Save Qso");
    const bool editing = active_->IsEditing();
    active_->ClearLine();
    active_->SetEditing(editing);
    status_->ClearStation();
    status_->ClearMult();
    if (!editing) {
        const int mode = active_->GetMode();
        if (mode == mdCW || mode == mdRTTY) {
            active_->RcvdBox()->setText("599");
            active_->SentBox()->setText(config_.LastSentCw.isEmpty() ? "599" : config_.LastSentCw);
        } else if (mode == mdSSB) {
            active_->RcvdBox()->setText("59");
            active_->SentBox()->setText(config_.LastSentPhone.isEmpty() ? "59" : config_.LastSentPhone);
        }
    }
    // The grid returns to read-only once the line is cleared.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    UpdatePartials(QString());
    active_->CallBox()->setFocus();
}

void TContestForm::EditSelectedQso()
{
    if (!IsLogOpen() || !model_)
        return;
    // Grid rows count from 0 and log records from 1, so row 0 reads record 1. Records with
    // negative Points are not opened.
    const int row = model_->CurrentRow();
    TContestData data;
    if (row < 0 || !log_.ReadContestRecord(row + 1, data) || data.Points < 0)
        return;
    TEntryFrame* line = active_;
    line->ClearLine();
    // EditedRecord keeps the original for SaveEntry and for the recount when Escape cancels.
    // Record is the working copy the line starts from.
    line->EditedRecord() = data;
    line->SetEditedRecordNumber(row + 1);
    line->Record() = data;
    // The line's band and mode are remembered before the boxes are set from the record, so
    // RestoreBandMode can bring them back.
    line->RememberBandMode();
    line->SetCountryText(data.Country);
    line->CallBox()->setText(data.Call);
    line->SentBox()->setText(data.Sent);
    line->RcvdBox()->setText(data.Rcvd);
    for (int n = 1; n <= 4; ++n)
        line->ExchangeBox(n)->setText(std::array<QString, 4>{data.Field1, data.Field2, data.Field3, data.Field4}[size_t(n - 1)]);
    line->MultBox()->setText(data.Multiplier1);
    line->SelectBandText(BandCodeToNumberText(data.Band));
    // Any mode other than CW and SSB selects "DIG" first. An RTTY record then replaces that with
    // "RTTY".
    line->SelectModeText(data.Mode == mdCW ? "CW" : data.Mode == mdSSB ? "SSB" : "DIG");
    if (data.Mode == mdRTTY)
        line->SelectModeText("RTTY");
    if (CountryInfo) {
        TCountryData country;
        CountryInfo->LookupStation(data.Call, country, config_.Countries());
        // The country looked up for the record's call is written straight into the line's country
        // data through a const_cast.
        const_cast<TCountryData&>(line->CountryData()) = country;
    }
    // The session starts the edit before the line is flagged as editing. Escape later undoes this
    // with RecountQso.
    session_.BeginEdit(data);
    line->SetEditing(true);
    line->CallBox()->setFocus();
}

void TContestForm::DeleteSelectedQso()
{
    // Voiding is refused while either entry line is editing, not only the active one.
    if (entry1_->IsEditing() || entry2_->IsEditing()) {
        ShowError("Cannot delete Qso while edit in progress");
        return;
    }
    if (ShowMessageBox("Are you sure you wish to void this Qso?", mtConfirmation, mbYesNo) == mrYes)
        VoidContestQso(true);
}

void TContestForm::VoidContestQso(bool network)
{
    // The edit check repeats here, so this method also applies it when it is called without going
    // through DeleteSelectedQso.
    if (entry1_->IsEditing() || entry2_->IsEditing()) {
        ShowError("Cannot delete Qso while edit in progress");
        return;
    }
    if (!IsLogOpen() || !model_)
        return;
    const int row = model_->CurrentRow();
    if (row < 0)
        return;
    QString problem;
    // Only srStored counts as voided. A problem text is shown whenever the session fills it in,
    // even if the row was voided.
    const bool voided = session_.VoidRow(row, network, &problem) == TContestSession::srStored;
    if (!problem.isEmpty())
        ShowError(problem);
    // The call box gets the focus only after a successful void with the network flag set.
    if (voided && network)
        active_->CallBox()->setFocus();
}

}  // namespace vexta
