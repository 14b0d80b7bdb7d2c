// The Qt Charts side of platform/BarChart.h, built as a module of its own: the program opens it when a
// chart is first made, so that a start does not load Qt Charts and the OpenGL libraries it pulls in.
#include "platform/BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QValueAxis>

#include <algorithm>

namespace vexta {

namespace {

// Implements IBarChart over one QBarSeries, with a category axis along the bottom and a count axis
// on the left; SetBars replaces the data and the getters read it back from the Qt objects.
class TQtBarChart : public IBarChart {
public:
    TQtBarChart(const QString& title, const QString& categoryTitle, QWidget* parent)
    {
        chart_ = new QChart;
        chart_->setTitle(title);
        chart_->setAnimationOptions(QChart::NoAnimation);
        bars_ = new QBarSeries;
        // The series and each axis are added to the chart before attachAxis joins them; from then
        // on the chart holds them and the view holds the chart.
        chart_->addSeries(bars_);
        categories_ = new QBarCategoryAxis;
        categories_->setTitleText(categoryTitle);
        chart_->addAxis(categories_, Qt::AlignBottom);
        bars_->attachAxis(categories_);
        counts_ = new QValueAxis;
        counts_->setLabelFormat("%d");
        chart_->addAxis(counts_, Qt::AlignLeft);
        bars_->attachAxis(counts_);
        view_ = new QChartView(chart_, parent);  // owns the chart
        view_->setRenderHint(QPainter::Antialiasing);
    }

    QWidget* View() override { return view_; }

    void SetBars(const QStringList& categories, const std::vector<TBarSet>& sets, int top) override
    {
        // clear() removes and deletes the bar sets shown before, so each call replaces the data
        // rather than adding to it.
        bars_->clear();
        for (const TBarSet& s : sets) {
            auto* set = new QBarSet(s.Label);
            for (const int value : s.Values)
                *set << value;
            bars_->append(set);
        }
        categories_->clear();
        categories_->append(categories);
        // The floor of 1 keeps a usable axis when every value is zero (top 0 gives 0..1);
        // applyNiceNumbers may then widen the range to round ticks.
        counts_->setRange(0, std::max(1, top));
        counts_->applyNiceNumbers();
    }

    QString Title() const override { return chart_->title(); }
    QString CategoryTitle() const override { return categories_->titleText(); }
    QStringList Categories() const override { return categories_->categories(); }
    std::vector<TBarSet> Sets() const override
    {
        std::vector<TBarSet> sets;
        for (const QBarSet* set : bars_->barSets()) {
            TBarSet s{set->label(), {}};
            // Qt stores bar values as qreal; casting them back to int returns exactly the ints
            // SetBars put in.
            for (int i = 0; i < set->count(); ++i)
                s.Values.push_back(int(set->at(i)));
            sets.push_back(std::move(s));
        }
        return sets;
    }

private:
    QChart* chart_ = nullptr;
    QBarSeries* bars_ = nullptr;
    QBarCategoryAxis* categories_ = nullptr;
    QValueAxis* counts_ = nullptr;
    QChartView* view_ = nullptr;
};

}  // namespace

}  // namespace vexta

// Exported with C linkage so the program can find it by this plain name once the module is loaded;
// the caller gets the new chart, whose view is a child of parent.
extern "C" Q_DECL_EXPORT vexta::IBarChart* VextaMakeQtBarChart(const QString& title, const QString& categoryTitle,
                                                               QWidget* parent)
{
    return new vexta::TQtBarChart(title, categoryTitle, parent);
}
