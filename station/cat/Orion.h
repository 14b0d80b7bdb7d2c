// TenTec Orion: ASCII commands ending CR. The frequency reply "@AF..." is followed by a question for the
// mode ("@RMM..."), which goes out with the next reading.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TOrionProtocol : public TCatProtocol {
public:
    TOrionProtocol() : TCatProtocol(rpOrion) {}

    bool FrameComplete(const QByteArray& buffer) const override { return buffer.endsWith('\r'); }
    QByteArray PollCommand() const override { return "?AF\r"; }
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override { return on ? "*TK\r" : "*TU\r"; }
};

}  // namespace vexta
