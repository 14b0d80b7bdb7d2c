// The contest window's operating aids: the channel that auto-repeat waits for, the timer's 250 ms step,
// leaving CQ mode by tuning, voice messages, the starting number, the rates and operating time, the
// rate graph, and browsing the QSO grid.
#include "contest/ContestForm.h"
#include "contest/EntryFrame.h"
#include "contest/RateAnalysis.h"
#include "contest/RateGraph.h"
#include "core/AppState.h"
#include "core/CountryInfo.h"
#include "core/DBGridOD.h"
#include "core/KeyingLinks.h"
#include "core/TextUtils.h"
#include "core/Modes.h"
#include "core/StationLinks.h"
#include "core/WindowRegistry.h"
#include "logbook/LogInterfaceProgress.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <cmath>

namespace vexta {

// A link set in links_ wins over the window lookup.
IVoiceKeyerLink* TContestForm::VoiceLink() const
{
    return links_.Voice ? links_.Voice : Windows().As<IVoiceKeyerLink>(TWindowId::VoiceKeyer);
}

// Without a set link, DigitalMode picks the terminal window. Any value other than these two gives
// null.
IDigitalTerminalLink* TContestForm::DigitalLink() const
{
    if (links_.Digital)
        return links_.Digital;
    if (DigitalMode == 3)
        return Windows().As<IDigitalTerminalLink>(TWindowId::MRTTY);
    if (DigitalMode == 10)
        return Windows().As<IDigitalTerminalLink>(TWindowId::PSK);
    return nullptr;
}

// Phone modes ask the voice keyer. RTTY and digital modes count a transmission or a non-empty
// transmit buffer as sending. Every other mode asks the CW keyer. A missing link counts as not
// sending.
bool TContestForm::IsChannelSending()
{
    const int mode = GetCurrentMode();
    if (IsPhoneMode(mode)) {
        IVoiceKeyerLink* voice = VoiceLink();
        return voice && voice->IsPlaying();
    }
    if (mode == mdRTTY || IsDigitalMode(mode)) {
        IDigitalTerminalLink* digital = DigitalLink();
        return digital && (digital->IsTransmitting() || digital->TxBufferCount() > 0);
    }
    IKeyerLink* keyer = KeyerLink();
    return keyer && keyer->IsSending();
}

bool TContestForm::IsTimerRunning() const { return timer_->isActive(); }

// ticks_ advances before anything reads it. TimerTick therefore runs on every fourth step, and
// NetworkTimerStep sees the new count.
void TContestForm::TimerStep()
{
    ApplyPanelColors();
    UpdateViewsFromTimer();
    if (++ticks_ % 4 == 0)
        TimerTick();
    AutoRepeatStep();
    NetworkTimerStep();
    // Red while a message is armed; a style sheet of its own, so a window's skin does not paint over it.
    const QString sheet = repeatMessage_ > 0 ? QStringLiteral("background-color: red;") : QString();
    if (speed_->styleSheet() != sheet)
        speed_->setStyleSheet(sheet);
}

// Only messages 1 to 5 repeat, and any other value disarms the repeat. The countdown drops by one
// per step. Once it reaches zero, the message is sent again on the first step the channel is idle.
void TContestForm::AutoRepeatStep()
{
    if (repeatMessage_ == 0)
        return;
    if (repeatMessage_ < 1 || repeatMessage_ > 5) {
        repeatMessage_ = 0;
        return;
    }
    if (repeatCountdown_ > 0)
        --repeatCountdown_;
    else if (!IsChannelSending())
        FormatMessage(repeatMessage_);
}

// Only the active line in CQ mode is checked, and nothing happens without a known CQ frequency or
// a readable display. The display is compared in tenths of a kHz. For example, 14025.3 becomes
// 140253; against 140240 the gap is 13, which is over 10, so the mode changes.
void TContestForm::CheckCqFrequency(TEntryFrame* line, const QString& displayFreq)
{
    if (!line || line != active_ || line->OpMode() != TEntryFrame::omCq)
        return;
    const int known = CqFrequency(line->Radio());
    bool ok = false;
    const double kHz = displayFreq.toDouble(&ok);
    if (known == 0 || !ok)
        return;
    if (std::abs(qint64(RoundedInt(kHz * 10, 0)) - known) > 10)
        SetOperatingMode(2);
}

// For message 3 the file is WaveDir/<LogPrefix>Msg3.Wav. Recording always writes this exact name.
QString TContestForm::VoiceMessageFile(int n) const
{
    return QDir(Folders.WaveDir).filePath(identity_.LogPrefix + "Msg" + QString::number(n) + ".Wav");
}

QString TContestForm::VoiceMessageToPlay(int n) const
{
    // A message recorded under another spelling of its name (".wav") still plays.
    return FindFileNoCase(Folders.WaveDir, QFileInfo(VoiceMessageFile(n)).fileName());
}

void TContestForm::RecordVoiceMessage(int n)
{
    if (IVoiceKeyerLink* voice = VoiceLink())
        voice->RecordMessage(VoiceMessageFile(n));
}

// --- Rates and operating time -----------------------------------------------------------------------

void TContestForm::ShowRates()
{
    // Rates are shown only with more than 10 QSOs in an open log. The ten-minute count is scaled
    // to an hourly figure, so 7 QSOs in ten minutes shows 42.
    int hour = 0, ten = 0;
    bool shown = false;
    if (log_.IsLogOpen() && log_.GetQsoCount() > 10) {
        // Entering a call the newest QSO is the reference, browsing the selected one.
        QWidget* focus = focusWidget();
        const bool entering = focus == entry1_->CallBox() || focus == entry2_->CallBox();
        const int row = entering ? log_.GetQsoCount() : log_.GetRecordNumber();
        shown = log_.ComputeRates(row, hour, ten);
    }
    rate10Value_->setText(shown ? QString::number(ten * 6) : QString());
    rateHourValue_->setText(shown ? QString::number(hour) : QString());
    // A progress bar repaints itself at once for a value it shows otherwise, which paints the whole
    // window on the spot after every QSO: with its updates off it is painted in the next paint.
    for (const auto& [bar, value] : {std::pair{rate10_, ten}, std::pair{rateHour_, hour}}) {
        // A bar shows at most its maximum, so 250 on a bar with a maximum of 200 shows 200. It
        // shows 0 when no rates are shown.
        const int shownValue = shown ? std::min(value, bar->maximum()) : 0;
        if (bar->value() == shownValue)
            continue;
        const bool updates = bar->updatesEnabled();
        bar->setUpdatesEnabled(false);
        bar->setValue(shownValue);
        bar->setUpdatesEnabled(updates);
    }
}

void TContestForm::ShowElapsed()
{
    statusPanels_[2]->setText("  Elapsed: " + ElapsedText(log_.GetOperatingTime()));
}

// The graph window is made once and reused. A local dialog factory is used when the log has none.
// It is declared before the progress, so it outlives it.
void TContestForm::AnalyzeRates()
{
    if (!IsLogOpen()) {
        ShowError("No log file open");
        return;
    }
    if (!rateGraph_)
        rateGraph_ = new TRateGraph(this);
    TLogInterfaceProgress dialogs;
    IProgressFactory* factory = log_.Progress() ? log_.Progress() : &dialogs;
    std::unique_ptr<IProgress> progress = factory->Create();
    QHash<QString, ContinentCode> continents;
    // Each country is looked up only once per analysis. An empty country, or no country table,
    // gives code 8.
    auto continentOf = [&continents](const QString& country) -> ContinentCode {
        if (country.isEmpty() || !CountryInfo)
            return 8;
        auto it = continents.constFind(country);
        if (it != continents.constEnd())
            return *it;
        TCountryData data;
        const ContinentCode code = CountryInfo->LookupCountryName(country, data) ? data.Continent : 8;
        continents.insert(country, code);
        return code;
    };
    // The country table's controls are off for the analysis and back on afterwards, whatever the
    // result. Only Done and Failed lead to anything shown.
    if (CountryInfo)
        CountryInfo->SetTableControls(false);
    QString error;
    const TRateAnalysisResult result =
        AnalyzeContestLog(log_, rateGraph_->Table(), progress.get(), continentOf, &error);
    if (CountryInfo)
        CountryInfo->SetTableControls(true);
    if (result == TRateAnalysisResult::Done)
        rateGraph_->ShowGraph();
    else if (result == TRateAnalysisResult::Failed)
        ShowError("Error writing " + rateGraph_->Table().FileName() + ": " + error);
}

// --- Browsing the QSO grid --------------------------------------------------------------------------

void TContestForm::LogAfterScroll()
{
    // An empty log has no record to show.
    if (!log_.IsLogOpen() || log_.GetQsoCount() == 0)
        return;
    QsoGridEnter();
    ShowRates();
}

// The multiplier row is searched only when a zone map title is set. It uses Multiplier1 when
// ZoneCount is 0 or less, and the zone otherwise.
void TContestForm::QsoGridEnter()
{
    TContestData qso;
    if (!log_.IsLogOpen() || !log_.ReadContestRecord(0, qso))
        return;
    UpdateMultStatus(qso.Call, qso.Multiplier1);
    if (!config_.ZoneMapTitle.isEmpty())
        mults_.FindMultRow(config_.ZoneCount <= 0 ? qso.Multiplier1 : qso.Zone);
}

void TContestForm::QsoGridCellClick()
{
    if (!log_.IsLogOpen())
        return;
    QsoGridEnter();
    ShowRates();
}

// A key press only marks the grid. The rates are recomputed once on the release that follows. The
// function always returns false.
bool TContestForm::QsoGridEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        QsoGridEnter();
        break;
    case QEvent::KeyPress:
        gridKeyMarked_ = true;
        break;
    case QEvent::KeyRelease:
        if (gridKeyMarked_) {
            gridKeyMarked_ = false;
            ShowRates();
        }
        break;
    default:
        break;
    }
    return false;
}

}  // namespace vexta
