#include "station/RttyTerminal.h"

#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "station/DigitalEngine.h"

namespace vexta {

TRttyTerminal::TRttyTerminal(IDigitalEngine& engine, TWindowRegistry& windows, QObject* parent)
    : TDigitalTerminal(3, engine, windows, parent)
{
    LoadSettings();
    LoadMacros();
    connect(&engine_, &IDigitalEngine::SwitchesChanged, this, [this](bool afc, bool sql, bool rev) {
        if (shown_)
            ShowSwitches(afc, sql, rev);
    });
    connect(&engine_, &IDigitalEngine::RttySettingsShown, this, [this](const QString& text) {
        engineRtty_ = text;
        emit EngineRttySettingsShown();
    });
}

void TRttyTerminal::LoadSettings()
{
    TIniFile ini(SettingsFileName());
    mark_ = std::clamp(ini.ReadInteger("RTTY", "Mark", kDefaultMark), 0, int(kMarks.size()) - 1);
    shift_ = std::clamp(ini.ReadInteger("RTTY", "Shift", kDefaultShift), 0, int(kShifts.size()) - 1);
    baud_ = std::clamp(ini.ReadInteger("RTTY", "Baud", kDefaultBaud), 0, int(kBauds.size()) - 1);
    LoadOptions();
}

void TRttyTerminal::SaveOwnSettings(TIniFile& ini) const
{
    ini.WriteInteger("RTTY", "Mark", mark_);
    ini.WriteInteger("RTTY", "Shift", shift_);
    ini.WriteInteger("RTTY", "Baud", baud_);
}

void TRttyTerminal::SetParameters(int markIndex, int shiftIndex, int baudIndex)
{
    const int shift = std::clamp(shiftIndex, 0, int(kShifts.size()) - 1);
    const int baud = std::clamp(baudIndex, 0, int(kBauds.size()) - 1);
    const bool shiftOrBaud = shift != shift_ || baud != baud_;
    mark_ = std::clamp(markIndex, 0, int(kMarks.size()) - 1);
    shift_ = shift;
    baud_ = baud;
    // An engine not answering yet gets them with the set-up.
    if (!engine_.Running())
        return;
    engine_.SetRtty(MarkHz(), kShifts[size_t(shift_)], Baud());
    if (shiftOrBaud && !engine_.CanSetRttyShiftAndBaud())
        emit EngineNote("This fldigi keeps its own shift and baud: set them in fldigi (Configure > Modems > RTTY)");
}

void TRttyTerminal::ShowDefaults()
{
    mark_ = kDefaultMark;
    shift_ = kDefaultShift;
    baud_ = kDefaultBaud;
}

void TRttyTerminal::SetSwitches(bool afc, bool sql, bool rev)
{
    if (afc != Afc)
        engine_.SetAfc(afc, 0);
    if (sql != Sql)
        engine_.SetSquelch(sql, Squelch());
    if (rev != Rev)
        engine_.SetReverse(rev);
    Afc = afc;
    Sql = sql;
    Rev = rev;
}

void TRttyTerminal::ShowSwitches(bool afc, bool sql, bool rev)
{
    if (afc == Afc && sql == Sql && rev == Rev)
        return;
    Afc = afc;
    Sql = sql;
    Rev = rev;
    emit SwitchesShown();
}

bool TRttyTerminal::Typable(QChar c)
{
    const QChar u = c.toUpper();
    return u == ' ' || u == '\r' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           QStringLiteral("-?:$!&#().,;/\"").contains(u);
}

bool TRttyTerminal::MacroTypable(QChar c)
{
    return Typable(c) || QStringLiteral("@%\\|").contains(c);
}

void TRttyTerminal::TypeKey(QChar c)
{
    if (Typable(c))
        KeyTyped(c.toUpper());
}

void TRttyTerminal::SendSetup()
{
    engine_.SetOwnCall(MyCall);
    engine_.SetModem("RTTY");
    engine_.SetReverse(Rev);
    SetParameters(mark_, shift_, baud_);
    engine_.SetSquelchLevel(Squelch());
}

void TRttyTerminal::ToReceive()
{
    if (receiveSent_)
        return;
    receiveSent_ = true;
    engine_.Receive();
}

void TRttyTerminal::Tick()
{
    if (engine_.Running() && state_ == Draining && TxBufferCount() == 0) {
        // The identification goes into the transmit text before the return to receive; PTT stays on
        // until the engine has sent it.
        if (CwIdDown)
            SendCwId();
        ToReceive();
        if (!AwaitingCwId())
            SetDigitalPtt(false);
    }
    TDigitalTerminal::Tick();
}

void TRttyTerminal::OnTransmitState(bool transmitting)
{
    if (!transmitting) {
        state_ = Receive;
        EngineInReceive();
        SetDigitalPtt(false);
        if (CwIdDown) {
            CwIdDown = false;
            emit CwIdReleased();
        }
    } else if (state_ != Draining) {
        state_ = Transmitting;  // a drain the operator asked for is not undone by a late report
    }
    emit DisplayChanged();
}

void TRttyTerminal::ApplySquelch()
{
    engine_.SetSquelch(Sql, Squelch());
}

void TRttyTerminal::EndTransmit()
{
    TDigitalTerminal::EndTransmit();
    ToReceive();
    state_ = Receive;
}

void TRttyTerminal::StartTransmit()
{
    receiveSent_ = false;
    engine_.Transmit();
    TDigitalTerminal::StartTransmit();
}

void TRttyTerminal::UpdateReceiveLed()
{
    emit LedChanged(Sql && squelchBar_ >= signal_ ? QColor(0, 128, 0) : QColor(0, 255, 0));
}

void TRttyTerminal::AbortTransmit()
{
    TDigitalTerminal::AbortTransmit();
    engine_.AbortTransmit();
    receiveSent_ = true;
    state_ = Receive;
}

}  // namespace vexta
