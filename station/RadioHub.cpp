/*
 * Keeps the latest report of radios 1 and 2 and which of them is current, and passes each report
 * on to the follower windows the registry holds. Arrays are indexed by radio number with slot 0
 * unused, and current_ is 0 until SelectRadio picks a radio. RadioDataChanged stores a link's
 * report and then either blanks that radio or runs FanOut. FanOut refreshes the panels, the
 * band-data byte and the followers before emitting PanelsChanged. Tuning requests name radio 1, 2,
 * or 3 for the current one, and the parallel-port outputs report a failure once per port.
 */
#include "station/RadioHub.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/ContestLinks.h"
#include "core/Modes.h"
#include "core/PeerLink.h"
#include "core/Settings.h"
#include "core/StationLinks.h"
#include "core/SubBand.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "station/ParallelPort.h"
#include "station/RadioLink.h"

#include <cmath>

namespace vexta {

namespace {

// Prefers the live settings window; without it the two port numbers are read from the settings
// file, defaulting to 0, which the callers treat as no port.
TRadioPorts RadioOptions(TWindowRegistry& windows)
{
    if (auto* settings = windows.As<TSettings>(TWindowId::Settings))
        return settings->GetRadioOptions();
    const TIniFile ini(SettingsFileName());
    return {ini.ReadInteger("RadioOptions", "BandPort", 0), ini.ReadInteger("RadioOptions", "SO2RPort", 0)};
}

// Generic SSB becomes LSB on 160, 80 and 40 m and USB on every other band; other modes pass
// unchanged.
int SsbByBand(int mode, int band)
{
    if (mode != mdSSB)
        return mode;
    return band == bc160m || band == bc80m || band == bc40m ? mdLSB : mdUSB;
}

}  // namespace

TRadioHub::TRadioHub(TWindowRegistry& windows, QObject* parent) : QObject(parent), windows_(windows)
{
    // Slot 0 of each array is unused, so only records 1 and 2 get a number.
    records_[1].RadioNumber = 1;
    records_[2].RadioNumber = 2;
}

void TRadioHub::SetLink(int n, TRadioLink* link)
{
    if (n == 1 || n == 2)
        links_[n] = link;
}

void TRadioHub::CurrentRadioData(TRadioData& data) const
{
    // With no current radio (0) the caller's data is left untouched.
    if (current_ == 1 || current_ == 2)
        data = records_[current_];
}

void TRadioHub::GetRadioData(int which, TRadioData& data) const
{
    // which 3 stands for the current radio.
    if (which == 3)
        CurrentRadioData(data);
    else if (which == 1 || which == 2)
        data = records_[which];
}

void TRadioHub::RadioDataChanged(const TRadioData& data)
{
    const int n = data.RadioNumber;
    if (n != 1 && n != 2)
        return;
    // The record is stored first; on a lost radio its tuning fields are zeroed after the peer and
    // logbook have been told.
    records_[n] = data;
    if (!data.Connected) {
        // A lost radio's panel goes red and blank; the logbook is blanked only when that radio is
        // current.
        panels_[n].FreqText.clear();
        panels_[n].FreqColor = Qt::red;
        if (n == current_) {
            if (auto* logbook = windows_.As<IRadioDisplayFollower>(TWindowId::Logbook2))
                logbook->ShowRadio(QString(), QString());
        }
        PostToPeer(n == 1 ? 4 : 5, 0);
        TRadioData& stored = records_[n];
        stored.Mode = 0;
        stored.Band = 0;
        stored.FreqHz = "0";
        stored.FreqKHz = "0";
        emit PanelsChanged();
        return;
    }
    FanOut(n, records_[n]);
}

void TRadioHub::FanOut(int n, const TRadioData& data)
{
    TRadioPanel& panel = panels_[n];
    // A report without kHz keeps the last frequency text, while the mode text is always refreshed.
    if (!data.FreqKHz.isEmpty())
        panel.FreqText = data.DisplayFreq;
    panel.ModeText = ModeCodeToText(data.Mode);
    // Colours are recomputed for both radios, since a reconnect can change which one shows red.
    UpdateDisplayColors();
    SetBandOutputs(n, data.Band);
    if (auto* bandMap = windows_.As<IBandMapRadioFollower>(TWindowId::GenBandMap))
        bandMap->SetRadioFrequency(data);
    if (auto* contest = windows_.As<IContestLink>(TWindowId::Contest))
        contest->UpdateFromRadio(n);
    const TWindowId terminal = DigitalMode == 3 ? TWindowId::MRTTY : TWindowId::PSK;
    // The digital terminal window follows only when DigitalMode is 3 or 10; 3 selects the MRTTY
    // window, 10 the PSK one.
    if (DigitalMode == 3 || DigitalMode == 10) {
        if (auto* digital = windows_.As<IRadioDisplayFollower>(terminal))
            digital->ShowRadio(panel.FreqText, panel.ModeText);
    }
    PostToPeer(n == 1 ? 4 : 5, BandCodeToNumber(data.Band));
    // Logbook, dxpedition, rotor and message-button windows follow only the current radio.
    if (n == current_) {
        if (auto* logbook = windows_.As<IRadioDisplayFollower>(TWindowId::Logbook2))
            logbook->ShowRadio(panel.FreqText, panel.ModeText);
        if (auto* dxpedition = windows_.As<IDxpeditionRadioFollower>(TWindowId::Dxpedition))
            dxpedition->UpdateFromRadio(panel.FreqText, panel.ModeText, data.Band);
        if (auto* rotor = windows_.As<IRotorLink>(TWindowId::RotorControl))
            rotor->FollowBand(data.Band);
        if (auto* buttons = windows_.As<IRadioModeFollower>(TWindowId::MessageBtns))
            buttons->FollowMode(data.Mode);
    }
    emit PanelsChanged();
}

void TRadioHub::UpdateDisplayColors()
{
    for (int n = 1; n <= 2; ++n) {
        TRadioPanel& panel = panels_[n];
        const TRadioData& r = records_[n];
        if (!r.Connected)
            panel.FreqColor = Qt::red;
        else if (n == current_)
            panel.FreqColor = r.Band == bcSwl ? QColor(Qt::yellow) : QColor(Qt::green);
        else
            panel.FreqColor = QColor(192, 192, 192);
        // A red panel never keeps text, whichever branch set the colour.
        if (panel.FreqColor == Qt::red)
            panel.FreqText.clear();
    }
}

void TRadioHub::SelectRadio(int which)
{
    // Ignored until the application is running and for any value outside 0..2.
    if (!AppRunning || which < 0 || which > 2)
        return;
    auto* logbook = windows_.As<IRadioDisplayFollower>(TWindowId::Logbook2);
    // Selecting 0 deselects both radios: both panels go red and blank and no SO2R or bus command
    // is sent.
    if (which == 0) {
        current_ = 0;
        for (int n = 1; n <= 2; ++n) {
            panels_[n].FreqColor = Qt::red;
            panels_[n].FreqText.clear();
        }
        if (logbook)
            logbook->ShowRadio(QString(), QString());
        emit PanelsChanged();
        return;
    }
    current_ = which;
    UpdateDisplayColors();
    SetSo2rRadio(which);
    if (logbook)
        logbook->ShowRadio(panels_[which].FreqText, panels_[which].ModeText);
    if (auto* rotor = windows_.As<IRotorLink>(TWindowId::RotorControl))
        rotor->FollowBand(records_[which].Band);
    emit PanelsChanged();
    // The bus is told last, after the local displays and outputs have switched.
    if (send_)
        send_(which == 1 ? cmd::Radio1Current : cmd::Radio2Current);
}

void TRadioHub::FlipRadios()
{
    TRadioLink* one = Link(1);
    TRadioLink* two = Link(2);
    // A silent radio has no frequency to hand over: nothing is flipped, nothing tunes to 0 Hz.
    if (!one || !two || !records_[1].Connected || !records_[2].Connected)
        return;
    // Radio 1's record is copied first because it is overwritten before radio 2 is tuned to it;
    // each copied record takes its new radio number back, and the records change locally before
    // either radio reports.
    const TRadioData former1 = records_[1];
    one->SetFrequency(records_[2].FreqHz, records_[2].Mode);
    records_[1] = records_[2];
    records_[1].RadioNumber = 1;
    two->SetFrequency(former1.FreqHz, former1.Mode);
    records_[2] = former1;
    records_[2].RadioNumber = 2;
}

void TRadioHub::RestoreFrequency()
{
    // Link(0) is nullptr, so nothing happens without a current radio.
    if (TRadioLink* link = Link(current_))
        link->RestorePrevious();
}

void TRadioHub::TuneRadio(const TCallBandMode& request, int which)
{
    TRadioLink* link = Link(which == 3 ? current_ : which);
    if (!link)
        return;
    const int mode = SsbByBand(request.Mode, request.Band);
    // Hz digits are left-padded to eight: "7025000" becomes "07025000"; longer strings stay as
    // they are.
    link->SetFrequency(request.FreqHz.rightJustified(8, '0'), mode);
}

int TRadioHub::TuneBandRadio(const TCallBandMode& request, bool autoRoute)
{
    if (autoRoute) {
        for (int n = 1; n <= 2; ++n) {
            // Radio 1 is checked first, so it wins when both share the band; band 0 never matches.
            // The chosen radio also becomes current, and its number is returned, or 3 when the
            // current radio was tuned.
            if (RadioInstalled(n) && records_[n].Band == request.Band && request.Band != 0) {
                TuneRadio(request, n);
                SelectRadio(n);
                return n;
            }
        }
    }
    TuneRadio(request, 3);
    return 3;
}

QString TRadioHub::TypedKHzToHz(const QString& text)
{
    // Three characters or fewer, or more than one point, is not a frequency.
    if (text.size() <= 3 || text.count('.') > 1)
        return {};
    for (QChar c : text) {
        if (!c.isDigit() && c != '.')
            return {};
    }
    const int point = text.indexOf('.');
    const QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Hz are the first three decimals; a fourth rounds them.
    const bool roundUp = fraction.size() > 3 && fraction[3] >= '5';
    fraction = fraction.left(3).leftJustified(3, '0');
    // At most twelve whole digits, which keeps the product within qint64.
    if (whole.size() + 3 > 15)
        return {};
    qint64 hz = whole.toLongLong() * 1000 + fraction.toLongLong() + (roundUp ? 1 : 0);
    // A zero result such as "0000.0" gives an empty string.
    return hz > 0 ? QString::number(hz) : QString();
}

bool TRadioHub::TuneToText(const QString& text, int mode)
{
    const QString hz = TypedKHzToHz(text);
    // Needs a current radio; a text that is no frequency returns false.
    if (hz.isEmpty() || (current_ != 1 && current_ != 2))
        return false;
    TCallBandMode request;
    request.FreqHz = hz;
    // Integer division drops the Hz before the band lookup: 14195500 gives 14195 kHz.
    request.Band = KHzToBandCode(double(hz.toLongLong() / 1000));
    request.Mode = SsbByBand(mode, request.Band);
    TuneRadio(request, current_);
    return true;
}

void TRadioHub::EnterFrequency()
{
    QString text;
    if (!InputQuery("Frequency", "Enter Frequency in KHz (example: 14195.0)", text))
        return;
    double kHz = 0;
    // Rejects empty, unparsable, non-finite, zero, negative and values above 1e9 kHz.
    if (text.trimmed().isEmpty() || !TryStrToFloat(text.trimmed(), kHz) || !std::isfinite(kHz) || kHz <= 0 ||
        kHz > 1e9)
        return;
    TCallBandMode request;
    request.FreqHz = QString::number(std::llround(kHz * 1000));
    // Without a sub-band table the sub-band is 0; the band and mode class then come from 0.
    const int sub = SubBand ? int(SubBand->FreqToSubBand(int(std::lround(kHz)))) : 0;
    request.Band = SubBandToBandCode(sub);
    const int modeClass = SubBandToModeCode(sub);
    // Outside the phone, CW and digital classes the request's mode is left as constructed.
    if (modeClass == ModeClassPhone)
        request.Mode = SsbByBand(mdSSB, request.Band);
    else if (modeClass == ModeClassCw)
        request.Mode = mdCW;
    else if (modeClass == ModeClassDigital)
        request.Mode = mdRTTY;
    TuneRadio(request, 3);
}

void TRadioHub::SetTransmit(bool on)
{
    if (TRadioLink* link = Link(current_))
        link->SetTransmit(on);
}

int TRadioHub::BandDataIndex(int band)
{
    // Only the low seven bits count, so a band with bit 7 set maps like the same band without it.
    switch (band & 0x7F) {
    case bc160m: return 1;
    case bc80m: return 2;
    case bc40m: return 3;
    case bc30m: return 4;
    case bc20m: return 5;
    case bc17m: return 6;
    case bc15m: return 7;
    case bc12m: return 8;
    case bc10m: return 9;
    case bc6m: return 10;
    default: return 0;
    }
}

void TRadioHub::SetBandOutputs(int n, int band)
{
    if (!AppRunning)
        return;
    // The byte is updated even when no band port is set, so BandDataByte always shows both radios'
    // bits.
    const int index = BandDataIndex(band);
    if (n == 1) {
        // Radio 1's index bit 0 goes to data bit 0 and bits 1..3 to bits 5..7, keeping radio 2's
        // bits 1..4; radio 2 fills bits 1..4. Radio 1 on index 5 gives 0x41, radio 2 on index 3
        // gives 0x06, together 0x47.
        bandData_ = std::uint8_t((bandData_ & 0x1E) | (index & 1) | ((index & 2) << 4) | ((index & 4) << 4) |
                                 ((index & 8) << 4));
    } else if (n == 2) {
        bandData_ = std::uint8_t((bandData_ & 0xE1) | ((index & 0x0F) << 1));
    }
    const int lpt = RadioOptions(windows_).BandPort;
    if (lpt != 1 && lpt != 2)
        return;
    TParallelPort& port = ParallelPort(lpt);
    // lptReported_ is shared with SetSo2rRadio, so each port reports one failure in all.
    if (!port.WriteData(bandData_) && !lptReported_[lpt]) {
        lptReported_[lpt] = true;
        emit Message("Band data: " + port.Error());
    }
}

void TRadioHub::SetSo2rRadio(int which)
{
    const int lpt = RadioOptions(windows_).SO2RPort;
    if (lpt != 1 && lpt != 2)
        return;
    TParallelPort& port = ParallelPort(lpt);
    // Only control bit 0x02 changes: set for radio 2, cleared for any other value.
    if (!port.SetControlBits(0x02, which == 2 ? 0x02 : 0x00) && !lptReported_[lpt]) {
        lptReported_[lpt] = true;
        emit Message("SO2R switching: " + port.Error());
    }
}

int TRadioHub::RadioUnit(int n) const { return Link(n) ? Link(n)->UnitNumber() : 0; }
TSerialDevice* TRadioHub::RadioKeyPort(int n) const { return Link(n) ? Link(n)->RadioPortObject() : nullptr; }
// -1 is the neutral mode returned when the radio is not installed.
int TRadioHub::RadioDtrMode(int n) const { return Link(n) ? Link(n)->DtrMode() : -1; }
int TRadioHub::RadioRtsMode(int n) const { return Link(n) ? Link(n)->RtsMode() : -1; }

void TRadioHub::SetRadioDtr(int n, bool on)
{
    if (TRadioLink* link = Link(n))
        link->SetDtr(on);
}

void TRadioHub::SetRadioRts(int n, bool on)
{
    if (TRadioLink* link = Link(n))
        link->SetRts(on);
}

void TRadioHub::SendKeyerBytes(int n, const QByteArray& bytes)
{
    if (TRadioLink* link = Link(n))
        link->SendKeyerBytes(bytes);
}

}  // namespace vexta
