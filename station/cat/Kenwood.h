// Kenwood: ASCII commands ending ";". The "IF" reply carries frequency, mode and the VFO in use; a tune
// goes to the VFO the last reply showed. Packet and the sound-card modes go out on USB with the data
// mode on ("DA1", the TS-590 and its kin; radios without it refuse that command alone), and the data mode
// is switched off again at the next tune to another mode.
#pragma once

#include "station/cat/CatProtocol.h"

namespace vexta {

class TKenwoodProtocol : public TCatProtocol {
public:
    TKenwoodProtocol() : TCatProtocol(rpKenwood) {}

    bool FrameComplete(const QByteArray& buffer) const override { return buffer.endsWith(';'); }
    QByteArray PollCommand() const override { return "IF;"; }
    TCatResult ParseReply(const QByteArray& frame, TRadioData& data) override;
    QByteArray ModeCommand(int mode) const override;
    QByteArray FrequencyCommand(const QString& freqHz) const override;
    QByteArray PttCommand(bool on) const override { return on ? "TX;" : "RX;"; }

    bool VfoB() const { return vfoB_; }

private:
    bool vfoB_ = false;
    mutable bool dataOn_ = false;  // we switched the data mode on
};

}  // namespace vexta
