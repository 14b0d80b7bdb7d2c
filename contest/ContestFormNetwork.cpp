// The contest window in the contest network: its role from the Contest Defaults, the lines its save,
// void and edit paths queue, the QSOs, voids and spots other positions send, the radio report, the
// serial numbers the master hands out, the download of the master's log, and the network's windows.
#include "contest/ContestForm.h"
#include "contest/ContestFormNetwork.h"

#include "contest/ContestDefaults.h"
#include "contest/ContestLogFields.h"
#include "contest/ContestQsoText.h"
#include "contest/EntryFrame.h"
#include "contest/MultStatusFrame.h"
#include "contest/NetworkWindows.h"
#include "core/AppState.h"
#include "core/Bands.h"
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
    positions_ = new TPositionDisplay(this);
    positions_->hide();
    messenger_ = new TMessenger(this);
    messenger_->hide();
    monitor_ = new TNetMonitor(this);
    monitor_->hide();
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
    if (netLampAction_)
        netLampAction_->setVisible(false);
    netHost_ = std::make_unique<TContestNetworkHost>(*this);
}

void TContestForm::AddNetworkCommands()
{
    QMenu* file = MenuNamed("&File");
    AddAction(file, "Refresh from Server", 1005);
    QMenu* edit = MenuNamed("&Edit");
    AddAction(edit, "Clear Network Queue", 1210);
    AddAction(edit, "Synchroni&ze Time with Master", 40209);
    QMenu* view = MenuNamed("&View");
    AddAction(view, "P&osition Data", 1307);
    AddAction(view, "Tal&k", 1322, QKeySequence("Ctrl+T"));
    AddAction(view, "Server Monitors", 1323);
    AddAction(view, "Network Monitor", 1324);
    for (int code : {1210, 40209, 1323, 1324})
        actions_[code]->setVisible(false);
}

bool TContestForm::ExecuteNetworkCommand(int code)
{
    switch (code) {
    case 1005: StartDownload(); return true;
    case 1210: ClearNetworkQueue(); return true;
    case 40209:
        // The master's time once more, on the next answer of the master.
        if (client_)
            client_->ResyncTime();
        return true;
    case 1307: positions_->show(); positions_->raise(); return true;
    case 1322:
        messenger_->SetOwnPosition(positionNumber_);
        messenger_->show();
        messenger_->raise();
        messenger_->Outgoing()->setFocus();
        return true;
    case 1323:
        for (TServerWindow* w : serverWindows_) {
            w->Refresh();
            w->show();
        }
        return true;
    case 1324: monitor_->show(); monitor_->raise(); return true;
    default: return false;
    }
}

void TContestForm::SetUpNetwork()
{
    CloseNetwork();
    TContestDefaults defaults;
    defaults.Load();
    positionNumber_ = defaults.GetPositionNumber();
    positionCount_ = defaults.GetPositionCount();
    networkMode_ = TContestDefaults::nmNormal;
    const int role = defaults.NetworkMode;
    for (int code : {1005, 1307})
        actions_[code]->setEnabled(role != TContestDefaults::nmNormal);
    for (int code : {1210, 40209, 1323, 1324})
        actions_[code]->setVisible(false);
    if (netLampAction_)
        netLampAction_->setVisible(role != TContestDefaults::nmNormal);
    session_.SetNetworkRole(networkMode_, positionNumber_);
    if (role == TContestDefaults::nmNormal) {
        UpdateCaption();
        return;
    }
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
    if (role == TContestDefaults::nmSlave) {
        networkMode_ = TContestDefaults::nmSlave;
        for (int code : {1210, 40209, 1324})
            actions_[code]->setVisible(true);
        client_ = std::make_unique<TNetworkClient>(*netHost_, setup);
        client_->Start(defaults.ServerAddress.trimmed(), QDir(Folders.ContestingDir).filePath("Upload.lst"));
        if (defaults.ServerAddress.trimmed().isEmpty())
            monitor_->AddLine("No master address in the Contest Defaults: the network stays closed");
    } else {
        networkMode_ = TContestDefaults::nmMaster;
        actions_[1323]->setVisible(true);
        actions_[1324]->setVisible(true);
        // Only the address set for it: the master serves the contest LAN, not every network it is on.
        QHostAddress address(defaults.ListenAddress.isEmpty() ? defaults.ServerAddress.trimmed() : defaults.ListenAddress);
        if (address.isNull()) {
            address = QHostAddress::LocalHost;
            monitor_->AddLine("No listen or master address in the Contest Defaults: listening on 127.0.0.1 only");
        }
        master_ = std::make_unique<TNetworkMaster>(*netHost_, setup);
        if (!master_->Start(address, Folders.ContestingDir))
            monitor_->AddLine("A server port could not be opened on " + address.toString() + "; trying again");
        for (TNetworkServer* server : master_->Servers())
            serverWindows_.push_back(new TServerWindow(*server, this));
    }
    session_.SetNetworkRole(networkMode_, positionNumber_);
    UpdateCaption();
}

void TContestForm::CloseNetwork()
{
    for (TServerWindow* w : serverWindows_)
        delete w;
    serverWindows_.clear();
    if (client_)
        client_->Stop();
    client_.reset();
    master_.reset();
    networkMode_ = TContestDefaults::nmNormal;
    session_.SetNetworkRole(networkMode_, positionNumber_);
}

void TContestForm::NetworkTimerStep()
{
    if (networkMode_ == TContestDefaults::nmMaster) {
        if (ticks_ % 10 == 0)
            SendRadioStatus();
        return;
    }
    if (!client_)
        return;
    client_->TimerStep();
    const QString sheet = LampSheet(client_->Lamp());
    if (netLamp_->styleSheet() != sheet)
        netLamp_->setStyleSheet(sheet);
    // The number box white on red while the master's number is awaited.
    const QString serialSheet =
        client_->AwaitingQsoNumber() ? QStringLiteral("background-color: red; color: white;") : QString();
    if (serial_->styleSheet() != serialSheet)
        serial_->setStyleSheet(serialSheet);
}

QString TContestNetworkHost::NetRadioLine()
{
    TRadioData radio;
    if (IRadioLink* link = form_.RadioLink())
        link->CurrentRadioData(radio);
    const QString mode = radio.Mode == 0 ? QString() : ModeCodeToText(radio.Mode);
    const bool cq = form_.active_->OpMode() == TEntryFrame::omCq;
    return form_.identity_.ContestName + " RADIO*" + QString::number(form_.positionNumber_) + "*" +
           radio.DisplayFreq + "*" + mode + "*" + (cq ? "1" : "0");
}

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

void TContestForm::RequestQsoNumber(int band)
{
    if (client_)
        client_->RequestQsoNumber(band);
}

void TContestForm::QueueNetworkLine(const QString& line)
{
    if (client_)
        client_->Queue(line);
    else if (master_)
        master_->QueueToServers(0, line);
}

void TContestForm::ClearNetworkQueue()
{
    if (!client_)
        return;
    if (ShowMessageBox("Clearing the queue will cancel all pending data operations. Continue?", mtConfirmation,
                       mbYesNo) == mrYes)
        client_->ClearQueue();
}

void TContestForm::DropQueueForNewLog()
{
    std::size_t waiting = client_ ? std::size_t(client_->SendQueue().Size()) : 0;
    if (master_)
        for (TNetworkServer* server : master_->Servers())
            waiting += std::size_t(server->PendingQueue().Size());
    if (waiting == 0)
        return;
    if (ShowMessageBox(QString::number(waiting) + " network line(s) of the old log are not delivered yet. Drop them?",
                       mtConfirmation, mbYesNo) != mrYes)
        return;
    if (client_)
        client_->ClearQueue();
}

void TContestForm::StartDownload()
{
    if (!client_ || !IsLogOpen())
        return;
    client_->StartDownload();
    log_.SetLogControlsEnabled(false);
}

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

void TContestForm::RelaySpot(const TCallBandMode& spot, const QString& line)
{
    if (master_)
        master_->RelaySpot(spot, line);
}

QStringList TContestForm::EditedSyncs() const
{
    QStringList syncs;
    for (TEntryFrame* each : {entry1_, entry2_})
        if (each->IsEditing())
            syncs << each->EditedRecord().Sync;
    return syncs;
}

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

// --- What the network asks of the position --------------------------------------------------------------

void TContestNetworkHost::NetMonitor(const QString& text) { form_.monitor_->AddLine(text); }
bool TContestNetworkHost::NetApplyQso(const QString& line) { return form_.ApplyNetworkQso(line); }
bool TContestNetworkHost::NetRecountQso(const QString& line) { return form_.RecountNetworkQso(line); }
bool TContestNetworkHost::NetRemoveQso(const QString& sync) { return form_.RemoveNetworkQso(sync); }

void TContestNetworkHost::NetRadio(int position, const QString& frequency, const QString& mode, bool cq)
{
    form_.positions_->ShowPosition(position, frequency, cq, mode);
}

void TContestNetworkHost::NetTalk(int from, const QString& text)
{
    form_.messenger_->ShowIncoming(from, text);
    form_.show();
}

void TContestNetworkHost::NetSpot(const TCallBandMode& spot, const QString& line)
{
    form_.rules_->ClassifySpot(spot, line);
}

void TContestNetworkHost::NetQsoNumber(int next)
{
    if (form_.networkMode_ == TContestDefaults::nmSlave)
        form_.SetQsoNumber(next, true);
}

void TContestNetworkHost::NetClock(const QDateTime& masterUtc)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    ClockOffsetMs = now.msecsTo(masterUtc);
    form_.monitor_->AddLine("Clock set from the master: " + QString::number(ClockOffsetMs / 1000.0, 'f', 1) +
                            " s from this computer's clock");
}

void TContestNetworkHost::NetDownload(int total, int done, bool finished)
{
    if (finished) {
        if (form_.downloadProgress_)
            form_.downloadProgress_->Close();
        form_.downloadProgress_.reset();
        form_.log_.SetLogControlsEnabled(true);
        if (form_.IsLogOpen()) {
            form_.log_.ComputeScoreTable();
            form_.rules_->UpdateScore();
            form_.ShowRates();
        }
        return;
    }
    if (!form_.downloadProgress_ && form_.masterProgress_) {
        form_.downloadProgress_ = form_.masterProgress_->Create();
        form_.downloadProgress_->Start("Loading data from server", total, false);
    }
    if (done > 0 && form_.downloadProgress_)
        form_.downloadProgress_->StepIt();
}

int TContestNetworkHost::NetActiveBand() { return form_.GetCurrentBand(); }

QString TContestNetworkHost::NetLogFileName()
{
    return form_.IsLogOpen() ? QFileInfo(form_.log_.GetLogFileName()).fileName() : QString();
}

QStringList TContestNetworkHost::NetSnapshot()
{
    QStringList rows;
    if (!form_.IsLogOpen())
        return rows;
    const int count = form_.log_.GetRecordCount();
    rows.reserve(count);
    TContestData data;
    for (int k = 1; k <= count; ++k)
        if (form_.log_.ReadContestRecord(k, data))
            rows << ContestQsoText(data);
    return rows;
}

int TContestNetworkHost::NetLastQsoNumber(int band)
{
    if (form_.config_.SerialPerBand)
        return std::max(0, form_.log_.GetLastQsoOnBand(band));
    int last = 0;
    for (int slot = 0; slot < 18; ++slot)
        last = std::max(last, form_.log_.Index().LastQsoOnSlot(slot));
    return last;
}

void TContestNetworkHost::NetClusterSpot(const QString& text)
{
    ISpotSender* sender = form_.SpotSender();
    if (!sender)
        return;
    TSpotData spot;
    spot.Call = text.section(u' ', 1, 1);
    spot.Freq = text.section(u' ', 2, 2);
    spot.Text = text;
    sender->SendSpot(spot);
}

}  // namespace vexta
