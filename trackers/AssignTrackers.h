// The "Tracker Assignments" dialog: which tracker tables belong to a log, kept in the log's ".trk" file
// (nine lines, each a table path or "None": DX, State, Grid, Zone, WPX, IOTA, County, Prefecture and the
// station file, which no tracker uses but which is kept).
#pragma once

#include "core/WindowRegistry.h"
#include "logbook/Logbook2Links.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;

namespace vexta {

class TAssignTrackers : public QDialog, public IBusWindow, public IAssignTrackers {
    Q_OBJECT
public:
    static constexpr int LineCount = 9;

    explicit TAssignTrackers(QWidget* parent = nullptr);

    QWidget* Form() override { return this; }
    bool ExecuteAction(TCommandAction&) override { return false; }

    // The log's table name (with or without folder): every box "None", then the lines of its ".trk".
    void LoadAssignments(const QString& tableName) override;
    bool Execute() override;
    // Writes the nine boxes; a file that cannot be written is reported.
    void SaveAssignments() override;
    void SetAssignment(int box, const QString& text) override;

    // A click on box n (0..8): the table chosen in the open dialog, "None" on Cancel.
    void ChooseFile(int box);
    QString BoxText(int box) const;
    QLineEdit* Box(int box) const { return boxes_[size_t(box)]; }
    QString AssignmentFileName() const { return fileName_; }
    static QString AssignmentFileOf(const QString& tableName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* logName_ = nullptr;
    std::array<QLineEdit*, LineCount> boxes_{};
    QString fileName_;
};

}  // namespace vexta
