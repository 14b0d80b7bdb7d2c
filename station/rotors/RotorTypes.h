// The rotator types reached through a port.
#pragma once

#include "station/rotors/RotorProtocol.h"

namespace vexta {

// Prosistel BigBoy: decimal heading + CR; it reports (heading - 110) in its own scale.
class TBigBoyRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    bool ClearBeforePoll() const override { return false; }
    std::optional<int> Receive(char byte, QByteArray& buffer) override;
};

// Corvane Tornel and M2 2800: decimal heading + CR; replies "A..=<degrees>" CR.
class TTornelRotor : public TRotorProtocol {
public:
    explicit TTornelRotor(bool m2) : m2_(m2) {}
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    bool ClearBeforePoll() const override { return false; }
    std::optional<int> Receive(char byte, QByteArray& buffer) override;
    static std::optional<int> ReadReply(const QByteArray& reply);

private:
    bool m2_;
};

// HyGain DCU-1, RotorEZ and Green Heron: "AP1hhh;AM1;" (with CR for the first two), polled with "AI1;".
class TDcuRotor : public TRotorProtocol {
public:
    explicit TDcuRotor(int type) : type_(type) {}
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) override;

private:
    int type_;
};

// Sartek: "P", one byte of the heading scaled to 255, CR; the command is sent twice.
class TSartekRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) override;
};

// Yaesu GS-232: "Mhhh" CR to turn, "C" CR to ask; the GS-232A answers "+0hhh", the GS-232B "AZ=hhh".
class TYaesuRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) override;
};

// TicRing: binary FF hi lo EE with the heading turned by 180; two-byte replies.
class TTicRingRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) override;
};

// Alfa Spid (Rot2Prog): 13-byte "W" command packets in the controller's resolution, which its replies
// (12 bytes, ended by a space) tell; one step per degree until a reply said otherwise.
class TAlfaSpidRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) override;
    int Steps() const { return steps_; }

private:
    int steps_ = 1;
};

}  // namespace vexta
