// The function-key messages of a contest and their roles in CQ and S&P operation, kept in the INI
// section named after the contest: "Message1".."Message5" (F1..F5), "MessageAlt1".."MessageAlt5"
// (Ctrl+F1..Ctrl+F5, messages 6..10), and the roles "CQMsgNum", "ExchgMsgNum", "TUMsgNum",
// "CallMsgNum" (0 none, 1..5 the F-key message).
#pragma once

#include <QString>

#include <array>

namespace vexta {

class TContestMessages {
public:
    enum TRole { rlCq, rlExchange, rlTu, rlCall };

    // Reads the ten messages and four roles of a contest.
    void Load(const QString& contestName);
    // Writes them back to the same section; false with the reason when the file was not written.
    bool Save(QString* error = nullptr);
    const QString& ContestName() const { return contest_; }

    // Message n (1..10), empty otherwise.
    QString GetMessage(int n) const;
    void SetMessage(int n, const QString& text);
    // 0..5.
    int Role(TRole role) const { return roles_[size_t(role)]; }
    void SetRole(TRole role, int message);
    int CqMessageNumber() const { return Role(rlCq); }
    int ExchangeMessageNumber() const { return Role(rlExchange); }
    int TuMessageNumber() const { return Role(rlTu); }
    int CallMessageNumber() const { return Role(rlCall); }

    static QString MessageKey(int n);  // "Message1" .. "MessageAlt5"
    static const char* RoleKey(TRole role);

private:
    QString contest_;
    std::array<QString, 10> messages_;
    std::array<int, 4> roles_{};
};

}  // namespace vexta
