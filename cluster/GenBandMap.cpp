/*
 * Runs the general band map window. Incoming spots go into a TBandMapList, which reports whether
 * anything changed. A single-shot timer then copies the list's entries into the TBandMapModel at
 * most once every kRedrawMs. A second, repeating timer removes spots older than the configured
 * timeout. Radio frequencies from SetRadioFrequency become marker rows, which are recomputed after
 * every redraw. Menu items, the context menu, double-click and Enter all post commands through
 * sender_. ExecuteAction maps those tags to tuning, starting a QSO, turning the antenna, deleting
 * or clearing, and each of these acts on the grid's current row.
 */
#include "cluster/GenBandMap.h"

#include "cluster/BandMapModel.h"
#include "cluster/ClusterUi.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/Settings.h"
#include "core/SubBand.h"
#include "core/TextUtils.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>

namespace vexta {

namespace {

// Settings-file section that holds this window's position and its AutoRoute flag; WasVisible also
// reads it.
const QString kBandMapSection = QStringLiteral("GenBandMap");

TSubBandClassifier SubBands()
{
    // Maps a kHz frequency to a sub-band number and yields 0 while the global SubBand object is
    // not set.
    return [](int kHz) { return SubBand ? int(SubBand->FreqToSubBand(kHz)) : 0; };
}

}  // namespace

bool TGenBandMap::ShownAtStart()
{
    return WasVisible(kBandMapSection);
}

TGenBandMap::TGenBandMap(QWidget* parent)
    : QMainWindow(parent),
      model_(new TBandMapModel(this)),
      grid_(new QTableView(this)),
      redrawTimer_(new QTimer(this)),
      ageTimer_(new QTimer(this)),
      sender_(TSenderKind::Local, this)
{
    setWindowTitle("General Band Map <Ctrl-A>");
    // nowMs_ and timeoutMinutes_ start as the wall clock and the settings window; SetNow and
    // SetTimeoutSource can replace them.
    links_ = ProgramSpotViewLinks();
    nowMs_ = [] { return QDateTime::currentMSecsSinceEpoch(); };
    timeoutMinutes_ = [] {
        auto* settings = Windows().As<TSettings>(TWindowId::Settings);
        // Falls back to 15 minutes when no settings window is registered.
        return settings ? settings->GetSpotTimeout() : 15;
    };

    grid_->setModel(model_);
    grid_->horizontalHeader()->hide();
    // Compact rows: 12 pixels high with a 10-pixel font and no headers.
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(8);
    grid_->verticalHeader()->setDefaultSectionSize(12);
    QFont font = grid_->font();
    font.setPixelSize(10);
    grid_->setFont(font);
    grid_->setShowGrid(false);
    // With selection off, only the current index marks the row that commands act on (see
    // GetSelectedSpot).
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The marker columns and the colour strip are narrower than a header section may be by default.
    grid_->horizontalHeader()->setMinimumSectionSize(4);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setColumnWidth(TBandMapModel::colRadio1, 12);
    grid_->setColumnWidth(TBandMapModel::colRadio2, 12);
    grid_->setColumnWidth(TBandMapModel::colFreq, 75);
    grid_->setColumnWidth(TBandMapModel::colStrip, 6);
    // The last column takes the remaining width, so no horizontal scroll bar is needed.
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter turn Return and Enter on the grid into StartQso.
    grid_->installEventFilter(this);
    setCentralWidget(grid_);
    connect(grid_, &QTableView::clicked, this, &TGenBandMap::RowClicked);
    // Double-click posts StartQso instead of calling it directly, so it goes through ExecuteAction
    // just like the menu item.
    connect(grid_, &QTableView::doubleClicked, this, [this] { sender_.SendMsg(cmd::band_map::StartQso); });

    BuildMenus();

    // Single-shot timer that ScheduleRedraw starts only when it is idle, so a burst of spots gives
    // one Redraw kRedrawMs after the first spot of the burst.
    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(kRedrawMs);
    connect(redrawTimer_, &QTimer::timeout, this, &TGenBandMap::Redraw);
    ageTimer_->setInterval(kAgeOutMs);
    // Age-out is skipped while AppRunning is false.
    connect(ageTimer_, &QTimer::timeout, this, [this] {
        if (AppRunning)
            AgeOut();
    });
    ageTimer_->start();

    const TIniFile ini(SettingsFileName());
    // AutoRoute defaults to on. The check mark can be set only here, after BuildMenus has created
    // autoRouteItem_.
    autoRoute_ = ini.ReadBool(kBandMapSection, "AutoRoute", true);
    autoRouteItem_->setChecked(autoRoute_);
    RestorePosition(this, kBandMapSection, QSize(258, 393));
    if (ShownAtStart())
        show();
}

TGenBandMap::~TGenBandMap() = default;

void TGenBandMap::BuildMenus()
{
    QMenu* spots = menuBar()->addMenu("&Spots");
    // Each entry gives a label, a command tag and a key; the null entries split the menu into
    // groups.
    AddCommands(spots,
                {{"Goto Freq on Current Radio", cmd::band_map::TuneCurrent, ""},
                 {"Goto Freq && Start Qso   <Enter>", cmd::band_map::StartQso, ""},
                 {"Start Qso on Radio 1", cmd::band_map::StartQso1, ""},
                 {"Start Qso on Radio 2", cmd::band_map::StartQso2, ""},
                 {nullptr, 0, ""},
                 {"Rotate Antenna", cmd::band_map::RotateAntenna, "F11"},
                 {nullptr, 0, ""},
                 {"Delete Spot", cmd::band_map::DeleteSpot, "Del"},
                 {"Clear Display", cmd::band_map::Clear, ""},
                 {"Set Spot Timeout", cmd::band_map::SpotTimeout, ""}},
                sender_);
    // Kept so the check mark can follow autoRoute_ in the constructor and in ExecuteAction.
    autoRouteItem_ = AddCommand(spots, "Auto Route", cmd::band_map::AutoRoute, sender_);
    autoRouteItem_->setCheckable(true);

    QMenu* radio = menuBar()->addMenu("&Radio");
    AddCommands(radio, {{"Goto Freq Radio 1   <1>", cmd::band_map::Tune1, "1"}, {"Goto Freq Radio 2   <2>", cmd::band_map::Tune2, "2"},
                        {nullptr, 0, ""}},
                sender_);
    AddRadioCommands(radio, sender_);

    QMenu* view = menuBar()->addMenu("&View");
    AddCommands(view,
                {{"Status Colors", cmd::ShowStatusColors, ""},
                 {"Spot Filters", cmd::ShowSpotFilters, ""},
                 {nullptr, 0, ""},
                 {"C&ontesting", cmd::ShowContest, ""},
                 {"D&x Cluster", cmd::ShowCluster, ""},
                 {"&Grid Matrix", cmd::ShowGridMatrix, ""},
                 {"Psk / &Rtty", cmd::ShowDigitalTerminal, ""},
                 {"&Trackers", cmd::ShowTrackers, ""},
                 {"Dx &Monitor", cmd::ShowDxMonitor, ""},
                 {"Co&untry Data", cmd::ShowCountryData, ""},
                 {"Radio &Display", cmd::ShowRadioDisplay, ""},
                 {"&Sunrise / Sunset", cmd::ShowSunTimes, ""},
                 {"Cw Keyboard", cmd::ShowCwKeyboard, ""},
                 {nullptr, 0, ""},
                 {"&Address Lookup", cmd::ShowAddressLookup, ""},
                 {"Qrz Lookup", cmd::QrzWebLookup, ""},
                 {"&Country / Grid Info", cmd::ShowCountryGridInfo, ""}},
                sender_);
    AddCommand(menuBar()->addMenu("&Help"), "General Band Map", cmd::band_map::Help, sender_, QKeySequence(Qt::Key_F1));

    // Window context: single-key shortcuts such as 1, 2, Del and F11 fire only while this window
    // is active, not while the operator types in other windows.
    for (QAction* action : spots->actions() + radio->actions())
        action->setShortcutContext(Qt::WindowShortcut);

    // A right-click first moves the current index to the clicked row, so the Spots menu's commands
    // act on that row; a click on empty space keeps the old row.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this, spots](const QPoint& at) {
        const QModelIndex index = grid_->indexAt(at);
        if (index.isValid())
            grid_->setCurrentIndex(index);
        spots->exec(grid_->viewport()->mapToGlobal(at));
    });
}

// Maps command tags to actions. TuneCurrent and the unnumbered StartQso pass radio 3, while the
// numbered commands pass 1 or 2. Returns false for every tag, whether or not it was handled.
bool TGenBandMap::ExecuteAction(TCommandAction& action)
{
    switch (action.Tag) {
    case cmd::band_map::DeleteSpot: DeleteSelected(); break;
    case cmd::band_map::Clear:
        // Clear redraws at once instead of waiting for the timer.
        list_.Clear();
        Redraw();
        break;
    case cmd::band_map::SpotTimeout:
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
            settings->ShowSpotTimeout();
        break;
    case cmd::band_map::TuneCurrent: Tune(3); break;
    case cmd::band_map::Tune1: Tune(1); break;
    case cmd::band_map::Tune2: Tune(2); break;
    case cmd::band_map::StartQso: StartQso(3); break;
    case cmd::band_map::StartQso1: StartQso(1); break;
    case cmd::band_map::StartQso2: StartQso(2); break;
    case cmd::band_map::RotateAntenna: RotateAntenna(); break;
    case cmd::band_map::AutoRoute:
        autoRoute_ = !autoRoute_;
        autoRouteItem_->setChecked(autoRoute_);
        break;
    case cmd::band_map::Help: ShowHelpTopic("GeneralBandMap"); break;
    // Status colours changed: rows are repainted without being rebuilt.
    case cmd::StatusColorsChanged: model_->Recolour(); break;
    default: break;
    }
    return false;
}

// --- Spots ---------------------------------------------------------------------------------------------------

void TGenBandMap::AddSpot(const TCallBandMode& spot, int status, const QString&)
{
    // The list decides, using the nowMs_ timestamp, whether the spot changes anything; a redraw is
    // scheduled only then. The line text is not used.
    if (list_.AddSpot(spot, status, nowMs_()))
        ScheduleRedraw();
}

void TGenBandMap::ScheduleRedraw()
{
    // A running timer is not restarted, so a steady stream of spots cannot put the redraw off
    // indefinitely.
    if (!redrawTimer_->isActive())
        redrawTimer_->start();
}

bool TGenBandMap::RedrawPending() const
{
    return redrawTimer_->isActive();
}

void TGenBandMap::Redraw()
{
    // Stopping the timer cancels a pending redraw that would only repeat this one when Redraw is
    // called directly (Clear, delete, age-out).
    redrawTimer_->stop();
    // The current row number, not the spot, is carried across the rebuild. For example, current
    // row 5 with only 4 rows left after an age-out is not restored.
    const int current = grid_->currentIndex().row();
    model_->SetRows(list_.Entries());
    if (current >= 0 && current < model_->rowCount())
        grid_->setCurrentIndex(model_->index(current, TBandMapModel::colCall));
    // Markers are recomputed because their row numbers depend on the new rows.
    UpdateMarkers();
}

void TGenBandMap::UpdateMarkers()
{
    const auto& rows = model_->Rows();
    // A radio with no known frequency (0 kHz) gets marker -1.
    model_->SetMarkers(radio1KHz_ > 0 ? TBandMapList::MarkerRow(rows, radio1KHz_) : -1,
                       radio2KHz_ > 0 ? TBandMapList::MarkerRow(rows, radio2KHz_) : -1);
}

void TGenBandMap::SetRadioFrequency(const TRadioData& data)
{
    // Ignores a disconnected radio and a frequency text that is not a whole number; for example,
    // "14025000" Hz becomes 14025.0 kHz.
    if (!data.Connected || !IsWholeNumber(data.FreqHz))
        return;
    const double kHz = data.FreqHz.toDouble() / 1000.0;
    // Only radios 1 and 2 are tracked; any other number returns before the markers are touched.
    if (data.RadioNumber == 1)
        radio1KHz_ = kHz;
    else if (data.RadioNumber == 2)
        radio2KHz_ = kHz;
    else
        return;
    UpdateMarkers();
}

void TGenBandMap::AgeOut()
{
    // The cast to qint64 comes before the multiplication, so it is done in 64 bits. For example,
    // 15 minutes becomes 900000 ms. The grid is redrawn only when at least one spot was removed.
    const qint64 timeoutMs = qint64(timeoutMinutes_()) * 60 * 1000;
    if (list_.AgeOut(nowMs_(), timeoutMs) > 0)
        Redraw();
}

void TGenBandMap::StopTimer()
{
    // Stops both timers, which also drops a pending redraw.
    ageTimer_->stop();
    redrawTimer_->stop();
}

void TGenBandMap::DeleteSelected()
{
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid())
        return;
    // The row is copied before the list is changed.
    const TBandMapEntry row = model_->Rows()[size_t(index.row())];
    // A spot is identified by its call and frequency text; the grid is redrawn only when one was
    // removed.
    if (list_.DeleteSpot(row.Call, row.FreqText))
        Redraw();
}

// --- Acting on a row -------------------------------------------------------------------------------------------

bool TGenBandMap::GetSelectedSpot(TCallBandMode& spot) const
{
    const QModelIndex index = grid_->currentIndex();
    // No current index, or a row beyond the model's rows, gives false.
    if (!index.isValid() || index.row() >= int(model_->Rows().size()))
        return false;
    const TBandMapEntry& row = model_->Rows()[size_t(index.row())];
    // SubBands() supplies the sub-band number used to rebuild the spot from the row's call and
    // frequency text.
    return TBandMapList::SpotOfRow(row.Call, row.FreqText, SubBands(), spot);
}

void TGenBandMap::Tune(int radio)
{
    TCallBandMode spot;
    // Does nothing when no row is current; autoRoute_ is passed through to the tuning link.
    if (GetSelectedSpot(spot))
        TuneForQso(links_, spot, radio, autoRoute_);
}

void TGenBandMap::StartQso(int radio)
{
    TCallBandMode spot;
    // Like Tune, but also starts the QSO.
    if (GetSelectedSpot(spot))
        StartQsoWithStation(links_, spot, radio, autoRoute_);
}

void TGenBandMap::RotateAntenna()
{
    TCallBandMode spot;
    // Turns the antenna toward the current row's station, if there is one.
    if (GetSelectedSpot(spot))
        PointAntennaAtStation(links_, spot);
}

void TGenBandMap::RowClicked()
{
    TCallBandMode spot;
    // Reads the grid's current index rather than the index the click signal carries.
    if (GetSelectedSpot(spot))
        ShowStationCountry(links_, spot.Call);
}

// --- Window ------------------------------------------------------------------------------------------------------

bool TGenBandMap::eventFilter(QObject* watched, QEvent* event)
{
    // Return and Enter on the grid post StartQso and are consumed, so the table view never handles
    // them.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            sender_.SendMsg(cmd::band_map::StartQso);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TGenBandMap::changeEvent(QEvent* event)
{
    // Becoming the active window posts ShowBandMap before the base class handles the event.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        sender_.SendMsg(cmd::ShowBandMap);
    QMainWindow::changeEvent(event);
}

void TGenBandMap::closeEvent(QCloseEvent* event)
{
    // Closing writes the position under the GenBandMap section and saves AutoRoute, so the
    // constructor can read both back.
    SavePosition(this, kBandMapSection, true);
    TIniFile(SettingsFileName()).WriteBool(kBandMapSection, "AutoRoute", autoRoute_);
    QMainWindow::closeEvent(event);
}

}  // namespace vexta
