// The RTTY terminal's rules: the base terminal driven by the digital engine's RTTY modem, with mark,
// shift and baud, the AFC, squelch and reverse switches, and the typing filter of the five-bit code.
#pragma once

#include "station/DigitalTerminal.h"

#include <array>

namespace vexta {

class TRttyTerminal : public TDigitalTerminal {
    Q_OBJECT
public:
    static constexpr std::array<int, 8> kMarks{915, 1000, 1170, 1275, 1445, 1700, 2000, 2125};
    static constexpr std::array<int, 10> kShifts{23, 85, 160, 170, 182, 200, 240, 350, 425, 850};
    static constexpr std::array<int, 4> kBauds{4545, 6000, 7500, 10000};  // hundredths
    static constexpr int kDefaultMark = 7, kDefaultShift = 3, kDefaultBaud = 0;

    TRttyTerminal(IDigitalEngine& engine, TWindowRegistry& windows, QObject* parent = nullptr);

    int MarkIndex() const { return mark_; }
    int ShiftIndex() const { return shift_; }
    int BaudIndex() const { return baud_; }
    int MarkHz() const { return kMarks[size_t(mark_)]; }
    int SpaceHz() const { return MarkHz() + kShifts[size_t(shift_)]; }
    double Baud() const { return kBauds[size_t(baud_)] / 100.0; }
    static QStringList BaudNames() { return {"45.45", "60", "75", "100"}; }
    // Choosing a mark, a shift or a baud: the engine follows.
    void SetParameters(int markIndex, int shiftIndex, int baudIndex);
    // "Set &Defaults": mark 2125, shift 170, baud 45.45 are shown; the engine is not told.
    void ShowDefaults();

    bool Afc = false, Sql = false, Rev = false;
    // The switch buttons: the engine follows.
    void SetSwitches(bool afc, bool sql, bool rev);
    // The engine's report of its switches: the buttons follow.
    void ShowSwitches(bool afc, bool sql, bool rev);
    // Baud and shift as the engine shows them ("45 /170"); empty until it has.
    const QString& EngineRttySettings() const { return engineRtty_; }

    // Typed keys: upper-cased; only space, digits, A..Z, - ? : $ ! & # ( ) . , ; / " and CR pass.
    static bool Typable(QChar c);
    // What the macro editor accepts beyond those: @ % \ |.
    static bool MacroTypable(QChar c);
    void TypeKey(QChar c);

    void LoadSettings();
    void SaveOwnSettings(TIniFile& ini) const override;
    // The engine gets the RTTY modem and the parameters.
    void SendSetup() override;
    void Tick();

    void ApplySquelch() override;
    void EndTransmit() override;
    void StartTransmit() override;
    void UpdateReceiveLed() override;
    void AbortTransmit() override;
    void ReceiveAfterBuffer() override { ToReceive(); }
    void OnTransmitState(bool transmitting) override;

signals:
    void SwitchesShown();
    void EngineRttySettingsShown();

private:
    void ToReceive();

    int mark_ = kDefaultMark, shift_ = kDefaultShift, baud_ = kDefaultBaud;
    QString engineRtty_;
    bool receiveSent_ = false;  // the engine was told to go back to receive in this transmission
};

}  // namespace vexta
