// The read-only model of a partial-call list: the calls handed to it, kept sorted, shown in one go (a
// list of thousands of calls is one model reset, not thousands of item inserts).
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace vexta {

class TCallListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the calls; they are sorted unless they come sorted.
    void SetCalls(QStringList calls);
    const QStringList& Calls() const { return calls_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QStringList calls_;
};

}  // namespace vexta
