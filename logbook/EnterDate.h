// "Date Range Selection": a start date and an end date (or one date) for the log searches and printing.
// Made once at start; its dates start as the UTC date of that moment.
#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace vexta {

class TEnterDate : public QDialog {
    Q_OBJECT
public:
    // The dialog's results: QDialog::Accepted (OK), QDialog::Rejected (Cancel) and this one.
    static constexpr int AllDates = 2;

    // today: the date proposed as start and end (the program's start, in UTC, when not given).
    explicit TEnterDate(QWidget* parent = nullptr, QDate today = {});

    struct TDateRange {
        QDate Start, End;
        bool SingleDate = false;
    };
    // False, with the conversion error shown, when a list pair names no date (such as 31 Feb).
    bool GetDateRange(TDateRange& range) const;

    void SetStart(const QDate& date);
    void SetEnd(const QDate& date);

    QComboBox* StartDay() const { return startDay_; }
    QComboBox* StartMonth() const { return startMonth_; }
    QComboBox* StartYear() const { return startYear_; }
    QComboBox* EndDay() const { return endDay_; }
    QComboBox* EndMonth() const { return endMonth_; }
    QComboBox* EndYear() const { return endYear_; }
    QCheckBox* OnlyThisDate() const { return single_; }
    QGroupBox* EndGroup() const { return endGroup_; }
    QPushButton* AllDatesButton() const { return allDates_; }
    QPushButton* OkButton() const { return ok_; }

    static constexpr int FirstYear = 1930;
    static constexpr int LastYear = 2050;

private:
    QGroupBox* MakeGroup(const QString& title, QComboBox*& day, QComboBox*& month, QComboBox*& year);
    static void SetLists(QComboBox* day, QComboBox* month, QComboBox* year, const QDate& date);
    static bool ReadLists(const QComboBox* day, const QComboBox* month, const QComboBox* year, QDate& date);

    QComboBox *startDay_ = nullptr, *startMonth_ = nullptr, *startYear_ = nullptr;
    QComboBox *endDay_ = nullptr, *endMonth_ = nullptr, *endYear_ = nullptr;
    QCheckBox* single_;
    QGroupBox* endGroup_ = nullptr;
    QPushButton *ok_, *allDates_;
};

}  // namespace vexta
