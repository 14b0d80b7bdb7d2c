// What a cluster connection does with the bytes it receives, before any window sees them: telnet option
// negotiation answered and stripped, printable text for the terminal, complete lines for the line logic,
// and the automatic login answered as its prompts arrive.
//
// CR LF, LF CR, a lone CR and a lone LF each end one line; empty lines are shown in the terminal but
// never delivered. A line longer than kMaxLine keeps its first kMaxLine characters and drops the rest up
// to its end, so a node that never ends a line cannot grow the buffer.
//
// Telnet: every option a node asks for is refused once per session; the same request again gets no
// answer, so a node that floods requests cannot make us write without end. A subnegotiation longer than
// kMaxSub bytes is taken as text again.
//
// The login phase starts with each session (Reset). It ends when the password was sent, or, once the
// call was sent, at the first spot line or node prompt (a line, or text waiting without a line end at
// the end of a batch, whose last non-blank character is '>'): nodes that never ask for a password end
// it too. Outside the phase no prompt is answered, so a later line containing the password prompt never
// makes the password go out again.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>

namespace vexta {

struct TClusterLogin {
    bool Enabled = false;
    QString Rcvd1, Send1;  // the call prompt and the call
    QString Rcvd2, Send2;  // the password prompt and the password
};

class TClusterLineBuffer {
public:
    static constexpr int kMaxLine = 1024;
    static constexpr int kMaxSub = 512;

    struct TOutput {
        QString Terminal;   // printable text, "\n" per line end; the call is echoed, the password never
        QStringList Lines;  // complete, non-empty lines in arrival order
        QByteArray Reply;   // bytes to send back: telnet refusals and login answers, in order
    };

    explicit TClusterLineBuffer(bool telnet = true) : telnet_(telnet) {}

    // Telnet negotiation is recognised only on a telnet link; a serial TNC passes every byte as text.
    void SetTelnet(bool telnet) { telnet_ = telnet; }
    void SetLogin(const TClusterLogin& login) { login_ = login; }
    // A new session: the telnet state, the pending line and the login phase start again.
    void Reset();

    void Feed(const char* data, qsizetype size, TOutput& out);
    void Feed(const QByteArray& bytes, TOutput& out) { Feed(bytes.constData(), bytes.size(), out); }

    const QString& Pending() const { return line_; }
    bool LoginPhase() const { return phase_; }
    bool CallSent() const { return callSent_; }

private:
    enum class TTelnet : std::uint8_t { Data, Iac, Option, Sub, SubIac };

    void Char(unsigned char c, TOutput& out);
    void EndLine(TOutput& out);
    void CheckPrompts(TOutput& out);
    void EndPhaseOnPrompt(const QString& text);

    bool telnet_;
    TClusterLogin login_;
    TTelnet state_ = TTelnet::Data;
    unsigned char verb_ = 0;
    int subLength_ = 0;
    std::bitset<256> refusedWill_;  // options whose WILL we answered with DONT this session
    std::bitset<256> refusedDo_;    // options whose DO we answered with WONT
    QString line_;
    unsigned char lastEnd_ = 0;  // the line-end character that ended the last line, while next to it
    bool phase_ = true;
    bool callSent_ = false;
    bool afterPrompt_ = false;  // the blanks that end an answered prompt belong to it
};

}  // namespace vexta
