#include "platform/BarChart.h"

#include <QLabel>
#include <QLibrary>

namespace vexta {

namespace {

// Where the build puts the modules the program loads on demand.
constexpr const char* kQtChartModule = VEXTA_MODULE_DIR "/libvexta_qtcharts.so";

class TBlankBarChart : public IBarChart {
public:
    TBlankBarChart(const QString& title, const QString& categoryTitle, QWidget* parent)
        : view_(new QLabel(QStringLiteral("The chart cannot be drawn: Qt Charts is not available"), parent)),
          title_(title), categoryTitle_(categoryTitle)
    {
        view_->setAlignment(Qt::AlignCenter);
    }
    QWidget* View() override { return view_; }
    void SetBars(const QStringList& categories, const std::vector<TBarSet>& sets, int) override
    {
        categories_ = categories;
        sets_ = sets;
    }
    QString Title() const override { return title_; }
    QString CategoryTitle() const override { return categoryTitle_; }
    QStringList Categories() const override { return categories_; }
    std::vector<TBarSet> Sets() const override { return sets_; }

private:
    QLabel* view_;
    QString title_, categoryTitle_;
    QStringList categories_;
    std::vector<TBarSet> sets_;
};

using TMakeChart = IBarChart* (*)(const QString&, const QString&, QWidget*);

// The module's maker, loaded by the first chart and kept for the life of the program.
TMakeChart ChartMaker()
{
    static const TMakeChart make = []() -> TMakeChart {
        QLibrary module(QString::fromUtf8(kQtChartModule));
        if (module.load())
            if (auto found = reinterpret_cast<TMakeChart>(module.resolve("VextaMakeQtBarChart")))
                return found;
        qWarning("Charts are off: %s", qPrintable(module.errorString()));
        return nullptr;
    }();
    return make;
}

}  // namespace

std::unique_ptr<IBarChart> MakeBarChart(const QString& title, const QString& categoryTitle, QWidget* parent)
{
    if (TMakeChart make = ChartMaker())
        return std::unique_ptr<IBarChart>(make(title, categoryTitle, parent));
    return std::make_unique<TBlankBarChart>(title, categoryTitle, parent);
}

}  // namespace vexta
