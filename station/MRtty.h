// The RTTY terminal "Rtty   <Ctrl-Y>": the digital terminal with the RTTY modem's mark, shift and baud
// and its AFC, reverse and squelch switches.
#pragma once

#include "station/DigitalForm.h"
#include "station/RttyTerminal.h"

class QComboBox;

namespace vexta {

class TMRTTY : public TDigitalForm {
    Q_OBJECT
public:
    TMRTTY(std::shared_ptr<IDigitalEngine> engine, TWindowRegistry& windows = Windows(), QWidget* parent = nullptr);

    TRttyTerminal& Rtty() { return static_cast<TRttyTerminal&>(*terminal_); }
    QComboBox* MarkBox() const { return mark_; }
    QComboBox* ShiftBox() const { return shift_; }
    QComboBox* BaudBox() const { return baud_; }
    // fldigi's own baud and shift, and whether the boxes reach them.
    QLabel* EngineRttyLabel() const { return engineRtty_; }

protected:
    void TypeKey(QChar c) override { Rtty().TypeKey(c); }
    bool MacroCharAllowed(QChar c) const override { return TRttyTerminal::MacroTypable(c); }
    void TickByKind() override { Rtty().Tick(); }
    QString MacroEditTitle(int n) const override { return "Edit Macro #" + QString::number(n); }

private:
    void ShowParameters();
    void ShowSwitches();
    void ShowEngineRtty();
    void ParametersChosen();
    QComboBox *mark_, *shift_, *baud_;
    QPushButton *afc_, *rev_, *sql_;
    QLabel* engineRtty_ = nullptr;
    bool showing_ = false;
};

}  // namespace vexta
