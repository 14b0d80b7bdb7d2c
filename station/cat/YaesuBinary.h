// The Yaesu binary family (FT-1000D, FT-1000MP, FT-840, FT-890, FT-920, FT-990): five-byte commands,
// the parameter bytes first and the opcode last; the status reply is a block of fixed length whose
// length, layout and mode bytes depend on the model.
//
// The FT-990 answers by its ROM: ROM 1.3 with its two 16-byte operating records, ROM 1.2 with the whole
// 1492-byte status block (flags, channel number, the operating record, both VFOs and the 90 memories),
// which it also sends when asked for everything. Until the radio has answered once, a reply is read when
// the radio falls quiet and its length says which ROM it is; ROM 1.2 is then polled as hamlib polls it.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TYaesuBinaryProtocol : public TCatProtocol {
public:
    enum class TRom { Unknown, Rom12, Rom13 };
    static constexpr int kRom12Block = 1492;

    explicit TYaesuBinaryProtocol(int code) : TCatProtocol(code) {}

    int FrameLength() const;
    qint64 HighestHz() const;
    int MaxFrame() const override { return FrameLength(); }
    bool FixedLength() const override { return true; }
    bool FrameComplete(const QByteArray& buffer) const override { return buffer.size() >= FrameLength(); }
    bool CompleteWhenQuiet(const QByteArray& buffer) const override;
    TRom Ft990Rom() const { return rom_; }
    QByteArray PollCommand() const override;
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray SplitOffCommand() const override;
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override;

private:
    TRom rom_ = TRom::Unknown;
};

}  // namespace vexta
