/*
 * Passes the network's requests on to the contest session and window: QSO stores, recounts and
 * voids go to the session, and the session's store result is turned into a TNetApply; radio
 * reports, talk, spots, downloads and monitor lines go to the window's displays. On the master,
 * the acknowledgement check compares the session's durable mark with a store mark taken earlier
 * through NetStoreMark.
 */
#include "contest/ContestNetworkHost.h"

#include "contest/ContestForm.h"
#include "contest/ContestSession.h"
#include "contest/EntryFrame.h"
#include "contest/NetworkWindows.h"
#include "core/AppState.h"
#include "core/Modes.h"
#include "core/RadioData.h"
#include "core/StationLinks.h"
#include "logbook/Logbook2Links.h"
#include "logbook/QsoData.h"

#include <QDateTime>

namespace vexta {

void TContestNetworkHost::NetMonitor(const QString& text) { form_.NetMonitor()->AddLine(text); }

namespace {

// Both srRetry and any result not listed fall through to NotNow, so the line stays queued and is
// offered again.
TNetApply NetApplyOf(TContestSession::TStoreResult result)
{
    switch (result) {
    case TContestSession::srStored: return TNetApply::Stored;
    case TContestSession::srRefused: return TNetApply::Refused;
    case TContestSession::srRetry: break;
    }
    return TNetApply::NotNow;
}

}  // namespace

// What the session leaves undone now comes again; what it can never store is refused.
TNetApply TContestNetworkHost::NetApplyQso(const QString& line)
{
    // The Syncs the window has open for editing go along with the line, so the session can hold
    // back a QSO that is being edited here.
    return NetApplyOf(session_.ApplyNetworkQso(line, form_.EditedSyncs()));
}

TNetApply TContestNetworkHost::NetRecountQso(const QString& line)
{
    return NetApplyOf(session_.RecountNetworkQso(line));
}

TNetApply TContestNetworkHost::NetRemoveQso(const QString& sync)
{
    return NetApplyOf(session_.RemoveNetworkQso(sync, form_.EditedSyncs()));
}

bool TContestNetworkHost::NetHasQso(const QString& sync)
{
    // False whenever no log is open, so no Sync is looked up in a closed log.
    return session_.Log().IsLogOpen() && session_.Log().FindIndexEntry(ikSyncs, sync) >= 0;
}

void TContestNetworkHost::NetRadio(int position, const QString& frequency, const QString& mode, bool cq)
{
    form_.PositionDisplay()->ShowPosition(position, frequency, cq, mode);
}

void TContestNetworkHost::NetTalk(int from, const QString& text)
{
    form_.Messenger()->ShowIncoming(from, text);
    form_.show();
}

void TContestNetworkHost::NetSpot(const TCallBandMode& spot, const QString& line) { form_.Rules().ClassifySpot(spot, line); }

void TContestNetworkHost::NetQsoNumber(int next)
{
    // The number replaces the shown serial only in network mode 1, the slave.
    if (session_.NetworkMode() == 1)
        form_.SetQsoNumber(next, true);
}

void TContestNetworkHost::NetClock(const QDateTime& masterUtc)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The offset is positive when the master's clock is ahead. For example, master 12:00:05.000
    // against local 12:00:03.500 gives 1500 ms, shown as "1.5 s".
    ClockOffsetMs = now.msecsTo(masterUtc);
    form_.NetMonitor()->AddLine("Clock set from the master: " + QString::number(ClockOffsetMs / 1000.0, 'f', 1) +
                                " s from this computer's clock");
}

void TContestNetworkHost::NetDownload(int total, int done, bool finished) { form_.ShowDownload(total, done, finished); }

int TContestNetworkHost::NetActiveBand() { return form_.GetCurrentBand(); }

QString TContestNetworkHost::NetRadioLine()
{
    TRadioData radio;
    // Without a radio link, the TRadioData sent keeps its default values.
    if (IRadioLink* link = form_.RadioLink())
        link->CurrentRadioData(radio);
    // Mode code 0 is sent as an empty field. A CQ position 3 on CW gives "<contest>
    // RADIO*3*<freq>*CW*1".
    const QString mode = radio.Mode == 0 ? QString() : ModeCodeToText(radio.Mode);
    const bool cq = form_.ActiveEntry()->OpMode() == TEntryFrame::omCq;
    return session_.ContestName() + " RADIO*" + QString::number(session_.PositionNumber()) + "*" + radio.DisplayFreq +
           "*" + mode + "*" + (cq ? "1" : "0");
}

QString TContestNetworkHost::NetLogFileName() { return session_.LogFileName(); }

QStringList TContestNetworkHost::NetSnapshot() { return session_.Snapshot(); }

int TContestNetworkHost::NetLastQsoNumber(int band) { return session_.LastQsoNumber(band); }

std::uint64_t TContestNetworkHost::NetStoreMark() { return session_.StoreMark(); }

// With mark 7 and a durable mark of 6 this is false, and the acknowledgement waits for
// StoresDurable.
bool TContestNetworkHost::NetStoreDurable(std::uint64_t mark) { return session_.DurableMark() >= mark; }

void TContestNetworkHost::NetClusterSpot(const QString& text)
{
    ISpotSender* sender = form_.SpotSender();
    if (!sender) {
        form_.NetMonitor()->AddLine("A position's spot was not sent: no cluster window (" + text + ")");
        return;
    }
    TSpotData spot;
    // The text is split on single spaces, and words 1 and 2 give the call and the frequency. For
    // "x K1ABC 14025.0 rest" the call is K1ABC and the frequency is 14025.0, while the whole text
    // goes out as the spot's text.
    spot.Call = text.section(u' ', 1, 1);
    spot.Freq = text.section(u' ', 2, 2);
    spot.Text = text;
    sender->SendSpot(spot);
}

}  // namespace vexta
