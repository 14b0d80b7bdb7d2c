// The bytes of each CAT family for tuning, mode, PTT and polls, and their replies read into a record.
#include "station/cat/CatProtocol.h"
#include "station/cat/Kenwood.h"
#include "tests/station/CatTestSupport.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

using test::Hex;

std::unique_ptr<TCatProtocol> Make(int code) { return MakeCatProtocol(code, "5C"); }

// What SetFrequency of the link writes: the mode, the split-off command, the frequency.
QByteArray Tune(TCatProtocol& p, const QString& hz, int mode)
{
    return p.ModeCommand(mode) + p.SplitOffCommand() + p.FrequencyCommand(hz);
}

struct TTuneCase {
    int protocol;
    const char* hz;
    int mode;
    QByteArray bytes;
};

TEST(CatProtocol, TuningSendsTheModeThenTheFrequencyInEachFamilysBytes)
{
    const TTuneCase cases[] = {
        // Five frequency bytes with every digit, least significant first (as hamlib sends them).
        {rpIcom, "07050000", 1, Hex("FEFE5CE00603FD FEFE5CE00F00FD FEFE5CE0050000050700FD")},
        {rpIcom, "14195010", 6, Hex("FEFE5CE00601FD FEFE5CE00F00FD FEFE5CE0051050191400FD")},
        {rpIcom, "144200500", 8, Hex("FEFE5CE00605FD FEFE5CE00F00FD FEFE5CE0050005204401FD")},
        {rpIcom, "10368100000", 6, Hex("FEFE5CE00601FD FEFE5CE00F00FD FEFE5CE005000010680301FD")},  // a sixth byte
        {rpIcom, "14195000", 9, Hex("FEFE5CE00603FD FEFE5CE00F00FD FEFE5CE0050050191400FD")},  // PKT: CW
        {rpKenwood, "14195000", 6, "MD2;FA00014195000;"},
        {rpKenwood, "07050000", 9, "MD2;DA1;FA00007050000;"},  // packet: USB with the data mode on
        {rpOrion, "14195000", 3, "*RMM6\r*KVAAA\r*AF14195000\r"},
        {rpOrion, "14025000", 1, "*RMM2\r*KVAAA\r*AF14025000\r"},  // CW on the upper sideband
        {rpFt1000MP, "14195000", 5, Hex("000000000C 0000000001 009541010A")},
        {rpFt990, "07050000", 3, Hex("000000080C 0000000001 005070000A")},
        {rpFt1000D, "07025000", 1, Hex("000000020C 0000000001 002570000A")},
        {rpFt1000MP, "07025000", 1, Hex("000000030C 0000000001 002570000A")},
        {rpFt890, "07050000", 3, Hex("0000000001 005070000A")},  // no RTTY
        {rpFt847, "14195000", 1, Hex("0200000207 0141950001")},  // the FT-847 has no split command
        {rpFt897, "14195000", 7, Hex("0400000407 0000000082 0141950001")},
        {rpFt897, "14195000", 3, Hex("0A00000007 0000000082 0141950001")},  // RTTY in DIG
        {rpFt2000, "14195000", 8, "MD04;FT0;FT0;FA14195000;"},
        // Leading zeros of another family's record change nothing.
        {rpFt2000, "00014195000", 6, "MD02;FT0;FT0;FA14195000;"},
    };
    for (const TTuneCase& c : cases) {
        auto p = Make(c.protocol);
        EXPECT_EQ(Tune(*p, c.hz, c.mode), c.bytes) << "protocol " << c.protocol << " " << c.hz;
    }
}

TEST(CatProtocol, PollsAndPttCommands)
{
    const struct {
        int protocol;
        QByteArray poll, on, off;
    } cases[] = {
        {rpIcom, Hex("FEFE5CE003FD"), Hex("FEFE5CE01C0001FD"), Hex("FEFE5CE01C0000FD")},
        {rpKenwood, "IF;", "TX;", "RX;"},
        {rpOrion, "?AF\r", "*TK\r", "*TU\r"},
        {rpFt1000D, Hex("0000000210"), Hex("000000010F"), Hex("000000000F")},
        {rpFt920, Hex("0000000210"), Hex("000000010F"), Hex("000000000F")},
        {rpFt847, Hex("0000000003"), Hex("0000000008"), Hex("0000000088")},
        {rpFt2000, "IF;", "TX1;", "TX0;"},
    };
    for (const auto& c : cases) {
        auto p = Make(c.protocol);
        EXPECT_EQ(p->PollCommand(), c.poll) << c.protocol;
        EXPECT_EQ(p->PttCommand(true), c.on) << c.protocol;
        EXPECT_EQ(p->PttCommand(false), c.off) << c.protocol;
    }
}

// Feeds bytes one by one as the link does and parses each completed frame.
// The bytes arrive as one reply, and the radio falls quiet after them.
TCatResult Feed(TCatProtocol& p, const QByteArray& bytes, TRadioData& data, int* frames = nullptr)
{
    TCatResult last;
    QByteArray buffer;
    auto take = [&] {
        const TCatResult r = p.ParseReply(buffer, data);
        last.ReportReady |= r.ReportReady;
        last.Answer += r.Answer;
        buffer.clear();
        if (frames)
            ++*frames;
    };
    for (char b : bytes) {
        buffer.append(b);
        if (p.FrameComplete(buffer))
            take();
    }
    if (p.CompleteWhenQuiet(buffer))
        take();
    return last;
}

TEST(CatProtocol, IcomReadsTheFrequencyThenAsksTheModeThenReports)
{
    auto p = Make(rpIcom);
    TRadioData data;
    TCatResult r = Feed(*p, Hex("FEFEE05C0300951914FD"), data);
    EXPECT_FALSE(r.ReportReady);
    EXPECT_EQ(r.Answer, Hex("FEFE5CE004FD"));
    EXPECT_EQ(data.FreqHz, "14199500");
    EXPECT_EQ(data.DisplayFreq, "14199.5");
    EXPECT_EQ(data.Band, 8);
    EXPECT_EQ(data.BandName, "20");
    r = Feed(*p, Hex("FEFEE05C040101FD"), data);
    EXPECT_TRUE(r.ReportReady);
    EXPECT_TRUE(data.Connected);
    EXPECT_EQ(data.Mode, 6);

    // The five-byte form of a VHF radio; no digit cap on the display.
    Feed(*p, Hex("FEFEE05C00 0005204401 FD"), data);
    EXPECT_EQ(data.FreqHz, "144200500");
    EXPECT_EQ(data.DisplayFreq, "144200.5");
    EXPECT_EQ(data.Band, 14);

    // The echo of our own command (sender E0) and a bad BCD digit leave the reading alone.
    r = Feed(*p, Hex("FEFE5CE003FD FEFEE05C0300009519FAFD"), data);
    EXPECT_EQ(data.FreqHz, "144200500");
    EXPECT_EQ(r.Answer, Hex("FEFE5CE004FD"));  // the mode is still asked
}

TEST(CatProtocol, KenwoodReadsTheIfReplyAndTunesTheVfoItShows)
{
    TKenwoodProtocol p;
    TRadioData data;
    QByteArray reply = "IF00014195000" + QByteArray(24, '0') + ";";  // 38 characters
    reply[29] = '2';
    EXPECT_TRUE(Feed(p, reply, data).ReportReady);
    EXPECT_EQ(data.FreqHz, "00014195000");
    EXPECT_EQ(data.FreqKHz, "14195");
    EXPECT_EQ(data.Mode, 6);
    EXPECT_EQ(p.FrequencyCommand("14195000"), "FA00014195000;");
    reply[30] = '1';
    Feed(p, reply, data);
    EXPECT_EQ(p.FrequencyCommand("14195000"), "FB00014195000;");

    // A reply of 31 characters or fewer changes nothing.
    TRadioData before = data;
    EXPECT_FALSE(Feed(p, "IF00007050000     +0000000000;", data).ReportReady);
    EXPECT_EQ(data.FreqHz, before.FreqHz);
}

TEST(CatProtocol, OrionAsksTheModeWhichGoesOutWithTheNextReading)
{
    auto p = Make(rpOrion);
    TRadioData data;
    TCatResult r = Feed(*p, "@AFA14195000\r", data);
    EXPECT_TRUE(r.ReportReady);
    EXPECT_EQ(r.Answer, "?RMM\r");
    EXPECT_EQ(data.FreqHz, "14195000");
    EXPECT_EQ(data.Mode, 0);
    r = Feed(*p, "@RMM2\r", data);
    EXPECT_FALSE(r.ReportReady);
    EXPECT_EQ(data.Mode, 1);
}

// A status block of the given length with bytes placed at 1-based positions.
QByteArray Block(int size, std::initializer_list<std::pair<int, QByteArray>> parts)
{
    QByteArray block(size, '\0');
    for (const auto& [pos, bytes] : parts)
        block.replace(pos - 1, bytes.size(), bytes);
    return block;
}

TEST(CatProtocol, YaesuBinaryModelsReadTheirOwnLayouts)
{
    const struct {
        int protocol;
        QByteArray frame;
        const char* hz;
        int mode;
    } cases[] = {
        // FT-1000D: its 16-byte record, bytes 2..4 in tens of Hz, mode byte 8 (table A).
        {rpFt1000D, Block(16, {{2, Hex("15A8EC")}, {8, Hex("01")}}), "14195000", 6},
        // FT-1000MP: bytes 2..5 shifted right by 4, in tens of Hz.
        {rpFt1000MP, Block(16, {{2, Hex("015A8EC0")}, {8, Hex("02")}}), "14195000", 1},
        // FT-840 / FT-890: 19 bytes (the memory channel first), bytes 3..5.
        {rpFt890, Block(19, {{3, Hex("15A8EC")}, {8, Hex("05")}}), "14195000", 3},
        // FT-920: VFO A and B, 28 bytes; bytes 2..5 in Hz, mode table B.
        {rpFt920, Block(28, {{2, Hex("00D89938")}, {8, Hex("40")}}), "14195000", 6},
        // FT-990: its two 16-byte records, 32 bytes; bytes 2..4 as the FT-1000D.
        {rpFt990, Block(32, {{2, Hex("0AC1E8")}, {8, Hex("04")}}), "7050000", 8},
    };
    for (const auto& c : cases) {
        auto p = Make(c.protocol);
        TRadioData data;
        int frames = 0;
        EXPECT_TRUE(Feed(*p, c.frame, data, &frames).ReportReady) << c.protocol;
        EXPECT_EQ(frames, 1) << c.protocol;
        EXPECT_EQ(data.FreqHz, c.hz) << c.protocol;
        EXPECT_EQ(data.Mode, c.mode) << c.protocol;
    }
    // A frame whose frequency is 0 or above the radio's range is out of step: no reading, the record
    // as it was.
    for (const QByteArray& frame : {Block(32, {{8, Hex("01")}}), Block(32, {{2, Hex("FFFFFF")}})}) {
        auto ft990 = Make(rpFt990);
        TRadioData data;
        data.FreqHz = "7050000";
        const TCatResult r = ft990->ParseReply(frame, data);
        EXPECT_TRUE(r.OutOfStep);
        EXPECT_FALSE(r.ReportReady);
        EXPECT_EQ(data.FreqHz, "7050000");
    }
}

TEST(CatProtocol, YaesuBcdAndFt2000Replies)
{
    auto ft847 = Make(rpFt847);
    TRadioData data;
    EXPECT_TRUE(Feed(*ft847, Hex("01419500 01"), data).ReportReady);
    EXPECT_EQ(data.FreqHz, "14195000");
    EXPECT_EQ(data.Mode, 6);
    // A nibble above 9 is no frequency: no reading, not a reading of 0 Hz.
    EXPECT_FALSE(Feed(*ft847, Hex("0141FA00 02"), data).ReportReady);
    EXPECT_EQ(data.FreqHz, "14195000");

    auto ft2000 = Make(rpFt2000);
    TCatResult r = Feed(*ft2000, "FT1;", data);
    EXPECT_EQ(r.Answer, "FT0;");
    EXPECT_FALSE(Feed(*ft2000, "IF00107050000" + QByteArray(7, '0') + ";", data).ReportReady);  // 21 characters
    EXPECT_TRUE(Feed(*ft2000, "IF00107050000+000000C0000;", data).ReportReady);
    EXPECT_EQ(data.FreqHz, "07050000");
    EXPECT_EQ(data.FreqKHz, "7050");
    EXPECT_EQ(data.Mode, 9);
}

TEST(CatProtocol, ModelListAndDisplayHelpers)
{
    EXPECT_EQ(ProtocolOfModel(0), rpNone);
    EXPECT_EQ(ProtocolOfModel(4), rpPegasus);
    EXPECT_EQ(ProtocolOfModel(10), rpFt990);
    EXPECT_EQ(ProtocolOfModel(14), rpHrd);
    EXPECT_EQ(ProtocolOfModel(15), rpNone);
    EXPECT_EQ(ProtocolOfModel(-1), rpNone);
    EXPECT_EQ(DisplayFreqOfHz(14195049), "14195.0");
    EXPECT_EQ(DisplayFreqOfHz(14195050), "14195.1");
    EXPECT_EQ(DisplayFreqOfHz(10368100000), "10368100.0");
    EXPECT_EQ(BandNameOf(22), "10G");
    EXPECT_EQ(BandNameOf(36), "");
}

}  // namespace
}  // namespace vexta
