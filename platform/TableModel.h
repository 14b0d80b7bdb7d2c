// A Qt table model over a table, for every grid: one row per record of the table's view, one column per
// field (or the chosen fields), the fields' display texts. Rows are read from the file when the view
// asks for them (a small cache), so a grid over a large table never holds it in memory.
//
// The model follows the table: it resets when the view changes, adds the one row a post inserted (the
// rows kept stay as they are), refreshes the current row when the record changes, reads its rows again
// without a reset when the view kept its records and their order (rows rewritten in place) and tells its
// grid the current row (CurrentRowChanged); a grid that selects a row moves the table there
// (SetCurrentRow).
// While the table's controls are disabled the model stands still.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vexta {

class TTable;

class TTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTableModel(TTable* table, QObject* parent = nullptr);

    TTable* Table() const { return table_; }
    // The fields shown, in column order; empty shows every field. Headers default to the field names.
    void SetColumns(const QStringList& fieldNames, const QStringList& headers = {});
    QString ColumnField(int column) const;

    int CurrentRow() const;  // 0-based row of the table's current record, -1 when none
    void SetCurrentRow(int row);  // moves the table (posting a pending edit)

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Cells edited in place: each accepted edit is written to its record at once (Edit, the field's text,
    // Post); a refused one leaves the record as it was, LastEditError says why.
    void SetEditable(bool editable);
    bool Editable() const { return editable_; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    const QString& LastEditError() const { return lastEditError_; }

    // While a refresh in place is announced (dataChanged over every row): whether a row's texts differ
    // from those it showed before; true whenever that is not known (and outside a refresh).
    bool RowTextsChanged(int row) const;

    int CachedRowCount() const { return int(cache_.size()); }
    static constexpr int CacheLimit = 512;

signals:
    void CurrentRowChanged(int row);
    void EditFailed(const QString& why);

private:
    void Reset();
    void OnDataSetChanged();
    void OnRecordInserted(int recNo);
    void OnRecordChanged();
    void OnScrolled();
    const std::vector<QString>* RowTexts(int row) const;
    std::vector<int> ColumnIndexes() const;

    TTable* table_;
    QStringList columns_;
    QStringList headers_;
    int count_ = 0;
    std::uint64_t viewVersion_ = 0;  // the table's view version the rows were last made from
    bool editable_ = false;
    QString lastEditError_;
    mutable std::unordered_map<std::int64_t, std::vector<QString>> cache_;
    std::unordered_map<std::int64_t, std::vector<QString>> before_;  // the texts of a refresh being announced
    mutable std::vector<std::int64_t> cacheOrder_;
};

}  // namespace vexta
