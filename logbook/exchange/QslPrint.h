// The print layouts of the QSL list: QSL labels, address labels and four QSL card sizes, drawn in
// millimetres on US Letter paper (a tractor feed prints one 1-inch label per page). Labels are filled left
// to right, then down; every row takes one label or card, a blank lead row an empty one.
#pragma once

#include "logbook/exchange/QslList.h"

#include <QImage>
#include <QString>

#include <vector>

class QPrinter;

namespace vexta {

enum class TQslLayout {
    QslLabels1x4Sheet, QslLabels1x4Tractor, QslLabels1x258,
    AddressLabels1x4Sheet, AddressLabels1x4Tractor, AddressLabels1x258,
    Card3x5, Card4x6, Card425x55, Card35x55,
};

struct TQslPrintOptions {
    bool IncludeRcvd = false;    // the Rcvd value and its header
    bool IncludePseTnx = true;   // the QSL value and its header
    bool UseNotesLine = false;   // cards: the notes line is NotesLine1, not the comment
    QString Comment;             // the window's comment (the cards' notes label)
    QImage Picture;              // the card picture; null prints none
    double TopOffset = 0, LeftOffset = 0;  // inches, added to the layout's own margins
    QString DatePattern;         // the program's date pattern; empty keeps the layout's own
};

// Where a layout puts its labels, in millimetres of the (oriented) page.
struct TQslPageGeometry {
    double PageWidth = 0, PageHeight = 0;
    bool Landscape = false;
    double TopMargin = 0;
    std::vector<double> ColumnLefts;
    double Height = 0;  // of one label or card
    double Step = 0;    // from one row of labels to the next
    int Rows = 0;       // per page
    int PerPage() const { return Rows * int(ColumnLefts.size()); }
};

class TQslPrint {
public:
    static TQslPageGeometry Geometry(TQslLayout layout);
    static bool IsCard(TQslLayout layout);
    static bool IsAddressLabel(TQslLayout layout);
    // The position (mm) of the label or card that row index takes, offsets applied.
    static QPointF Origin(TQslLayout layout, int index, const TQslPrintOptions& options, int* page = nullptr);

    // Draws every row; returns the pages printed, 0 when the printer could not be opened.
    static int Print(QPrinter& printer, TQslLayout layout, const std::vector<TQslRow>& rows,
                     const TQslPrintOptions& options);
    // Sets the printer's paper for the layout (full page, no margins of its own).
    static void SetUpPrinter(QPrinter& printer, TQslLayout layout);
};

}  // namespace vexta
