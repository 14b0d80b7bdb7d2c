#include "cluster/DxMonitor.h"

#include "cluster/ClusterUi.h"
#include "cluster/DxMonitorModel.h"
#include "cluster/SpotText.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/SubBand.h"
#include "platform/Help.h"

#include <QAction>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace vexta {

namespace {

const QString kMonitorSection = QStringLiteral("DxMonitor");

}  // namespace

bool TDxMonitor::ShownAtStart()
{
    return WasVisible(kMonitorSection);
}

TDxMonitor::TDxMonitor(QWidget* parent)
    : QMainWindow(parent),
      model_(new TDxMonitorModel(this)),
      grid_(new QListView(this)),
      refreshTimer_(new QTimer(this)),
      sender_(TSenderKind::Local, this)
{
    setWindowTitle("DX Monitor");
    links_ = ProgramSpotViewLinks();
    grid_->setModel(model_);
    grid_->setUniformItemSizes(true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(11);
    grid_->setFont(font);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    setCentralWidget(grid_);
    connect(grid_, &QListView::clicked, this, &TDxMonitor::RowClicked);
    connect(grid_, &QListView::doubleClicked, this, [this] { sender_.SendMsg(cmd::dx_monitor::StartQso); });

    BuildMenus();
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, &TDxMonitor::Refresh);

    RestorePosition(this, kMonitorSection, QSize(660, 300));
    if (ShownAtStart())
        show();
}

TDxMonitor::~TDxMonitor() = default;

void TDxMonitor::BuildMenus()
{
    QMenu* monitor = menuBar()->addMenu("&Monitor");
    AddCommands(monitor, {{"Clear Monitor", cmd::dx_monitor::Clear, ""}, {"Default Window Size", cmd::dx_monitor::DefaultSize, ""}}, sender_);
    autoScrollItem_ = AddCommand(monitor, "Auto Scroll", cmd::dx_monitor::AutoScroll, sender_);
    autoScrollItem_->setCheckable(true);
    autoScrollItem_->setChecked(true);

    QMenu* radio = menuBar()->addMenu("&Radio");
    AddCommands(radio,
                {{"Goto Freq on Current Radio", cmd::dx_monitor::TuneCurrent, ""},
                 {"Goto Freq Radio 1   <1>", cmd::dx_monitor::Tune1, "Shift+F1"},
                 {"Goto Freq Radio 2   <2>", cmd::dx_monitor::Tune2, "Shift+F2"},
                 {nullptr, 0, ""},
                 {"Start Qso on Current Radio   <Enter>", cmd::dx_monitor::StartQso, ""},
                 {"Start Qso on Radio 1", cmd::dx_monitor::StartQso1, ""},
                 {"Start Qso on Radio 2", cmd::dx_monitor::StartQso2, ""},
                 {nullptr, 0, ""},
                 {"Auto Rotate", cmd::dx_monitor::AutoRotate, "F11"},
                 {nullptr, 0, ""}},
                sender_);
    AddRadioCommands(radio, sender_);

    QMenu* view = menuBar()->addMenu("&View");
    AddCommands(view, {{"Status Colors", cmd::ShowStatusColors, ""}, {"Spot Filters", cmd::ShowSpotFilters, ""}, {"Rotor &Control", cmd::ShowRotorControl, ""}},
                sender_);
    AddCommand(menuBar()->addMenu("&Help"), "Dx Monitor", cmd::dx_monitor::Help, sender_, QKeySequence(Qt::Key_F1));
    for (QAction* action : radio->actions())
        action->setShortcutContext(Qt::WindowShortcut);

    auto* popup = new QMenu(this);
    AddCommands(popup,
                {{"Clear Display", cmd::dx_monitor::Clear, ""},
                 {nullptr, 0, ""},
                 {"Start Qso on Current Radio", cmd::dx_monitor::StartQso, ""},
                 {"Start Qso on Radio 1", cmd::dx_monitor::StartQso1, ""},
                 {"Start Qso on Radio 2", cmd::dx_monitor::StartQso2, ""},
                 {nullptr, 0, ""},
                 {"Goto Freq on Current Radio", cmd::dx_monitor::TuneCurrent, ""},
                 {"Goto Freq on Radio 1", cmd::dx_monitor::Tune1, ""},
                 {"Goto Freq on Radio 2", cmd::dx_monitor::Tune2, ""},
                 {nullptr, 0, ""},
                 {"Auto Rotate", cmd::dx_monitor::AutoRotate, ""}},
                sender_);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) {
        const QModelIndex index = grid_->indexAt(at);
        if (index.isValid())
            grid_->setCurrentIndex(index);
        popup->exec(grid_->viewport()->mapToGlobal(at));
    });
}

bool TDxMonitor::ExecuteAction(TCommandAction& action)
{
    switch (action.Tag) {
    case cmd::dx_monitor::Clear:
        list_.Clear();
        Refresh();
        grid_->scrollToTop();
        break;
    case cmd::dx_monitor::DefaultSize: resize(660, 300); break;
    case cmd::dx_monitor::TuneCurrent: Tune(3); break;
    case cmd::dx_monitor::Tune1: Tune(1); break;
    case cmd::dx_monitor::Tune2: Tune(2); break;
    case cmd::dx_monitor::StartQso: StartQso(3); break;
    case cmd::dx_monitor::StartQso1: StartQso(1); break;
    case cmd::dx_monitor::StartQso2: StartQso(2); break;
    case cmd::dx_monitor::AutoRotate: AutoRotate(); break;
    case cmd::dx_monitor::AutoScroll:
        autoScroll_ = !autoScroll_;
        autoScrollItem_->setChecked(autoScroll_);
        break;
    case cmd::dx_monitor::Help: ShowHelpTopic("DxMonitor"); break;
    case cmd::StatusColorsChanged: model_->Recolour(); break;
    default: break;
    }
    return false;
}

void TDxMonitor::AddSpot(const TCallBandMode&, int status, const QString& line)
{
    if (list_.AddSpot(line, status) && !refreshTimer_->isActive())
        refreshTimer_->start();
}

void TDxMonitor::Refresh()
{
    refreshTimer_->stop();
    const int current = grid_->currentIndex().row();
    model_->Refresh(list_);
    if (current >= 0 && current < model_->rowCount())
        grid_->setCurrentIndex(model_->index(current));
    ScrollToNewest();
}

void TDxMonitor::ScrollToNewest()
{
    if (autoScroll_ && model_->rowCount() > 0)
        grid_->scrollTo(model_->index(model_->rowCount() - 1), QAbstractItemView::PositionAtBottom);
}

bool TDxMonitor::GetSelectedSpot(TCallBandMode& spot) const
{
    const TDxMonitorRow* row = model_->Row(grid_->currentIndex().row());
    if (!row || !ParseSpotLine(row->Line, spot))
        return false;
    // Tuning takes the Hz from the decimal frequency itself.
    spot.FreqHz = SpotFreqHz(spot.FreqText);
    return !spot.FreqHz.isEmpty();
}

void TDxMonitor::Tune(int radio)
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot))
        TuneToStation(links_, spot, radio);
}

void TDxMonitor::StartQso(int radio)
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot))
        StartQsoWithStation(links_, spot, radio, false);
}

// The heading is the monitor's own look-up of the call, not Station Info's.
void TDxMonitor::AutoRotate()
{
    TCallBandMode spot;
    if (!GetSelectedSpot(spot))
        return;
    TCountryData data;
    const bool found = CountryInfo && CountryInfo->LookupCall(spot.Call, data) == 1;
    PointAntennaAt(links_, found ? std::optional<QString>(data.Heading) : std::nullopt, spot.Band);
}

void TDxMonitor::RowClicked()
{
    TCallBandMode spot;
    const TDxMonitorRow* row = model_->Row(grid_->currentIndex().row());
    if (!row || !ParseSpotLine(row->Line, spot) || spot.Call.isEmpty() || !CountryInfo)
        return;
    if (links_.EnableDxccControls)
        links_.EnableDxccControls();
    ShowStationCountry(links_, spot.Call);
    show();
}

bool TDxMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            sender_.SendMsg(cmd::dx_monitor::StartQso);
            return true;
        }
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_1 || key->key() == Qt::Key_2)) {
            sender_.SendMsg(key->key() == Qt::Key_1 ? cmd::dx_monitor::Tune1 : cmd::dx_monitor::Tune2);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TDxMonitor::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ScrollToNewest();
}

void TDxMonitor::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        sender_.SendMsg(cmd::ShowDxMonitor);
    QMainWindow::changeEvent(event);
}

void TDxMonitor::closeEvent(QCloseEvent* event)
{
    SavePosition(this, kMonitorSection, true);
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
