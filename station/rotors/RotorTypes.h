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
    std::optional<int> Receive(char byte, QByteArray& buffer) const override;
};

// Corvane Tornel and M2 2800: decimal heading + CR; replies "A..=<degrees>" CR.
class TTornelRotor : public TRotorProtocol {
public:
    explicit TTornelRotor(bool m2) : m2_(m2) {}
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    bool ClearBeforePoll() const override { return false; }
    std::optional<int> Receive(char byte, QByteArray& buffer) const override;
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
    std::optional<int> Receive(char byte, QByteArray& buffer) const override;

private:
    int type_;
};

// Sartek: "P", one byte of the heading scaled to 255, CR; the command is sent twice.
class TSartekRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) const override;
};

// Yaesu GS-232: "Mhhh" CR to turn, "C" CR to ask.
class TYaesuRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) const override;
};

// TicRing: binary FF hi lo EE with the heading turned by 180; two-byte replies.
class TTicRingRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) const override;
};

// Alfa Spid: "W" command blocks, replies ended by a space.
class TAlfaSpidRotor : public TRotorProtocol {
public:
    QByteArray Command(int h) const override;
    QByteArray Poll(bool headingShown) const override;
    std::optional<int> Receive(char byte, QByteArray& buffer) const override;
};

}  // namespace vexta
