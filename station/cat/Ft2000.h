// The FT-2000: Kenwood-like ASCII commands ending ";" with its own "IF" layout; a radio that reports
// split is switched back to simplex.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TFt2000Protocol : public TCatProtocol {
public:
    TFt2000Protocol() : TCatProtocol(rpFt2000) {}

    bool FrameComplete(const QByteArray& buffer) const override { return buffer.endsWith(';'); }
    QByteArray PollCommand() const override { return "IF;"; }
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray SplitOffCommand() const override { return "FT0;"; }
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override { return on ? "TX1;" : "TX0;"; }
};

}  // namespace vexta
