// A bar chart (categories along the bottom, counts up the left), drawn with Qt Charts. Qt Charts lives in
// a module of its own (platform/modules/QtBarChart.cpp) that the first chart opens, so that a start does
// not load Qt Charts and the OpenGL libraries it pulls in.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace vexta {

struct TBarSet {
    QString Label;
    std::vector<int> Values;  // one a category
};

class IBarChart {
public:
    virtual ~IBarChart() = default;
    // The chart's widget, a child of the parent it was made with.
    virtual QWidget* View() = 0;
    // Shows these sets over these categories, the count axis from 0 to top (at least 1), rounded up to a
    // whole step.
    virtual void SetBars(const QStringList& categories, const std::vector<TBarSet>& sets, int top) = 0;

    // What the chart shows.
    virtual QString Title() const = 0;
    virtual QString CategoryTitle() const = 0;
    virtual QStringList Categories() const = 0;
    virtual std::vector<TBarSet> Sets() const = 0;
};

// A chart with this title and this caption under its categories; without the module (a broken
// installation) a blank view that says so and keeps what it was given.
std::unique_ptr<IBarChart> MakeBarChart(const QString& title, const QString& categoryTitle, QWidget* parent);

}  // namespace vexta
