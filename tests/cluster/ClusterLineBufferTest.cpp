#include "cluster/ClusterLineBuffer.h"

#include <gtest/gtest.h>

using namespace vexta;

namespace {

TClusterLineBuffer::TOutput Feed(TClusterLineBuffer& buffer, const QByteArray& bytes)
{
    TClusterLineBuffer::TOutput out;
    buffer.Feed(bytes, out);
    return out;
}

TClusterLogin Login(const QString& call = "N0CALL", const QString& password = "secret")
{
    return {true, "call:", call, "assword:", password};
}

}  // namespace

TEST(ClusterLineBuffer, EveryLineEndStyleEndsOneLineAndEmptyLinesAreNotDelivered)
{
    struct Case {
        const char* bytes;
        QStringList lines;
        const char* terminal;
    };
    const Case cases[] = {
        {"A\r\nB\r\n", {"A", "B"}, "A\nB\n"},
        {"A\n\rB\n\r", {"A", "B"}, "A\nB\n"},
        {"A\nB\n", {"A", "B"}, "A\nB\n"},
        {"A\rB\r", {"A", "B"}, "A\nB\n"},
        {"A\r\n\r\nB\r\n", {"A", "B"}, "A\n\nB\n"},  // the blank line shows, but is no line
        {"A\r\rB", {"A"}, "A\n\nB"},
        {"A\r\n\nB\r\n", {"A", "B"}, "A\n\nB\n"},
        {"DX\x07 de\x01\x7f K1AB\xe9" "C:\r\n", {"DX de K1ABC:"}, "DX de K1ABC:\n"},  // controls and high bytes dropped
    };
    for (const Case& c : cases) {
        TClusterLineBuffer buffer(false);
        const auto out = Feed(buffer, c.bytes);
        EXPECT_EQ(out.Lines, c.lines) << c.bytes;
        EXPECT_EQ(out.Terminal, QString::fromLatin1(c.terminal)) << c.bytes;
        EXPECT_TRUE(out.Reply.isEmpty());
    }
}

TEST(ClusterLineBuffer, LinesEndAcrossBatchesAndAPairSplitBetweenTwoReadsStaysOneEnd)
{
    TClusterLineBuffer buffer;
    EXPECT_TRUE(Feed(buffer, "DX de K1TTT:   14025.0  DL1AB").Lines.isEmpty());
    EXPECT_EQ(buffer.Pending(), "DX de K1TTT:   14025.0  DL1AB");
    EXPECT_EQ(Feed(buffer, "C\r").Lines, QStringList{"DX de K1TTT:   14025.0  DL1ABC"});
    const auto out = Feed(buffer, "\nNEXT\r\n");
    EXPECT_EQ(out.Lines, QStringList{"NEXT"});
    EXPECT_EQ(out.Terminal, "NEXT\n");
}

TEST(ClusterLineBuffer, AnEndlessLineKeepsItsFirstCharactersOnly)
{
    TClusterLineBuffer buffer;
    const QByteArray flood(TClusterLineBuffer::kMaxLine * 5, 'X');
    auto out = Feed(buffer, flood);
    EXPECT_TRUE(out.Lines.isEmpty());
    EXPECT_EQ(buffer.Pending().size(), TClusterLineBuffer::kMaxLine);
    EXPECT_EQ(out.Terminal.size(), TClusterLineBuffer::kMaxLine);
    out = Feed(buffer, "YY\r\nDX ok\r\n");
    ASSERT_EQ(out.Lines.size(), 2);
    EXPECT_EQ(out.Lines[0], QString(TClusterLineBuffer::kMaxLine, u'X'));
    EXPECT_EQ(out.Lines[1], "DX ok");
}

TEST(ClusterLineBuffer, TelnetRequestsAreRefusedAndEveryCommandIsStripped)
{
    const QByteArray iac("\xff", 1);
    struct Case {
        QByteArray bytes;
        QByteArray reply;
        const char* text;
    };
    const Case cases[] = {
        {iac + "\xfd\x18" "A", iac + "\xfc\x18", "A"},          // DO TERMINAL-TYPE -> WONT
        {iac + "\xfb\x01" "A", iac + "\xfe\x01", "A"},          // WILL ECHO -> DONT
        {iac + "\xfc\x01" + iac + "\xfe\x03" "A", "", "A"},     // refusals need no answer
        {iac + "\xfa\x18\x01" "xterm" + iac + "\xf0" "A", "", "A"},  // subnegotiation dropped
        {iac + iac + "A" + iac + "\xf1" "B", "", "AB"},         // a data 255 and a NOP are no text
    };
    for (const Case& c : cases) {
        TClusterLineBuffer buffer;
        const auto out = Feed(buffer, c.bytes);
        EXPECT_EQ(out.Reply, c.reply) << c.bytes.toHex().constData();
        EXPECT_EQ(out.Terminal, c.text) << c.bytes.toHex().constData();
    }
    // The same bytes split anywhere give the same answer.
    TClusterLineBuffer split;
    QByteArray reply;
    for (char b : iac + "\xfd\x18" "A")
        reply += Feed(split, QByteArray(1, b)).Reply;
    EXPECT_EQ(reply, iac + "\xfc\x18");
    // A serial TNC has no telnet: 255 is a byte like any other and nothing is answered.
    TClusterLineBuffer serial(false);
    EXPECT_TRUE(Feed(serial, iac + "\xfd\x18" "A").Reply.isEmpty());
}

TEST(ClusterLineBuffer, AFloodOfRequestsIsAnsweredOnceAndASubnegotiationWithoutEndIsTextAgain)
{
    const QByteArray iac("\xff", 1);
    TClusterLineBuffer buffer;
    QByteArray flood;
    for (int i = 0; i < 20000; ++i)
        flood += iac + "\xfd\x18" + iac + "\xfb\x01";
    EXPECT_EQ(Feed(buffer, flood + "A").Reply, iac + "\xfc\x18" + iac + "\xfe\x01");
    EXPECT_EQ(Feed(buffer, flood).Reply, QByteArray());
    // Each option on its own, once: at most three bytes for each of the 256 options and both verbs.
    QByteArray every;
    for (int option = 0; option < 256; ++option)
        every += iac + "\xfd" + char(option) + iac + "\xfb" + char(option);
    EXPECT_EQ(Feed(buffer, every + every).Reply.size(), 2 * 255 * 3);  // 24 and 1 were answered already
    // A new session asks again.
    buffer.Reset();
    EXPECT_EQ(Feed(buffer, iac + "\xfd\x18").Reply, iac + "\xfc\x18");

    // IAC SB and no IAC SE: after kMaxSub bytes the rest is text, and the spot line behind it arrives.
    TClusterLineBuffer open;
    const auto out = Feed(open, iac + "\xfa\x18" + QByteArray(TClusterLineBuffer::kMaxSub, 'x') +
                                    "\r\nDX de K1TTT:     14025.0  DL1ABC\r\n");
    EXPECT_EQ(out.Lines, QStringList({"DX de K1TTT:     14025.0  DL1ABC"}));
}

TEST(ClusterLineBuffer, LoginAnswersPromptsWithoutLineEndsAndNeverEchoesThePassword)
{
    TClusterLineBuffer buffer;
    buffer.SetLogin(Login());
    auto out = Feed(buffer, "Welcome\r\nPlease enter your call: ");
    EXPECT_EQ(out.Reply, "N0CALL\r\n");
    EXPECT_EQ(out.Terminal, "Welcome\nPlease enter your call:N0CALL\n");
    EXPECT_EQ(out.Lines, QStringList{"Welcome"});  // the prompt was answered, not delivered
    EXPECT_TRUE(buffer.CallSent());
    EXPECT_TRUE(buffer.LoginPhase());

    out = Feed(buffer, "password: ");
    EXPECT_EQ(out.Reply, "secret\r\n");
    EXPECT_FALSE(out.Terminal.contains("secret"));
    EXPECT_EQ(out.Terminal, "password:\n");
    EXPECT_FALSE(buffer.LoginPhase());

    // A talk line that mentions the prompt later gets nothing.
    out = Feed(buffer, "To N0CALL de G4ABC: what is your password: ?\r\ncall: \r\n");
    EXPECT_TRUE(out.Reply.isEmpty());
    EXPECT_EQ(out.Lines.size(), 2);
}

TEST(ClusterLineBuffer, ANodeThatNeverAsksForAPasswordEndsTheLoginPhaseToo)
{
    struct Case {
        const char* afterCall;
        bool phaseOver;
    };
    const Case cases[] = {
        {"Hello John\r\n", false},                                   // a welcome line: still waiting
        {"N0CALL de SIM-1 1200Z >", true},                           // a prompt without a line end
        {"N0CALL de SIM-1 1200Z >\r\n", true},                       // the same as a line
        {"DX de K1TTT:     14025.0  DL1ABC       599         1200Z\r\n", true},  // the first spot
    };
    for (const Case& c : cases) {
        TClusterLineBuffer buffer;
        buffer.SetLogin(Login());
        Feed(buffer, "login call: ");
        Feed(buffer, c.afterCall);
        EXPECT_EQ(!buffer.LoginPhase(), c.phaseOver) << c.afterCall;
        if (c.phaseOver) {
            EXPECT_TRUE(Feed(buffer, "Talk: give me your password: ").Reply.isEmpty()) << c.afterCall;
        }
    }
    // Before the call went out a prompt-like line ends nothing.
    TClusterLineBuffer early;
    early.SetLogin(Login());
    Feed(early, "<<< Welcome >>>\r\n");
    EXPECT_TRUE(early.LoginPhase());
    EXPECT_EQ(Feed(early, "call: ").Reply, "N0CALL\r\n");
}

TEST(ClusterLineBuffer, LoginIsOffWithoutTheSwitchAnEmptyPromptAndAfterAResetStartsAgain)
{
    TClusterLineBuffer off;
    EXPECT_TRUE(Feed(off, "call: ").Reply.isEmpty());

    TClusterLineBuffer empty;
    empty.SetLogin({true, "", "N0CALL", "", "secret"});
    EXPECT_TRUE(Feed(empty, "call: password: ").Reply.isEmpty());

    TClusterLineBuffer buffer;
    buffer.SetLogin(Login("N0\r\nBYE", "pw"));  // control characters never reach the node
    EXPECT_EQ(Feed(buffer, "call:").Reply, "N0BYE\r\n");
    Feed(buffer, "password:");
    EXPECT_FALSE(buffer.LoginPhase());
    buffer.Reset();
    EXPECT_TRUE(buffer.LoginPhase());
    EXPECT_FALSE(buffer.CallSent());
    EXPECT_EQ(Feed(buffer, "call:").Reply, "N0BYE\r\n");
}
