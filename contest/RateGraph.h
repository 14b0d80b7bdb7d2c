// The "Contest Rate Graph" window: the rate analysis of the contest log as bar charts per hour, drawn
// from the chart table with Qt Charts (platform/BarChart, opened with the first graph). Sixteen series (CW, SSB, TOTAL, POINTS, six continents, six
// bands) are switched on and off in groups by the "Chart Options" boxes; the chart widens with every
// series and row so that a bar keeps its width, and scrolls.
#pragma once

#include "contest/RateChartTable.h"
#include "platform/BarChart.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QScrollArea;

namespace vexta {

// The category texts of the rows, in order. The category axis keys its categories by their text and
// drops a repeated one, so a repeated hour (a 48-hour contest has two "14") gets zero-width spaces
// appended: each text is unique and still shows as the hour.
QStringList RateChartCategories(const std::vector<TRateHour>& rows);
// What a category shows: the text without those marks.
QString RateChartLabel(const QString& category);

class TRateGraph : public QWidget {
    Q_OBJECT
public:
    enum TBox { bxCw, bxPhone, bxTotal, bxPoints, bxContinents, bxBands };
    static constexpr int SeriesCount = 16;

    explicit TRateGraph(QWidget* parent = nullptr);
    ~TRateGraph() override;

    // The names of the series, in order: "CW", "SSB", "TOTAL", "POINTS", "AF".."SA", "160".."10".
    static const QStringList& SeriesNames();
    // Series n's value in a row.
    static int SeriesValue(const TRateHour& row, int series);

    TRateChartTable& Table() { return table_; }
    bool CreateChartTable() { return table_.CreateChartTable(); }
    bool AddHour(const TRateHour& hour) { return table_.AddHour(hour); }
    // Reads the table, switches every series off but "TOTAL" (with "Total Qsos" ticked), fits the
    // width and shows the window.
    void ShowGraph();
    // Active series x rows x 10 + 600 pixels.
    void FitChartWidth();

    // Check-box handlers: their series follow the box.
    void CWQsosClick();
    void PhoneQsosClick();
    void TotalQsosClick();
    void PointsClick();
    void ShowContinentsClick();
    void ShowBandsClick();

    // For the tests.
    QCheckBox* Box(TBox box) const { return boxes_[size_t(box)]; }
    const IBarChart& Chart() const { return *chart_; }
    QWidget* View() const { return view_; }
    const std::vector<TRateHour>& Rows() const { return rows_; }
    QStringList ActiveSeries() const;

private:
    void SetSeries(int first, int last, bool on);
    void Redraw();

    TRateChartTable table_;
    std::vector<TRateHour> rows_;
    std::array<bool, SeriesCount> active_{};
    std::array<QCheckBox*, 6> boxes_{};
    QScrollArea* scroll_ = nullptr;
    std::unique_ptr<IBarChart> chart_;
    QWidget* view_ = nullptr;
};

}  // namespace vexta
