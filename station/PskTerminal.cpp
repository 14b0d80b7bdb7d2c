#include "station/PskTerminal.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "station/DigitalEngine.h"

namespace vexta {

namespace {

// The engine's modem of each entry of the mode list, and whether it runs on the lower sideband.
struct TPskModem {
    const char* name;
    bool reverse;
};
constexpr TPskModem kModems[] = {{"BPSK31", false}, {"BPSK63", false}, {"QPSK31", false}, {"QPSK31", true}};

}  // namespace

TPskTerminal::TPskTerminal(IDigitalEngine& engine, TWindowRegistry& windows, QObject* parent)
    : TDigitalTerminal(10, engine, windows, parent)
{
    LoadSettings();
    LoadMacros();
    connect(&engine_, &IDigitalEngine::CarrierMoved, this, [this](int hz) {
        if (shown_)
            FrequencyClicked(hz);
    });
}

void TPskTerminal::LoadSettings()
{
    TIniFile ini(SettingsFileName());
    afcRange_ = std::clamp(ini.ReadInteger("PSK", "AFCRange", 100), 0, 1000);
    afc_ = ini.ReadBool("PSK", "AFC", true);
    LoadOptions();
}

void TPskTerminal::SaveOwnSettings(TIniFile& ini) const
{
    ini.WriteInteger("PSK", "AFCRange", afcRange_);
    ini.WriteBool("PSK", "AFC", afc_);
}

void TPskTerminal::SetMode(int index)
{
    mode_ = std::clamp(index, 0, 3);
    if (!engine_.Running())
        return;  // sent with the set-up once the engine answers
    engine_.SetModem(kModems[mode_].name);
    engine_.SetReverse(kModems[mode_].reverse);
}

void TPskTerminal::SendSetup()
{
    engine_.SetOwnCall(MyCall);
    SetMode(mode_);
    engine_.SetCarrier(rxFrequency_);
    engine_.SetTxLock(lockTx_);
    engine_.SetAfc(afc_, afcRange_);
    squelch_ = std::clamp(squelch_, 1, 99);
    engine_.SetSquelchLevel(squelch_);
}

void TPskTerminal::FrequencyClicked(int hz)
{
    if (hz < 100 || hz > 5000) {
        emit Message("Audio frequency must be between 100 Hz and 5000 Hz");
        return;
    }
    rxFrequency_ = hz;
    if (engine_.Carrier() != hz)
        engine_.SetCarrier(hz);
    emit FrequenciesChanged();
}

void TPskTerminal::SetLockTx(bool on)
{
    lockTx_ = on;
    engine_.SetTxLock(on);
}

void TPskTerminal::SetAfc(bool on, int range)
{
    afc_ = on;
    afcRange_ = std::clamp(range, 0, 1000);
    engine_.SetAfc(on, on ? afcRange_ : 0);
}

void TPskTerminal::OnTransmitState(bool transmitting)
{
    if (transmitting) {
        if (state_ != Draining)
            state_ = Transmitting;  // a drain the operator asked for is not undone by a late report
    } else if (state_ != Receive) {
        EngineInReceive();
        returnCountdown_ = kReturnTicks;  // back to receive 600 ms later
    }
    emit DisplayChanged();
}

void TPskTerminal::ApplySquelch()
{
    // The engine takes 1..99; the wheel is put back into that range.
    if (squelch_ < 1 || squelch_ > 99)
        squelch_ = std::clamp(squelch_, 1, 99);
    engine_.SetSquelchLevel(squelch_);
}

void TPskTerminal::EndTransmit()
{
    TDigitalTerminal::EndTransmit();
    ReceiveAfterBuffer();
}

void TPskTerminal::ReceiveAfterBuffer()
{
    if (!endSent_) {
        endSent_ = true;
        engine_.EndAfterBuffer();
    }
}

bool TPskTerminal::CanTransmit()
{
    if (rxFrequency_ < 101) {
        emit Message("Audio frequency must be greater than 100 Hz");
        return false;
    }
    return true;
}

void TPskTerminal::StartTransmit()
{
    if (!lockTx_)
        txFrequency_ = rxFrequency_;
    emit FrequenciesChanged();
    endSent_ = false;
    engine_.Transmit();
    TDigitalTerminal::StartTransmit();
}

void TPskTerminal::UpdateReceiveLed()
{
    emit LedChanged(squelchBar_ < signal_ ? QColor(0, 255, 0) : QColor(0, 128, 0));
}

void TPskTerminal::AbortTransmit()
{
    TDigitalTerminal::AbortTransmit();
    engine_.AbortTransmit();
    endSent_ = true;
}

}  // namespace vexta
