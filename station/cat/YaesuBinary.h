// The Yaesu binary family (FT-1000D, FT-1000MP, FT-840, FT-890, FT-920, FT-990): five-byte commands,
// the parameter bytes first and the opcode last; the status reply is a block of fixed length whose
// length, layout and mode bytes depend on the model.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TYaesuBinaryProtocol : public TCatProtocol {
public:
    explicit TYaesuBinaryProtocol(int code) : TCatProtocol(code) {}

    int FrameLength() const;
    qint64 HighestHz() const;
    int MaxFrame() const override { return FrameLength(); }
    bool FixedLength() const override { return true; }
    bool FrameComplete(const QByteArray& buffer) const override { return buffer.size() >= FrameLength(); }
    QByteArray PollCommand() const override;
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray SplitOffCommand() const override;
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override;
};

}  // namespace vexta
