// "Log Merging": which page's log is merged into the current one.
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;

namespace vexta {

class TMergeLogSelect : public QDialog {
    Q_OBJECT
public:
    explicit TMergeLogSelect(QWidget* parent = nullptr);

    // pages: one text per page, in page order; the first is chosen.
    void SetLogs(const QStringList& pages, const QString& currentLogName);
    // The chosen item's index + 1; 0 when the text typed chooses no item.
    int GetSourceFrame() const;

    QComboBox* Source() const { return source_; }
    QLabel* Target() const { return target_; }

private:
    QComboBox* source_;
    QLabel* target_;
};

}  // namespace vexta
