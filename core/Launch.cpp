/*
 * Builds the control-panel main window: a grid of clickable labels four to a row, a tool bar and a
 * menu bar. Every tool bar and menu item comes from CommandItem, so each caption-and-code pair is
 * one QAction that passes itself to the hub's sender. The constructor supplies a local peer
 * transport when none is given and creates the hub. It then runs FormCreate, which sets up the
 * peer link, folders, widgets, saved position and skin, and starts the hub's timer last. Panel
 * clicks arrive through eventFilter. Closing runs the hub's FormClose only once and gives up the
 * active peer link.
 */
#include "core/Launch.h"

#include "core/AfterFirstPaint.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CommandMenus.h"
#include "core/PeerLinkLocalTransport.h"
#include "core/WindowUtils.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>

namespace vexta {

namespace {

// One launch panel: the slot of panels_ it fills, its caption, and the command code tagged on the
// label for dispatch.
struct TPanelDef {
    TLaunchPanel panel;
    const char* caption;
    int code;
};
// Eight panels laid out in this order, four to a row: index 5 (Country Data) lands in row 5 / 4 =
// 1, column 5 % 4 = 1.
constexpr TPanelDef kPanels[] = {
    {TLaunchPanel::Logbook, "Logbook", cmd::ShowLogbook},
    {TLaunchPanel::DxCluster, "Dx Cluster", cmd::ShowCluster},
    {TLaunchPanel::Contesting, "Contesting", cmd::ShowContest},
    {TLaunchPanel::Trackers, "Trackers", cmd::ShowTrackers},
    {TLaunchPanel::PskRtty, "Psk/Rtty", cmd::ShowDigitalTerminal},
    {TLaunchPanel::CountryData, "Country Data", cmd::ShowCountryData},
    {TLaunchPanel::SunriseSet, "Sunrise/Set", cmd::ShowSunTimes},
    {TLaunchPanel::DxAtlas, "Dx Atlas", cmd::StartAtlas},
};

}  // namespace

TLaunch::TLaunch(TWindowRegistry& windows, IPeerTransport* peer, QWidget* parent) : QMainWindow(parent)
{
    // With no transport given, the window makes and owns a local one; ownTransport_ being set
    // later tells FormCreate to hook that transport's receiver.
    if (!peer) {
        ownTransport_ = std::make_unique<TPeerLinkLocalTransport>();
        peer = ownTransport_.get();
    }
    // The hub must exist before FormCreate, which uses its peer link, skin, sender and timer.
    hub_ = std::make_unique<TLaunchHub>(windows, this, peer);
    FormCreate();
}

TLaunch::~TLaunch()
{
    // The timer is stopped first, while the hub and the window's widgets still exist.
    hub_->Timer().stop();
}

void TLaunch::FormCreate()
{
    setObjectName("Launch");
    setWindowTitle("Vexta V10.0 Beta Control Panel");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // Peer link first: the start message goes out, then the peer's messages reach the hook.
    hub_->Peer().Hello();
    if (ownTransport_) {
        // Only the owned local transport is wired here: each message it receives reaches the hub
        // as a Peer app message.
        ownTransport_->SetReceiver([this](qint32 w, qint64 l) {
            hub_->AppMessage({TAppMessageKind::Peer, true, w, l});
        });
    }
    // Installed as the active link; closeEvent clears it only if it still points at this hub's
    // peer.
    SetActivePeerLink(&hub_->Peer());

    ShortTimeFormat = "HHmm";
    LongTimeFormat = "HH:mm:ss";
    ReadWorkArea();
    InitDataFolders();
    // The work folder is the program folder, made the process's current directory so relative
    // paths resolve there.
    Folders.WorkDir = Folders.ProgramDir;
    QDir::setCurrent(Folders.WorkDir);
    // What writes that a kill or a crash cut short left in the data folders.
    RunAfterFirstPaint(this, [] {
        for (const QString* dir : {&Folders.ProgramDir, &Folders.LogsDir, &Folders.AdifDir, &Folders.LotwDir,
                                   &Folders.CaptureDir, &Folders.TrackersDir, &Folders.BackupsDir, &Folders.NetDir,
                                   &Folders.ContestingDir, &Folders.ContestLogsDir, &Folders.ContestBackupsDir,
                                   &Folders.WaveDir, &Folders.CabrilloDir, &Folders.MultipliersDir,
                                   &Folders.DefinitionsDir})
            ClearDeadTemporaries(*dir);
    });

    BuildPanels();
    BuildToolBar();
    BuildMenu();
    // The fixed size is taken from the layout only after the panels, tool bar and menu exist, so
    // all of them count toward it.
    setFixedSize(sizeHint());

    TIniFile ini(SettingsFileName());
    // Left and Top come from the settings file and default to 0; FitFormToWorkArea runs afterwards
    // on the result.
    move(ini.ReadInteger("Launch", "Left", 0), ini.ReadInteger("Launch", "Top", 0));
    hub_->Skin().SetSkinFile(ini.ReadString("Launch", "SkinFile", ""));
    DigitalMode = 0;
    FitFormToWorkArea(this);
    PanelColor = ButtonFaceColor();
    hub_->SetButtonColor();
    // Started last, once every widget, the skin and the colours are in place.
    hub_->Timer().start();
}

void TLaunch::BuildPanels()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setSpacing(4);
    int i = 0;
    for (const TPanelDef& def : kPanels) {
        auto* panel = new QLabel(def.caption, central);
        // Spaces and slashes are dropped from the caption: "Psk/Rtty" becomes "PskRttyPanel" and
        // "Dx Cluster" becomes "DxClusterPanel".
        panel->setObjectName(QString(def.caption).remove(' ').remove('/') + "Panel");
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
        panel->setMinimumSize(96, 40);
        panel->setCursor(Qt::PointingHandCursor);
        SetTag(panel, def.code);
        // A QLabel has no click signal, so each panel's clicks reach eventFilter; the tag carries
        // the code to dispatch.
        panel->installEventFilter(this);
        panels_[size_t(def.panel)] = panel;
        grid->addWidget(panel, i / 4, i % 4);
        ++i;
    }
    setCentralWidget(central);
}

QAction* TLaunch::CommandItem(const QString& caption, int code, const QKeySequence& shortcut)
{
    // A command shown in two places is one action, so that its shortcut is never ambiguous.
    for (QAction* item : items_) {
        // Same caption and same code means the same action: "A&uto Create" in the tool bar and the
        // File menu is one action. "&New Log File" and "&New Logbook" share a code but not a
        // caption, so they stay two actions.
        if (item->text() == caption && TagOf(item) == code) {
            // A later non-empty shortcut replaces an earlier one: "CW Speed &Up" enters through
            // the tool bar with no keys and gains Shift+F8 from the Messages menu.
            if (!shortcut.isEmpty())
                item->setShortcut(shortcut);
            return item;
        }
    }
    auto* item = new QAction(caption, this);
    SetTag(item, code);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    // The action passes itself, with its tag, to the hub's sender when triggered.
    connect(item, &QAction::triggered, this, [this, item] { hub_->Sender().ActionDispatcher(item); });
    items_.push_back(item);
    return item;
}

void TLaunch::BuildToolBar()
{
    auto* bar = addToolBar("Tools");
    bar->setObjectName("ToolBar");
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->addAction(CommandItem("A&uto Create", cmd::AutoCreate));
    bar->addAction(CommandItem("&New Log File", cmd::NewLog));
    bar->addAction(CommandItem("&Open Log File", cmd::OpenLog));
    bar->addAction(CommandItem("CW Speed &Up", cmd::CwSpeedUp));
    // The speed label sits between the up and down actions; SetSpeedText fills it.
    speed_ = new QLabel(bar);
    speed_->setObjectName("SpeedLabel");
    speed_->setToolTip("Cw Speed");
    speed_->setMinimumWidth(28);
    speed_->setAlignment(Qt::AlignCenter);
    bar->addWidget(speed_);
    bar->addAction(CommandItem("CW Speed &Down", cmd::CwSpeedDown));
    bar->addAction(CommandItem("UTC Clock", cmd::ShowUtcClock));
}

void TLaunch::BuildMenu()
{
    QMenuBar* bar = menuBar();
    auto add = [this](QMenu* menu, const char* caption, int code, const QKeySequence& keys = {}) {
        menu->addAction(CommandItem(caption, code, keys));
    };

    QMenu* file = bar->addMenu("&File");
    add(file, "&New Logbook", cmd::NewLog);
    add(file, "&Open Log File", cmd::OpenLog);
    add(file, "A&uto Create", cmd::AutoCreate);
    add(file, "E&xit Vexta", cmd::ExitProgram);

    QMenu* setup = bar->addMenu("Setup");
    add(setup, "Station Location", cmd::ShowStationLocation);
    add(setup, "&EMail Settings", cmd::ShowEmailSettings);
    add(setup, "&Address Database", cmd::ShowAddressDatabase);
    add(setup, "QRZ Online", cmd::ShowQrzOnline);
    add(setup, "Custom ADIF &Fields", cmd::ShowAdifFields);
    add(setup, "Set Radio #&1", cmd::ShowRadio1Link);
    add(setup, "Set Radio #&2", cmd::ShowRadio2Link);
    add(setup, "Radio Options", cmd::ShowRadioOptions);
    add(setup, "Wattmeters", cmd::ShowWattmeters);
    add(setup, "&Rotors", cmd::ShowRotors);
    add(setup, "C&W Keyer && PTT Control", cmd::ShowKeyer);
    add(setup, "&Port Assignments", cmd::ShowPortAssignments);
    add(setup, "&Dx Spot Paging", cmd::ShowPaging);
    add(setup, "&Options", cmd::ShowProgramOptions);

    QMenu* view = bar->addMenu("View");
    add(view, "General &Band Map", cmd::ShowBandMap);
    add(view, "C&ontest", cmd::ShowContest, Qt::CTRL | Qt::Key_O);
    add(view, "D&x Cluster", cmd::ShowCluster, Qt::CTRL | Qt::Key_U);
    add(view, "Logbook ", cmd::ShowLogbook, Qt::CTRL | Qt::Key_L);
    add(view, "Rtty/&Psk", cmd::ShowDigitalTerminal, Qt::CTRL | Qt::Key_Y);
    add(view, "Co&untry Data", cmd::ShowCountryData);
    add(view, "Radio &Display", cmd::ShowRadioDisplay);
    add(view, "&Sunrise/Sunset", cmd::ShowSunTimes);
    add(view, "&Trackers", cmd::ShowTrackers, Qt::CTRL | Qt::Key_T);
    add(view, "Dx &Monitor", cmd::ShowDxMonitor, Qt::CTRL | Qt::Key_D);
    add(view, "UTC Clock", cmd::ShowUtcClock);
    add(view, "Cw &Keyboard", cmd::ShowCwKeyboard, Qt::CTRL | Qt::Key_K);
    add(view, "Lookup &Address", cmd::ShowAddressLookup, Qt::Key_F2);
    add(view, "Lookup on &QRZ.com", cmd::QrzWebLookup, Qt::SHIFT | Qt::Key_F2);
    add(view, "&Country/Grid Info", cmd::ShowCountryGridInfo, Qt::Key_F6);
    add(view, "&Rotor Control", cmd::ShowRotorControl, Qt::SHIFT | Qt::Key_F11);

    QMenu* radio = bar->addMenu("Radio");
    // Radio items come from the RadioMenuItems list, each with its own caption, code and shortcut
    // text.
    for (const TCommandItem& item : RadioMenuItems())
        add(radio, item.Caption, item.Code, QKeySequence(item.Shortcut));

    QMenu* messages = bar->addMenu("Messages");
    add(messages, "Show Message Buttons", cmd::ShowMessageButtons);
    add(messages, "&Edit CW Messages", cmd::ShowCwMessages);
    // Items 1..10 put the accelerator on the last digit: "#&1" .. "#&9", then "#1&0".
    auto numbered = [](const QString& prefix, int n) {
        return n < 10 ? prefix + "&" + QString::number(n) : prefix + "1&0";
    };
    QMenu* record = messages->addMenu("&Record Voice Message");
    for (int n = 1; n <= 10; ++n)
        record->addAction(CommandItem(numbered("Voice Message #", n), cmd::RecordVoiceMessage(n)));
    QMenu* sendCw = messages->addMenu("Send C&w Message");
    // Ctrl+F1 through Ctrl+F10: for n = 10, Key_F1 + 9 is F10.
    for (int n = 1; n <= 10; ++n)
        sendCw->addAction(CommandItem(numbered("Send CW Message #", n), cmd::SendCwMessage(n),
                                      QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_F1 + n - 1))));
    QMenu* sendVoice = messages->addMenu("Send &Voice Message");
    // Voice messages use the same F keys with Shift added; recording has no shortcut.
    for (int n = 1; n <= 10; ++n)
        sendVoice->addAction(CommandItem(numbered("Send Voice Message #", n), cmd::PlayVoiceMessage(n),
                                         QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier,
                                                         Qt::Key(Qt::Key_F1 + n - 1))));
    // Same caption, code and keys as the View menu's item, so CommandItem returns that action and
    // Ctrl+K is bound only once.
    add(messages, "Cw &Keyboard", cmd::ShowCwKeyboard, Qt::CTRL | Qt::Key_K);
    add(messages, "&Abort Message", cmd::AbortMessage, Qt::Key_F9);
    add(messages, "CW Speed &Up", cmd::CwSpeedUp, Qt::SHIFT | Qt::Key_F8);
    add(messages, "CW Speed &Down", cmd::CwSpeedDown, Qt::SHIFT | Qt::Key_F7);

    QMenu* help = bar->addMenu("Help");
    add(help, "A&bout", cmd::ShowAbout);
    add(help, "Control &Panel", cmd::help::ControlPanel, Qt::Key_F1);
    add(help, "&Address Database", cmd::help::PanelAddressDatabase);
    add(help, "Auto &Create", cmd::help::AutoCreate);
    add(help, "Country / Grid &Info", cmd::help::LookupCountryInfo);
    add(help, "C&W Keyer / PTT Control", cmd::help::CwKeyerSetup);
    add(help, "Port Assignments", cmd::help::ComPortAssignments);
    add(help, "Program Options", cmd::help::ProgramOptions);
    add(help, "Ra&dios", cmd::help::RadioControl);
    add(help, "Radio &Options", cmd::help::RadioOptions);
    add(help, "Ro&tors", cmd::help::RotorSetup);
    add(help, "Spot &Paging", cmd::help::Paging);
    add(help, "Station &Coordinates", cmd::help::StationCoordinates);
}

bool TLaunch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The Psk/Rtty panel is checked first, so it never reaches ActionDispatcher. The hub
        // handles the click, a std::exception's text is shown as an error, and anything else
        // thrown is dropped.
        if (watched == Panel(TLaunchPanel::PskRtty)) {
            try {
                hub_->RttyPanelClick();
            } catch (const std::exception& e) {
                ShowError(QString::fromUtf8(e.what()));
            } catch (...) {
            }
            // The release is consumed whether or not the hub threw.
            return true;
        }
        // Any other launch panel dispatches its tagged code; other objects and other events fall
        // through to the base filter.
        for (QLabel* panel : panels_) {
            if (watched == panel) {
                hub_->Sender().ActionDispatcher(panel);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TLaunch::SetPanelColor(TLaunchPanel panel, const QColor& color)
{
    QLabel* label = Panel(panel);
    QPalette palette = label->palette();
    // setPalette is skipped when the colour already matches, so repeating the same colour changes
    // nothing and causes no repaint.
    if (palette.color(QPalette::Window) == color)
        return;
    palette.setColor(QPalette::Window, color);
    label->setPalette(palette);
}

void TLaunch::SetSpeedText(const QString& text)
{
    speed_->setText(text);
}

void TLaunch::ShowAndRaise()
{
    show();
    // Only the minimized bit is cleared and active is added, so a maximized or full-screen state
    // is kept.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void TLaunch::SetStayOnTop(bool onTop)
{
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        show();  // changing the flags hides the window
}

int TLaunch::ChooseDigitalMode()
{
    // An installed chooser_ replaces the message box entirely.
    if (chooser_)
        return chooser_();
    QMessageBox box(QMessageBox::Question, "Digital Mode", "Choose the digital terminal", QMessageBox::NoButton, this);
    QPushButton* psk = box.addButton("PSK", QMessageBox::AcceptRole);
    QPushButton* rtty = box.addButton("RTTY", QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    // PSK gives 10, RTTY gives 3, and Cancel or any other way out of the box gives 0.
    if (box.clickedButton() == psk)
        return 10;
    if (box.clickedButton() == rtty)
        return 3;
    return 0;
}

void TLaunch::closeEvent(QCloseEvent* event)
{
    // A repeated close event is simply accepted, so FormClose, the peer-link reset and the
    // callback run only on the first close.
    if (closed_) {
        event->accept();
        return;
    }
    closed_ = true;
    hub_->FormClose(y(), x());
    // The global link is cleared only while it still points at this hub's peer, so a link
    // installed since then is left alone.
    if (ActivePeerLink() == &hub_->Peer())
        SetActivePeerLink(nullptr);
    event->accept();
    // onClosed_ runs, when set, after the event has been accepted.
    if (onClosed_)
        onClosed_();
}

}  // namespace vexta
