/*
 * Keeps a contest's ten function-key messages and four role numbers in the settings file, in the
 * section named after the contest. Load sets that section's name, and Save writes back to it, so
 * Save fails until Load has run with a non-empty name.
 */
#include "contest/ContestMessages.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"

#include <algorithm>

namespace vexta {

QString TContestMessages::MessageKey(int n)
{
    // Messages 1..5 map to "Message1".."Message5" and 6..10 to "MessageAlt1".."MessageAlt5"; for
    // example, 7 gives "MessageAlt2".
    return n <= 5 ? QStringLiteral("Message%1").arg(n) : QStringLiteral("MessageAlt%1").arg(n - 5);
}

const char* TContestMessages::RoleKey(TRole role)
{
    // The keys are indexed by TRole, so their order must match the enum's order.
    static const char* const keys[] = {"CQMsgNum", "ExchgMsgNum", "TUMsgNum", "CallMsgNum"};
    return keys[role];
}

void TContestMessages::Load(const QString& contestName)
{
    contest_ = contestName;
    TIniFile ini(SettingsFileName());
    for (int n = 1; n <= 10; ++n)
        messages_[size_t(n - 1)] = ini.ReadString(contest_, MessageKey(n), "");
    for (int r = rlCq; r <= rlCall; ++r)
        SetRole(TRole(r), ini.ReadInteger(contest_, RoleKey(TRole(r)), 0));
}

bool TContestMessages::Save(QString* error)
{
    if (contest_.isEmpty()) {
        if (error)
            *error = QStringLiteral("No contest to keep the messages for");
        return false;
    }
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    for (int n = 1; n <= 10; ++n)
        ini.WriteString(contest_, MessageKey(n), messages_[size_t(n - 1)]);
    for (int r = rlCq; r <= rlCall; ++r)
        ini.WriteInteger(contest_, RoleKey(TRole(r)), roles_[size_t(r)]);
    if (!ini.Commit()) {
        if (error)
            *error = ini.LastError();
        return false;
    }
    return true;
}

QString TContestMessages::GetMessage(int n) const
{
    return n >= 1 && n <= 10 ? messages_[size_t(n - 1)] : QString();
}

void TContestMessages::SetMessage(int n, const QString& text)
{
    if (n >= 1 && n <= 10)
        messages_[size_t(n - 1)] = text;
}

void TContestMessages::SetRole(TRole role, int message)
{
    // A role outside 0..5 becomes 0 (none), so a bad stored value, such as 6, loads as no message.
    roles_[size_t(role)] = message >= 0 && message <= 5 ? message : 0;
}

}  // namespace vexta
