/*
 * Drives two cluster parsers with arbitrary bytes and aborts the process when a result breaks a
 * stated property, so the fuzzer keeps that input as a crash. FuzzSpotLine reads the bytes as one
 * Latin-1 line. It checks the parsed fields only when ParseSpotLine accepts the line, and checks
 * the local line and the Hz text on every input. FuzzLineBuffer feeds the same bytes to one buffer
 * in two reads, then checks the delivered lines, the pending text, the terminal text and each byte
 * of the reply.
 */
#include "tests/cluster/fuzz/ClusterFuzz.h"

#include "cluster/ClusterLineBuffer.h"
#include "cluster/SpotText.h"
#include "core/SpotLine.h"
#include "core/TextUtils.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>

namespace vexta::test {

namespace {

// Prints the broken property to stderr and aborts, which is what makes the fuzzer save the input.
void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// Accepts only codes 32 to 126, plus '\n' when newlines is set; an empty string passes.
bool IsText(const QString& s, bool newlines)
{
    for (QChar c : s)
        if (!((c.unicode() >= 32 && c.unicode() <= 126) || (newlines && c == u'\n')))
            return false;
    return true;
}

}  // namespace

void FuzzSpotLine(const std::uint8_t* data, std::size_t size)
{
    // Latin-1 maps each byte to one character, so every byte sequence becomes some line.
    const QString line = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    TCallBandMode spot;
    // Gives the parser a sub-band count that depends only on kHz, with every negative kHz mapped
    // to 0.
    const auto subBands = [](int kHz) { return kHz < 0 ? 0 : kHz % 37; };
    if (ParseSpotLine(line, spot, subBands)) {
        Check(IsDecimal(spot.FreqText), "the frequency is a decimal number");
        Check(IsWholeNumber(spot.FreqHz), "the Hz are a whole number");
        Check(!spot.Call.contains(u' '), "the call is one token");
        // Columns 40 to 64 inclusive hold 64 - 40 + 1 = 25 characters.
        Check(spot.Comment.size() <= 25, "the comment is columns 40..64");
        Check(spot.Comment.isEmpty() || !spot.Comment.endsWith(u' '), "the comment has no trailing blank");
        Check(!SpotFreqHz(spot.FreqText).isEmpty() || spot.FreqKHz == 0, "a parsed frequency has Hz");
    }
    // A fixed time makes the tail "1234Z" for every input.
    const QString local = LocalSpotLine(line, QDateTime(QDate(2024, 1, 12), QTime(12, 34), Qt::UTC));
    Check(local.startsWith(QLatin1String("DX de LOCAL:    ")), "the local line's head");
    // The 5 characters of "1234Z" end at 75 or later only if they start at column 71 or later.
    Check(local.endsWith(QLatin1String("1234Z")) && local.size() >= 75, "the local line's time at column 71 or later");
    const QString hz = SpotFreqHz(line);
    Check(hz.isEmpty() || IsWholeNumber(hz), "Hz are digits or nothing");
}

void FuzzLineBuffer(const std::uint8_t* data, std::size_t size)
{
    // The first byte's parity picks the constructor flag, so both settings get fuzzed; an empty
    // input takes true.
    TClusterLineBuffer buffer(size == 0 || data[0] % 2 == 0);
    buffer.SetLogin({true, "call:", "N0CALL", "assword:", "pw"});
    TClusterLineBuffer::TOutput out;
    // The same bytes arrive in two reads, split where the first byte says.
    const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
    buffer.Feed(reinterpret_cast<const char*>(data), qsizetype(split), out);
    buffer.Feed(reinterpret_cast<const char*>(data) + split, qsizetype(size - split), out);

    for (const QString& line : out.Lines) {
        Check(!line.isEmpty(), "no empty line is delivered");
        Check(line.size() <= TClusterLineBuffer::kMaxLine, "a line is bounded");
        Check(IsText(line, false), "a line holds printable characters only");
    }
    Check(buffer.Pending().size() <= TClusterLineBuffer::kMaxLine, "the pending line is bounded");
    Check(IsText(out.Terminal, true), "the terminal gets printable text and line ends");
    // Each delivered line is non-empty, so it needs at least one input byte.
    Check(qsizetype(out.Lines.size()) <= qsizetype(size), "no more lines than bytes");

    // The answers are telnet refusals and the two login replies, nothing else.
    const QByteArray& r = out.Reply;
    qsizetype i = 0;
    int passwords = 0;
    while (i < r.size()) {
        if (uchar(r[i]) == 255) {
            // The index check makes sure the third byte exists before skipping three.
            Check(i + 2 < r.size() && (uchar(r[i + 1]) == 252 || uchar(r[i + 1]) == 254), "a refusal");
            i += 3;
        } else if (r.mid(i, 8) == "N0CALL\r\n") {
            i += 8;
        } else if (r.mid(i, 4) == "pw\r\n") {
            ++passwords;
            i += 4;
        } else {
            // Check(false) aborts, so the loop cannot spin on a byte that does not advance i.
            Check(false, "only refusals and login answers are sent");
        }
    }
    Check(passwords <= 1, "the password goes out at most once a session");
}

}  // namespace vexta::test
