#include "cluster/SpotText.h"

#include "core/TextUtils.h"
#include "core/TimeUtils.h"

#include <cmath>
#include <limits>

namespace vexta {

namespace {

// Blanks up to the 1-based column before `column`, never cutting.
void PadTo(QString& text, int column)
{
    if (text.size() < column - 1)
        text += QString(column - 1 - text.size(), u' ');
}

}  // namespace

QString LocalSpotLine(const QString& text, const QDateTime& utc)
{
    int pos = 4;
    const QString call = NextField(text, u' ', pos);
    QString freq = NextField(text, u' ', pos);
    const QString word = NextField(text, u' ', pos);
    if (!freq.contains(u'.'))
        freq += QLatin1String(".0");

    QString line = QStringLiteral("DX de LOCAL:    ");
    line += freq.rightJustified(8, u' ');
    line += QLatin1String("  ");
    line += call;
    PadTo(line, 40);
    line += word;
    PadTo(line, 71);
    line += TimeToHHMM(utc) + u'Z';
    return line;
}

QString SpotFreqHz(const QString& kHzText)
{
    double kHz = 0;
    if (!IsDecimal(kHzText) || !TryStrToFloat(kHzText, kHz) || !std::isfinite(kHz) || kHz <= 0)
        return QString();
    const double hz = std::round(kHz * 1000.0);
    if (hz >= double(std::numeric_limits<qint64>::max()))
        return QString();
    return QString::number(qint64(hz));
}

}  // namespace vexta
