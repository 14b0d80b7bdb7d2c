// Printing and print preview.
//
// A print job is a function that paints onto a printer; the program shows it in Qt's print preview,
// from which the user prints. Tests replace the preview with their own handler and print to PDF.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace vexta {

using TPrintJob = std::function<void(QPrinter&)>;
using TPreviewHandler = std::function<void(const QString& title, const TPrintJob& job)>;

// Shows the job in the print preview (modal); the user prints from there.
void PrintWithPreview(const QString& title, const TPrintJob& job, QWidget* parent = nullptr);

// Replaces the preview (nullptr restores Qt's dialog); the caller keeps what it installs alive.
void SetPreviewHandler(TPreviewHandler handler);

// Prints text lines onto the printer's pages, long lines wrapped, each page footed
// "Page n of total". Returns the number of pages; 0 when the printer could not be opened.
int PrintTextPages(QPrinter& printer, const QStringList& lines, const QFont& font);

// The footer of a page.
QString PageFooter(int page, int total);
// Draws it centred on the bottom line of the page rectangle, in the painter's font.
void DrawPageFooter(QPainter& painter, const QRectF& page, int pageNo, int total);

}  // namespace vexta
