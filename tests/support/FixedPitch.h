#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace vexta::test {

// Whether a text in the font lines up in columns: every glyph as wide as the next. fontconfig's
// monospace mark is not asked, as some monospaced families (Noto Sans Mono) do not carry it and Qt
// then reports them as not of fixed pitch.
inline bool ShowsInColumns(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QLatin1Char('W'));
    for (const QChar c : QStringLiteral("il.1 M0m"))
        if (metrics.horizontalAdvance(c) != width)
            return false;
    return true;
}

}  // namespace vexta::test
