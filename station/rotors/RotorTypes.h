// The rotator types reached through a port.
#pragma once

#include "station/rotors/RotorProtocol.h"

namespace vexta {

// Prosistel (the BigBoy and every controller of the D series): STX "AG" heading CR to turn, STX "A?" CR
// to ask; the answer STX "A,?,290,R" CR. A bare number CR, an older BigBoy's, is (heading - 110) in its
// own scale.
class TBigBoyRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    bool ClearBeforePoll() const override { return false; }
    std::optional<int> Receive(char byte, QByteArray& buffer) override;
};

// Corvane Tornel: decimal heading + CR. M2's RC2800: "A" heading CR to turn, "A" CR to ask. Both reply
// "A=<degrees> ..." or "A P=<degrees> ..." ended by CR or LF; "A ERR=<n>" is an error, no heading.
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

// The HyGain DCU command set (DCU-1, DCU-2, DCU-3, ERC), RotorEZ and Green Heron RT-21: "AP1hhh;AM1;",
// polled with "AI1;"; each controller answers in a form of its own (see Receive).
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

// Alfa Spid (Rot2Prog, MD-01, MD-02): 13-byte "W" command packets in the controller's resolution (steps
// per degree: 1, 2, 4, 10 at 0.1 degree), which its replies (12 bytes, ended by a space) tell; one step per
// degree until a reply said otherwise.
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
