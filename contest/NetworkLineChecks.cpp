/*
 * Validates the QSO text of a line before any of it is stored. The text is parsed into a scratch
 * TContestData, then the serial, call, band, mode, Sync and zone are checked in that order. The
 * first failure stops the checks and leaves its reason in why. The caller's data is written only
 * when every check passes.
 */
#include "contest/NetworkLineChecks.h"

#include "contest/ContestQsoText.h"
#include "core/Bands.h"
#include "core/Calls.h"
#include "core/TextUtils.h"

#include <QRegularExpression>

namespace vexta {

namespace {

constexpr qsizetype kSyncWidth = 20, kCallWidth = 12;

}  // namespace

int SyncPosition(const QString& sync)
{
    // The position is one or two digits, then "-", up to nine digits, and optionally "." with up
    // to eight more.
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,2})-[0-9]{1,9}(\\.[0-9]{1,8})?$"));
    if (sync.size() > kSyncWidth)
        return 0;
    const QRegularExpressionMatch match = shape.match(sync);
    // For example, "12-46000.5" gives 12. "0-1" gives 0, which IsNetworkSync rejects just like a
    // non-match.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool IsNetworkSync(const QString& sync, int positions)
{
    const int position = SyncPosition(sync);
    // A Sync that is well formed is still refused when its position is above the network's count:
    // "30-1" with 25 positions fails.
    return position >= 1 && position <= positions;
}

bool IsNetworkCall(const QString& call)
{
    if (call.size() > kCallWidth || !LooksLikeCall(call))
        return false;
    // Lower case is refused here, whatever LooksLikeCall allows.
    for (QChar c : call)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/'))
            return false;
    return true;
}

bool CheckNetworkQso(const QString& line, int positions, TContestData& data, QString& why)
{
    TContestData d;
    // The line is parsed into a cleared scratch copy, so a failing line leaves data untouched.
    ClearContestData(d);
    if (!ParseNetworkQso(d, line)) {
        why = QStringLiteral("the QSO text does not read");
        return false;
    }
    if (d.Qso < 0) {
        why = QStringLiteral("the serial %1 is outside its field").arg(d.Qso);
        return false;
    }
    if (!IsNetworkCall(d.Call)) {
        // Quoted values in reasons are cut to 40 characters, so an overlong field cannot swell the
        // message.
        why = QStringLiteral("\"%1\" is not a call").arg(d.Call.left(40));
        return false;
    }
    if (d.Band == bcNone || BandCodeToNumberText(d.Band).isEmpty()) {
        why = QStringLiteral("the band is not one of the log's");
        return false;
    }
    if (d.Mode == 0) {
        why = QStringLiteral("the mode is not one of the log's");
        return false;
    }
    if (!IsNetworkSync(d.Sync, positions)) {
        why = QStringLiteral("\"%1\" is not the Sync of a position").arg(d.Sync.left(40));
        return false;
    }
    // The zone is a number in the log: a text there would make every write of the row fail.
    if (const QString zone = d.Zone.trimmed(); !zone.isEmpty()) {
        int value = 0;
        // One leading "-" is allowed. The rest must be an integer that ReadFieldNumber also
        // accepts.
        if (!IsInteger(zone.startsWith(u'-') ? zone.mid(1) : zone) || !ReadFieldNumber(zone, 16, value)) {
            why = QStringLiteral("the zone \"%1\" is not a number of its field").arg(zone.left(40));
            return false;
        }
    }
    data = std::move(d);
    return true;
}

}  // namespace vexta
