// The Yaesu BCD family (FT-847, FT-897): five-byte commands with the frequency as BCD, most significant
// byte first; the frequency-and-mode reply is five bytes.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TYaesuBcdProtocol : public TCatProtocol {
public:
    explicit TYaesuBcdProtocol(int code) : TCatProtocol(code) {}

    int MaxFrame() const override { return 5; }
    bool FixedLength() const override { return true; }
    bool FrameComplete(const QByteArray& buffer) const override { return buffer.size() >= 5; }
    QByteArray PollCommand() const override { return Bytes({0x00, 0x00, 0x00, 0x00, 0x03}); }
    // CAT on and off: the FT-847 takes no other command before its CAT ON.
    QByteArray OpenCommand() const override;
    QByteArray CloseCommand() const override;
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray SplitOffCommand() const override;
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override;
};

}  // namespace vexta
