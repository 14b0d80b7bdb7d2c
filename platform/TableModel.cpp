/*
 * Presents a TTable's records as a flat Qt table model in which row r is record number r+1. Cell
 * texts are read a whole row at a time by RowTexts and cached by row id. The count_ and
 * viewVersion_ snapshots let the slots connected to the table's signals choose between a full
 * reset, an in-place refresh and a one-row update. setData posts edits to the table and reports
 * failures through EditFailed.
 */
#include "platform/TableModel.h"

#include "platform/Table.h"

#include <utility>

namespace vexta {

TTableModel::TTableModel(TTable* table, QObject* parent) : QAbstractTableModel(parent), table_(table)
{
    connect(table_, &TTable::DataSetChanged, this, &TTableModel::OnDataSetChanged);
    connect(table_, &TTable::RecordInserted, this, &TTableModel::OnRecordInserted);
    connect(table_, &TTable::RecordChanged, this, &TTableModel::OnRecordChanged);
    connect(table_, &TTable::Scrolled, this, &TTableModel::OnScrolled);
    // count_ is a snapshot: rowCount reports it, not the live table count, until a slot or
    // SetColumns updates it.
    count_ = table_->RecordCount();
    viewVersion_ = table_->ViewVersion();
}

// An empty field list means all of the table's fields in table order. headers may be shorter or
// hold empty entries, which fall back to the field name.
void TTableModel::SetColumns(const QStringList& fieldNames, const QStringList& headers)
{
    beginResetModel();
    columns_ = fieldNames;
    headers_ = headers;
    cache_.clear();
    cacheOrder_.clear();
    count_ = table_->RecordCount();
    viewVersion_ = table_->ViewVersion();
    endResetModel();
}

QString TTableModel::ColumnField(int column) const
{
    if (!columns_.isEmpty())
        return column >= 0 && column < columns_.size() ? columns_[column] : QString();
    const QStringList names = table_->FieldNames();
    return column >= 0 && column < names.size() ? names[column] : QString();
}

int TTableModel::CurrentRow() const
{
    const int recNo = table_->RecNo();
    // Record numbers are 1-based, and a value of 0 or less means there is no current record, which
    // maps to row -1.
    return recNo > 0 ? recNo - 1 : -1;
}

void TTableModel::SetCurrentRow(int row)
{
    if (table_->Active() && row >= 0 && row < table_->RecordCount())
        table_->SetRecNo(row + 1);
}

int TTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count_;
}

int TTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return columns_.isEmpty() ? table_->FieldCount() : int(columns_.size());
}

std::vector<int> TTableModel::ColumnIndexes() const
{
    std::vector<int> indexes;
    if (columns_.isEmpty()) {
        for (int i = 0; i < table_->FieldCount(); ++i)
            indexes.push_back(i);
    } else {
        for (const QString& name : columns_) {
            TField* field = table_->FindField(name);
            // A listed name the table lacks maps to -1; that column shows empty text and is never
            // editable.
            indexes.push_back(field ? field->Index() : -1);
        }
    }
    return indexes;
}

const std::vector<QString>* TTableModel::RowTexts(int row) const
{
    const std::int64_t id = table_->RowIdAt(row + 1);
    // Id 0 means there is no record at that position, and the caller gets null.
    if (id == 0)
        return nullptr;
    auto it = cache_.find(id);
    if (it != cache_.end())
        return &it->second;
    // cacheOrder_ lists ids in the order they were cached, so erasing its first half drops the
    // earliest entries regardless of how recently they were read.
    if (int(cache_.size()) >= CacheLimit) {
        // Drop the older half: a grid shows a screenful at a time.
        const size_t half = cacheOrder_.size() / 2;
        for (size_t i = 0; i < half; ++i)
            cache_.erase(cacheOrder_[i]);
        cacheOrder_.erase(cacheOrder_.begin(), cacheOrder_.begin() + std::ptrdiff_t(half));
    }
    std::vector<QString> texts;
    const std::vector<int> indexes = ColumnIndexes();
    // All of the row's column texts are read inside one WithRecord call and cached together.
    table_->WithRecord(row + 1, [&] {
        for (int index : indexes) {
            QString text;
            if (index >= 0) {
                try {
                    text = table_->Fields(index).DisplayText();
                } catch (const std::exception&) {
                    text.clear();  // a display conversion that fails shows nothing
                }
            }
            texts.push_back(text);
        }
    });
    cacheOrder_.push_back(id);
    return &cache_.emplace(id, std::move(texts)).first->second;
}

void TTableModel::SetEditable(bool editable)
{
    if (editable_ == editable)
        return;
    editable_ = editable;
    // Empty roles mean every role may have changed, so views read each cell's flags again.
    if (count_ > 0)
        emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1), {});
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid() && ColumnIndexes()[size_t(index.column())] >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only EditRole on an existing row of an active, editable model is accepted.
    if (!editable_ || role != Qt::EditRole || !index.isValid() || !table_->Active() ||
        index.row() >= table_->RecordCount())
        return false;
    const int field = ColumnIndexes()[size_t(index.column())];
    if (field < 0)
        return false;
    lastEditError_.clear();
    try {
        // Positioning, Edit, SetText and Post run in this order. Any exception cancels a pending
        // edit or insert, so the table does not stay in an editing state, and the message is
        // stored and emitted.
        table_->SetRecNo(index.row() + 1);
        table_->Edit();
        table_->Fields(field).SetText(value.toString());
        table_->Post();
    } catch (const std::exception& e) {
        if (table_->State() == dsEdit || table_->State() == dsInsert)
            table_->Cancel();
        const auto* tableError = dynamic_cast<const ETableError*>(&e);
        lastEditError_ = tableError ? tableError->Message() : QString::fromUtf8(e.what());
        emit EditFailed(lastEditError_);
        return false;
    }
    return true;
}

QVariant TTableModel::data(const QModelIndex& index, int role) const
{
    // EditRole is served as DisplayRole, so an editor opens with the same text the cell shows.
    if (role == Qt::EditRole)
        role = Qt::DisplayRole;
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    // While the table's controls are disabled, no cell text is read.
    if (table_->ControlsDisabled() || index.row() >= table_->RecordCount())
        return QVariant();
    const std::vector<QString>* texts = RowTexts(index.row());
    if (!texts || index.column() < 0 || index.column() >= int(texts->size()))
        return QVariant();
    return (*texts)[size_t(index.column())];
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row headers show 1-based record numbers.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section >= 0 && section < headers_.size() && !headers_[section].isEmpty())
        return headers_[section];
    return ColumnField(section);
}

void TTableModel::Reset()
{
    beginResetModel();
    cache_.clear();
    cacheOrder_.clear();
    count_ = table_->RecordCount();
    viewVersion_ = table_->ViewVersion();
    endResetModel();
    emit CurrentRowChanged(CurrentRow());
}

void TTableModel::OnDataSetChanged()
{
    // The same records in the same order (an edit that kept its place, rows a recount rewrote while the
    // controls were disabled): every row stays where it is and reads its texts again. A reset would lay
    // out and paint the whole grid afresh for each.
    if (table_->ViewVersion() != viewVersion_ || table_->RecordCount() != count_) {
        Reset();
        return;
    }
    // The old texts stay in before_ while dataChanged is emitted, so RowTextsChanged can compare
    // against them while the signal is handled. They are dropped afterwards.
    before_ = std::exchange(cache_, {});
    cacheOrder_.clear();
    if (count_ > 0)
        emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1));
    before_.clear();
    emit CurrentRowChanged(CurrentRow());
}

// True when the row was not cached before the refresh, now has no record, or reads different
// texts. Reading it fills cache_ again.
bool TTableModel::RowTextsChanged(int row) const
{
    const auto before = before_.find(table_->RowIdAt(row + 1));
    if (before == before_.end())
        return true;
    const std::vector<QString>* now = RowTexts(row);
    return !now || *now != before->second;
}

void TTableModel::OnRecordInserted(int recNo)
{
    const int row = recNo - 1;
    // Anything but one more record where the table says (the model missed a change) is read anew.
    if (row < 0 || row > count_ || table_->RecordCount() != count_ + 1) {
        Reset();
        return;
    }
    beginInsertRows(QModelIndex(), row, row);
    // Clears anything cached under the new row's id, so its texts are read fresh.
    cache_.erase(table_->RowIdAt(recNo));
    ++count_;
    viewVersion_ = table_->ViewVersion();
    endInsertRows();
    emit CurrentRowChanged(CurrentRow());
}

void TTableModel::OnRecordChanged()
{
    // Only the current record is refreshed; dropping its cached texts makes the next data() call
    // read them again.
    const std::int64_t id = table_->CurrentRowId();
    if (id == 0)
        return;
    cache_.erase(id);
    const int row = CurrentRow();
    if (row >= 0 && row < count_)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TTableModel::OnScrolled()
{
    emit CurrentRowChanged(CurrentRow());
}

}  // namespace vexta
