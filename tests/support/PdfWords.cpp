#include "tests/support/PdfWords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace vexta::test {
namespace {

QString PdfToText(const QStringList& args)
{
    QProcess p;
    p.start("pdftotext", args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // U+FB00..U+FB06 (ff, fi, fl, ffi, ffl, long st, st) back to their letters.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text[i].unicode();
        if (c >= 0xFB00 && c <= 0xFB06)
            text.replace(i, 1, QString(text[i]).normalized(QString::NormalizationForm_KC));
    }
    return text;
}

}  // namespace

QString PdfText(const QString& pdfFile, bool layout)
{
    return layout ? PdfToText({"-layout", pdfFile, "-"}) : PdfToText({pdfFile, "-"});
}

std::vector<PdfWord> PdfWords(const QString& pdfFile, int* pages)
{
    if (pages)
        *pages = 0;
    const QString html = PdfToText({"-bbox", pdfFile, "-"});
    if (html.isEmpty())
        return {};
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
