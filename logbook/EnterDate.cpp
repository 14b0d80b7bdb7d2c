/*
 * Builds a modal dialog where the user picks a start date from day, month and year lists and,
 * unless the single-date box is checked, an end date. MakeGroup fills each list so that an item's
 * index maps directly to day - 1, month - 1 and year - FirstYear. SetStart and SetEnd write a date
 * into those indexes, and GetDateRange reads them back through ReadLists. The dialog finishes with
 * Accepted, Rejected or AllDates, and callers read the chosen range with GetDateRange.
 */
#include "logbook/EnterDate.h"

#include "core/TimeUtils.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vexta {

namespace {
// Month abbreviations in list order: index 0 is January, so a month list index plus one is the
// month number that ReadLists builds.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}

TEnterDate::TEnterDate(QWidget* parent, QDate today)
    : QDialog(parent),
      single_(new QCheckBox(QStringLiteral("Only for this date"), this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      allDates_(new QPushButton(QStringLiteral("All Dates"), this))
{
    setWindowTitle(QStringLiteral("Date Range Selection"));
    setModal(true);
    // MakeGroup assigns the three combo pointers through its reference parameters, so the start
    // and end lists exist only after these calls; SetStart and SetEnd below depend on that.
    auto* start = MakeGroup(QStringLiteral("Start Date"), startDay_, startMonth_, startYear_);
    endGroup_ = MakeGroup(QStringLiteral("End Date"), endDay_, endMonth_, endYear_);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(allDates_);
    auto* top = new QVBoxLayout(this);
    top->addWidget(start);
    top->addWidget(single_);
    top->addWidget(endGroup_);
    top->addLayout(buttons);
    // Checking the box hides the end group, and GetDateRange then ignores the end lists and copies
    // the start date.
    connect(single_, &QCheckBox::toggled, endGroup_, [this](bool on) { endGroup_->setVisible(!on); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // done(AllDates) ends exec() with the value 2, which differs from Rejected (0) and Accepted
    // (1), so callers can tell the third button apart.
    connect(allDates_, &QPushButton::clicked, this, [this] { done(AllDates); });

    // A default or otherwise invalid QDate falls back to the current UTC date, so both groups
    // always start with a selection.
    if (!today.isValid())
        today = UtcNow().date();
    SetStart(today);
    SetEnd(today);
}

QGroupBox* TEnterDate::MakeGroup(const QString& title, QComboBox*& day, QComboBox*& month, QComboBox*& year)
{
    auto* group = new QGroupBox(title, this);
    day = new QComboBox(group);
    month = new QComboBox(group);
    year = new QComboBox(group);
    // The day list always holds 31 entries whatever the month, so an impossible pair such as 30
    // Feb is caught only when ReadLists builds the QDate.
    for (int d = 1; d <= 31; ++d)
        day->addItem(QString::number(d));
    for (const char* m : kMonths)
        month->addItem(QString::fromLatin1(m));
    // Item index i is year FirstYear + i: 1930 is index 0 and 2050 is index 120.
    for (int y = FirstYear; y <= LastYear; ++y)
        year->addItem(QString::number(y));
    auto* row = new QHBoxLayout(group);
    row->addWidget(day);
    row->addWidget(month);
    row->addWidget(year);
    return group;
}

void TEnterDate::SetLists(QComboBox* day, QComboBox* month, QComboBox* year, const QDate& date)
{
    day->setCurrentIndex(date.day() - 1);
    month->setCurrentIndex(date.month() - 1);
    // Years outside the list are clamped: a date in 2075 selects 2050 and one in 1900 selects
    // 1930. Day and month always fit because callers pass only valid dates.
    year->setCurrentIndex(qBound(FirstYear, date.year(), LastYear) - FirstYear);
}

void TEnterDate::SetStart(const QDate& date)
{
    // An invalid date is ignored and leaves the current selection as it was.
    if (date.isValid())
        SetLists(startDay_, startMonth_, startYear_, date);
}

void TEnterDate::SetEnd(const QDate& date)
{
    if (date.isValid())
        SetLists(endDay_, endMonth_, endYear_, date);
}

bool TEnterDate::ReadLists(const QComboBox* day, const QComboBox* month, const QComboBox* year, QDate& date)
{
    // Example: indexes 30, 1 and 70 give QDate(2000, 2, 31), which is invalid. The error then
    // quotes '31-Feb-2000', false is returned, and date is left holding the invalid QDate.
    date = QDate(FirstYear + year->currentIndex(), month->currentIndex() + 1, day->currentIndex() + 1);
    if (date.isValid())
        return true;
    ShowError("'" + day->currentText() + "-" + month->currentText() + "-" + year->currentText()
              + "' is not a valid date");
    return false;
}

bool TEnterDate::GetDateRange(TDateRange& range) const
{
    // The end lists are read only when the box is unchecked. A failing start returns before the
    // end is read, so each call shows at most one error.
    range.SingleDate = single_->isChecked();
    if (!ReadLists(startDay_, startMonth_, startYear_, range.Start))
        return false;
    if (range.SingleDate) {
        range.End = range.Start;
        return true;
    }
    return ReadLists(endDay_, endMonth_, endYear_, range.End);
}

}  // namespace vexta
