/*
 * Turns the chart table's rows into bar sets. ShowGraph reads the rows once, and each check-box
 * click flips a range of the active_ flags, rebuilds every active series from those rows with
 * SeriesValue and resizes the chart view. The series order is the same in SeriesNames, SeriesValue
 * and active_, and each box maps onto one index range of it. The view sits in a scroll area and is
 * sized by hand, so it can grow wider than the window.
 */
#include "contest/RateGraph.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace vexta {

namespace {

constexpr QChar kMark(0x200B);  // zero-width space

}  // namespace

QStringList RateChartCategories(const std::vector<TRateHour>& rows)
{
    QStringList categories;
    // Counts how often each hour has been seen. The hour is clamped to 0..23 only to index this
    // array, while the text keeps the stored value. With hours 14, 15, 14 the texts are "14", "15"
    // and "14" plus one mark.
    std::array<int, 24> seen{};
    for (const TRateHour& row : rows) {
        const int hour = std::clamp(row.Hour, 0, 23);
        categories << QString::number(row.Hour) + QString(seen[size_t(hour)]++, kMark);
    }
    return categories;
}

QString RateChartLabel(const QString& category)
{
    QString label = category;
    // Removes every mark, however many were appended.
    label.remove(kMark);
    return label;
}

const QStringList& TRateGraph::SeriesNames()
{
    static const QStringList names{"CW", "SSB", "TOTAL", "POINTS", "AF", "AS",  "EU", "NA",
                                   "OC", "SA",  "160",   "80",     "40", "20",  "15", "10"};
    return names;
}

int TRateGraph::SeriesValue(const TRateHour& row, int series)
{
    switch (series) {
    case 0: return row.Cw;
    case 1: return row.Ssb;
    case 2: return row.Total();
    case 3: return row.Points;
    default:
        // Series 4..9 index the continents and 10..15 the bands; any other number gives 0.
        if (series >= 4 && series < 10)
            return row.Continents[size_t(series - 4)];
        if (series >= 10 && series < SeriesCount)
            return row.Bands[size_t(series - 10)];
        return 0;
    }
}

// Qt::Window makes it a top-level window even with a parent.
TRateGraph::TRateGraph(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("RateGraph");
    setWindowTitle("Contest Rate Graph");
    resize(800, 560);
    auto* layout = new QVBoxLayout(this);
    chart_ = MakeBarChart("Rates per Hour", "Hour", this);
    view_ = chart_->View();
    view_->setMinimumHeight(380);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    // The view keeps the size FitChartWidth gives it instead of being squeezed into the viewport,
    // so the scroll bars appear.
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_, 1);

    auto* options = new QGroupBox("Chart Options", this);
    auto* grid = new QGridLayout(options);
    const char* const captions[] = {"CW Qsos", "Phone Qsos", "Total Qsos", "Points", "Continents", "Bands"};
    // Listed in the same order as the captions and the TBox values, so box i gets handler i and
    // boxes_ can be indexed by TBox.
    const std::array<void (TRateGraph::*)(), 6> handlers{
        &TRateGraph::CWQsosClick, &TRateGraph::PhoneQsosClick,       &TRateGraph::TotalQsosClick,
        &TRateGraph::PointsClick, &TRateGraph::ShowContinentsClick, &TRateGraph::ShowBandsClick};
    for (int i = 0; i < 6; ++i) {
        auto* box = new QCheckBox(captions[i], options);
        boxes_[size_t(i)] = box;
        grid->addWidget(box, 0, i);
        // clicked fires only on user clicks, not on setChecked, so ShowGraph can tick boxes
        // without running the handlers.
        connect(box, &QCheckBox::clicked, this, handlers[size_t(i)]);
    }
    layout->addWidget(options);
    // With nothing active and no rows yet this gives the 600-pixel base width.
    FitChartWidth();
}

TRateGraph::~TRateGraph() = default;

void TRateGraph::ShowGraph()
{
    rows_ = table_.Rows();
    active_.fill(false);
    // Index 2 is the TOTAL series, matching the bxTotal box ticked below.
    active_[2] = true;
    for (QCheckBox* box : boxes_)
        box->setChecked(false);
    boxes_[bxTotal]->setChecked(true);
    Redraw();
    FitChartWidth();
    show();
    raise();
    activateWindow();
}

void TRateGraph::FitChartWidth()
{
    const int active = int(std::count(active_.begin(), active_.end(), true));
    // With TOTAL alone and 48 rows the width is 1 × 48 × 10 + 600 = 1080 pixels. The height is the
    // viewport's height, but never below the 380-pixel minimum.
    view_->resize(active * int(rows_.size()) * 10 + 600, std::max(view_->minimumHeight(), scroll_->viewport()->height()));
}

QStringList TRateGraph::ActiveSeries() const
{
    QStringList names;
    // Taken from the chart's own sets, so it lists what was last drawn.
    for (const TBarSet& set : chart_->Sets())
        names << set.Label;
    return names;
}

void TRateGraph::SetSeries(int first, int last, bool on)
{
    for (int s = first; s <= last; ++s)
        active_[size_t(s)] = on;
    Redraw();
    FitChartWidth();
}

void TRateGraph::Redraw()
{
    std::vector<TBarSet> sets;
    // The largest value over all active series and rows, handed to the chart as its top; it stays
    // 0 when nothing is active or there are no rows.
    int top = 0;
    for (int s = 0; s < SeriesCount; ++s) {
        if (!active_[size_t(s)])
            continue;
        TBarSet set{SeriesNames()[s], {}};
        for (const TRateHour& row : rows_) {
            const int value = SeriesValue(row, s);
            top = std::max(top, value);
            set.Values.push_back(value);
        }
        sets.push_back(std::move(set));
    }
    chart_->SetBars(RateChartCategories(rows_), sets, top);
}

void TRateGraph::CWQsosClick() { SetSeries(0, 0, boxes_[bxCw]->isChecked()); }
void TRateGraph::PhoneQsosClick() { SetSeries(1, 1, boxes_[bxPhone]->isChecked()); }
void TRateGraph::TotalQsosClick() { SetSeries(2, 2, boxes_[bxTotal]->isChecked()); }
void TRateGraph::PointsClick() { SetSeries(3, 3, boxes_[bxPoints]->isChecked()); }
// Continents and bands switch as groups of six series each.
void TRateGraph::ShowContinentsClick() { SetSeries(4, 9, boxes_[bxContinents]->isChecked()); }
void TRateGraph::ShowBandsClick() { SetSeries(10, 15, boxes_[bxBands]->isChecked()); }

}  // namespace vexta
