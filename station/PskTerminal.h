// The PSK terminal's rules: the base terminal driven by the digital engine's PSK modems (PSK31, PSK63,
// QPSK on either sideband), with the receive and transmit audio frequencies, the transmit lock and AFC.
// A transmission starts only on an audio frequency above 100 Hz, checked before the radio is keyed.
#pragma once

#include "station/DigitalTerminal.h"

#include <algorithm>

namespace vexta {

class TPskTerminal : public TDigitalTerminal {
    Q_OBJECT
public:
    static constexpr int kDefaultFrequency = 1500;

    TPskTerminal(IDigitalEngine& engine, TWindowRegistry& windows, QObject* parent = nullptr);

    static QStringList ModeNames() { return {"PSK31", "PSK63", "QPSK USB", "QPSK LSB"}; }
    void SetMode(int index);
    int ModeIndex() const { return mode_; }

    int ReceiveFrequency() const { return rxFrequency_; }
    int TransmitFrequency() const { return txFrequency_; }
    // A click on the engine's display moved the receive frequency.
    void FrequencyClicked(int hz);
    void SetLockTx(bool on);
    bool LockTx() const { return lockTx_; }
    void SetAfc(bool on, int range);
    bool Afc() const { return afc_; }
    int AfcRange() const { return afcRange_; }

    void LoadSettings();
    void SaveOwnSettings(TIniFile& ini) const override;
    void SendSetup() override;

    void ApplySquelch() override;
    void EndTransmit() override;
    bool CanTransmit() override;
    void StartTransmit() override;
    void UpdateReceiveLed() override;
    void AbortTransmit() override;
    void ReceiveAfterBuffer() override;
    int CallMode() const override { return mode_ == 1 ? 36 : 35; }
    void OnTransmitState(bool transmitting) override;
    // The signal quality shows as 1..99 (or -1, no audio).
    int ShownSignal(int level) const override { return level < 0 ? -1 : std::clamp(level, 1, 99); }

signals:
    void FrequenciesChanged();

private:
    int mode_ = 0;
    int rxFrequency_ = kDefaultFrequency;
    int txFrequency_ = kDefaultFrequency;
    bool lockTx_ = false;
    bool afc_ = true;
    int afcRange_ = 100;
    bool endSent_ = false;
};

}  // namespace vexta
