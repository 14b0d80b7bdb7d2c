#include "tests/support/PdfWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace vexta::test {

std::vector<PdfWord> PdfWords(const QString& pdfFile, int* pages)
{
    if (pages)
        *pages = 0;
    QProcess p;
    p.start("pdftotext", {"-bbox", pdfFile, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<PdfWord> words;
    static const QRegularExpression pageOrWord(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    int page = -1;
    constexpr double mm = 25.4 / 72.0;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                         m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm,
                         QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText()});
    }
    if (pages)
        *pages = page + 1;
    return words;
}

const PdfWord* FindWord(const std::vector<PdfWord>& words, const QString& text, int page)
{
    for (const PdfWord& w : words) {
        if (w.Text == text && (page < 0 || w.Page == page))
            return &w;
    }
    return nullptr;
}

}  // namespace vexta::test
