// The PSK terminal "PSK  <Ctrl-Y>": the digital terminal with the PSK modes, the receive and transmit
// audio frequencies, the transmit lock and AFC.
#pragma once

#include "station/DigitalForm.h"
#include "station/PskTerminal.h"

class QComboBox;
class QSpinBox;

namespace vexta {

class TPSK : public TDigitalForm {
    Q_OBJECT
public:
    TPSK(std::shared_ptr<IDigitalEngine> engine, TWindowRegistry& windows = Windows(), QWidget* parent = nullptr);

    TPskTerminal& Psk() { return static_cast<TPskTerminal&>(*terminal_); }
    QLabel* RxFrequencyDisplay() const { return rx_; }
    QLabel* TxFrequencyDisplay() const { return tx_; }

protected:
    QString MacroEditTitle(int n) const override { return "Edit PSK Macro #" + QString::number(n); }

private:
    void ShowFrequencies();
    QComboBox* mode_;
    QLabel *rx_, *tx_;
    QPushButton *lock_, *afc_;
    QSpinBox* afcRange_;
};

}  // namespace vexta
