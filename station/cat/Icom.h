// Icom CI-V: binary frames FE FE <to> <from> <command> ... FD on a bus shared by every unit. Each reading
// takes two exchanges: the frequency, then the mode, and only then a report.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TIcomProtocol : public TCatProtocol {
public:
    explicit TIcomProtocol(int address) : TCatProtocol(rpIcom), address_(char(address)) {}

    bool FrameComplete(const QByteArray& buffer) const override;
    QByteArray PollCommand() const override;
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray SplitOffCommand() const override;
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override;

private:
    QByteArray Frame(const QByteArray& body) const;
    char address_;
};

}  // namespace vexta
