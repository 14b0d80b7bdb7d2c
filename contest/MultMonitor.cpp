#include "contest/MultMonitor.h"

#include "contest/ContestViewPosition.h"
#include "core/AppState.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/Settings.h"
#include "core/SpotLine.h"
#include "core/StationLinks.h"
#include "core/SubBand.h"
#include "core/TextUtils.h"
#include "core/WindowRegistry.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/MessageService.h"
#include "platform/ProgramDir.h"
#include "platform/WinColor.h"

#include <QAbstractTableModel>
#include <QActionGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTableView>

#include <cmath>
#include <deque>

namespace vexta {

namespace {

const QString kMultMonitorSection = QStringLiteral("MultMonitor");
constexpr int kMultMonitorHeight = 280;

TSubBandClassifier MonitorSubBands()
{
    return [](int kHz) { return SubBand ? int(SubBand->FreqToSubBand(kHz)) : 0; };
}

}  // namespace

// The list: one row per shown spot, oldest first; column 0 the line, column 1 its class character.
class TMultMonitorModel : public QAbstractTableModel {
public:
    struct TRow {
        QString Line, Key;
        QChar Class;
        int Text = TContestSpotColors::UnknownColor, Back = TContestSpotColors::UnknownBackground;
        QString Call;  // the spot's call and frequency as parsed, for the worked mark
        double KHz = 0;
    };

    TMultMonitorModel(const TContestSpotColors& colors, QObject* parent)
        : QAbstractTableModel(parent), colors_(colors)
    {
    }

    bool HasKey(const QString& key) const { return keys_.contains(key); }
    void Append(TRow row)
    {
        if (int(rows_.size()) >= TMultMonitor::RowLimit) {
            // The oldest goes and every row moves up; the grid keeps its 100 rows and paints them again.
            keys_.remove(rows_.front().Key);
            rows_.pop_front();
            keys_.insert(row.Key);
            rows_.push_back(std::move(row));
            Repaint();
            return;
        }
        const int at = int(rows_.size());
        beginInsertRows({}, at, at);
        keys_.insert(row.Key);
        rows_.push_back(std::move(row));
        endInsertRows();
    }
    std::deque<TRow>& Rows() { return rows_; }
    const std::deque<TRow>& Rows() const { return rows_; }
    void Changed(int row) { emit dataChanged(index(row, 0), index(row, 1)); }
    void Repaint()
    {
        if (!rows_.empty())
            emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(rows_.size()))
            return {};
        const TRow& row = rows_[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole: return index.column() == 0 ? row.Line : QString(row.Class);
        case Qt::ForegroundRole: return colors_.Color(row.Text);
        case Qt::BackgroundRole: return colors_.Color(row.Back);
        default: return {};
        }
    }

private:
    const TContestSpotColors& colors_;
    std::deque<TRow> rows_;
    QSet<QString> keys_;
};

TMultMonitor::TMultMonitor(TContestSpotColors& colors, QWidget* parent)
    : QMainWindow(parent, Qt::Window),
      colors_(colors),
      model_(new TMultMonitorModel(colors, this)),
      grid_(new QTableView(this)),
      popup_(new QMenu(this))
{
    setObjectName("MultMonitor");
    setWindowTitle("Contest Spots  <Ctrl-D>");
    setAttribute(Qt::WA_DeleteOnClose, false);
    grid_->setObjectName("DxGrid");
    grid_->setModel(model_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(8);
    grid_->verticalHeader()->setDefaultSectionSize(15);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setShowGrid(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->setColumnWidth(0, 540);
    grid_->setColumnWidth(1, 20);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(12);
    grid_->setFont(fixed);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    setCentralWidget(grid_);
    connect(grid_, &QTableView::clicked, this, &TMultMonitor::RowClicked);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = grid_->indexAt(at);
        if (index.isValid())
            grid_->setCurrentIndex(index);
        popup_->popup(grid_->viewport()->mapToGlobal(at));
    });
    pickColor_ = [this](const QColor& color) {
        if (auto* settings = Windows().As<TSettings>(TWindowId::Settings))
            return settings->PickColor(color);
        const QColor picked = QColorDialog::getColor(color, this);
        return picked.isValid() ? picked : color;
    };
    BuildMenus();

    colors_.Load();
    ApplyBackground();
    const TIniFile ini(SettingsFileName());
    const int width = std::min(MaxWidth, ini.ReadInteger(kMultMonitorSection, "Width", MaxWidth));
    ReadContestViewPosition(this, kMultMonitorSection, width, kMultMonitorHeight);
    setMaximumWidth(MaxWidth);
}

TMultMonitor::~TMultMonitor() = default;

QAction* TMultMonitor::AddItem(QMenu* menu, const QString& caption, int code, bool checkable)
{
    QAction* action = menu->addAction(caption);
    action->setData(code);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, code] { MenuDispatcher(code); });
    if (!items_.count(code))
        items_[code] = action;
    return action;
}

void TMultMonitor::BuildMenus()
{
    QMenu* setup = menuBar()->addMenu("&Setup");
    const std::pair<const char*, int> colorItems[] = {
        {"New Mult Text Color", cmd::mult_monitor::NewMultTextColor},
        {"New Station Text Color", cmd::mult_monitor::NewStationTextColor},
        {"Worked Text Color", cmd::mult_monitor::WorkedTextColor},
        {"Unknown Text Color", cmd::mult_monitor::UnknownTextColor},
        {"New Mult Background Color", cmd::mult_monitor::NewMultBackgroundColor},
        {"New Station Backgroung Color", cmd::mult_monitor::NewStationBackgroundColor},
        {"Worked Background Color", cmd::mult_monitor::WorkedBackgroundColor},
        {"Unknown Background Color", cmd::mult_monitor::UnknownBackgroundColor},
        {"Window Background Color", cmd::mult_monitor::WindowBackgroundColor},
        {"Default Colors", cmd::mult_monitor::DefaultColors}};
    for (const auto& [caption, code] : colorItems)
        AddItem(setup, caption, code);
    QMenu* options = menuBar()->addMenu("&Options");
    AddItem(options, "All Stations", cmd::mult_monitor::AllStations, true);
    AddItem(options, "New Stations Only", cmd::mult_monitor::NewStationsOnly, true)->setChecked(true);
    AddItem(options, "New Mults Only", cmd::mult_monitor::NewMultsOnly, true);
    auto* filter = new QActionGroup(this);
    for (int code :
         {cmd::mult_monitor::AllStations, cmd::mult_monitor::NewStationsOnly, cmd::mult_monitor::NewMultsOnly})
        filter->addAction(items_[code]);
    options->addSeparator();
    AddItem(options, "Auto Route Radios", cmd::mult_monitor::AutoRouteRadios, true)->setChecked(true);
    AddItem(options, "Auto Scroll", cmd::mult_monitor::AutoScroll, true)->setChecked(true);
    QMenu* radio = menuBar()->addMenu("&Radio");
    AddItem(radio, "Goto Frequency      Enter", cmd::mult_monitor::GotoFrequency);
    AddItem(radio, "Goto Freq Radio 1   <1>", cmd::mult_monitor::GotoFreqRadio1);
    AddItem(radio, "Goto Freq Radio 2   <2>", cmd::mult_monitor::GotoFreqRadio2);
    AddItem(radio, "Flip Radios", cmd::FlipRadios);
    AddItem(radio, "Toggle Radio", cmd::ToggleRadios);
    AddItem(radio, "Restore Frequency", cmd::RestoreFrequency);
    QMenu* view = menuBar()->addMenu("&View");
    AddItem(view, "Contest Form", cmd::ShowContest);
    AddItem(view, "Cluster", cmd::ShowCluster);
    AddItem(view, "Logbook", cmd::ShowLogbook);
    AddItem(view, "Rtty/Psk", cmd::ShowDigitalTerminal);
    AddItem(view, "Trackers", cmd::ShowTrackers);
    QAction* help = menuBar()->addAction("Help");
    connect(help, &QAction::triggered, this, [this] { MenuDispatcher(cmd::mult_monitor::Help); });
    items_[cmd::mult_monitor::Help] = help;

    const std::pair<const char*, int> popupItems[] = {
        {"Start Qso", cmd::mult_monitor::StartQso},
        {"Start Qso on Radio 1", cmd::mult_monitor::StartQsoRadio1},
        {"Start Qso on Radio 2", cmd::mult_monitor::StartQsoRadio2},
        {"Goto Freq on Radio1", cmd::mult_monitor::GotoFreqRadio1},
        {"Goto Freq on Radio 2", cmd::mult_monitor::GotoFreqRadio2},
        {"Goto Freq on Current Radio", cmd::mult_monitor::GotoFrequency},
        {"Restore Frequency", cmd::mult_monitor::RestoreFrequency},
        {"Rotate Antenna", cmd::mult_monitor::RotateAntenna}};
    for (const auto& [caption, code] : popupItems)
        AddItem(popup_, caption, code);
}

QAction* TMultMonitor::MenuItem(int code) const
{
    auto it = items_.find(code);
    return it == items_.end() ? nullptr : it->second;
}

bool TMultMonitor::Ticked(int code) const
{
    QAction* item = MenuItem(code);
    return item && item->isChecked();
}

int TMultMonitor::RowCount() const { return model_->rowCount(); }
QString TMultMonitor::RowText(int row) const { return model_->Rows()[size_t(row)].Line; }
QChar TMultMonitor::RowClass(int row) const { return model_->Rows()[size_t(row)].Class; }
QColor TMultMonitor::RowTextColor(int row) const { return colors_.Color(model_->Rows()[size_t(row)].Text); }
QColor TMultMonitor::RowBackground(int row) const { return colors_.Color(model_->Rows()[size_t(row)].Back); }

// --- Spots -------------------------------------------------------------------------------------------------

void TMultMonitor::AddSpot(int kind, const QString& line, int)
{
    TCallBandMode spot;
    if (!ParseSpotLine(line, spot, MonitorSubBands()))
        return;
    if ((kind == 2 && Ticked(cmd::mult_monitor::NewMultsOnly)) ||
        (kind == 5 && !Ticked(cmd::mult_monitor::AllStations)))
        return;
    const QString key = line.left(KeyLength);
    if (model_->HasKey(key))
        return;
    TMultMonitorModel::TRow row;
    row.Line = line;
    row.Key = key;
    row.Call = spot.Call;
    TryStrToFloat(spot.FreqText, row.KHz);
    switch (kind) {
    case 1: row.Class = '1'; row.Text = TContestSpotColors::NewMultColor; row.Back = TContestSpotColors::NewMultBackground; break;
    case 2: row.Class = '2'; row.Text = TContestSpotColors::NewStationColor; row.Back = TContestSpotColors::NewStationBackground; break;
    case 5: row.Class = '3'; row.Text = TContestSpotColors::WorkedColor; row.Back = TContestSpotColors::WorkedBackground; break;
    case 3: row.Class = '4'; break;
    default: break;
    }
    model_->Append(std::move(row));
    // A hidden list scrolls when it is shown (its first resize).
    if (Ticked(cmd::mult_monitor::AutoScroll) && isVisible())
        grid_->scrollToBottom();
}

void TMultMonitor::MarkWorked(const QString& call, const QString& frequency)
{
    double kHz = 0;
    if (call.isEmpty() || !TryStrToFloat(frequency.trimmed(), kHz))
        return;
    auto& rows = model_->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The spot's own call at the spot's own frequency; a call that merely holds the text is another.
        if (rows[i].Call == call && std::fabs(rows[i].KHz - kHz) < 0.05) {
            rows[i].Text = TContestSpotColors::WorkedColor;
            model_->Changed(int(i));
        }
    }
}

bool TMultMonitor::GetSelectedSpot(TCallBandMode& spot, bool report) const
{
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid() || index.row() >= model_->rowCount())
        return false;
    if (!ParseSpotLine(model_->Rows()[size_t(index.row())].Line, spot, MonitorSubBands()) || spot.Call.isEmpty()) {
        if (report)
            ShowError("Invalid Dx Spot data");
        return false;
    }
    return true;
}

void TMultMonitor::Tune(int radio)
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot, true))
        TuneToStation(links_.Station, spot, radio);
}

void TMultMonitor::StartQso(int radio)
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot, true))
        StartQsoWithStation(links_.Station, spot, radio, Ticked(cmd::mult_monitor::AutoRouteRadios));
}

void TMultMonitor::RotateAntenna()
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot, true))
        PointAntennaAtStation(links_.Station, spot);
}

void TMultMonitor::RowClicked()
{
    TCallBandMode spot;
    if (!GetSelectedSpot(spot, false))
        return;
    if (CountryInfo && links_.Station.ShowCountry) {
        TCountryData data;
        CountryInfo->LookupStation(spot.Call, data);
        links_.Station.ShowCountry(data);
    }
    if (links_.DigitalCall)
        links_.DigitalCall(spot.Call);
}

// --- Commands and colours ---------------------------------------------------------------------------------

void TMultMonitor::MenuDispatcher(int code)
{
    if (code >= cmd::FirstBusCode) {
        if (links_.Command)
            links_.Command(code);
        return;
    }
    if (code >= cmd::mult_monitor::NewMultTextColor && code <= cmd::mult_monitor::WindowBackgroundColor) {
        PickColor(code - cmd::mult_monitor::NewMultTextColor);
        return;
    }
    switch (code) {
    case cmd::mult_monitor::DefaultColors:
        colors_.Values = TContestSpotColors::Defaults();
        colors_.Save();
        ApplyBackground();
        model_->Repaint();
        if (colorsChanged_)
            colorsChanged_();
        break;
    case cmd::mult_monitor::GotoFrequency: Tune(3); break;
    case cmd::mult_monitor::GotoFreqRadio1: Tune(1); break;
    case cmd::mult_monitor::GotoFreqRadio2: Tune(2); break;
    case cmd::mult_monitor::RestoreFrequency:
        if (links_.Command)
            links_.Command(cmd::RestoreFrequency);
        break;
    case cmd::mult_monitor::StartQso: StartQso(3); break;
    case cmd::mult_monitor::StartQsoRadio1: StartQso(1); break;
    case cmd::mult_monitor::StartQsoRadio2: StartQso(2); break;
    case cmd::mult_monitor::RotateAntenna: RotateAntenna(); break;
    case cmd::mult_monitor::Help: ShowHelpTopic("ContestSpots"); break;
    default: break;  // 1401..1412: the tick itself
    }
}

void TMultMonitor::PickColor(int index)
{
    // The colour items follow the order of the colour set (texts, backgrounds, the list's own).
    const QColor now = colors_.Color(index);
    const QColor picked = pickColor_ ? pickColor_(now) : now;
    if (!picked.isValid() || picked == now)
        return;
    colors_.Values[size_t(index)] = QColorToWinColor(picked);
    colors_.Save();
    ApplyBackground();
    model_->Repaint();
    if (colorsChanged_)
        colorsChanged_();
}

void TMultMonitor::ApplyBackground()
{
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, colors_.Color(TContestSpotColors::Background));
    grid_->setPalette(p);
}

// --- Window ---------------------------------------------------------------------------------------------------

void TMultMonitor::ShowView()
{
    show();
    raise();
}

void TMultMonitor::SaveSettings() const
{
    SaveContestViewPosition(this, kMultMonitorSection);
    TIniFile(SettingsFileName()).WriteInteger(kMultMonitorSection, "Width", width());
    colors_.Save();
}

void TMultMonitor::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    QMainWindow::closeEvent(event);
}

void TMultMonitor::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (Ticked(cmd::mult_monitor::AutoScroll))
        grid_->scrollToBottom();
}

bool TMultMonitor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            StartQso(3);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            MenuDispatcher(cmd::ShowContest);
            return true;
        }
        if (key->text() == "1" || key->text() == "2") {
            Tune(key->text().toInt());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vexta
