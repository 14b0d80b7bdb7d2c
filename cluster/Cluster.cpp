/*
 * Runs the cluster window: for each connection it makes a TClusterConnection and a terminal page,
 * then wires the connection's terminal text to that page and its spot lines and capture changes
 * back to this window. Menu items, buttons and bus messages all arrive as command codes in
 * ExecuteAction. current_ follows the selected tab (tab index plus one), and most commands act on
 * that connection. A timer visits one connection per tick in turn, and at the start of each round
 * it may replay a demo spot. ClosePorts sets closed_, after which spots and ticks are ignored.
 */
#include "cluster/Cluster.h"

#include "cluster/ClusterColors.h"
#include "cluster/ClusterMacroEditor.h"
#include "cluster/ClusterReports.h"
#include "cluster/ClusterTerminal.h"
#include "cluster/ClusterUi.h"
#include "cluster/PktHistory.h"
#include "cluster/PortSettings.h"
#include "cluster/SpotText.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/TimeUtils.h"
#include "logbook/QsoData.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vexta {

namespace {

const QString kClusterSection = QStringLiteral("Cluster");

// QColor takes red, green, blue in that order, so the form in the trailing comment lists the same
// three bytes in reverse.
const QColor kDemoColor(0xAF, 0xEB, 0xFE);  // $FEEBAF

}  // namespace

bool TCluster::ShownAtStart()
{
    return WasVisible(kClusterSection);
}

TCluster::TCluster(TSpotPipelineLinks links, QWidget* parent)
    : QMainWindow(parent),
      reports_(new TClusterReports(this)),
      pipeline_(std::make_unique<TSpotPipeline>(std::move(links))),
      timer_(new QTimer(this)),
      sender_(TSenderKind::Local, this)
{
    setWindowTitle("Dx Cluster Interface   <Ctrl-U>");
    // Default clock for the local spot line; SetClock can replace it.
    utcNow_ = [] { return UtcNow(); };
    // Uses the settings window's picker when that window is registered. Otherwise it falls back to
    // a plain colour dialog, where a cancel gives an invalid colour and the colour passed in comes
    // back unchanged.
    pickColor_ = [](const QColor& color) {
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
            return settings->PickColor(color);
        const QColor chosen = QColorDialog::getColor(color);
        return chosen.isValid() ? chosen : color;
    };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(BuildToolBar());
    layout->addWidget(BuildMacroBar());
    pages_ = new QTabWidget(central);
    // Connections are numbered from 1 while arrays and tabs count from 0, so connection n sits at
    // index n-1 and on tab n-1. PageChanged relies on this when it turns a tab index into
    // current_.
    for (int n = 1; n <= kClusterConnections; ++n) {
        const size_t i = size_t(n - 1);
        connections_[i] = std::make_unique<TClusterConnection>(n, *reports_);
        terminals_[i] = new TClusterTerminal(pages_);
        pages_->addTab(terminals_[i], "Port " + QString::number(n));
        TClusterConnection* c = connections_[i].get();
        TClusterTerminal* terminal = terminals_[i];
        // Each connection feeds only its own terminal, but every connection's spot lines and
        // capture changes reach this one window.
        connect(c, &TClusterConnection::TerminalText, terminal, &TClusterTerminal::Append);
        connect(c, &TClusterConnection::SpotLine, this, &TCluster::ProcessSpot);
        connect(c, &TClusterConnection::CaptureChanged, this, &TCluster::ShowCaptureState);
    }
    layout->addWidget(pages_, 1);
    transmit_ = new QLineEdit(central);
    transmit_->setPlaceholderText("Transmit Text");
    layout->addWidget(transmit_);
    setCentralWidget(central);
    captureStatus_ = new QLabel(this);
    captureStatus_->setAutoFillBackground(true);
    statusBar()->addWidget(captureStatus_, 1);
    BuildMenus();

    connect(transmit_, &QLineEdit::returnPressed, this, &TCluster::TypedLine);
    connect(pages_, &QTabWidget::currentChanged, this, &TCluster::PageChanged);
    // The tick is skipped while the program is not running, even though the timer keeps firing.
    connect(timer_, &QTimer::timeout, this, [this] {
        if (AppRunning)
            TimerTick();
    });

    // Macros must be loaded before the button captions are set, and every connection must be
    // loaded before the first page is shown.
    RestorePosition(this, kClusterSection);
    macros_.Load();
    UpdateMacroCaptions();
    for (int n = 1; n <= kClusterConnections; ++n)
        LoadConnection(n);
    // The first added tab is already current and no signal was connected when it became so, so
    // setCurrentIndex(0) emits nothing. PageChanged is therefore called directly to set the
    // Configure caption, the spotting box and the capture status.
    pages_->setCurrentIndex(0);
    PageChanged(0);
    // The replay lines are loaded before the timer starts, because each round of TimerTick asks
    // the replay whether it is a demo turn.
    replay_.Load();
    timer_->start(kTickMs);
    if (ShownAtStart())
        show();
}

TCluster::~TCluster()
{
    // ClosePorts is guarded by closed_, so an exit that already closed the ports makes this call a
    // no-op.
    ClosePorts();
}

QWidget* TCluster::BuildToolBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto* connectButton = new QPushButton("Connect", bar);
    auto* disconnectButton = new QPushButton("Disconnect", bar);
    configure_ = new QPushButton("Configure", bar);
    auto* history = new QPushButton("History", bar);
    // The History button carries a command code so that ActionDispatcher routes it through
    // ExecuteAction, just like the menu item.
    SetTag(history, cmd::cluster::History);
    spotting_ = new QCheckBox("Use For Spotting", bar);
    pagingLamp_ = MakeLamp("Paging", bar);
    demoLamp_ = MakeLamp("", bar);
    for (QWidget* w : std::initializer_list<QWidget*>{connectButton, disconnectButton, configure_, history, spotting_})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(pagingLamp_);
    row->addWidget(demoLamp_);
    // Connect and Disconnect read current_ at click time, so they act on whichever page is shown.
    connect(connectButton, &QPushButton::clicked, this, [this] { Connection(current_).Connect(); });
    connect(disconnectButton, &QPushButton::clicked, this, [this] { Connection(current_).Disconnect(); });
    connect(configure_, &QPushButton::clicked, this, &TCluster::Configure);
    connect(history, &QPushButton::clicked, this, [this, history] { sender_.ActionDispatcher(history); });
    // Only the current connection's Spotting flag changes, and it is written to storage at once.
    // If saving fails, the error is shown but the flag stays set in memory.
    connect(spotting_, &QCheckBox::clicked, this, [this](bool on) {
        TComSettings s = Connection(current_).Settings();
        s.Spotting = on;
        Connection(current_).SetSettings(s);
        SaveConnection(current_);
    });
    return bar;
}

QWidget* TCluster::BuildMacroBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Macro n's button is stored at index n-1. A left click sends the macro and a right click
    // opens its editor, because the custom context-menu policy turns the right click into
    // customContextMenuRequested.
    for (int n = 1; n <= TClusterMacros::kCount; ++n) {
        auto* button = new QPushButton(bar);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QPushButton::clicked, this, [this, n] { SendMacro(n); });
        connect(button, &QWidget::customContextMenuRequested, this, [this, n] { EditMacro(n); });
        macroButtons_[size_t(n - 1)] = button;
        row->addWidget(button);
    }
    return bar;
}

void TCluster::BuildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    AddCommands(file,
                {{"Start Capture File", cmd::cluster::StartCapture, ""},
                 {"Close Capture File", cmd::cluster::StopCapture, ""},
                 {"View Capture File", cmd::cluster::ViewCapture, ""},
                 {nullptr, 0, ""},
                 {"Send &Dx Spot", cmd::ShowSpotSender, ""}},
                sender_);

    QMenu* edit = menuBar()->addMenu("&Edit");
    QMenu* macros = edit->addMenu("Macros");
    for (int n = 1; n <= TClusterMacros::kCount; ++n)
        AddCommand(macros, "Button " + QString::number(n), cmd::cluster::EditMacro1 + n - 1, sender_);
    AddCommand(edit, "Set Cluster Colors", cmd::cluster::Colors, sender_);

    QMenu* view = menuBar()->addMenu("&View");
    AddCommands(view,
                {{"Show History", cmd::ShowSpotHistory, ""},
                 {nullptr, 0, ""},
                 {"&Logbook", cmd::ShowLogbook, "Ctrl+L"},
                 {"General &Band Map", cmd::ShowBandMap, "Ctrl+A"},
                 {"Dx &Monitor", cmd::ShowDxMonitor, ""},
                 {"C&ontesting", cmd::ShowContest, ""},
                 {"Psk / &Rtty", cmd::ShowDigitalTerminal, "Ctrl+Y"},
                 {"&Trackers", cmd::ShowTrackers, ""},
                 {"Co&untry Data", cmd::ShowCountryData, ""},
                 {"Radio &Display", cmd::ShowRadioDisplay, ""},
                 {"&Sunrise / Sunset", cmd::ShowSunTimes, ""}},
                sender_);

    QMenu* simulate = menuBar()->addMenu("&Simulate");
    AddCommands(simulate,
                {{"Simulate Single Spot", cmd::cluster::SimulateSingleSpot, "Ctrl+S"},
                 {"Simulate Block of Spots", cmd::cluster::SimulateBlock, "Ctrl+B"}},
                sender_);
    demoItem_ = AddCommand(simulate, "Demo Mode", cmd::cluster::DemoMode, sender_);
    // Its check mark is set by ExecuteAction from the replay's demo state, not by the toggle
    // alone.
    demoItem_->setCheckable(true);
    // Kept off the menu, reached by its key only.
    auto* reset = new QAction(this);
    SetTag(reset, cmd::ResetSimulation);
    reset->setShortcut(QKeySequence("Ctrl+Z"));
    connect(reset, &QAction::triggered, this, [this, reset] { sender_.ActionDispatcher(reset); });
    // The action has to be added to the window, because without a widget its Ctrl+Z shortcut would
    // never fire.
    addAction(reset);

    QMenu* macroMenu = menuBar()->addMenu("&Macro");
    // Macro n gets Ctrl+Shift+F(n): for example, macro 3 is on Ctrl+Shift+F3.
    for (int n = 1; n <= TClusterMacros::kCount; ++n)
        AddCommand(macroMenu, "Macro " + QString::number(n), cmd::ClusterMacro1 + n - 1, sender_,
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_F1 + n - 1)));

    AddRadioCommands(menuBar()->addMenu("&Radio"), sender_);

    QMenu* setup = menuBar()->addMenu("Se&tup");
    AddCommands(setup,
                {{"Spot &Filters", cmd::ShowSpotFilters, ""},
                 {"Spot &Paging", cmd::ShowPaging, ""},
                 {"&Email Settings", cmd::ShowEmailSettings, ""},
                 {"&Sub-Band Limits", cmd::ShowSubBands, ""}},
                sender_);

    QMenu* lookup = menuBar()->addMenu("&Lookup");
    AddCommands(lookup,
                {{"&Address Lookup", cmd::ShowAddressLookup, ""}, {"Qrz Lookup", cmd::QrzWebLookup, ""}, {"&Country / Grid Info", cmd::ShowCountryGridInfo, "F6"}},
                sender_);

    QMenu* help = menuBar()->addMenu("&Help");
    AddCommands(help,
                {{"Dx Cluster", cmd::help::DxCluster, "F1"},
                 {"Capture Files", cmd::help::ClusterCaptureFiles, ""},
                 {"Cluster Connection", cmd::help::ClusterConnection, ""},
                 {"Dx Monitor", cmd::help::DxMonitor, ""},
                 {"Edit Macros", cmd::help::EditMacros, ""},
                 {"Filters", cmd::help::Filters, ""},
                 {"Show History", cmd::help::ShowHistory, ""},
                 {"Sub Bands", cmd::help::SubBands, ""},
                 {"General Band Map", cmd::help::GeneralBandMap, ""},
                 {"Spot Paging", cmd::help::Paging, ""}},
                sender_);
}

// --- Commands ------------------------------------------------------------------------------------------------

bool TCluster::ExecuteAction(TCommandAction& action)
{
    // The two macro ranges are checked before the switch because they cover whole ranges of codes.
    // Every path returns false.
    const int code = action.Tag;
    // For example, code EditMacro1 + 4 opens the editor for macro 5.
    if (code >= cmd::cluster::EditMacro1 && code <= cmd::cluster::EditMacro10) {
        EditMacro(code - cmd::cluster::EditMacro1 + 1);
        return false;
    }
    if (code >= cmd::ClusterMacro1 && code <= cmd::ClusterMacro10) {
        SendMacro(code - cmd::ClusterMacro1 + 1);
        return false;
    }
    switch (code) {
    case cmd::cluster::History:
    // The toolbar's History button and the bus's show-history code both open the same viewer.
    case cmd::ShowSpotHistory: ShowHistory(); break;
    case cmd::cluster::StartCapture: StartCapture(); break;
    case cmd::cluster::StopCapture: StopCapture(); break;
    case cmd::cluster::ViewCapture: ViewCapture(); break;
    case cmd::cluster::Colors: EditColors(); break;
    case cmd::cluster::SimulateSingleSpot: SimulateSingleSpot(); break;
    case cmd::cluster::SimulateBlock: SimulateBlock(); break;
    case cmd::cluster::DemoMode:
        // Flips the replay's demo flag and then makes the menu check mirror the replay's state, so
        // the two cannot drift apart.
        replay_.SetDemo(!replay_.Demo());
        demoItem_->setChecked(replay_.Demo());
        break;
    case cmd::ResetSimulation: replay_.Restart(); break;
    case cmd::CloseClusterPorts: ClosePorts(); break;
    default: break;
    }
    return false;
}

// --- Spots ----------------------------------------------------------------------------------------------------

void TCluster::ProcessSpot(const QString& line)
{
    // Once ClosePorts has run, spots from any source are dropped instead of reaching the pipeline.
    if (!closed_)
        pipeline_->ProcessSpot(line);
}

void TCluster::EchoLocalSpot(const QString& text)
{
    // Own spots are formatted as a line stamped with utcNow_ and go through the same pipeline as
    // received ones.
    ProcessSpot(LocalSpotLine(text, utcNow_()));
}

void TCluster::SendSpot(const QString& text)
{
    // Texts of two characters or fewer are dropped: "ab" sends and echoes nothing.
    if (text.size() <= 2)
        return;
    EchoLocalSpot(text);
    // Every connection marked for spotting gets the line, not only the shown one. A connection
    // that is not open still echoes the line to its terminal when its Echo setting is on.
    for (int n = 1; n <= kClusterConnections; ++n)
        if (Connection(n).Settings().Spotting)
            SendLine(n, text);
}

void TCluster::SendSpot(const TSpotData& spot)
{
    SendSpot(spot.Text);
}

void TCluster::SendLine(int n, const QString& text)
{
    // Numbers outside 1..kClusterConnections are ignored.
    if (n >= 1 && n <= kClusterConnections)
        Connection(n).SendLine(text);
}

void TCluster::SetPagingLed(const QColor& color)
{
    SetLampColor(pagingLamp_, color);
}

// --- Timer and pages ----------------------------------------------------------------------------------------

void TCluster::TimerTick()
{
    if (closed_)
        return;
    // The demo lamp is refreshed on every tick; while demo mode is off its text is empty.
    demoLamp_->setText(replay_.Demo() ? QStringLiteral("Demo Mode") : QString());
    SetLampColor(demoLamp_, replay_.Demo() ? kDemoColor : QColor());
    // timerIndex_ walks from 1 to kClusterConnections, one connection per tick. After the last
    // visit it holds kClusterConnections + 1, so the next tick starts a new round at 1, and that
    // is the only point where the replay is asked for a demo spot. With five connections and 200
    // ms ticks, each connection is visited once a second.
    if (timerIndex_ < 1 || timerIndex_ > kClusterConnections) {
        timerIndex_ = 1;
        if (replay_.DemoTurn())
            SimulateSingleSpot();
    }
    Connection(timerIndex_).TimerVisit();
    ++timerIndex_;
}

void TCluster::SetCurrentConnection(int n)
{
    // Only the tab is changed; PageChanged runs through the currentChanged signal.
    pages_->setCurrentIndex(n - 1);
}

void TCluster::PageChanged(int index)
{
    // The tab widget reports -1 when it has no current tab.
    if (index < 0)
        return;
    current_ = index + 1;
    configure_->setText("Configure " + pages_->tabText(index));
    // setChecked does not emit clicked, so showing the stored flag does not trigger the save
    // handler.
    spotting_->setChecked(Connection(current_).Settings().Spotting);
    ShowCaptureState();
}

void TCluster::TypedLine()
{
    // SendTyped echoes the text to the terminal even when the link is down. The edit field is
    // cleared either way.
    Connection(current_).SendTyped(transmit_->text());
    transmit_->clear();
}

// --- Settings ----------------------------------------------------------------------------------------------------

void TCluster::LoadConnection(int n)
{
    // The settings are read, the tab gets the stored name, and the terminal colours are loaded
    // before the port settings are applied. For the current connection, PageChanged then refreshes
    // the Configure caption, which is built from the new tab text.
    TClusterConnection& c = Connection(n);
    c.SetSettings(LoadComSettings(n));
    pages_->setTabText(n - 1, c.Settings().Name);
    LoadColors(n);
    c.ApplyPortSettings();
    if (n == current_)
        PageChanged(n - 1);
}

void TCluster::LoadColors(int n)
{
    const TTerminalColors colors = LoadTerminalColors(n);
    TClusterTerminal* terminal = Terminal(n);
    // The stored colours are read fresh on every call, so loading after the colours dialog picks
    // up what it wrote.
    terminal->SetColors(WinColorToQColor(colors.Background, terminal->palette()),
                        WinColorToQColor(colors.Foreground, terminal->palette()));
}

bool TCluster::SaveConnection(int n)
{
    QString error;
    // The stored terminal colours are read and written back alongside the settings, so saving a
    // connection keeps its colours.
    if (SaveComSettings(n, Connection(n).Settings(), LoadTerminalColors(n), &error))
        return true;
    ShowError(error);
    return false;
}

void TCluster::Configure()
{
    // The registered port-settings form is reused if there is one. Otherwise a local dialog is
    // created, and the unique_ptr deletes it when this method returns.
    auto* dialog = qobject_cast<TPortSettings*>(Windows().Form(TWindowId::PortSettings));
    std::unique_ptr<TPortSettings> own;
    if (!dialog) {
        own = std::make_unique<TPortSettings>(this);
        dialog = own.get();
    }
    // The connection is fixed before the dialog opens, so the results go to the connection that
    // was configured.
    const int n = current_;
    dialog->LoadSettings(Connection(n).Settings());
    if (dialog->exec() != QDialog::Accepted)
        return;
    // The new settings take effect in memory before the save. On success LoadConnection reloads
    // and applies them; on failure they are applied anyway, unsaved.
    Connection(n).SetSettings(dialog->StoreSettings());
    if (SaveConnection(n))
        LoadConnection(n);
    else
        Connection(n).ApplyPortSettings();
}

// --- Macros -------------------------------------------------------------------------------------------------------

void TCluster::UpdateMacroCaptions()
{
    for (int n = 1; n <= TClusterMacros::kCount; ++n)
        macroButtons_[size_t(n - 1)]->setText(macros_.Macro(n).Label);
}

void TCluster::SendMacro(int n)
{
    // Macro lines go only to the current connection, one SendLine each, in order.
    for (const QString& line : macros_.Macro(n).Lines)
        SendLine(current_, line);
}

void TCluster::EditMacro(int n)
{
    {
        TEditClusterMacro dialog(n, macroButtons_[size_t(n - 1)]->text(), macros_.Macro(n).Lines, this);
        dialog.exec();
    }
    macros_.Load();
    UpdateMacroCaptions();
}

// --- Capture files ------------------------------------------------------------------------------------------------

void TCluster::ShowCaptureState()
{
    // The status shows only the current connection's capture. A CaptureChanged from any connection
    // still refreshes it for the page being shown.
    const TClusterCapture& capture = Connection(current_).Capture();
    if (capture.Active()) {
        captureStatus_->setText("Capturing data to " + capture.FileName());
        SetLampColor(captureStatus_, Qt::yellow);
    } else {
        captureStatus_->clear();
        SetLampColor(captureStatus_, PanelColor);
    }
}

void TCluster::StartCapture()
{
    TClusterConnection& c = Connection(current_);
    // Only one capture per connection: a second start is refused with a message.
    if (c.Capture().Active()) {
        ShowError("Capturing currently in progress");
        return;
    }
    // The proposed name carries the connection number: connection 2 proposes CaptureDir +
    // "/Cluster_2.cap".
    const QString proposal = Folders.CaptureDir + "/Cluster_" + QString::number(current_) + ".cap";
    const auto name = GetSaveFileName(this, "Save Capture File", proposal, "Capture Files (*.cap)");
    if (!name)
        return;
    // Start truncates the file, so an existing file needs confirmation first.
    if (QFile::exists(*name) && !AskYesNo(*name + " already exists. OVERWRITE?"))
        return;
    QString error;
    // The status is refreshed whether or not the capture started.
    if (!c.StartCapture(*name, &error))
        ShowError(error);
    ShowCaptureState();
}

void TCluster::StopCapture()
{
    TClusterConnection& c = Connection(current_);
    if (!c.Capture().Active())
        return;
    c.StopCapture();
    ShowCaptureState();
    // After Stop, FileName still names the file just closed, so the editor can open it.
    if (AskYesNo("Do you wish to view the captured data?"))
        if (auto* editor = Windows().As<IEditorFacade>(TWindowId::Editor))
            editor->ShowFile("Capture File Editor", c.Capture().FileName(), false);
}

void TCluster::ViewCapture()
{
    TClusterConnection& c = Connection(current_);
    if (c.Capture().Active()) {
        ShowError("You cannot view a capture file while capturing is in progress");
        return;
    }
    // The proposal is the last capture's file, or the default name when this connection has never
    // captured.
    const QString proposal = c.Capture().FileName().isEmpty()
                                 ? Folders.CaptureDir + "/Cluster_" + QString::number(current_) + ".cap"
                                 : c.Capture().FileName();
    const auto name = GetOpenFileName(this, "Open Capture File", proposal, "Capture Files (*.cap)");
    if (!name)
        return;
    if (auto* editor = Windows().As<IEditorFacade>(TWindowId::Editor))
        editor->ShowFile("Capture File Editor", *name, false);
}

// --- Colours, history, replay ------------------------------------------------------------------------------------

void TCluster::EditColors()
{
    // The dialog writes the colours itself on OK. Every terminal then rereads its stored colours
    // and repaints.
    TClusterColors dialog(pickColor_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (int n = 1; n <= kClusterConnections; ++n) {
        LoadColors(n);
        Terminal(n)->viewport()->update();
    }
}

void TCluster::ShowHistory()
{
    // If no history viewer is registered, the request does nothing.
    auto* viewer = qobject_cast<TPktHistory*>(Windows().Form(TWindowId::PktHistory));
    if (!viewer)
        return;
    const TClusterTerminal* terminal = Terminal(current_);
    // The viewer gets the current connection's received lines, drawn in that terminal's colours.
    viewer->ShowHistory(Connection(current_).History(), terminal->Background(), terminal->TextColor(),
                        Connection(current_).Settings().Name);
}

void TCluster::SimulateLine(const QString& line)
{
    // A simulated line takes the same route as a received one: history, capture, then the spot
    // signal for "DX " lines.
    Connection(current_).SimulateLine(line);
}

void TCluster::SimulateSingleSpot()
{
    // An empty replay list simulates nothing.
    if (!replay_.Lines().isEmpty())
        SimulateLine(replay_.NextLine());
}

void TCluster::SimulateBlock()
{
    for (const QString& line : replay_.NextBlock())
        SimulateLine(line);
}

// --- Window ---------------------------------------------------------------------------------------------------------

void TCluster::ClosePorts()
{
    // closed_ is set before anything shuts down, so a tick or spot arriving during the close is
    // ignored. A second call returns at once.
    if (closed_)
        return;
    closed_ = true;
    timer_->stop();
    for (auto& c : connections_)
        c->Close();
}

void TCluster::changeEvent(QEvent* event)
{
    // Each time the window becomes active, the show-cluster code goes out on the bus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        sender_.SendMsg(cmd::ShowCluster);
    QMainWindow::changeEvent(event);
}

void TCluster::closeEvent(QCloseEvent* event)
{
    SavePosition(this, kClusterSection, false);
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
