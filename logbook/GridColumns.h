// The column set of a read-only data grid over a table: order, field, title, width, data and title
// alignment and visibility of every column, applied to a QTableView over a TTableModel and kept in a
// small text file (the logbook's "LogColumns.clm", the contest log's layouts).
//
// The collection is the one truth: a column the user drags to a new place is moved here and the view is
// rebuilt in the new order, so what is saved is always what the user sees.
#pragma once

#include <QIdentityProxyModel>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QTableView;

namespace vexta {

class TTableModel;

struct TGridColumn {
    QString FieldName;
    QString Title;  // empty shows the field name
    int Width = 64;
    Qt::Alignment Alignment = Qt::AlignLeft;
    Qt::Alignment TitleAlignment = Qt::AlignLeft;
    bool Visible = true;
};

class TGridColumns : public QObject {
    Q_OBJECT
public:
    // The grid shows model (through a proxy that adds titles and alignments) in view.
    TGridColumns(QTableView* view, TTableModel* model, QObject* parent = nullptr);

    int Count() const { return int(columns_.size()); }
    const TGridColumn& Column(int index) const { return columns_[size_t(index)]; }
    const std::vector<TGridColumn>& Columns() const { return columns_; }
    int IndexOfField(const QString& fieldName) const;  // -1 when absent

    void SetColumns(std::vector<TGridColumn> columns);
    void SetVisible(int index, bool visible);
    void SetTitle(int index, const QString& title);
    void SetAlignment(int index, Qt::Alignment alignment);
    void SetTitleAlignment(int index, Qt::Alignment alignment);
    void SetWidth(int index, int width);
    // Widens the column of a date field so that every date of the Qt date format fits; a wider column
    // stays as it is.
    void WidenForDates(const QString& fieldName, const QString& format);
    // Keeps the columns of these fields as wide as the longest text of the rows shown, now and whenever
    // rows come, change or scroll into sight, so that no call or country is cut; a wider column stays.
    // Only the rows in sight are measured, however long the table.
    void WidenToShownTexts(const QStringList& fieldNames);
    void Move(int from, int to);

    // Re-applies the set to the view (after the model was reset onto another table).
    void Apply();
    // Hidden columns and widths only.
    void ApplyView();

    // The file: a first line "VextaGridColumns 1", then one line per column of tab-separated field,
    // title, width, data alignment, title alignment (L, C, R) and visibility (1, 0). Load keeps the
    // present set when the file is missing or holds no usable column.
    bool Save(const QString& fileName, QString* error = nullptr) const;  // false with the reason
    bool Load(const QString& fileName);

    QTableView* View() const { return view_; }
    TTableModel* Model() const { return model_; }
    // Shows another model (another table) with the same columns.
    void SetModel(TTableModel* model);

signals:
    void ColumnMoved();  // the user dragged a column to another place

private:
    class TProxy;
    void ReadWidths();
    void SectionMoved(int logical, int oldVisual, int newVisual);
    void FitShownTexts();
    void FitSoon();

    QTableView* view_;
    TTableModel* model_;
    TProxy* proxy_;
    std::vector<TGridColumn> columns_;
    bool applying_ = false;
    QStringList fitFields_;
    bool fitPending_ = false;
};

// Alignment letters of the file.
QString AlignmentLetter(Qt::Alignment alignment);
Qt::Alignment AlignmentFromLetter(const QString& letter);

}  // namespace vexta
