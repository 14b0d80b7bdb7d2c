// The two small dialogs of a contest start: "Select Contest" (the contest list, whose index chooses the
// module) and "Create Contest Database" (mode, year and month of a new contest log's name).
#pragma once

#include "contest/ContestConfig.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vexta {

class TPickContest : public QDialog {
    Q_OBJECT
public:
    explicit TPickContest(QWidget* parent = nullptr);
    // The contests with a module of their own, in the order of their lines; the user-defined contests
    // follow them.
    static const QStringList& ContestList();
    // The lines of the user-defined contests after the fixed ones (the selection kept where it can be).
    void SetUserContests(const QStringList& names);
    int SelectedIndex() const;
    QComboBox* Selection() const { return selection_; }
    // "Set Contest Defaults": the defaults dialog, without closing this one.
    std::function<void()> ShowDefaults;
    // "Contest Builder": the builder, without closing this one.
    std::function<void()> ShowBuilder;
    QPushButton* BuilderButton() const { return builder_; }

private:
    QComboBox* selection_ = nullptr;
    QPushButton* builder_ = nullptr;
};

class TGetModeYear : public QDialog {
    Q_OBJECT
public:
    explicit TGetModeYear(QWidget* parent = nullptr);
    void SetChoices(const TModeSet& logNameModes);
    // The name of a new log from the prefix and the choices, asked in the dialog; empty (after the
    // message) when the choices do not make one or the dialog was cancelled.
    QString AskNewLogName(const QString& prefix, const TModeSet& logNameModes);
    // The name from the choices as they stand; the message (empty when none) in error.
    QString BuildName(const QString& prefix, const TModeSet& logNameModes, QString& error) const;

    QLineEdit* Year() const { return year_; }
    QComboBox* Month() const { return month_; }
    QRadioButton* ModeButton(int element) const;
    QGroupBox* ModeBox() const { return modeBox_; }

private:
    QGroupBox* modeBox_ = nullptr;
    QButtonGroup* modes_ = nullptr;
    QLineEdit* year_ = nullptr;
    QComboBox* month_ = nullptr;
    QLabel* monthLabel_ = nullptr;
};

}  // namespace vexta
