/*
 * Keeps an ordered list of grid column settings (field, title, width, alignments, visibility) and
 * applies it to a QTableView that shows a TTableModel through a proxy. The proxy supplies titles
 * and cell alignments. Apply passes the field order to the model, and ApplyView sets hidden
 * sections and widths on the header. The applying_ flag marks header changes made by this code, so
 * the resize and move handlers do not feed them back into the list. Header drags are undone and
 * turned into a reorder of the list, and the settings are saved to and loaded from a tab-separated
 * text file.
 */
#include "logbook/GridColumns.h"

#include "platform/SafeFile.h"

#include "platform/TableModel.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace vexta {

namespace {
// Load accepts a file only if its first line, trimmed, equals this.
const QString kFileHeader = QStringLiteral("VextaGridColumns 1");
}

QString AlignmentLetter(Qt::Alignment alignment)
{
    // Horizontal centre is tested before right; anything else, justify included, is written as L.
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("C");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("R");
    return QStringLiteral("L");
}

Qt::Alignment AlignmentFromLetter(const QString& letter)
{
    // Unknown or empty letters read as left, so 'x' and '' both give AlignLeft.
    if (letter.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0)
        return Qt::AlignHCenter;
    if (letter.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

// Adds the column titles and alignments to the table model's texts.
class TGridColumns::TProxy : public QIdentityProxyModel {
public:
    TProxy(TGridColumns& owner, QObject* parent) : QIdentityProxyModel(parent), owner_(owner) {}

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Each cell takes its column's alignment, centred vertically; columns beyond the list keep
        // the model's own value.
        if (role == Qt::TextAlignmentRole && index.isValid() && index.column() < owner_.Count())
            return QVariant::fromValue(owner_.Column(index.column()).Alignment | Qt::AlignVCenter);
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && section >= 0 && section < owner_.Count()) {
            const TGridColumn& c = owner_.Column(section);
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(c.TitleAlignment | Qt::AlignVCenter);
            // An empty title falls back to the model's own header text.
            if (role == Qt::DisplayRole && !c.Title.isEmpty())
                return c.Title;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    void Changed()
    {
        // Tells the view that every header section and every cell alignment may have changed; with
        // no rows, only the header is signalled.
        const int rows = rowCount(), cols = columnCount();
        if (cols > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
            if (rows > 0)
                emit dataChanged(index(0, 0), index(rows - 1, cols - 1), {Qt::TextAlignmentRole});
        }
    }

private:
    TGridColumns& owner_;
};

TGridColumns::TGridColumns(QTableView* view, TTableModel* model, QObject* parent)
    : QObject(parent), view_(view), model_(model), proxy_(new TProxy(*this, this))
{
    proxy_->setSourceModel(model_);
    // The view sees only the proxy, never the model directly.
    view_->setModel(proxy_);
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsMovable(true);
    connect(header, &QHeaderView::sectionMoved, this, &TGridColumns::SectionMoved);
    // A reset of the model (another table, a filter) forgets hidden sections and widths.
    connect(proxy_, &QAbstractItemModel::modelReset, this, &TGridColumns::ApplyView);
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Stores widths the user drags, but not those applied while applying_ is set, and not zero
        // sizes.
        if (!applying_ && logical >= 0 && logical < Count() && size > 0)
            columns_[size_t(logical)].Width = size;
    });
}

void TGridColumns::SetModel(TTableModel* model)
{
    model_ = model;
    proxy_->setSourceModel(model_);
    Apply();
}

int TGridColumns::IndexOfField(const QString& fieldName) const
{
    for (int i = 0; i < Count(); ++i) {
        // Matching is case-insensitive; the first match wins, and -1 means the field is not
        // listed.
        if (columns_[size_t(i)].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TGridColumns::SetColumns(std::vector<TGridColumn> columns)
{
    columns_ = std::move(columns);
    Apply();
}

void TGridColumns::SetVisible(int index, bool visible)
{
    if (index < 0 || index >= Count())
        return;
    columns_[size_t(index)].Visible = visible;
    // Set around the header calls so that the resize this triggers is not read back as a user
    // change.
    applying_ = true;
    view_->setColumnHidden(index, !visible);
    if (visible)
        view_->horizontalHeader()->resizeSection(index, columns_[size_t(index)].Width);
    applying_ = false;
}

void TGridColumns::SetTitle(int index, const QString& title)
{
    if (index < 0 || index >= Count())
        return;
    columns_[size_t(index)].Title = title;
    proxy_->Changed();
}

void TGridColumns::SetAlignment(int index, Qt::Alignment alignment)
{
    if (index < 0 || index >= Count())
        return;
    columns_[size_t(index)].Alignment = alignment;
    proxy_->Changed();
}

void TGridColumns::SetTitleAlignment(int index, Qt::Alignment alignment)
{
    if (index < 0 || index >= Count())
        return;
    columns_[size_t(index)].TitleAlignment = alignment;
    proxy_->Changed();
}

void TGridColumns::SetWidth(int index, int width)
{
    if (index < 0 || index >= Count() || width <= 0)
        return;
    columns_[size_t(index)].Width = width;
    applying_ = true;
    view_->horizontalHeader()->resizeSection(index, width);
    applying_ = false;
}

void TGridColumns::WidenForDates(const QString& fieldName, const QString& format)
{
    // A date with a two-digit day and month in the format must fit (December: a long short name).
    const int index = IndexOfField(fieldName);
    if (index < 0 || format.isEmpty())
        return;
    // The sample is 28 Dec 2000 in the C locale, so a format such as "dd MMM yyyy" measures "28
    // Dec 2000"; 12 pixels of margin are added.
    const QString sample = QLocale::c().toString(QDate(2000, 12, 28), format);
    const int wanted = view_->fontMetrics().horizontalAdvance(sample) + 12;
    if (Column(index).Width < wanted)
        SetWidth(index, wanted);
}

void TGridColumns::WidenToShownTexts(const QStringList& fieldNames)
{
    // The refit signals are connected only while fitFields_ is empty; later calls only replace the
    // field list.
    if (fitFields_.isEmpty()) {
        QAbstractItemModel* shown = view_->model();
        auto fit = [this] { FitSoon(); };
        connect(shown, &QAbstractItemModel::modelReset, this, fit);
        connect(shown, &QAbstractItemModel::layoutChanged, this, fit);
        connect(shown, &QAbstractItemModel::rowsInserted, this, fit);
        connect(shown, &QAbstractItemModel::dataChanged, this, fit);
        connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, fit);
    }
    fitFields_ = fieldNames;
    FitShownTexts();
}

void TGridColumns::FitSoon()
{
    // Many rows arrive one by one: measured once they are all there.
    if (fitPending_)
        return;
    // Coalesces bursts: the first signal schedules one zero-delay timer, and later signals are
    // dropped until it has run.
    fitPending_ = true;
    QTimer::singleShot(0, this, [this] {
        fitPending_ = false;
        FitShownTexts();
    });
}

void TGridColumns::FitShownTexts()
{
    const QAbstractItemModel* shown = view_->model();
    const int rows = shown ? shown->rowCount() : 0;
    if (rows == 0)
        return;
    // The rows in sight; before the view is laid out, as many as its height may hold.
    const int first = std::max(0, view_->rowAt(0));
    const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
    int last = view_->rowAt(view_->viewport()->height() - 1);
    if (last < 0)
        last = std::min(rows - 1, first + std::max(view_->viewport()->height(), 600) / rowHeight);
    const QFontMetrics metrics = view_->fontMetrics();
    for (const QString& field : fitFields_) {
        const int index = IndexOfField(field);
        if (index < 0 || !Column(index).Visible)
            continue;
        int wanted = Column(index).Width;
        for (int row = first; row <= last; ++row)
            wanted = std::max(wanted, metrics.horizontalAdvance(shown->index(row, index).data().toString()) + 12);
        if (wanted > Column(index).Width)
            SetWidth(index, wanted);
    }
}

void TGridColumns::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // Erase then insert at `to`: moving 1 to 3 in [A,B,C,D] gives [A,C,D,B].
    TGridColumn moved = columns_[size_t(from)];
    columns_.erase(columns_.begin() + from);
    columns_.insert(columns_.begin() + to, moved);
    Apply();
}

void TGridColumns::Apply()
{
    applying_ = true;
    QStringList fields, titles;
    for (const TGridColumn& c : columns_) {
        fields << c.FieldName;
        titles << c.Title;
    }
    model_->SetColumns(fields, titles);
    applying_ = false;
    // ApplyView runs after the model has taken the new field order, so the header sections it
    // sizes match the list.
    ApplyView();
}

void TGridColumns::ApplyView()
{
    // The earlier value is restored rather than cleared, so a call nested inside another applying
    // step leaves the flag set.
    const bool was = applying_;
    applying_ = true;
    QHeaderView* header = view_->horizontalHeader();
    // Limited by the header count as well, in case the model shows fewer columns than the list
    // holds.
    for (int i = 0; i < Count() && i < header->count(); ++i) {
        const TGridColumn& c = columns_[size_t(i)];
        view_->setColumnHidden(i, !c.Visible);
        if (c.Visible)
            header->resizeSection(i, c.Width);
    }
    proxy_->Changed();
    applying_ = was;
}

void TGridColumns::SectionMoved(int logical, int oldVisual, int newVisual)
{
    if (applying_)
        return;
    Q_UNUSED(logical);
    // Put the header back in logical order and move the column in the collection instead.
    applying_ = true;
    // The drag is reverted while applying_ is set, so this reverse move is not handled again;
    // logical and visual order stay equal. Dragging the third column to the front thus moves list
    // entry 2 to 0.
    view_->horizontalHeader()->moveSection(newVisual, oldVisual);
    applying_ = false;
    Move(oldVisual, newVisual);
    emit ColumnMoved();
}

void TGridColumns::ReadWidths()
{
    QHeaderView* header = view_->horizontalHeader();
    for (int i = 0; i < Count(); ++i) {
        // Hidden columns keep their stored width.
        if (columns_[size_t(i)].Visible && header->sectionSize(i) > 0)
            columns_[size_t(i)].Width = header->sectionSize(i);
    }
}

bool TGridColumns::Save(const QString& fileName, QString* error) const
{
    // Widths are taken from the header first, so a save records any drags the resize handler did
    // not store.
    const_cast<TGridColumns*>(this)->ReadWidths();
    QString text = kFileHeader + '\n';
    for (const TGridColumn& c : columns_) {
        QString title = c.Title;
        // Tabs and line breaks in titles become spaces, so each column stays one line of six
        // fields.
        title.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
        // Example line: Call, tab, the title, tab, 80, tab, L, tab, C, tab, 1.
        text += c.FieldName + '\t' + title + '\t' + QString::number(c.Width) + '\t' + AlignmentLetter(c.Alignment)
            + '\t' + AlignmentLetter(c.TitleAlignment) + '\t' + (c.Visible ? '1' : '0') + '\n';
    }
    return WriteFileSafely(fileName, text.toUtf8(), error);
}

bool TGridColumns::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    if (in.readLine().trimmed() != kFileHeader)
        return false;
    std::vector<TGridColumn> columns;
    QStringList seen;
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split('\t');
        // Lines with fewer than six fields or with no field name are skipped; extra fields are
        // ignored.
        if (parts.size() < 6 || parts[0].trimmed().isEmpty())
            continue;
        TGridColumn c;
        c.FieldName = parts[0].trimmed();
        // Among duplicate field names, the first line is kept.
        if (seen.contains(c.FieldName, Qt::CaseInsensitive))
            continue;  // a field shown twice would make the order ambiguous
        seen << c.FieldName;
        c.Title = parts[1];
        bool ok = false;
        const int width = parts[2].toInt(&ok);
        // A missing, unparsable or non-positive width becomes 64.
        c.Width = ok && width > 0 ? width : 64;
        c.Alignment = AlignmentFromLetter(parts[3].trimmed());
        c.TitleAlignment = AlignmentFromLetter(parts[4].trimmed());
        // Only the text 0 hides a column; any other value shows it.
        c.Visible = parts[5].trimmed() != QLatin1String("0");
        columns.push_back(c);
    }
    // A file with no usable line leaves the current columns untouched and returns false.
    if (columns.empty())
        return false;
    SetColumns(std::move(columns));
    return true;
}

}  // namespace vexta
