#include "contest/CallListModel.h"

#include <algorithm>

namespace vexta {

void TCallListModel::SetCalls(QStringList calls)
{
    if (!std::is_sorted(calls.cbegin(), calls.cend()))
        std::stable_sort(calls.begin(), calls.end());
    if (calls == calls_)
        return;
    beginResetModel();
    calls_ = std::move(calls);
    endResetModel();
}

int TCallListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(calls_.size());
}

QVariant TCallListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= calls_.size())
        return {};
    return calls_[index.row()];
}

}  // namespace vexta
