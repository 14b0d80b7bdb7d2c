// The words of a PDF with their places, read back with pdftotext -bbox (poppler-utils), for tests that
// check what a print-out shows and where. Typographic ligatures that a font puts in ("fi" as U+FB01)
// are read back as their letters, so a check does not depend on the fonts the machine has.
#pragma once

#include <QString>

#include <vector>

namespace vexta::test {

struct PdfWord {
    int Page = 0;  // 0-based
    double Left = 0, Top = 0, Right = 0, Bottom = 0;  // millimetres from the page's top left corner
    QString Text;
};

// Every word of the file in reading order (pages: how many the file has); empty when pdftotext fails.
std::vector<PdfWord> PdfWords(const QString& pdfFile, int* pages = nullptr);
// The text of the file as pdftotext reads it (with -layout when asked); empty when pdftotext fails.
QString PdfText(const QString& pdfFile, bool layout = true);
// The first word with that text (nullptr when none).
const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text, int page = -1);

}  // namespace vexta::test
