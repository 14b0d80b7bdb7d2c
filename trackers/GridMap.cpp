/*
 * Builds and drives the grid matrix window: a 10 by 10 set of flat buttons, one for each square
 * 00..99 of a two-letter block, with block, band and mode controls and four arrow buttons beside
 * them. BuildControls makes every control, and each public entry (Refresh, MoveBlock, ClickSquare)
 * calls EnsureBuilt first, so none of them reaches a null control. Refresh asks the trackers
 * window for the block's status letters on the chosen band, picks the string for the chosen mode
 * and paints each button through PaintSquare, which also records the letter for SquareLetter. A
 * click sends the last block drawn, plus the square's two digits, to the grid tracker.
 */
#include "trackers/GridMap.h"

#include "platform/Help.h"
#include "platform/MessageService.h"
#include "trackers/DBBar.h"
#include "trackers/Trackers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vexta {

// Only the frame is set up here. The size is fixed because BuildControls places every control at
// absolute coordinates inside it.
TGridMap::TGridMap(QWidget* parent) : TDeferredWindow(parent)
{
    setWindowTitle(QStringLiteral("Grid Matrix"));
    setFixedSize(520, 290);
}

void TGridMap::BuildControls()
{
    for (int n = 0; n < 100; ++n) {
        // The caption is n padded to two digits (7 gives "07"). ClickSquare appends this caption
        // to the block name, so the text is part of the locator and not just a label.
        auto* square = new QPushButton(QString::number(n).rightJustified(2, QLatin1Char('0')), this);
        square->setGeometry(QRect(SquarePosition(n), QSize(33, 20)));
        square->setFlat(true);
        square->setAutoFillBackground(true);
        // n is captured by value, so each button reports its own square and not the final loop
        // value.
        connect(square, &QPushButton::clicked, this, [this, n] { ClickSquare(n); });
        squares_[size_t(n)] = square;
    }
    // The left edge of the side panel is 24 + 32 * 10 + 16 = 360. That is to the right of the last
    // square column, which starts at 24 + 32 * 9 = 312 and is 33 wide, ending at 345.
    const int x = 24 + 32 * 10 + 16;
    auto* blockLabel = new QLabel(QStringLiteral("Block:"), this);
    blockLabel->setGeometry(x, 24, 50, 20);
    block_ = new QLineEdit(QStringLiteral("EM"), this);
    block_->setMaxLength(2);
    block_->setGeometry(x + 50, 24, 40, 20);
    // Typed text is forced to upper case. The comparison avoids calling setText, and so resetting
    // the cursor, when the text is already upper case.
    connect(block_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper())
            block_->setText(text.toUpper());
    });
    // This label holds the block last drawn successfully, which can differ from the edit while the
    // user types. ClickSquare builds its locator from this label, not from the edit.
    blockName_ = new QLabel(this);
    blockName_->setGeometry(x + 100, 24, 40, 20);
    auto* bandLabel = new QLabel(QStringLiteral("Band:"), this);
    bandLabel->setGeometry(x, 54, 50, 20);
    band_ = new QComboBox(this);
    // The chosen text is passed verbatim to GridInfo as the band. The list starts on 50.
    band_->addItems({"160", "80", "60", "40", "30", "20", "17", "15", "12", "10", "50", "144", "222", "432", "902",
                     "1296", "2304", "3456", "5760", "10GHz", "Sat"});
    band_->setCurrentText(QStringLiteral("50"));
    band_->setGeometry(x + 50, 54, 90, 22);
    mode_ = new QComboBox(this);
    mode_->addItems({"CW", "SSB", "DIG", "ALL"});
    mode_->setCurrentText(QStringLiteral("ALL"));
    mode_->setGeometry(x + 50, 84, 90, 22);
    // A band or mode change redraws at once. Editing the block does not; it waits for Refresh or
    // an arrow.
    connect(band_, &QComboBox::currentIndexChanged, this, &TGridMap::Refresh);
    connect(mode_, &QComboBox::currentIndexChanged, this, &TGridMap::Refresh);

    // The [&] capture is only used while BuildControls runs. The click handler copies move and
    // this, so it remains valid after the lambda's scope ends.
    auto arrow = [&](const QString& caption, TMove move, int ax, int ay) {
        auto* button = new QPushButton(caption, this);
        button->setGeometry(ax, ay, 30, 24);
        connect(button, &QPushButton::clicked, this, [this, move] { MoveBlock(move); });
    };
    arrow(QStringLiteral("^"), mvUp, x + 45, 120);
    arrow(QStringLiteral("<"), mvLeft, x + 10, 148);
    arrow(QStringLiteral(">"), mvRight, x + 80, 148);
    arrow(QStringLiteral("v"), mvDown, x + 45, 176);
    auto* refresh = new QPushButton(QStringLiteral("Refresh"), this);
    refresh->setGeometry(x, 212, 140, 24);
    connect(refresh, &QPushButton::clicked, this, &TGridMap::Refresh);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setGeometry(x, 240, 66, 24);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("GridMatrix")); });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setGeometry(x + 74, 240, 66, 24);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Square 00 is at the bottom left, and numbers climb upward within a column. For n = 37: column 3,
// row 9 - 7 = 2, giving the point (24 + 96, 24 + 40) = (120, 64).
QPoint TGridMap::SquarePosition(int n)
{
    const int column = n / 10;
    const int row = 9 - n % 10;
    return {24 + 32 * column, 24 + 20 * row};
}

QString TGridMap::MovedBlock(const QString& block, TMove move)
{
    // Any block that is not exactly two characters comes back unchanged.
    if (block.size() != 2)
        return block;
    QString moved = block;
    // Left and right change the first letter; down and up change the second. Each letter stays
    // within A..R. EM moved right gives FM, EM moved up gives EN, and RM moved right stays RM.
    const int at = move == mvLeft || move == mvRight ? 0 : 1;
    const char16_t c = moved[at].unicode();
    if ((move == mvLeft || move == mvDown) && c > 'A')
        moved[at] = QChar(c - 1);
    else if ((move == mvRight || move == mvUp) && c < 'R')
        moved[at] = QChar(c + 1);
    return moved;
}

TTrackers* TGridMap::Trackers() const
{
    // A trackers window set through SetTrackers wins. Otherwise the registry's Trackers window is
    // looked up on every call, and a missing or differently typed window gives null.
    return trackers_ ? trackers_ : dynamic_cast<TTrackers*>(Windows().Get(TWindowId::Trackers));
}

QString TGridMap::SquareLetter(int n) const
{
    // letters_ starts as all null QChars, which yield an empty string here.
    const QChar c = letters_[size_t(n)];
    return c.isNull() ? QString() : QString(c);
}

void TGridMap::PaintSquare(int n, QChar letter)
{
    letters_[size_t(n)] = letter;
    QPushButton* square = squares_[size_t(n)];
    // When the letter gives no valid colour, the square falls back to the window's own button
    // colour, so a repaint also clears a colour left from an earlier block.
    const QColor color = TDBBar::ColorOfText(QString(letter));
    QPalette p = square->palette();
    p.setColor(QPalette::Button, color.isValid() ? color : palette().color(QPalette::Button));
    square->setPalette(p);
}

void TGridMap::Refresh()
{
    EnsureBuilt();
    TTrackers* trackers = Trackers();
    // While the grid tracker's table is closed, Refresh returns silently, before any error checks.
    if (!trackers || !trackers->IsTrackerOpen(tiGrid, false))
        return;
    // An index below zero means the combo has no current item.
    if (band_->currentIndex() < 0) {
        ShowError(QStringLiteral("No band selected"));
        return;
    }
    const QString block = block_->text().toUpper();
    if (block.size() != 2) {
        ShowError(QStringLiteral("Invalid block"));
        return;
    }
    trackers->SetControlsEnabled(tiGrid, true);
    QString combined, dig, ssb, cw;
    // GridInfo fills four strings: combined, DIG, SSB and CW. Each is read by square number below.
    if (!trackers->GridInfo(block, band_->currentText(), combined, dig, ssb, cw)) {
        ShowError("Cannot retrieve data for block " + block);
        return;
    }
    blockName_->setText(block);
    const QString mode = mode_->currentText();
    // Any mode text other than CW, SSB or DIG, which here means ALL, picks the combined string.
    const QString& letters = mode == u"CW" ? cw : mode == u"SSB" ? ssb : mode == u"DIG" ? dig : combined;
    // Each of the 100 squares takes its letter by index from the chosen string, so that string is
    // expected to hold at least 100 characters.
    for (int n = 0; n < 100; ++n)
        PaintSquare(n, letters[n]);
}

void TGridMap::MoveBlock(TMove move)
{
    EnsureBuilt();
    // Only an empty block is refused here. A block of the wrong length passes through MovedBlock
    // unchanged, and Refresh then reports "Invalid block".
    if (block_->text().isEmpty()) {
        ShowError(QStringLiteral("No grid block entered"));
        block_->setFocus();
        return;
    }
    // The text is upper-cased before moving, because MovedBlock compares against 'A' and 'R'.
    block_->setText(MovedBlock(block_->text().toUpper(), move));
    Refresh();
}

void TGridMap::ClickSquare(int n)
{
    EnsureBuilt();
    TTrackers* trackers = Trackers();
    if (!trackers)
        return;
    trackers->SetControlsEnabled(tiGrid, true);
    // The locator is the drawn block plus the square's caption; EM and square 07 give EM07. Before
    // any successful Refresh the label is empty, and only the two digits are sent.
    trackers->LocateEntity(tiGrid, blockName_->text() + squares_[size_t(n)]->text(), QString(), 0);
    // After locating, the grid tracker's page is brought forward.
    trackers->ShowTrackerPage(tiGrid);
}

}  // namespace vexta
