// The contest window in the contest network: its role from the Contest Defaults, the lines its save,
// void and edit paths queue, the QSOs, voids and spots other positions send, the radio report, the
// serial numbers the master hands out, the download of the master's log, and the network's windows.
#include "contest/ContestForm.h"
#include "contest/ContestNetworkHost.h"

#include "contest/ContestDefaults.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestQsoText.h"
#include "contest/EntryFrame.h"
#include "contest/MultStatusFrame.h"
#include "contest/NetworkWindows.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/Modes.h"
#include "core/RadioData.h"
#include "core/StationLinks.h"
#include "core/TimeUtils.h"
#include "core/WindowRegistry.h"
#include "logbook/Logbook2Links.h"
#include "logbook/LogServices.h"
#include "logbook/QsoData.h"
#include "platform/MessageService.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace vexta {

namespace {

// The items only a position of the network shows (a slave all but Server Monitors, a master the monitors).
const int kNetworkItems[] = {cmd::contest::ClearNetworkQueue, cmd::SyncTimeWithMaster, cmd::contest::ServerMonitors,
                             cmd::contest::NetworkMonitor};

// Lime, aqua and yellow each get their own colour, and any other lamp value falls to red. The
// padding keeps the "Net" text clear of the label's edge.
QString LampSheet(TNetworkClient::TLamp lamp)
{
    switch (lamp) {
    case TNetworkClient::lpLime: return QStringLiteral("background-color: lime; padding: 0 4px;");
    case TNetworkClient::lpAqua: return QStringLiteral("background-color: aqua; padding: 0 4px;");
    case TNetworkClient::lpYellow: return QStringLiteral("background-color: yellow; padding: 0 4px;");
    default: return QStringLiteral("background-color: red; padding: 0 4px;");
    }
}

}  // namespace

// --- The window's side ----------------------------------------------------------------------------------

void TContestForm::BuildNetworkWindows()
{
    // The three network windows start hidden and are only shown by their menu commands.
    positions_ = new TPositionDisplay(this);
    positions_->hide();
    messenger_ = new TMessenger(this);
    messenger_->hide();
    monitor_ = new TNetMonitor(this);
    monitor_->hide();
    // A click on a position in the display hands its number to the messenger. The messenger's own
    // send goes out through SendTalkMessage, so talk follows the same slave or master paths as
    // other lines.
    positions_->OnPositionClicked = [this](int n) { messenger_->AutoSend(n); };
    messenger_->OnSend = [this](int destination, const QString& text) { SendTalkMessage(destination, text); };
    netLamp_ = new QLabel("Net", this);
    netLamp_->setObjectName("NetLamp");
    netLamp_->setToolTip("Contest network");
    // A widget in a tool bar shows and hides through its action only.
    if (auto* tools = findChild<QToolBar*>())
        netLampAction_ = tools->addWidget(netLamp_);
    else
        netLamp_->hide();
    // The lamp stays hidden here. SetUpNetwork shows it for a slave or master role.
    if (netLampAction_)
        netLampAction_->setVisible(false);
    // This must exist before SetUpNetwork, which hands *netHost_ to both the client and the
    // master.
    netHost_ = std::make_unique<TContestNetworkHost>(*this, session_);
}

// Each item of kNetworkItems starts hidden after its action is added. SetUpNetwork later shows the
// ones that belong to the position's role.
void TContestForm::AddNetworkCommands()
{
    QMenu* file = MenuNamed("&File");
    AddAction(file, "Refresh from Server", cmd::contest::RefreshFromServer);
    QMenu* edit = MenuNamed("&Edit");
    AddAction(edit, "Clear Network Queue", cmd::contest::ClearNetworkQueue);
    AddAction(edit, "Synchroni&ze Time with Master", cmd::SyncTimeWithMaster);
    QMenu* view = MenuNamed("&View");
    AddAction(view, "P&osition Data", cmd::contest::PositionData);
    AddAction(view, "Tal&k", cmd::contest::Talk, QKeySequence("Ctrl+T"));
    AddAction(view, "Server Monitors", cmd::contest::ServerMonitors);
    AddAction(view, "Network Monitor", cmd::contest::NetworkMonitor);
    for (int code : kNetworkItems)
        actions_[code]->setVisible(false);
}

// Returns true for the network codes handled below and false for any other code.
bool TContestForm::ExecuteNetworkCommand(int code)
{
    switch (code) {
    case cmd::contest::RefreshFromServer: StartDownload(); return true;
    case cmd::contest::ClearNetworkQueue: ClearNetworkQueue(); return true;
    case cmd::SyncTimeWithMaster:
        // The master's time once more, on the next answer of the master.
        if (client_)
            client_->ResyncTime();
        return true;
    case cmd::contest::PositionData: positions_->show(); positions_->raise(); return true;
    // The own position is set again each time, since SetUpNetwork may have changed it since the
    // messenger was last shown.
    case cmd::contest::Talk:
        messenger_->SetOwnPosition(positionNumber_);
        messenger_->show();
        messenger_->raise();
        messenger_->Outgoing()->setFocus();
        return true;
    // Each server window is refreshed before it is shown, so it opens with current data.
    case cmd::contest::ServerMonitors:
        for (TServerWindow* w : serverWindows_) {
            w->Refresh();
            w->show();
        }
        return true;
    case cmd::contest::NetworkMonitor: monitor_->show(); monitor_->raise(); return true;
    default: return false;
    }
}

// Any earlier client or master is torn down first. networkMode_ stays nmNormal until a branch
// below sets the final role. Any role other than nmNormal and nmSlave takes the master branch.
void TContestForm::SetUpNetwork()
{
    CloseNetwork();
    TContestDefaults defaults;
    defaults.Load();
    positionNumber_ = defaults.GetPositionNumber();
    positionCount_ = defaults.GetPositionCount();
    networkMode_ = TContestDefaults::nmNormal;
    const int role = defaults.NetworkMode;
    // Refresh and Position Data are usable in any networked role, whether slave or master.
    for (int code : {cmd::contest::RefreshFromServer, cmd::contest::PositionData})
        actions_[code]->setEnabled(role != TContestDefaults::nmNormal);
    for (int code : kNetworkItems)
        actions_[code]->setVisible(false);
    if (netLampAction_)
        netLampAction_->setVisible(role != TContestDefaults::nmNormal);
    // The session is told nmNormal while the journal and the client or master are being set up.
    // The final role is only set once they exist.
    session_.SetNetworkRole(networkMode_, positionNumber_);
    if (role == TContestDefaults::nmNormal) {
        UpdateCaption();
        return;
    }
    // From here on the journal file is Journal.lst in the contesting folder.
    session_.SetJournalFile(QDir(Folders.ContestingDir).filePath("Journal.lst"));
    TNetworkSetup setup;
    setup.ContestName = identity_.ContestName;
    setup.Position = positionNumber_;
    setup.PositionCount = positionCount_;
    setup.BasePort = defaults.NetworkPort;
    setup.SerialPerBand = config_.SerialPerBand;
    positions_->SetOwnPosition(positionNumber_);
    positions_->SetPositionCount(positionCount_);
    messenger_->SetPositionCount(positionCount_);
    messenger_->SetOwnPosition(positionNumber_);
    // A slave starts its client even with an empty master address. The monitor line only explains
    // why nothing connects.
    if (role == TContestDefaults::nmSlave) {
        networkMode_ = TContestDefaults::nmSlave;
        for (int code : {cmd::contest::ClearNetworkQueue, cmd::SyncTimeWithMaster, cmd::contest::NetworkMonitor})
            actions_[code]->setVisible(true);
        client_ = std::make_unique<TNetworkClient>(*netHost_, setup);
        client_->Start(defaults.ServerAddress.trimmed(), QDir(Folders.ContestingDir).filePath("Upload.lst"));
        if (defaults.ServerAddress.trimmed().isEmpty())
            monitor_->AddLine("No master address in the Contest Defaults: the network stays closed");
    } else {
        networkMode_ = TContestDefaults::nmMaster;
        actions_[cmd::contest::ServerMonitors]->setVisible(true);
        actions_[cmd::contest::NetworkMonitor]->setVisible(true);
        // Only the address set for it: the master serves the contest LAN, not every network it is on.
        QHostAddress address(defaults.ListenAddress.isEmpty() ? defaults.ServerAddress.trimmed() : defaults.ListenAddress);
        if (address.isNull()) {
            address = QHostAddress::LocalHost;
            monitor_->AddLine("No listen or master address in the Contest Defaults: listening on 127.0.0.1 only");
        }
        // Subnets are read relative to the named ServerAddress when it parses, and otherwise
        // relative to the listen address. On failure, an empty list is parsed instead, which
        // leaves only the master's own subnet.
        const QHostAddress named(defaults.ServerAddress.trimmed());
        if (!ParseNetworkSubnets(defaults.PositionAddresses, named.isNull() ? address : named, setup.Allowed)) {
            monitor_->AddLine("Positions From in the Contest Defaults does not read: positions only from the master's subnet");
            ParseNetworkSubnets(QString(), named.isNull() ? address : named, setup.Allowed);
        }
        master_ = std::make_unique<TNetworkMaster>(*netHost_, setup);
        // A failed start is only logged. A server window is still made for each server the master
        // reports.
        if (!master_->Start(address, Folders.ContestingDir))
            monitor_->AddLine("A server port could not be opened on " + address.toString() + "; trying again");
        for (TNetworkServer* server : master_->Servers())
            serverWindows_.push_back(new TServerWindow(*server, this));
    }
    session_.SetNetworkRole(networkMode_, positionNumber_);
    UpdateCaption();
}

// The server windows are built on references to the master's servers, so they are deleted before
// master_ is reset. The client is stopped before it is destroyed.
void TContestForm::CloseNetwork()
{
    for (TServerWindow* w : serverWindows_)
        delete w;
    serverWindows_.clear();
    if (client_)
        client_->Stop();
    client_.reset();
    master_.reset();
    // The queues hold their lines in their files once they are gone.
    session_.TrimJournal();
    networkMode_ = TContestDefaults::nmNormal;
    session_.SetNetworkRole(networkMode_, positionNumber_);
}

// A slave checks whether its send queue is saved at its current version. A master checks every
// server's pending queue. Without a network there is nothing to lose, so the result is true.
bool TContestForm::NetworkLinesOnDisk() const
{
    if (client_)
        return client_->SendQueue().IsSaved(client_->SendQueue().Version());
    if (master_)
        for (TNetworkServer* server : master_->Servers())
            if (!server->PendingQueue().IsSaved(server->PendingQueue().Version()))
                return false;
    return true;
}

// This runs on each timer step after TimerStep has advanced ticks_. A master sends its radio
// report on every tenth step; at 250 ms per step that is once every 2.5 s.
void TContestForm::NetworkTimerStep()
{
    session_.TrimJournal();
    if (networkMode_ == TContestDefaults::nmMaster) {
        if (ticks_ % 10 == 0)
            SendRadioStatus();
        return;
    }
    if (!client_)
        return;
    client_->TimerStep();
    // The style sheets are set only when they change, so an unchanged lamp does not restyle the
    // widget on every step.
    const QString sheet = LampSheet(client_->Lamp());
    if (netLamp_->styleSheet() != sheet)
        netLamp_->setStyleSheet(sheet);
    // The number box white on red while the master's number is awaited.
    const QString serialSheet =
        client_->AwaitingQsoNumber() ? QStringLiteral("background-color: red; color: white;") : QString();
    if (serial_->styleSheet() != serialSheet)
        serial_->setStyleSheet(serialSheet);
}

// Without a radio link, the default TRadioData is shown, and a mode of 0 shows no mode text. The
// own row is updated locally first. A slave then sends through its client, and a master sends to
// every server.
void TContestForm::SendRadioStatus()
{
    if (networkMode_ == TContestDefaults::nmNormal)
        return;
    TRadioData radio;
    if (IRadioLink* link = RadioLink())
        link->CurrentRadioData(radio);
    positions_->ShowPosition(positionNumber_, radio.DisplayFreq, active_->OpMode() == TEntryFrame::omCq,
                             radio.Mode == 0 ? QString() : ModeCodeToText(radio.Mode));
    if (client_)
        client_->SendRadio();
    else if (master_)
        master_->SendToServers(netHost_->NetRadioLine());
}

// Only a slave asks for a number. On a master or a standalone position this does nothing.
void TContestForm::RequestQsoNumber(int band)
{
    if (client_)
        client_->RequestQsoNumber(band);
}

// A standalone position drops the line.
void TContestForm::QueueNetworkLine(const QString& line)
{
    if (client_)
        client_->Queue(line);
    else if (master_)
        master_->QueueToServers(0, line);
}

// Only a slave has a send queue. It is cleared only after the operator confirms.
void TContestForm::ClearNetworkQueue()
{
    if (!client_)
        return;
    if (ShowMessageBox("Clearing the queue will cancel all pending data operations. Continue?", mtConfirmation,
                       mbYesNo) == mrYes)
        client_->ClearQueue();
}

// The undelivered count is logged, and the queue is then cleared without asking. For example, 4
// waiting lines log "4 line(s) of the old log not delivered".
void TContestForm::EmptyQueueForNewLog()
{
    if (!client_ || client_->SendQueue().IsEmpty())
        return;
    monitor_->AddLine(QString::number(client_->SendQueue().Size()) + " line(s) of the old log not delivered: the queue is emptied for the new log");
    client_->ClearQueue();
}

// The log controls stay disabled until ShowDownload is called with finished set.
void TContestForm::StartDownload()
{
    if (!client_ || !IsLogOpen())
        return;
    client_->StartDownload();
    log_.SetLogControlsEnabled(false);
}

// For destination 3, position 1 and the text "hi", the line reads <contest name>TALKMSG<3*1*hi>.
// On a master, destination 0 goes to every server. Any other destination goes only to that
// position's server, and a destination with no server is dropped.
void TContestForm::SendTalkMessage(int destination, const QString& text)
{
    const QString line = identity_.ContestName + "TALKMSG<" + QString::number(destination) + "*" +
                         QString::number(positionNumber_) + "*" + EscapeNetworkField(text) + ">";
    if (client_) {
        client_->Queue(line);
    } else if (master_) {
        if (destination == 0)
            master_->QueueToServers(positionNumber_, line);
        else if (TNetworkServer* server = master_->Server(destination))
            server->QueueMessage(line);
    }
}

// Only a master relays spots. Any other role ignores them.
void TContestForm::RelaySpot(const TCallBandMode& spot, const QString& line)
{
    if (master_)
        master_->RelaySpot(spot, line);
}

// Collects the sync value of each entry line that is editing a logged QSO. Apply and remove pass
// these on so the session can handle records that are open in a line.
QStringList TContestForm::EditedSyncs() const
{
    QStringList syncs;
    for (TEntryFrame* each : {entry1_, entry2_})
        if (each->IsEditing())
            syncs << each->EditedRecord().Sync;
    return syncs;
}

// Only srRetry reports false. Every other session result counts as handled.
bool TContestForm::ApplyNetworkQso(const QString& line)
{
    return session_.ApplyNetworkQso(line, EditedSyncs()) != TContestSession::srRetry;
}

bool TContestForm::RecountNetworkQso(const QString& line)
{
    return session_.RecountNetworkQso(line) != TContestSession::srRetry;
}

bool TContestForm::RemoveNetworkQso(const QString& sync)
{
    return session_.RemoveNetworkQso(sync, EditedSyncs()) != TContestSession::srRetry;
}

// A finished download closes the progress, re-enables the log controls and recomputes the score
// and rates when a log is open. It then reapplies the contest configuration.
void TContestForm::ShowDownload(int total, int done, bool finished)
{
    if (finished) {
        if (downloadProgress_)
            downloadProgress_->Close();
        downloadProgress_.reset();
        log_.SetLogControlsEnabled(true);
        if (IsLogOpen()) {
            log_.ComputeScoreTable();
            rules_->UpdateScore();
            ShowRates();
        }
        ApplyContestConfig();
        return;
    }
    // The progress is made on the first unfinished call, and only when masterProgress_ is set.
    // Each call with done above 0 steps it once; the value of done is not used as a position.
    if (!downloadProgress_ && masterProgress_) {
        downloadProgress_ = masterProgress_->Create();
        downloadProgress_->Start("Loading data from server", total, false);
    }
    if (done > 0 && downloadProgress_)
        downloadProgress_->StepIt();
}

}  // namespace vexta
