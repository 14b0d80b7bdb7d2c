/*
 * Implements the terminal behind the RTTY and PSK windows. Macros are read from one text file per
 * button and expanded with the call, name, own call and exchange. Outgoing text collects in
 * queue_, and the periodic Tick flushes it to the shared engine while the state is not Receive.
 * Tick also steps a Receive, Transmitting, Draining state machine whose countdowns decide when the
 * PTT flag and the radio are released. Engine signals other than levels are acted on only between
 * Show and Close. Received characters feed the display, an optional capture file and a bounded
 * history, and clicked words fill the call and name fields.
 */
#include "station/DigitalTerminal.h"

#include "core/AppState.h"
#include "core/Calls.h"
#include "core/CommandCodes.h"
#include "core/ContestLinks.h"
#include "core/CountryInfo.h"
#include "core/KeyingLinks.h"
#include "core/Launch.h"
#include "core/ShowCountryInfo.h"
#include "core/WindowRegistry.h"
#include "platform/IniFile.h"
#include "platform/ProgramDir.h"
#include "platform/SafeFile.h"
#include "platform/UserFile.h"
#include "station/DigitalEngine.h"
#include "station/RadioControl.h"

#include <QTextStream>

namespace vexta {

namespace {

// Accepts CR, LF and printable characters from space upward except DEL, so ReceiveChar drops every
// other control character before capture, history or display.
bool Printable(QChar c)
{
    return c == '\r' || c == '\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.isPrint());
}

// ASCII letters, digits and the slash only, so a portable call such as "DL1ABC/P" stays one word
// for PickWord while punctuation or non-ASCII letters end it.
bool WordChar(QChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/';
}

}  // namespace

TDigitalTerminal::TDigitalTerminal(int kind, IDigitalEngine& engine, TWindowRegistry& windows, QObject* parent)
    : QObject(parent), kind_(kind), engine_(engine), windows_(windows)
{
    // Runs before any engine signal is connected, so MyCall is already set when Show hands it to
    // the engine.
    LoadStationInfo();
    // The engine is shared by both terminals, so a hidden terminal ignores its start, characters
    // and transmit changes and leaves them to the shown one.
    connect(&engine_, &IDigitalEngine::Started, this, [this] {
        if (shown_)
            SendSetup();
    });
    connect(&engine_, &IDigitalEngine::CharacterReceived, this, [this](QChar c) {
        if (shown_)
            ReceiveChar(c);
    });
    connect(&engine_, &IDigitalEngine::TransmitStateChanged, this, [this](bool tx) {
        if (shown_)
            OnTransmitState(tx);
    });
    // Levels are stored even while hidden; the signal passes through ShownSignal before it is
    // kept.
    connect(&engine_, &IDigitalEngine::LevelsChanged, this, [this](int signal, int squelch) {
        signal_ = ShownSignal(signal);
        squelchBar_ = squelch;
    });
}

TDigitalTerminal::~TDigitalTerminal() = default;

// --- macros ------------------------------------------------------------------------------------------

QString TDigitalTerminal::MacroFileName(int n) const
{
    // Kind 3 uses the RTTY names and any other kind the PSK names; for example n = 2 gives
    // RttyMacro2.txt or PskMacro2.txt in the program directory.
    return ResolveInProgramDir((kind_ == 3 ? "RttyMacro" : "PskMacro") + QString::number(n) + ".txt");
}

void TDigitalTerminal::LoadMacros()
{
    for (int n = 1; n <= kMacros; ++n) {
        TMacro& m = macros_[size_t(n - 1)];
        // Each macro is reset first, so a missing or unreadable file leaves an empty macro whose
        // button sends nothing.
        m = {};
        QStringList lines;
        if (!ReadUserLines(MacroFileName(n), 1 << 20, 4096, lines, nullptr, true))
            continue;
        // The first line of the file is the caption; all following lines are the text.
        if (!lines.isEmpty())
            m.Caption = lines.takeFirst();
        m.Lines = lines;
    }
}

bool TDigitalTerminal::SaveMacro(int n, const TMacro& macro, QString* error)
{
    // Writes the layout LoadMacros reads: the caption, then each text line, each converted to
    // Latin-1 and ended by CR LF.
    QByteArray bytes = macro.Caption.toLatin1() + "\r\n";
    for (const QString& line : macro.Lines)
        bytes += line.toLatin1() + "\r\n";
    const QString name = MacroFileName(n);
    if (!WriteFileSafely(name, bytes)) {
        if (error)
            *error = "Unable to write to " + name;
        return false;
    }
    // The stored copy changes only after a successful write, so a failed save keeps the old macro
    // in use.
    macros_[size_t(n - 1)] = macro;
    return true;
}

QString TDigitalTerminal::ExpandMacroLine(const QString& line) const
{
    // The placeholders @, |, backslash and % become the call, name, own call and exchange; with
    // Call "K1AB" and MyCall "W2CD", "@ de \" gives "K1AB de W2CD". There is no escape, so these
    // characters cannot be sent literally.
    QString out;
    for (QChar c : line) {
        if (c == '@')
            out += Call;
        else if (c == '|')
            out += Name;
        else if (c == '\\')
            out += MyCall;
        else if (c == '%')
            out += Exchange;
        else
            out += c;
    }
    return out;
}

void TDigitalTerminal::MacroClicked(int n, bool shift)
{
    // A shift-click appends the macro to the queue and echoes its lines to the outgoing window
    // without keying; a plain click replaces the queue and starts a timed transmission.
    const TMacro& m = Macro(n);
    if (m.Lines.isEmpty())
        return;
    if (!shift && !CanTransmit())
        return;
    if (!shift)
        queue_.clear();
    queue_.push_back('\r');
    for (const QString& line : m.Lines) {
        const QString expanded = ExpandMacroLine(line);
        // A line that expands to zero or one character adds only its CR, so a line holding just
        // "K" sends an empty line.
        if (expanded.size() > 1) {
            for (QChar c : expanded)
                queue_.push_back(c);
        }
        queue_.push_back('\r');
        if (shift)
            emit OutgoingAppended(expanded);
    }
    if (shift)
        return;
    // Timed start: Tick counts startCountdown_ down from kStartTicks and then switches to
    // Draining, which ends the transmission once the engine's buffer is empty.
    startMode_ = Timed;
    state_ = Transmitting;
    StartTransmit();
    startCountdown_ = kStartTicks;
    emit DisplayChanged();
}

// --- transmitting ------------------------------------------------------------------------------------

void TDigitalTerminal::RadioTransmit(bool on)
{
    // Records the requested radio state even when no radio window exists, so Shutdown unkeys the
    // radio only if it was keyed.
    catTransmit_ = on;
    if (auto* radio = windows_.As<TRadioControl>(TWindowId::RadioControl))
        radio->SetTransmit(on);
}

void TDigitalTerminal::SetDigitalPtt(bool on)
{
    if (auto* keyer = windows_.As<IKeyerLink>(TWindowId::Keyer))
        keyer->SetPttFlag(IKeyerLink::kPttDigital, on);
}

void TDigitalTerminal::TransmitText(const QString& text)
{
    // A transmission that may not start (the PSK frequency) queues nothing either.
    if (text.isEmpty() || (state_ == Receive && !CanTransmit()))
        return;
    ToggleTx();
    queue_.clear();
    // The text is framed by line breaks; FlushQueue turns each CR into CR LF and drops LF, so each
    // "\r\n" here reaches the engine as one line end.
    for (QChar c : "\r\n" + text + "\r\n")
        queue_.push_back(c);
    startMode_ = Timed;
    startCountdown_ = kStartTicks;
}

void TDigitalTerminal::CallStation()
{
    // With Call "K1AB" and MyCall "W2CD" this sends "K1AB K1AB de W2CD W2CD KK".
    TransmitText(Call + " " + Call + " de " + MyCall + " " + MyCall + " KK");
}

void TDigitalTerminal::ToggleTx()
{
    // Each call moves one step: Receive starts typing if allowed, Transmitting drains with no
    // countdown so Tick waits for the buffer, and Draining unkeys at once with returnCountdown_ 2
    // so the next Tick also runs EndOfTransmission.
    switch (state_) {
    case Receive:
        if (!CanTransmit())
            return;
        StartTyping();
        break;
    case Transmitting:
        returnCountdown_ = 0;
        state_ = Draining;
        break;
    case Draining:
        returnCountdown_ = 2;
        SetDigitalPtt(false);
        RadioTransmit(false);
        AbortTransmit();
        break;
    }
    emit DisplayChanged();
}

void TDigitalTerminal::KeyTyped(QChar c)
{
    // A key during a timed transmission makes it manual, so the timed countdown no longer ends it;
    // in Receive the character only waits in the queue.
    if (state_ != Receive) {
        state_ = Transmitting;
        startMode_ = Manual;
    }
    // Backspace removes the last unsent character; with nothing left to remove, the backspace
    // itself is queued and passed on to the engine.
    if (c == kBackspace) {
        if (!queue_.empty())
            queue_.pop_back();
        else
            queue_.push_back(kBackspace);
    } else {
        queue_.push_back(c);
    }
}

void TDigitalTerminal::BeginKeyboardTx()
{
    // Cleared before the check, so keys typed earlier are dropped even when transmission is
    // refused.
    queue_.clear();
    if (!CanTransmit())
        return;
    StartTyping();
    emit DisplayChanged();
}

void TDigitalTerminal::StartTyping()
{
    RadioTransmit(true);
    startMode_ = Manual;
    state_ = Transmitting;
    StartTransmit();
}

void TDigitalTerminal::EndKeyboardTx()
{
    // Tick runs EndOfTransmission when it decrements the countdown from 2, so 6 ends the
    // transmission on the fifth tick while the queue keeps flushing meanwhile.
    returnCountdown_ = 6;
    state_ = Draining;
    emit DisplayChanged();
}

void TDigitalTerminal::FlushQueue()
{
    // Joins the whole queue into one SendText call; an empty queue sends nothing.
    QString text;
    for (QChar c : queue_) {
        if (c == '\r')
            text += "\r\n";
        else if (c != '\n')
            text += c;
    }
    queue_.clear();
    if (!text.isEmpty())
        SendText(text);
}

void TDigitalTerminal::SetMyCall(const QString& call)
{
    MyCall = call;
    // The shared engine is told only while shown; Show passes MyCall when the window appears.
    if (shown_)
        engine_.SetOwnCall(call);
}

void TDigitalTerminal::EngineInReceive()
{
    // Only matters while waiting for the CW identification; the engine's return to receive ends
    // the wait and starts the return countdown unless one already runs.
    if (cwIdWait_ == 0)
        return;
    cwIdWait_ = 0;
    if (returnCountdown_ == 0)
        returnCountdown_ = kReturnTicks;
}

void TDigitalTerminal::EndOfTransmission()
{
    cwIdWait_ = 0;
    // Clears the state before dropping PTT and radio, then releases the CW ID toggle.
    state_ = Receive;
    EndTransmit();
    SetDigitalPtt(false);
    RadioTransmit(false);
    CwIdDown = false;
    emit CwIdReleased();
}

void TDigitalTerminal::Tick()
{
    // EndOfTransmission fires when the countdown is decremented from 2; any countdown above 2
    // gives the engine ticks to finish first.
    if (returnCountdown_ > 0) {
        if (returnCountdown_-- == 2)
            EndOfTransmission();
    }
    if (startCountdown_ > 0)
        --startCountdown_;
    if (startMode_ == Timed && startCountdown_ == 0)
        state_ = Draining;
    // An engine that never reports its end after the identification does not keep the transmitter keyed.
    if (cwIdWait_ > 0 && --cwIdWait_ == 0 && returnCountdown_ == 0)
        returnCountdown_ = kReturnTicks;
    // Draining finishes once the engine buffer is empty: the CW identification is sent once if its
    // toggle is down, and the return countdown starts unless a CW ID wait is pending.
    if (state_ == Draining && TxBufferCount() == 0) {
        if (CwIdDown && !cwIdSent_)
            SendCwId();
        if (cwIdWait_ == 0 && returnCountdown_ == 0)
            returnCountdown_ = kReturnTicks;
    }
    // Queued text reaches the engine only while transmitting or draining.
    if (state_ != Receive)
        FlushQueue();
    if (state_ == Receive)
        UpdateReceiveLed();
    emit DisplayChanged();
}

void TDigitalTerminal::SetSquelch(int level)
{
    // Out-of-range levels are clamped, so 150 becomes 100 and -5 becomes 0.
    squelch_ = std::clamp(level, 0, 100);
    ApplySquelch();
}

int TDigitalTerminal::TxBufferCount()
{
    // A stopped engine reports an empty buffer, so a draining terminal can still return to
    // receive.
    return engine_.Running() ? engine_.TxBufferCount() : 0;
}

void TDigitalTerminal::EndTransmit()
{
    if (ClearAfterTx)
        emit OutgoingCleared();
    state_ = Receive;
    startMode_ = NoStart;
}

void TDigitalTerminal::SendText(const QString& text)
{
    engine_.QueueText(text);
}

void TDigitalTerminal::SendCwId()
{
    // Sent at most once per transmission; StartTransmit resets the flag.
    if (cwIdSent_)
        return;
    cwIdSent_ = true;
    // An engine that cannot send it on request gets a note, and with no wait set the return
    // countdown starts on the next tick.
    if (!engine_.SendCwId()) {
        emit EngineNote("This fldigi sends its CW identification by its own settings (Configure > IDs > CW) "
                        "and with its own call (Configure > Operator)");
        return;
    }
    cwIdWait_ = kCwIdWaitTicks;
    ReceiveAfterBuffer();
}

void TDigitalTerminal::StartTransmit()
{
    // Each new transmission may send the CW identification again; the radio is keyed before the
    // PTT flag.
    cwIdSent_ = false;
    cwIdWait_ = 0;
    RadioTransmit(true);
    SetDigitalPtt(true);
    state_ = Transmitting;
}

void TDigitalTerminal::AbortTransmit()
{
    if (ClearAfterTx)
        emit OutgoingCleared();
    SetDigitalPtt(false);
    RadioTransmit(false);
    state_ = Receive;
    startMode_ = NoStart;
}

void TDigitalTerminal::Show()
{
    shown_ = true;
    engine_.SetOwnCall(MyCall);
    state_ = Receive;
    startMode_ = NoStart;
    if (engine_.Running())
        SendSetup();
    engine_.SetPolling(true);
    emit DisplayChanged();
}

void TDigitalTerminal::Close()
{
    shown_ = false;
    if (state_ != Receive)
        AbortTransmit();
    engine_.SetPolling(false);
}

void TDigitalTerminal::Shutdown()
{
    SaveStationInfo();
    // Also aborts when the engine still holds unsent text; zeroed countdowns and an empty queue
    // keep later ticks from acting.
    if (state_ != Receive || engine_.TxBufferCount() > 0)
        AbortTransmit();
    SetDigitalPtt(false);
    if (catTransmit_)
        RadioTransmit(false);
    returnCountdown_ = startCountdown_ = 0;
    queue_.clear();
    CloseCapture();
}

// --- receiving ---------------------------------------------------------------------------------------

void TDigitalTerminal::ReceiveChar(QChar c)
{
    if (!Printable(c))
        return;
    if (Capturing()) {
        if (c == '\r' || c == '\n') {
            WriteCapture(captureLine_ + "\r\n");
            captureLine_.clear();
        } else {
            captureLine_ += c;
        }
    }
    // A line end moves a non-empty line into history, dropping the oldest beyond kMaxHistory;
    // after a CR, the LF adds no second break to the display.
    if (c == '\r' || c == '\n') {
        if (!line_.isEmpty()) {
            history_.push_back(line_);
            line_.clear();
            while (history_.size() > size_t(kMaxHistory))
                history_.pop_front();
        }
        if (lastChar_ != '\r')
            emit ReceivedText("\n");
    } else {
        // A line that never ends is broken where the bound lies.
        if (line_.size() >= kMaxLine) {
            history_.push_back(line_);
            line_.clear();
            while (history_.size() > size_t(kMaxHistory))
                history_.pop_front();
            emit ReceivedText("\n");
        }
        line_ += c;
        emit ReceivedText(QString(c));
    }
    lastChar_ = c;
}

QStringList TDigitalTerminal::TakeHistory()
{
    // The unfinished line is included; history is trimmed again at the next line end.
    if (!line_.isEmpty()) {
        history_.push_back(line_);
        line_.clear();
    }
    return QStringList(history_.begin(), history_.end());
}

QString TDigitalTerminal::PickWord(const QString& line, int column)
{
    // Columns count from 1; in "CQ DL1ABC/P K", column 5 lands on "L" and the word grows to
    // "DL1ABC/P", returned upper-cased, while a column on a space gives an empty string.
    const int at = column - 1;
    if (at < 0 || at >= line.size() || !WordChar(line[at]))
        return QString();
    int begin = at, end = at;
    while (begin > 0 && WordChar(line[begin - 1]))
        --begin;
    while (end + 1 < line.size() && WordChar(line[end + 1]))
        ++end;
    return line.mid(begin, end - begin + 1).toUpper();
}

void TDigitalTerminal::Lookup(const QString& call)
{
    if (CountryInfo) {
        TCountryData data;
        CountryInfo->LookupCall(call, data);
        if (ShowCountryInfo)
            ShowCountryInfo->ShowCountryData(data);
    }
    if (ShowCountryInfo && ShowCountryInfo->LookupAddress) {
        TStationAddress address;
        // Name changes only when the address lookup succeeds.
        if (ShowCountryInfo->LookupAddress(call, address))
            Name = address.FirstName;
    }
}

void TDigitalTerminal::WordClicked(const QString& word)
{
    if (word.size() <= 1)
        return;
    if (auto* contest = windows_.As<IContestLink>(TWindowId::Contest))
        contest->ForwardDigitalText(word);
    // Name is cleared first, so clicking a call empties it unless the lookup fills it; any other
    // word becomes the name and leaves Call unchanged.
    Name.clear();
    if (LooksLikeCall(word)) {
        Call = word;
        if (AutoLookup)
            Lookup(word);
    } else {
        Name = word;
    }
    emit FieldsChanged();
}

void TDigitalTerminal::WordDoubleClicked(const QString& word)
{
    // Words of one or two characters are ignored, and nothing happens unless ClickToWork is on; an
    // installed router takes precedence over the launch window.
    if (word.size() <= 2 || !ClickToWork)
        return;
    TCallBandMode call;
    call.Call = word;
    call.Band = 0;
    call.FreqText = "0";
    call.Mode = CallMode();
    if (router_) {
        router_(cmd::ShowDigitalTerminal, call, 3);
    } else if (auto* launch = windows_.As<TLaunch>(TWindowId::Launch)) {
        launch->Hub().RouteCallToLog(cmd::ShowDigitalTerminal, call, 3);
    }
}

// --- capture -----------------------------------------------------------------------------------------

bool TDigitalTerminal::StartCapture(const QString& fileName, QString* error)
{
    // An open capture is closed first, writing its partial line, and an existing file is
    // truncated.
    CloseCapture();
    capture_.setFileName(fileName);
    if (!capture_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = "Cannot create " + fileName + ": " + capture_.errorString();
        return false;
    }
    captureLine_.clear();
    return true;
}

void TDigitalTerminal::WriteCapture(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // A short write or failed flush closes the file and reports once instead of failing on each
    // character.
    if (capture_.write(bytes) != bytes.size() || !capture_.flush()) {
        // Said once; the capture stops rather than failing on every character.
        const QString reason = capture_.errorString();
        capture_.close();
        captureLine_.clear();
        emit Message("Capture to " + capture_.fileName() + " stopped: " + reason);
    }
}

void TDigitalTerminal::CloseCapture()
{
    if (!capture_.isOpen())
        return;
    // The partial line is written without a line end; the second isOpen check is needed because
    // WriteCapture may have closed the file.
    if (!captureLine_.isEmpty())
        WriteCapture(captureLine_);
    captureLine_.clear();
    if (capture_.isOpen())
        capture_.close();
}

void TDigitalTerminal::LoadOptions()
{
    TIniFile ini(SettingsFileName());
    AutoLookup = ini.ReadBool(Section(), "AutoLookup", false);
    ClearAfterTx = ini.ReadBool(Section(), "ClearAfterTx", false);
    Scrollback = ini.ReadBool(Section(), "Scrollback", false);
    ClickToWork = ini.ReadBool(Section(), "ClickToWork", false);
}

void TDigitalTerminal::SaveSettings(int top, int left)
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    // Own call and exchange always go to the "RTTY" section, so both kinds share them, while
    // options and position use this kind's Section().
    ini.WriteString("RTTY", "MyCall", MyCall);
    ini.WriteString("RTTY", "Exchange", Exchange);
    SaveOwnSettings(ini);
    ini.WriteBool(Section(), "AutoLookup", AutoLookup);
    ini.WriteBool(Section(), "ClearAfterTx", ClearAfterTx);
    ini.WriteBool(Section(), "Scrollback", Scrollback);
    ini.WriteBool(Section(), "ClickToWork", ClickToWork);
    ini.WriteInteger(Section(), "Top", top);
    ini.WriteInteger(Section(), "Left", left);
    if (!ini.Commit())
        emit Message("Cannot write the settings file: " + ini.LastError());
}

// --- station info ------------------------------------------------------------------------------------

void TDigitalTerminal::LoadStationInfo()
{
    TIniFile ini(SettingsFileName());
    // A missing entry leaves the own call and exchange empty.
    MyCall = ini.ReadString("RTTY", "MyCall", "");
    Exchange = ini.ReadString("RTTY", "Exchange", "");
}

void TDigitalTerminal::SaveStationInfo()
{
    TIniFile ini(SettingsFileName());
    ini.BeginUpdate();
    ini.WriteString("RTTY", "MyCall", MyCall);
    ini.WriteString("RTTY", "Exchange", Exchange);
    if (!ini.Commit())
        emit Message("Cannot write the settings file: " + ini.LastError());
}

}  // namespace vexta
