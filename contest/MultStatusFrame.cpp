#include "contest/MultStatusFrame.h"

#include "core/AppState.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/Modes.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace vexta {
namespace {

constexpr std::array<int, TMultStatusFrame::ColumnCount> kColumnBands{
    bc160m, bc80m, bc40m, bc20m, bc15m, bc10m, bc6m, bc2m, bc222, bc432, bc902, bc1296, bc2304, bc3456, bc5760,
    bc10G, bc24G};
constexpr int kCellWidth = 24, kCellHeight = 12, kCellLeft = 40, kColumnLabelTop = 12;
constexpr std::array<int, 3> kRowTops{26, 38, 50};

// How far the grid moves down so that the box's caption line (the call or multiplier shown, as long as
// a country's name) stays above the band labels: none while the style draws the caption above top 12.
int CaptionShift(QGroupBox& box)
{
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = QStringLiteral("Xg");
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = box.alignment();
    const QRect caption = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return std::max(0, caption.bottom() + 2 - kColumnLabelTop);
}

// A group box reads "&" as the mark of its shortcut letter: "Wallis & Futuna Islands" would show as
// "Wallis _Futuna Islands" and take Alt+Space. The caption shows the text as it is.
QString CaptionText(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString ColumnLabel(int band)
{
    switch (band) {
    case bc1296: return QStringLiteral("1.2");
    case bc2304: return QStringLiteral("2.4");
    case bc3456: return QStringLiteral("3.4");
    case bc5760: return QStringLiteral("5.7");
    case bc10G: return QStringLiteral("10G");
    case bc24G: return QStringLiteral("24G");
    default: return BandCodeToNumberText(band);
    }
}

int RowOfMode(const QString& modeText)
{
    switch (ModeTextToCode(modeText)) {
    case mdCW: return TMultStatusFrame::rwCw;
    case mdSSB: return TMultStatusFrame::rwSsb;
    case mdNone: return -1;
    default: return IsDigitalMode(ModeTextToCode(modeText)) ? TMultStatusFrame::rwDig : -1;
    }
}

}  // namespace

TMultStatusFrame::TMultStatusFrame(QWidget* parent) : QFrame(parent)
{
    static const char* rowTexts[] = {"CW:", "SSB:", "DIG:"};
    for (int b = 0; b < 2; ++b) {
        TBoxWidgets& w = boxes_[size_t(b)];
        w.box = new QGroupBox(this);
        SetCaption(TBox(b), b == bxStation ? "Station" : "Mult");
        for (int r = 0; r < 3; ++r) {
            w.rowLabels[size_t(r)] = new QLabel(rowTexts[r], w.box);
        }
        for (int c = 0; c < ColumnCount; ++c) {
            auto* label = new QLabel(w.box);
            label->setAlignment(Qt::AlignCenter);
            label->hide();
            w.columnLabels[size_t(c)] = label;
            for (int r = 0; r < 3; ++r) {
                auto* cell = new QLabel(w.box);
                cell->setAutoFillBackground(true);
                cell->setFrameShape(QFrame::Box);
                cell->hide();
                w.cells[size_t(r)][size_t(c)] = cell;
            }
        }
    }
}

void TMultStatusFrame::Configure(const TBandSet& bandSet, const QString& multTitle, const TModeSet& multModes,
                                 int currentMode)
{
    if (multModes.none()) {
        hide();
        return;
    }
    rows_ = {multModes.test(1), multModes.test(2), multModes.test(3)};
    if (multModes.test(ContestModeFromLogName)) {
        if (currentMode == mdCW)
            rows_[rwCw] = true;
        else if (currentMode == mdSSB)
            rows_[rwSsb] = true;
        else if (currentMode != 0)
            rows_[rwDig] = true;
    }
    ClearStation();
    ClearMult();
    SetCaption(bxStation, "Station");
    bands_.clear();
    QStringList labels;
    for (int band : kColumnBands) {
        if (bandSet.test(size_t(band))) {
            bands_ << BandCodeToNumberText(band);
            labels << ColumnLabel(band);
        }
    }
    const int width = int(bands_.size()) * kCellWidth + 49;
    const int shift = CaptionShift(*boxes_[bxStation].box);
    // As high as its last shown row needs: a log of one mode leaves room for the QSO grid.
    int lastRow = rwCw;
    for (int r = 0; r < 3; ++r)
        if (rows_[size_t(r)])
            lastRow = r;
    const int height = kRowTops[size_t(lastRow)] + shift + kCellHeight + 6;
    for (int b = 0; b < 2; ++b) {
        TBoxWidgets& w = boxes_[size_t(b)];
        w.box->setGeometry(b == bxStation ? 0 : width + 8, 0, width, height);
        for (int r = 0; r < 3; ++r) {
            w.rowLabels[size_t(r)]->setGeometry(6, kRowTops[size_t(r)] + shift, 32, kCellHeight);
            w.rowLabels[size_t(r)]->setVisible(rows_[size_t(r)]);
        }
        for (int c = 0; c < ColumnCount; ++c) {
            const int left = kCellLeft + kCellWidth * c;
            const bool used = c < bands_.size();
            w.columnLabels[size_t(c)]->setGeometry(left, kColumnLabelTop + shift, kCellWidth, kCellHeight);
            w.columnLabels[size_t(c)]->setVisible(used);
            if (used)
                w.columnLabels[size_t(c)]->setText(labels[c]);
            for (int r = 0; r < 3; ++r) {
                w.cells[size_t(r)][size_t(c)]->setGeometry(left, kRowTops[size_t(r)] + shift, kCellWidth, kCellHeight);
                w.cells[size_t(r)][size_t(c)]->setVisible(used && rows_[size_t(r)]);
            }
        }
    }
    SetCaption(bxMult, multTitle);
    boxes_[bxMult].box->setVisible(!multTitle.isEmpty());
    setFixedSize(multTitle.isEmpty() ? width + 8 : 2 * width + 12, height);
    show();
}

void TMultStatusFrame::UpdateStatus(const QString& call, const QString& multiplier, const TContestLogIndex& index)
{
    // The marks are worked out first and shown once: a cell or caption that stays as it was is not
    // painted again (a network QSO refreshes the frame while the operator types).
    TWorked worked{};
    auto mark = [&](TBox box, int row) { Mark(worked[box], index.Entry(ikBands, row), index.Entry(ikModes, row)); };
    const QString cut = call.isEmpty() ? QString() : StripCallSuffix(call);
    if (!call.isEmpty()) {
        for (int row : index.RowsOfCutCall(cut))
            mark(bxStation, row);
    }
    // A multiplier no row ever held has no number in the index's pool.
    const int multId = multiplier.isEmpty() ? -1 : index.FindTextId(multiplier);
    if (multId >= 0) {
        for (int row = 0; row < index.Count(); ++row) {
            if (index.TextId(ikMult1s, row) == multId || index.TextId(ikMult2s, row) == multId)
                mark(bxMult, row);
        }
    }
    SetCaption(bxStation, cut);
    SetCaption(bxMult, multiplier);
    worked_ = worked;
    Paint(bxStation);
    Paint(bxMult);
    call_ = call;
    multiplier_ = multiplier;
}

void TMultStatusFrame::Refresh(const TContestLogIndex& index)
{
    const QString call = call_, multiplier = multiplier_;
    if (!call.isEmpty() || !multiplier.isEmpty())
        UpdateStatus(call, multiplier, index);
}

void TMultStatusFrame::Mark(TBoxMarks& marks, const QString& band, const QString& mode) const
{
    const int column = int(bands_.indexOf(band));
    const int row = RowOfMode(mode);
    if (column >= 0 && row >= 0)
        marks[size_t(row)][size_t(column)] = true;
}

void TMultStatusFrame::Paint(TBox box)
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < ColumnCount; ++c) {
            QLabel* cell = boxes_[box].cells[size_t(r)][size_t(c)];
            const QColor colour = worked_[box][size_t(r)][size_t(c)] ? QColor(Qt::green) : PanelColor;
            // Each key of a call shows its status again: a cell that keeps its colour is not painted again.
            if (cell->palette().color(QPalette::Window) == colour)
                continue;
            QPalette palette = cell->palette();
            palette.setColor(QPalette::Window, colour);
            cell->setPalette(palette);
        }
    }
}

void TMultStatusFrame::Clear(TBox box)
{
    for (auto& row : worked_[box])
        row.fill(false);
    SetCaption(box, QString());
    (box == bxStation ? call_ : multiplier_).clear();
    Paint(box);
}

void TMultStatusFrame::ClearStation() { Clear(bxStation); }
void TMultStatusFrame::ClearMult() { Clear(bxMult); }

void TMultStatusFrame::SetCaption(TBox box, const QString& text)
{
    if (captions_[box] == text)
        return;  // the box shows it already
    captions_[box] = text;
    boxes_[box].box->setTitle(CaptionText(text));
}

QString TMultStatusFrame::Caption(TBox box) const { return captions_[box]; }

bool TMultStatusFrame::IsMultBoxShown() const { return !boxes_[bxMult].box->isHidden(); }

}  // namespace vexta
