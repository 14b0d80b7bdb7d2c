#include "contest/BandMapFrame.h"

#include "cluster/BandMapList.h"
#include "core/AppState.h"
#include "core/Bands.h"
#include "core/CommandCodes.h"
#include "core/CountryInfo.h"
#include "core/RadioData.h"
#include "core/StationLinks.h"
#include "core/SubBand.h"
#include "core/TextUtils.h"
#include "platform/MessageService.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vexta {

// The grid: one row per displayed spot; columns radio-1 marker, radio-2 marker, frequency, call. Its rows
// point into the slots and are built again after every change of the slots; the grid is told to repaint
// them separately.
class TContestBandMapModel : public QAbstractTableModel {
public:
    enum TColumn { colRadio1, colRadio2, colFreq, colCall, colCount };
    static constexpr int RowStep = 500;

    TContestBandMapModel(const TContestSpotColors& colors, QObject* parent)
        : QAbstractTableModel(parent), colors_(colors)
    {
    }

    TContestBandMapSlots::TRows& Rows() { return rows_; }
    const TContestBandMapSlots::TRows& Rows() const { return rows_; }

    // After the rows were built again. The grid has room for every spot in steps of RowStep rows, so that
    // the spots coming and going do not resize it each time; rows past the spots are empty.
    void RowsChanged()
    {
        const int shown = int(rows_.size());
        const int rows = std::max(1, (shown + RowStep - 1) / RowStep) * RowStep;
        if (rows > gridRows_) {
            beginInsertRows({}, gridRows_, rows - 1);
            gridRows_ = rows;
            endInsertRows();
        } else if (rows < gridRows_) {
            beginRemoveRows({}, rows, gridRows_ - 1);
            gridRows_ = rows;
            endRemoveRows();
        }
        dirty_ = std::max(dirty_, shown);
    }
    // The rows changed since the last repaint are painted again.
    void Repaint()
    {
        const int rows = std::min(gridRows_, std::max(dirty_, int(rows_.size())));
        dirty_ = 0;
        if (rows > 0)
            emit dataChanged(index(0, 0), index(rows - 1, colCount - 1));
    }
    void RepaintAll()
    {
        dirty_ = gridRows_;
        Repaint();
    }
    void SetMarkers(int radio1, int radio2)
    {
        const int old1 = radio1_, old2 = radio2_;
        radio1_ = radio1;
        radio2_ = radio2;
        for (int row : {old1, radio1_})
            if (row >= 0 && row < gridRows_)
                emit dataChanged(index(row, colRadio1), index(row, colRadio1));
        for (int row : {old2, radio2_})
            if (row >= 0 && row < gridRows_)
                emit dataChanged(index(row, colRadio2), index(row, colRadio2));
    }
    int Marker(int radio) const { return radio == 2 ? radio2_ : radio1_; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : gridRows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : colCount; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int column = index.column();
        if (column == colRadio1 || column == colRadio2) {
            const bool marked = index.row() == (column == colRadio1 ? radio1_ : radio2_);
            if (role == Qt::DisplayRole)
                return marked ? QStringLiteral(">") : QString();
            if (role == Qt::BackgroundRole)
                return marked ? QColor(column == colRadio1 ? Qt::green : Qt::cyan) : QColor(Qt::white);
            return {};
        }
        // An empty row shows the list's own background.
        if (index.row() >= int(rows_.size()))
            return {};
        const TContestMapSpot& spot = *rows_[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole: return column == colFreq ? spot.FreqText : spot.Call;
        case Qt::ForegroundRole: return colors_.TextOfStatus(spot.Status);
        case Qt::BackgroundRole: return colors_.BackgroundOfStatus(spot.Status);
        default: return {};
        }
    }

private:
    const TContestSpotColors& colors_;
    TContestBandMapSlots::TRows rows_;
    int gridRows_ = RowStep, dirty_ = 0;
    int radio1_ = -1, radio2_ = -1;
};

namespace {

TSubBandClassifier FrameSubBands()
{
    return [](int kHz) { return SubBand ? int(SubBand->FreqToSubBand(kHz)) : 0; };
}

}  // namespace

TBandMapFrame::TBandMapFrame(const TContestSpotColors& colors, QWidget* parent)
    : QFrame(parent),
      colors_(colors),
      model_(new TContestBandMapModel(colors, this)),
      grid_(new QTableView(this)),
      popup_(new QMenu(this)),
      redrawTimer_(new QTimer(this)),
      ageTimer_(new QTimer(this))
{
    setObjectName("BandMapFrame");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(grid_);

    grid_->setObjectName("MapGrid");
    grid_->setModel(model_);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(8);
    grid_->verticalHeader()->setDefaultSectionSize(12);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QFont font = grid_->font();
    font.setPixelSize(10);
    grid_->setFont(font);
    grid_->setShowGrid(false);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->horizontalHeader()->setMinimumSectionSize(4);
    grid_->setColumnWidth(TContestBandMapModel::colRadio1, 12);
    grid_->setColumnWidth(TContestBandMapModel::colRadio2, 12);
    grid_->setColumnWidth(TContestBandMapModel::colFreq, 70);
    grid_->setColumnWidth(TContestBandMapModel::colCall, 80);
    // Fixed widths: a stretched or content-sized section is measured again on every change of the data.
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    // The grid starts in the panel colour; the spots' background replaces it at the first display.
    QPalette p = grid_->palette();
    p.setColor(QPalette::Base, PanelColor.isValid() ? PanelColor : palette().color(QPalette::Button));
    grid_->setPalette(p);

    const std::pair<const char*, int> items[] = {
        {"Start Qso", bmStartQso},          {"Start Qso on Radio 1", bmStartQso1},
        {"Start Qso on Radio 2", bmStartQso2}, {"Goto Freq on Radio 1", bmTune1},
        {"Goto Freq on Radio 2", bmTune2},  {"Goto Freq on Current Radio", bmTuneCurrent},
        {"Rotate Antenna", bmRotate},       {"Restore Frequency", bmRestoreFrequency},
        {"Delete Spot", bmDeleteSpot}};
    for (const auto& [caption, code] : items) {
        QAction* action = popup_->addAction(caption);
        action->setData(code);
        connect(action, &QAction::triggered, this, [this, code = code] { MenuDispatcher(code); });
    }
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = grid_->indexAt(at);
        if (index.isValid())
            grid_->setCurrentIndex(index);
        popup_->popup(grid_->viewport()->mapToGlobal(at));
    });
    connect(grid_, &QTableView::clicked, this, &TBandMapFrame::RowClicked);
    connect(grid_, &QTableView::doubleClicked, this, [this] { MenuDispatcher(bmStartQso); });

    redrawTimer_->setSingleShot(true);
    redrawTimer_->setInterval(RedrawMs);
    connect(redrawTimer_, &QTimer::timeout, this, &TBandMapFrame::Redisplay);
    ageTimer_->setInterval(AgeOutMs);
    connect(ageTimer_, &QTimer::timeout, this, &TBandMapFrame::AgeOut);
    ageTimer_->start();
    grid_->setCurrentIndex(model_->index(0, TContestBandMapModel::colFreq));
}

TBandMapFrame::~TBandMapFrame() = default;

QWidget* TBandMapFrame::FocusTarget() { return grid_; }

qint64 TBandMapFrame::NowMs() const
{
    return links_.NowMs ? links_.NowMs() : QDateTime::currentMSecsSinceEpoch();
}

TBandMapOptions TBandMapFrame::Options() const { return options_ ? options_() : TBandMapOptions{}; }

const TContestBandMapSlots::TRows& TBandMapFrame::Rows() const { return model_->Rows(); }

int TBandMapFrame::MarkerRow(int radio) const { return model_->Marker(radio); }

// --- Spots ---------------------------------------------------------------------------------------------

void TBandMapFrame::AddSpot(const TCallBandMode& spot, int kind, int bandIndex)
{
    if (slots_.AddSpot(spot, kind, bandIndex, NowMs())) {
        Rebuild();
        ScheduleRedisplay();
    }
}

void TBandMapFrame::LearnQso(const TContestData& data)
{
    const TBandMapOptions options = Options();
    auto countryOf = [](const QString& call) {
        TCountryData country;
        if (!CountryInfo || CountryInfo->LookupStation(call, country) != 1)
            return QString();
        return country.Country;
    };
    if (slots_.QsoLogged(data, countryOf, options.DeleteAsWorked, options.AddOwnQsos, NowMs()))
        Redisplay();
}

void TBandMapFrame::ClearDisplay()
{
    slots_.Clear();
    Redisplay();
}

void TBandMapFrame::AgeOut()
{
    const int minutes = links_.TimeoutMinutes ? links_.TimeoutMinutes() : 15;
    if (slots_.AgeOut(NowMs(), qint64(minutes) * 60 * 1000) > 0)
        Redisplay();
}

void TBandMapFrame::StopTimer()
{
    ageTimer_->stop();
    redrawTimer_->stop();
}

// --- Radios ----------------------------------------------------------------------------------------------

void TBandMapFrame::SetRadioBand(int radio, int bandIndex)
{
    if (bandIndex < 0 || (radio != 1 && radio != 2))
        return;
    int& slot = radio == 1 ? radio1Slot_ : radio2Slot_;
    if (slot == bandIndex)
        return;
    slot = bandIndex;
    // The current radio's slot follows that radio's band.
    if (radio == currentRadio_)
        currentSlot_ = bandIndex;
    ScheduleRedisplay();
}

void TBandMapFrame::SetBandMapRadio(int radio)
{
    if (radio != 1 && radio != 2)
        return;
    currentRadio_ = radio;
    const int slot = RadioSlot(radio);
    if (slot == currentSlot_)
        return;
    currentSlot_ = slot;
    ScheduleRedisplay();
}

void TBandMapFrame::SetRadioFrequency(const TRadioData& data)
{
    if (!data.Connected || !IsWholeNumber(data.FreqHz))
        return;
    const double kHz = data.FreqHz.toDouble() / 1000.0;
    double& known = data.RadioNumber == 1 ? radio1KHz_ : radio2KHz_;
    if ((data.RadioNumber != 1 && data.RadioNumber != 2) || known == kHz)
        return;
    known = kHz;
    UpdateMarkers();
}

// --- Display -------------------------------------------------------------------------------------------

void TBandMapFrame::ScheduleRedisplay()
{
    if (!redrawTimer_->isActive())
        redrawTimer_->start();
}

bool TBandMapFrame::RedisplayPending() const { return redrawTimer_->isActive(); }

void TBandMapFrame::Rebuild()
{
    const int view = Options().View;
    if (view == bvNone) {
        // The grid keeps what it shows; it must not point into slots that change.
        if (shownView_ == bvNone)
            return;
        view_ = shownView_;
    } else {
        view_ = view;
    }
    slots_.Display(view_, radio1Slot_, radio2Slot_, currentSlot_, model_->Rows());
    model_->RowsChanged();
    UpdateMarkers();
}

void TBandMapFrame::Redisplay()
{
    redrawTimer_->stop();
    if (Options().View != bvNone)
        shownView_ = Options().View;
    Rebuild();
    if (shownView_ == bvNone)
        return;
    model_->Repaint();
    QPalette p = grid_->palette();
    const QColor background = colors_.Color(TContestSpotColors::Background);
    if (p.color(QPalette::Base) != background) {
        p.setColor(QPalette::Base, background);
        grid_->setPalette(p);
    }
}

void TBandMapFrame::Recolour()
{
    Redisplay();
    model_->RepaintAll();
}

void TBandMapFrame::UpdateMarkers()
{
    const auto& rows = model_->Rows();
    auto marker = [&](int radio, double kHz) {
        return TContestBandMapSlots::MarkerShown(view_, radio, kHz, RadioSlot(radio), currentSlot_)
                   ? TContestBandMapSlots::MarkerRow(rows, kHz)
                   : -1;
    };
    model_->SetMarkers(marker(1, radio1KHz_), marker(2, radio2KHz_));
}

// --- Acting on a row ---------------------------------------------------------------------------------

bool TBandMapFrame::GetSelectedSpot(TCallBandMode& spot) const
{
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid() || index.row() >= int(model_->Rows().size()))
        return false;
    const TContestMapSpot& row = *model_->Rows()[size_t(index.row())];
    if (row.Call.isEmpty())
        return false;
    return TBandMapList::SpotOfRow(row.Call, row.FreqText, FrameSubBands(), spot) && !spot.FreqHz.isEmpty();
}

void TBandMapFrame::TuneToSpot(int radio)
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot))
        TuneToStation(links_.Station, spot, radio);
}

void TBandMapFrame::StartQso(int radio)
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot))
        StartQsoWithStation(links_.Station, spot, radio, Options().AutoRoute);
}

void TBandMapFrame::DeleteSelectedSpot()
{
    const QModelIndex index = grid_->currentIndex();
    if (!index.isValid() || index.row() >= int(model_->Rows().size()))
        return;
    const TContestMapSpot row = *model_->Rows()[size_t(index.row())];
    if (slots_.DeleteSpot(row.Call, row.FreqText))
        Redisplay();
}

void TBandMapFrame::PointAntenna()
{
    TCallBandMode spot;
    if (GetSelectedSpot(spot))
        PointAntennaAtStation(links_.Station, spot);
}

void TBandMapFrame::MenuDispatcher(int code)
{
    switch (code) {
    case bmStartQso: StartQso(3); break;
    case bmStartQso1: StartQso(1); break;
    case bmStartQso2: StartQso(2); break;
    case bmTune1: TuneToSpot(1); break;
    case bmTune2: TuneToSpot(2); break;
    case bmTuneCurrent: TuneToSpot(3); break;
    case bmRotate: PointAntenna(); break;
    // The radio hub's own "Restore Frequency": back to where the radio was before it was tuned.
    case bmRestoreFrequency:
        if (links_.Command)
            links_.Command(cmd::RestoreFrequency);
        break;
    case bmDeleteSpot: DeleteSelectedSpot(); break;
    default: break;
    }
}

void TBandMapFrame::RowClicked()
{
    TCallBandMode spot;
    if (!GetSelectedSpot(spot) || !CountryInfo)
        return;
    TCountryData data;
    CountryInfo->LookupStation(spot.Call, data);
    if (links_.Station.ShowCountry)
        links_.Station.ShowCountry(data);
}

bool TBandMapFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Delete: DeleteSelectedSpot(); return true;
        case Qt::Key_Return: case Qt::Key_Enter: StartQso(3); return true;
        case Qt::Key_F11: PointAntenna(); return true;
        default: break;
        }
        if (key->text() == "1" || key->text() == "2") {
            TuneToSpot(key->text().toInt());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace vexta
