#include "cluster/ClusterLineBuffer.h"

#include "core/TextUtils.h"

namespace vexta {

namespace {

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
constexpr unsigned char kCr = 13, kLf = 10;

bool IsPrintable(unsigned char c)
{
    return c >= 32 && c <= 126;
}

// A node prompt ("N0CALL de GB7XX 1200Z >"): its last non-blank character is '>'.
bool LooksLikePrompt(const QString& text)
{
    qsizetype i = text.size();
    while (i > 0 && text[i - 1] == u' ')
        --i;
    return i > 0 && text[i - 1] == u'>';
}

}  // namespace

void TClusterLineBuffer::Reset()
{
    state_ = TTelnet::Data;
    verb_ = 0;
    subLength_ = 0;
    refusedWill_.reset();
    refusedDo_.reset();
    line_.clear();
    lastEnd_ = 0;
    phase_ = true;
    callSent_ = false;
    afterPrompt_ = false;
}

void TClusterLineBuffer::Feed(const char* data, qsizetype size, TOutput& out)
{
    for (qsizetype i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (!telnet_) {
            Char(c, out);
            continue;
        }
        switch (state_) {
        case TTelnet::Data:
            if (c == kIac)
                state_ = TTelnet::Iac;
            else
                Char(c, out);
            break;
        case TTelnet::Iac:
            if (c >= kWill && c <= kDont) {
                verb_ = c;
                state_ = TTelnet::Option;
            } else {
                // IAC IAC is a data byte 255, which is not text; every other command is dropped.
                state_ = c == kSb ? TTelnet::Sub : TTelnet::Data;
                subLength_ = 0;
            }
            break;
        case TTelnet::Option:
            // We offer no option and accept none: a request to enable one is refused (once: the option is
            // off already), a refusal needs no answer, so the peer and we never go round in circles.
            if (verb_ == kWill && !refusedWill_[c]) {
                refusedWill_[c] = true;
                out.Reply.append(char(kIac)).append(char(kDont)).append(char(c));
            } else if (verb_ == kDo && !refusedDo_[c]) {
                refusedDo_[c] = true;
                out.Reply.append(char(kIac)).append(char(kWont)).append(char(c));
            }
            state_ = TTelnet::Data;
            break;
        case TTelnet::Sub:
            if (c == kIac)
                state_ = TTelnet::SubIac;
            else if (++subLength_ > kMaxSub)
                state_ = TTelnet::Data;  // no end in sight: what follows is text again
            break;
        case TTelnet::SubIac:
            state_ = c == kSe ? TTelnet::Data : TTelnet::Sub;
            break;
        }
    }
    if (phase_ && callSent_ && LooksLikePrompt(line_))
        phase_ = false;
}

void TClusterLineBuffer::Char(unsigned char c, TOutput& out)
{
    if (c == kCr || c == kLf) {
        if (lastEnd_ != 0 && lastEnd_ != c) {
            lastEnd_ = 0;  // the second half of CR LF or LF CR
            return;
        }
        EndLine(out);
        out.Terminal.append(u'\n');
        lastEnd_ = c;
        afterPrompt_ = false;
        return;
    }
    if (!IsPrintable(c))
        return;  // other control characters and bytes above 126 are neither shown nor kept
    lastEnd_ = 0;
    if (afterPrompt_ && c == ' ')
        return;
    afterPrompt_ = false;
    if (line_.size() >= kMaxLine)
        return;
    line_.append(QChar(c));
    out.Terminal.append(QChar(c));
    if (login_.Enabled && phase_)
        CheckPrompts(out);
}

void TClusterLineBuffer::CheckPrompts(TOutput& out)
{
    // Each character is tested as it arrives, so a prompt can only match at the end of the buffer.
    if (!login_.Rcvd1.isEmpty() && line_.endsWith(login_.Rcvd1)) {
        const QString call = StripControlChars(login_.Send1);
        out.Reply.append(call.toLatin1()).append("\r\n");
        out.Terminal.append(call).append(u'\n');
        line_.clear();
        callSent_ = true;
        afterPrompt_ = true;
    } else if (!login_.Rcvd2.isEmpty() && line_.endsWith(login_.Rcvd2)) {
        out.Reply.append(StripControlChars(login_.Send2).toLatin1()).append("\r\n");
        out.Terminal.append(u'\n');
        line_.clear();
        phase_ = false;
        afterPrompt_ = true;
    }
}

void TClusterLineBuffer::EndLine(TOutput& out)
{
    if (!line_.isEmpty()) {
        if (phase_ && callSent_ && (line_.startsWith(QLatin1String("DX ")) || LooksLikePrompt(line_)))
            phase_ = false;
        out.Lines.append(line_);
    }
    line_.clear();
}

}  // namespace vexta
