// The contest window's two radios: which entry line is active, how a line follows its radio's
// frequency, band and mode, how band and mode changes reach the band maps, the rotor and the score, and
// how a station handed over from a band map, the contest spots, the DX monitor or a digital terminal
// lands in a line.
#include "contest/ContestForm.h"
#include "contest/EntryFrame.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/Modes.h"
#include "core/RadioData.h"
#include "core/StationLinks.h"
#include "core/TextUtils.h"

#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace vexta {

QString ContestRadioModeText(int mode)
{
    if (IsPhoneMode(mode))
        return QStringLiteral("SSB");
    if (IsDigitalMode(mode))
        return QStringLiteral("RTTY");
    return ModeCodeToText(mode);
}

void TContestForm::UpdateFromRadio(int radioNumber)
{
    for (TEntryFrame* line : {entry1_, entry2_})
        if (line->BandSourceBox()->currentIndex() == radioNumber)
            TakeRadioState(line);
}

void TContestForm::TakeRadioState(TEntryFrame* line)
{
    if (line->IsEditing())
        return;
    const bool active = line == active_;
    const int source = line->BandSourceBox()->currentIndex();
    if (source != 1 && source != 2) {
        if (active)
            ShowRadioFrequency({}, {});
        return;
    }
    TRadioData data;
    if (IRadioLink* radio = RadioLink())
        radio->GetRadioData(source, data);
    if (!data.Connected) {
        line->SetFrequency({});
        if (active)
            ShowRadioFrequency({}, {});
        return;
    }
    // The display shows the radio's own mode (USB, LSB, PKT ...); the line takes the contest's name
    // for it.
    const QString modeText = ContestRadioModeText(data.Mode);
    if (active)
        ShowRadioFrequency(data.DisplayFreq, ModeCodeToText(data.Mode));
    CheckCqFrequency(line, data.DisplayFreq);
    // The boxes the contest shows; a hidden contest window still follows its radios.
    if (!line->BandBox()->isHidden() && line->SelectRadioBand(data.Band))
        BandChanged(0, line);
    if (!line->ModeBox()->isHidden() && line->SelectRadioMode(modeText))
        ModeChanged(0, line);
    // The markers are kept for a hidden band map too: it shows them right when it comes up.
    for (IContestBandMap* map : {views_.BandMapWindow, views_.BandMapFrame})
        map->SetRadioFrequency(data);
    const QString kHz = IsWholeNumber(data.FreqHz) ? QString::number(data.FreqHz.toDouble() / 1000.0, 'f', 1)
                                                   : data.DisplayFreq;
    line->SetFrequency(kHz);
}

void TContestForm::BandChanged(int step, TEntryFrame* line)
{
    if (!line)
        line = active_;
    if (step == 1)
        line->StepBand(true);
    else if (line == active_ && !line->CallBox()->text().isEmpty())
        line->StepBand(false);
    // StepBand repeats the dupe test and the call's processing; a line in the background only takes
    // its band, the module's multiplier display follows the active line.
    for (IContestBandMap* map : {views_.BandMapWindow, views_.BandMapFrame})
        for (TEntryFrame* each : {entry1_, entry2_})
            map->SetRadioBand(each->Radio(), BandCodeToContestIndex(each->GetBand()));
    if (IRotorLink* rotor = RotorLink())
        rotor->FollowBand(GetCurrentBand());
    if (config_.SerialPerBand && line == active_) {
        // The band's next number: the master's answer on a slave, the band's last QSO + 1 on a master.
        if (networkMode_ == 1)
            RequestQsoNumber(GetCurrentBand());
        else if (networkMode_ == 2 && IsLogOpen())
            SetQsoNumber(std::max(0, log_.GetLastQsoOnBand(GetCurrentBand())) + 1);
    }
    if (IsLogOpen())
        rules_->UpdateScore();
    if (line == active_ && !line->BandBox()->hasFocus())
        line->CallBox()->setFocus();
}

void TContestForm::ModeChanged(int step, TEntryFrame* line)
{
    if (!line)
        line = active_;
    QString call;
    const bool entered = line->StepMode(step == 1, call);
    if (line == active_) {
        if (entered) {
            line->CheckDupe();
            line->ProcessCall();
        }
        line->SetDefaultReports();
    }
    if (IsLogOpen())
        rules_->UpdateScore();
    if (line == active_ && !line->ModeBox()->hasFocus())
        line->CallBox()->setFocus();
}

void TContestForm::RadioBecameCurrent(int n)
{
    SelectEntryLine(n);
    // The timer's work at once: panel colours, what the band maps show, the radio report.
    SendRadioStatus();
    ApplyPanelColors();
    UpdateViewsFromTimer();
}

void TContestForm::SelectEntryLine(int radio)
{
    TEntryFrame* line = EntryLine(radio);
    if (line == active_)
        return;
    // Each line comes back to the control the operator left it in.
    QWidget* focus = focusWidget();
    if (focus && active_->isAncestorOf(focus))
        lineFocus_[active_->Radio() == 2 ? 1 : 0] = focus;
    active_->setEnabled(false);
    active_ = line;
    active_->setEnabled(true);
    QWidget* back = lineFocus_[active_->Radio() == 2 ? 1 : 0];
    (back && back->isEnabled() && !back->isHidden() ? back : active_->CallBox())->setFocus();
    if (networkMode_ == 1)
        RequestQsoNumber(GetCurrentBand());
    if (IRotorLink* rotor = RotorLink())
        rotor->FollowBand(GetCurrentBand());
    const int source = active_->BandSourceBox()->currentIndex();
    if (source == 1 || source == 2)
        bandMapRadio_ = source;
    ApplyPanelColors();
    for (IContestBandMap* map : {views_.BandMapWindow, views_.BandMapFrame})
        map->SetBandMapRadio(bandMapRadio_);
    if (IsLogOpen())
        rules_->UpdateScore();
}

void TContestForm::StartQsoFromSpot(int command, const TCallBandMode& station, int radio)
{
    const QString call = station.Call.trimmed().toUpper();
    if (call.isEmpty())
        return;
    TEntryFrame* target = active_;
    if (radio == 1 || radio == 2) {
        for (TEntryFrame* line : {entry1_, entry2_}) {
            if (line->BandSourceBox()->currentIndex() == radio) {
                target = line;
                break;
            }
        }
    }
    // A logged QSO being edited is not replaced by a spot, as it does not follow its radio either.
    if (target->IsEditing() || active_->IsEditing())
        return;
    if (radio == 1 || radio == 2)
        links_.ControlPanel(radio == 1 ? cmd::SelectRadio1 : cmd::SelectRadio2);
    links_.ControlPanel(cmd::ShowContest);
    pendingCommand_ = command;
    SelectEntryLine(target->Radio());
    TEntryFrame* line = active_;
    // The spot's mode by its text: band maps give LSB and USB for phone, and a contest without SSB
    // has RTTY second.
    if (!line->ModeBox()->isHidden() && line->ModeBox()->count() > 1 && station.Mode > 0)
        line->SelectRadioMode(ContestRadioModeText(station.Mode));
    if (!line->BandBox()->isHidden() && station.Band != 0)
        line->SelectBandText(BandCodeToNumberText(station.Band));
    ClearEntry();
    line->CallBox()->setText(call);
    line->LookupCountry();
    line->LeaveCall();
    line->SetFrequency(station.FreqText);
    line->show();
    if (IRotorLink* rotor = RotorLink())
        rotor->FollowBand(GetCurrentBand());
    show();
    raise();
    activateWindow();
}

}  // namespace vexta
