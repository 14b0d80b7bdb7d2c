// Icom CI-V: binary frames FE FE <to> <from> <command> ... FD on a bus shared by every unit. Each reading
// takes two exchanges: the frequency, then the mode, and only then a report.
//
// Frequencies travel in five BCD bytes, least significant first, on every radio but the oldest: the
// IC-731 and IC-735 (address 04), the IC-820H (42) and the IC-821H (4C) take four. The length a radio
// uses in its own frequency reports is the one it is sent from then on (TenTec's Omni VI, also at 04,
// reports five); until it has sent one, its address says.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TIcomProtocol : public TCatProtocol {
public:
    explicit TIcomProtocol(int address);

    bool FrameComplete(const QByteArray& buffer) const override;
    QByteArray PollCommand() const override;
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray SplitOffCommand() const override;
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override;

    // The frequency bytes of the tune command now: 4 or 5.
    int FrequencyBytes() const { return freqBytes_; }
    static int DefaultFrequencyBytes(int address);

private:
    QByteArray Frame(const QByteArray& body) const;
    char address_;
    int freqBytes_;
};

}  // namespace vexta
