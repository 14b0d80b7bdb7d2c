#include "contest/ContestChecks.h"

#include "core/Modes.h"
#include "platform/MessageService.h"

#include <QFileInfo>

namespace vexta {

namespace {

bool InRange(QChar c, char low, char high)
{
    return c >= QLatin1Char(low) && c <= QLatin1Char(high);
}

}  // namespace

bool IsValidRst(const QString& report, int mode)
{
    if (report.size() < 2 || !InRange(report[0], '1', '5') || !InRange(report[1], '1', '9'))
        return false;
    if (mode == mdSSB)
        return true;
    return report.size() >= 3 && InRange(report[2], '1', '9');
}

int ContestRstProblem(const QString& sent, const QString& rcvd, int mode, QString& message)
{
    QString cut = sent;
    if (mode == mdCW || mode == mdRTTY)
        cut = sent.left(3);
    else if (mode == mdSSB)
        cut = sent.left(2);
    if (!IsValidRst(cut, mode)) {
        message = QStringLiteral("Invalid Sent RST");
        return 2;
    }
    if (!IsValidRst(rcvd, mode)) {
        message = QStringLiteral("Invalid Received RST");
        return 1;
    }
    message.clear();
    return 0;
}

int CheckContestRst(const QString& sent, const QString& rcvd, int mode)
{
    QString message;
    const int problem = ContestRstProblem(sent, rcvd, mode, message);
    if (problem != 0)
        ShowError(message);
    return problem;
}

std::uint8_t ContestModeFromText(const QString& text)
{
    // Both separators: names that came from the older program carry "\".
    const qsizetype slash = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    const QString name = slash >= 0 ? text.mid(slash + 1) : text;
    QString base = QFileInfo(name).completeBaseName();
    if (base.isEmpty())
        base = name;
    if (base.contains(QLatin1String("CW")))
        return mdCW;
    if (base.contains(QLatin1String("SSB")))
        return mdSSB;
    if (base.contains(QLatin1String("RTTY")))
        return mdRTTY;
    return 0;
}

}  // namespace vexta
