// Our radio links and rotors against hamlib's rigctl and rotctl: both talk to the same simulated device
// on a pseudo-terminal, which answers as the radio's or controller's manual says, and what ours writes
// (or reads) must be what hamlib writes (or reads).
#include "core/Modes.h"
#include "station/PortRegistry.h"
#include "station/RadioLink.h"
#include "station/RotorUnit.h"
#include "station/cat/CatProtocol.h"
#include "station/rotors/RotorProtocol.h"
#include "tests/station/CatTestSupport.h"
#include "tests/station/HamlibReference.h"
#include "tests/station/StationTestSupport.h"

#include <QMap>

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace test;
using ::testing::PrintToString;

#define REQUIRE_HAMLIB(run)                                                                                 \
    if (!(run).Started)                                                                                     \
    GTEST_SKIP() << "hamlib's programs (libhamlib-utils) are not installed"

struct HamlibComparisonTest : ::testing::Test {
    void SetUp() override { AppRunning = true; }
    void TearDown() override { AppRunning = false; }

    // A radio link on Com 1 of the device; ticked by hand through its first 5 s.
    std::unique_ptr<TRadioLink> Link(TPtySimulator& device, int model, const QString& icomAddress = {})
    {
        device.PlugInto(1);
        ConfigureRadio(1, model, 1, [&](TRadioSettings& s) {
            s.Address = icomAddress;
            s.Polling = 0;
        });
        auto link = std::make_unique<TRadioLink>(1);
        link->SetManualTicks(true);
        link->Init();
        return link;
    }
    // What the link wrote for one tune, once the device has had it.
    QByteArray Tuned(TPtySimulator& device, TRadioLink& link, const QString& hz, int mode)
    {
        device.ClearReceived();
        link.SetFrequency(hz, mode);
        Settle(30);
        return device.Received();
    }
};

// --- CI-V ---------------------------------------------------------------------------------------------

// An Icom radio at address 56 (the IC-746's): it acknowledges every command, reports 14.195.010 and the
// given mode byte.
std::function<QByteArray(QByteArray&)> IcomRadio(quint8 mode = 0x01)
{
    return [mode](QByteArray& pending) {
        QByteArray out;
        for (const QByteArray& frame : FramesEndingWith(pending, char(0xFD))) {
            if (frame.size() < 5 || quint8(frame[2]) != 0x56)
                continue;
            switch (quint8(frame[4])) {
            case 0x03: out += Hex("FEFEE05603 1050191400 FD"); break;
            case 0x04: out += Hex("FEFEE05604") + char(mode) + Hex("01FD"); break;
            default: out += Hex("FEFEE056FBFD"); break;
            }
        }
        pending.remove(0, pending.lastIndexOf(char(0xFD)) + 1);
        return out;
    };
}

TEST_F(HamlibComparisonTest, IcomFrequenciesGoOutInFiveBytesWithEveryDigit)
{
    for (const char* hz : {"14195010", "7050000", "144200500"}) {
        const THamlibRun run = RunHamlib("rigctl", 3023, {"F", hz}, IcomRadio());
        REQUIRE_HAMLIB(run);
        QByteArray theirs;
        for (const QByteArray& frame : FramesEndingWith(run.Written, char(0xFD))) {
            if (frame.size() > 5 && quint8(frame[4]) == 0x05)
                theirs = frame;  // the last frequency frame is the tune
        }
        ASSERT_FALSE(theirs.isEmpty()) << run.Output.toStdString();

        TPtySimulator device;
        device.handler = IcomRadio();
        auto link = Link(device, 1, "56");
        const QList<QByteArray> ours = FramesEndingWith(Tuned(device, *link, hz, mdUSB), char(0xFD));
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_EQ(ours.back(), theirs) << hz;
    }
}

TEST_F(HamlibComparisonTest, IcomModesOnTheOtherSidebandReadAsTheirMode)
{
    // 07 CW-R, 08 RTTY-R and 06 WFM, as hamlib names them; each is logged as its mode.
    const struct {
        quint8 byte;
        const char* hamlib;
        int mode;
    } cases[] = {{0x07, "CWR", mdCW}, {0x08, "RTTYR", mdRTTY}, {0x06, "WFM", mdFM}, {0x03, "CW", mdCW}};
    for (const auto& c : cases) {
        const THamlibRun run = RunHamlib("rigctl", 3023, {"m"}, IcomRadio(c.byte));
        REQUIRE_HAMLIB(run);
        EXPECT_TRUE(run.Output.split('\n').contains(c.hamlib)) << run.Output.toStdString();

        TPtySimulator device;
        device.handler = IcomRadio(c.byte);
        auto link = Link(device, 1, "56");
        link->PollRadio();
        ASSERT_TRUE(WaitUntil([&] { return link->Data().Mode != 0; }));
        EXPECT_EQ(link->Data().Mode, c.mode) << c.hamlib;
        EXPECT_EQ(link->Data().FreqHz, "14195010");
    }
}

// Any Icom radio: it answers at its own address, its frequency in the given number of bytes.
std::function<QByteArray(QByteArray&)> IcomAtAnyAddress(int freqBytes)
{
    return [freqBytes](QByteArray& pending) {
        QByteArray out;
        for (const QByteArray& frame : FramesEndingWith(pending, char(0xFD))) {
            if (frame.size() < 5 || quint8(frame[3]) != 0xE0)
                continue;
            const QByteArray head = Hex("FEFEE0") + frame[2];
            switch (quint8(frame[4])) {
            case 0x03: out += head + Hex("03") + Hex("1050191400").left(freqBytes) + Hex("FD"); break;
            case 0x04: out += head + Hex("040101FD"); break;
            case 0x25: out += head + Hex("FAFD"); break;  // no VFO-by-VFO frequency on these radios
            default: out += head + Hex("FBFD"); break;
            }
        }
        pending.remove(0, pending.lastIndexOf(char(0xFD)) + 1);
        return out;
    };
}

TEST_F(HamlibComparisonTest, EachIcomRadioIsTunedInItsOwnFrequencyLength)
{
    // hamlib's Icom models at their default addresses: four bytes for the IC-735 (and the IC-731 at the
    // same address), the IC-820H and the IC-821H, five for the others. The radio has not answered yet:
    // its address decides.
    const struct {
        int hamlibModel, address, bytes;
    } radios[] = {{3019, 0x04, 4}, {3032, 0x42, 4}, {3034, 0x4C, 4}, {3014, 0x28, 5}, {3024, 0x1C, 5},
                  {3023, 0x56, 5}, {3011, 0x58, 5}, {3060, 0x70, 5}, {3040, 0x08, 5}};
    for (const auto& r : radios) {
        const THamlibRun run = RunHamlib("rigctl", r.hamlibModel, {"F", "14195010"}, IcomAtAnyAddress(r.bytes));
        REQUIRE_HAMLIB(run);
        QByteArray theirs;  // the tune (some models also send a frequency of 0 as they open)
        for (const QByteArray& frame : FramesEndingWith(run.Written, char(0xFD))) {
            if (frame.size() > 6 && quint8(frame[4]) == 0x05 && frame.mid(5, frame.size() - 6) != QByteArray(frame.size() - 6, '\0'))
                theirs = frame;
        }
        ASSERT_EQ(theirs.size(), 6 + r.bytes) << r.hamlibModel << " " << PrintToString(run.Written);
        ASSERT_EQ(quint8(theirs[2]), r.address) << r.hamlibModel;

        TPtySimulator device;
        device.handler = IcomAtAnyAddress(r.bytes);
        auto link = Link(device, 1, QString::asprintf("%02X", r.address));
        const QList<QByteArray> ours = FramesEndingWith(Tuned(device, *link, "14195010", mdUSB), char(0xFD));
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_EQ(ours.back(), theirs) << r.hamlibModel;
    }
}

TEST_F(HamlibComparisonTest, AnIcomRadioIsTunedInTheLengthOfItsOwnReports)
{
    // A four-byte radio set to another address, and a five-byte one at 04 (TenTec's Omni VI): after its
    // first reading each is tuned as it reports.
    for (const auto& [address, bytes] : {std::pair{"5C", 4}, std::pair{"04", 5}}) {
        TPtySimulator device;
        device.handler = IcomAtAnyAddress(bytes);
        auto link = Link(device, 1, address);
        link->PollRadio();
        ASSERT_TRUE(WaitUntil([&] { return link->Data().Mode != 0; })) << address;
        const QList<QByteArray> ours = FramesEndingWith(Tuned(device, *link, "14195010", mdUSB), char(0xFD));
        ASSERT_FALSE(ours.isEmpty());
        EXPECT_EQ(ours.back().size(), 6 + bytes) << address;
    }
}

// --- Yaesu --------------------------------------------------------------------------------------------

// A Yaesu binary radio: the status request (opcode 10) gets the block of the given length, the flags
// request (FA) five bytes; everything else is taken without an answer, as the radios do.
std::function<QByteArray(QByteArray&)> YaesuBinaryRadio(const QByteArray& block, quint8 flags0 = 0x00)
{
    return [block, flags0](QByteArray& pending) {
        QByteArray out;
        while (pending.size() >= 5) {
            const QByteArray command = pending.left(5);
            pending.remove(0, 5);
            if (quint8(command[4]) == 0x10)
                out += block;
            else if (quint8(command[4]) == 0xFA)
                out += char(flags0) + QByteArray(4, '\0');
        }
        return out;
    };
}

// Two 16-byte records of the FT-990 (VFO A on 14.195.010 in the given mode, VFO B on 7.050 LSB): its
// answer to the status request.
QByteArray Ft990Block(quint8 mode)
{
    QByteArray block(32, '\0');
    block.replace(1, 3, Hex("15A8ED"));
    block[7] = char(mode);
    block.replace(17, 3, Hex("0AC1E8"));
    return block;
}

TEST_F(HamlibComparisonTest, TheFt990IsReadFromItsThirtyTwoByteStatus)
{
    const THamlibRun run = RunHamlib("rigctl", 1016, {"f", "m"}, YaesuBinaryRadio(Ft990Block(0x02)));
    REQUIRE_HAMLIB(run);
    EXPECT_TRUE(run.Written.startsWith(Hex("000000000E 0000000210"))) << PrintToString(run.Written);
    const QStringList answers = run.Output.split('\n');
    EXPECT_TRUE(answers.contains("14195010")) << run.Output.toStdString();
    EXPECT_TRUE(answers.contains("CW")) << run.Output.toStdString();

    TPtySimulator device;
    device.handler = YaesuBinaryRadio(Ft990Block(0x02));
    auto link = Link(device, 10);
    link->PollRadio();
    ASSERT_TRUE(WaitUntil([&] { return link->Data().Connected; })) << "no reading from the FT-990";
    EXPECT_EQ(device.Received(), Hex("0000000210"));
    EXPECT_EQ(link->Data().FreqHz, "14195010");
    EXPECT_EQ(link->Data().Mode, mdCW);
}

// The FT-990 with ROM 1.2: whatever the status request, it sends its whole status block (flags, channel,
// the operating record, VFO A, VFO B, 90 memories), the operating record on 14.195.010 in CW.
QByteArray Ft990Rom12Block()
{
    QByteArray block(1492, '\0');
    block.replace(5, 3, Hex("15A8ED"));
    block[11] = char(0x02);
    block.replace(21, 3, Hex("15A8ED"));
    block.replace(37, 3, Hex("0AC1E8"));
    return block;
}

TEST_F(HamlibComparisonTest, TheFt990WithRom12IsReadFromItsWholeStatusBlock)
{
    auto radio = [](QByteArray& pending) {
        QByteArray out;
        while (pending.size() >= 5) {
            if (quint8(pending[4]) == 0x10)
                out += Ft990Rom12Block();
            else if (quint8(pending[4]) == 0xFA)
                out += QByteArray(5, '\0');
            pending.remove(0, 5);
        }
        return out;
    };
    const THamlibRun run = RunHamlib("rigctl", 1048, {"f"}, radio, 20000);
    REQUIRE_HAMLIB(run);
    EXPECT_TRUE(run.Written.contains(Hex("0000000010"))) << PrintToString(run.Written);
    EXPECT_TRUE(run.Output.split('\n').contains("14195010")) << run.Output.toStdString();

    TPtySimulator device;
    device.handler = radio;
    auto link = Link(device, 10);
    link->PollRadio();
    ASSERT_TRUE(WaitUntil([&] { return link->Data().Connected; }, 10000)) << "no reading from ROM 1.2";
    EXPECT_EQ(link->Data().FreqHz, "14195010");
    EXPECT_EQ(link->Data().Mode, mdCW);
    // Known now: polled as hamlib polls it, read again at its block's length.
    device.ClearReceived();
    link->PollRadio();
    ASSERT_TRUE(device.WaitForBytes(5));
    EXPECT_EQ(device.Received().left(5), Hex("0000000010"));
    EXPECT_TRUE(WaitUntil([&] { return link->Data().FreqHz == "14195010" && device.Received().size() == 5; }));
}

// --- digital modes ------------------------------------------------------------------------------------

// A TS-590S in LSB, data mode off.
QByteArray Ts590(const QByteArray& command)
{
    static const QMap<QByteArray, QByteArray> answers = {
        {"ID", "ID023;"}, {"PS", "PS1;"}, {"FA", "FA00014195000;"}, {"FB", "FB00007050000;"},
        {"MD", "MD1;"},   {"DA", "DA0;"}, {"FR", "FR0;"},           {"FT", "FT0;"},
        {"AI", "AI0;"},   {"IF", "IF00014195000" + QByteArray(16, '0') + "10" + QByteArray(6, '0') + ";"}};
    return answers.value(command);
}

// An FT-2000 (its identity 0251) in USB.
QByteArray Ft2000(const QByteArray& command)
{
    if (command.startsWith("EX") && command.size() <= 5)
        return command + "0;";
    if (command.startsWith("MD") && command.size() == 3)
        return command + "2;";
    static const QMap<QByteArray, QByteArray> answers = {
        {"ID", "ID0251;"}, {"IF", "IF001014195000+000000200000;"}, {"FA", "FA14195000;"}, {"FB", "FB07050000;"},
        {"AI", "AI0;"},    {"PS", "PS1;"},  {"FT", "FT0;"},  {"FR", "FR0;"},  {"VS", "VS0;"},  {"TX", "TX0;"}};
    return answers.value(command);
}

std::function<QByteArray(QByteArray&)> SemicolonRadio(QByteArray (*answer)(const QByteArray&))
{
    return [answer](QByteArray& pending) {
        QByteArray out;
        qsizetype end;
        while ((end = pending.indexOf(';')) >= 0) {
            out += answer(pending.left(end));
            pending.remove(0, end + 1);
        }
        return out;
    };
}

// The FT-897 in USB: its status (03), EEPROM reads (BB) and the TX and RX status (F7, E7).
QByteArray Ft897(const QByteArray& command)
{
    switch (quint8(command[4])) {
    case 0x03: return Hex("0141950001");
    case 0xBB: return Hex("0000");
    case 0xE7:
    case 0xF7: return Hex("00");
    default: return {};
    }
}

QByteArray YaesuBinary16(const QByteArray& command)
{
    return quint8(command[4]) == 0x10 ? Ft990Block(0x01).left(16) : quint8(command[4]) == 0xFA ? QByteArray(5, '\0') : QByteArray();
}

QByteArray Ft920(const QByteArray& command)
{
    return quint8(command[4]) == 0x10 ? QByteArray(28, '\0').replace(1, 4, Hex("00D89938")) : QByteArray();
}

std::function<QByteArray(QByteArray&)> FiveByteRadio(QByteArray (*answer)(const QByteArray&))
{
    return [answer](QByteArray& pending) {
        QByteArray out;
        while (pending.size() >= 5) {
            out += answer(pending.left(5));
            pending.remove(0, 5);
        }
        return out;
    };
}

// The commands that set a mode, in the order sent: Kenwood's and the FT-2000's MD and DA with a value,
// the five-byte families' mode opcodes (07, 0C).
QList<QByteArray> ModeCommands(const QByteArray& written, bool ascii)
{
    QList<QByteArray> commands;
    if (ascii) {
        for (const QByteArray& c : written.split(';')) {
            if ((c.startsWith("MD") || c.startsWith("DA")) && c.size() > (c.startsWith("MD0") ? 3 : 2))
                commands << c + ';';
        }
        return commands;
    }
    for (qsizetype i = 0; i + 5 <= written.size(); i += 5) {
        if (written[i + 4] == 0x07 || written[i + 4] == 0x0C)
            commands << written.mid(i, 5);
    }
    return commands;
}

TEST_F(HamlibComparisonTest, DigitalModesGoOutAsHamlibSetsThem)
{
    // Packet (9) and a sound-card mode (PSK31, 35) take each radio's data mode as hamlib sets PKTUSB
    // (the FT-1000D, which hamlib gives no PKTUSB, its PKT-LSB); RTTY on the FT-897 its DIG.
    const struct {
        const char* name;
        int hamlibModel, model;
        const char* hamlibMode;
        int mode;
        std::function<QByteArray(QByteArray&)> radio;
        bool ascii;
    } cases[] = {
        {"TS-590S", 2031, 2, "PKTUSB", mdPKT, SemicolonRadio(Ts590), true},
        {"TS-590S", 2031, 2, "PKTUSB", mdPSK31, SemicolonRadio(Ts590), true},
        {"FT-2000", 1029, 13, "PKTUSB", mdPSK31, SemicolonRadio(Ft2000), true},
        {"FT-897", 1023, 8, "PKTUSB", mdPSK31, FiveByteRadio(Ft897), false},
        {"FT-897", 1023, 8, "RTTY", mdRTTY, FiveByteRadio(Ft897), false},
        {"FT-897", 1023, 8, "PKTFM", mdPKT, FiveByteRadio(Ft897), false},
        {"FT-1000MP", 1024, 12, "PKTUSB", mdPSK31, FiveByteRadio(YaesuBinary16), false},
        {"FT-920", 1014, 9, "PKTUSB", mdPKT, FiveByteRadio(Ft920), false},
        {"FT-1000D", 1003, 11, "PKTLSB", mdPKT, FiveByteRadio(YaesuBinary16), false},
    };
    for (const auto& c : cases) {
        const THamlibRun run = RunHamlib("rigctl", c.hamlibModel, {"M", c.hamlibMode, "0"}, c.radio, 20000);
        REQUIRE_HAMLIB(run);
        const QList<QByteArray> theirs = ModeCommands(run.Written, c.ascii);
        ASSERT_FALSE(theirs.isEmpty()) << c.name << " " << PrintToString(run.Written);
        const QList<QByteArray> ours = ModeCommands(MakeCatProtocol(ProtocolOfModel(c.model), {})->ModeCommand(c.mode), c.ascii);
        EXPECT_EQ(ours, theirs) << c.name << " " << c.hamlibMode;
    }
}

TEST_F(HamlibComparisonTest, EachYaesuBinaryModelGetsItsOwnModeBytes)
{
    // The models hamlib sets without further questions, mode by mode; rigctl sets each mode in one run.
    const struct {
        int hamlibModel, model;
    } models[] = {{1003, 11}, {1024, 12}, {1016, 10}};
    const struct {
        const char* name;
        int mode;
    } modes[] = {{"CW", mdCW}, {"RTTY", mdRTTY}, {"LSB", mdLSB}, {"USB", mdUSB}, {"FM", mdFM}};
    for (const auto& m : models) {
        QStringList commands;
        for (const auto& mode : modes)
            commands << "M" << mode.name << "0";
        const THamlibRun run = RunHamlib("rigctl", m.hamlibModel, commands, YaesuBinaryRadio(Ft990Block(0)));
        REQUIRE_HAMLIB(run);
        QList<QByteArray> theirs;
        for (qsizetype i = 0; i + 5 <= run.Written.size(); i += 5) {
            if (quint8(run.Written[i + 4]) == 0x0C)
                theirs << run.Written.mid(i, 5);
        }
        ASSERT_EQ(theirs.size(), qsizetype(std::size(modes))) << m.hamlibModel << " " << PrintToString(run.Written);
        auto protocol = MakeCatProtocol(ProtocolOfModel(m.model), {});
        for (size_t i = 0; i < std::size(modes); ++i)
            EXPECT_EQ(protocol->ModeCommand(modes[i].mode), theirs[qsizetype(i)]) << m.hamlibModel << " " << modes[i].name;
    }
    // The models hamlib asks more of first, from their manuals' mode tables (hamlib's the same): CW is
    // 02 on the FT-840, FT-890 and FT-920, and the FT-840 and FT-890 have no RTTY.
    for (int model : {5, 7, 9}) {
        auto protocol = MakeCatProtocol(ProtocolOfModel(model), {});
        EXPECT_EQ(protocol->ModeCommand(mdCW), Hex("000000020C")) << model;
        EXPECT_EQ(protocol->ModeCommand(mdRTTY), model == 9 ? Hex("000000080C") : QByteArray()) << model;
    }
}

TEST_F(HamlibComparisonTest, TheFt847IsSwitchedToCatFirstAndBackAtTheEnd)
{
    const THamlibRun run = RunHamlib("rigctl", 1001, {"F", "14195000"}, [](QByteArray& pending) {
        QByteArray out;
        while (pending.size() >= 5) {
            if (quint8(pending[4]) == 0x03)
                out += Hex("0141950001");
            pending.remove(0, 5);
        }
        return out;
    });
    REQUIRE_HAMLIB(run);
    EXPECT_TRUE(run.Written.startsWith(Hex("0000000000"))) << PrintToString(run.Written);
    EXPECT_TRUE(run.Written.endsWith(Hex("0000000080"))) << PrintToString(run.Written);
    EXPECT_TRUE(run.Written.contains(Hex("0141950001")));

    TPtySimulator device;
    auto link = Link(device, 6);
    ASSERT_TRUE(device.WaitForBytes(5));
    EXPECT_EQ(device.Received(), Hex("0000000000")) << "CAT ON as the port opens";
    EXPECT_EQ(Tuned(device, *link, "14195000", mdUSB), Hex("0100000107 0141950001"));
    device.ClearReceived();
    link->CloseRadio();
    ASSERT_TRUE(device.WaitForBytes(5));
    EXPECT_EQ(device.Received(), Hex("0000000080")) << "CAT OFF before the port closes";
}

TEST_F(HamlibComparisonTest, Ft897DigitalModesAreReadAsDigitalModes)
{
    const struct {
        quint8 byte;
        const char* hamlib;
        int mode;
    } cases[] = {{0x0A, "RTTY", mdRTTY}, {0x0C, "FM-D", mdPKT}, {0x06, "WFM", mdFM}, {0x88, "FM", mdFM}};
    for (const auto& c : cases) {
        auto radio = [&c](QByteArray& pending) {
            QByteArray out;
            while (pending.size() >= 5) {
                const quint8 opcode = quint8(pending[4]);
                if (opcode == 0x03)
                    out += Hex("01419500") + char(c.byte);
                else if (opcode == 0xBB)
                    out += Hex("0000");  // an EEPROM read
                else if (opcode == 0xE7 || opcode == 0xF7)
                    out += Hex("00");
                pending.remove(0, 5);
            }
            return out;
        };
        const THamlibRun run = RunHamlib("rigctl", 1023, {"m"}, radio);
        REQUIRE_HAMLIB(run);
        EXPECT_TRUE(run.Output.split('\n').contains(c.hamlib)) << run.Output.toStdString();

        TPtySimulator device;
        device.handler = radio;
        auto link = Link(device, 8);
        link->PollRadio();
        ASSERT_TRUE(WaitUntil([&] { return link->Data().Connected; }));
        EXPECT_EQ(link->Data().Mode, c.mode) << c.hamlib;
    }
}

// --- TenTec Orion -------------------------------------------------------------------------------------

TEST_F(HamlibComparisonTest, OrionCwIsTheUpperSidebandCw)
{
    auto orion = [](QByteArray& pending) {
        QByteArray out;
        qsizetype end;
        while ((end = pending.indexOf('\r')) >= 0) {
            const QByteArray command = pending.left(end);
            pending.remove(0, end + 1);
            if (command == "?V")
                out += "Version 1.372\r";
            else if (command.startsWith("?AF") || command.startsWith("?BF"))
                out += "@" + command.mid(1, 2) + "14195000\r";
            else if (command.startsWith("?RMM"))
                out += "@RMM0\r";
            else if (command.startsWith("?KV"))
                out += "@KVAAA\r";
            else if (command.startsWith("?RMF"))
                out += "@RMF2400\r";
        }
        return out;
    };
    const THamlibRun run = RunHamlib("rigctl", 16008, {"M", "CW", "0"}, orion);
    REQUIRE_HAMLIB(run);
    const QList<QByteArray> theirs = FramesEndingWith(run.Written, '\r');
    ASSERT_TRUE(std::any_of(theirs.begin(), theirs.end(), [](const QByteArray& f) { return f.startsWith("*RMM"); }))
        << run.Written.toStdString();
    const QByteArray theirMode = *std::find_if(theirs.begin(), theirs.end(), [](const QByteArray& f) { return f.startsWith("*RMM"); });

    TPtySimulator device;
    device.handler = orion;
    auto link = Link(device, 3);
    EXPECT_EQ(FramesEndingWith(Tuned(device, *link, "14025000", mdCW), '\r').value(0), theirMode);
}

// --- rotors -------------------------------------------------------------------------------------------

// A Rot2Prog controller at 0 degrees with the given steps per degree: it answers each status request.
std::function<QByteArray(QByteArray&)> Rot2Prog(int steps)
{
    return [steps](QByteArray& pending) {
        QByteArray out;
        while (pending.size() >= 13) {
            if (quint8(pending[11]) == 0x1F)
                out += "W" + Hex("03 06 00 00") + char(steps) + Hex("03 06 00 00") + char(steps) + " ";
            pending.remove(0, 13);
        }
        return out;
    };
}

TEST_F(HamlibComparisonTest, Rot2ProgGetsTheThirteenBytePacketInItsResolution)
{
    for (int steps : {1, 2}) {
        const THamlibRun run = RunHamlib("rotctl", 901, {"P", "90", "0"}, Rot2Prog(steps));
        REQUIRE_HAMLIB(run);
        QByteArray theirs;
        for (qsizetype i = 0; i + 13 <= run.Written.size(); i += 13) {
            if (run.Written[i + 11] == '/')
                theirs = run.Written.mid(i, 13);
        }
        ASSERT_EQ(theirs.size(), 13) << PrintToString(run.Written);

        TPtySimulator device;
        device.handler = Rot2Prog(steps);
        device.PlugInto(4);
        TRotorSettings s;
        s.Type = rtAlfaSpid;
        s.Port = 4;
        s.Save(1);
        TRotorUnit unit(1);
        unit.SetManualTicks(true);
        unit.LoadRotor();
        unit.PollHeading();  // the controller tells its resolution
        ASSERT_TRUE(WaitUntil([&] { return unit.HeadingShown(); }));
        device.ClearReceived();
        unit.SendHeading(90, 0);
        ASSERT_TRUE(device.WaitForBytes(13));
        EXPECT_EQ(device.Received(), theirs) << steps << " steps per degree";
    }
}

TEST_F(HamlibComparisonTest, TheGs232bHeadingReplyIsRead)
{
    // A GS-232B at 90 degrees: "C" gives the azimuth, "C2" azimuth and elevation.
    auto gs232b = [](QByteArray& pending) {
        QByteArray out;
        qsizetype end;
        while ((end = pending.indexOf('\r')) >= 0) {
            const QByteArray command = pending.left(end);
            pending.remove(0, end + 1);
            if (command == "C")
                out += "AZ=090\r\n";
            else if (command == "C2")
                out += "AZ=090  EL=000\r\n";
            else
                out += "\r\n";
        }
        return out;
    };
    const THamlibRun run = RunHamlib("rotctl", 603, {"p"}, gs232b);
    REQUIRE_HAMLIB(run);
    EXPECT_TRUE(run.Output.split('\n').contains("90.00")) << run.Output.toStdString();

    TPtySimulator device;
    device.handler = gs232b;
    device.PlugInto(5);
    TRotorSettings s;
    s.Type = rtYaesu;
    s.Port = 5;
    s.Save(2);
    TRotorUnit unit(2);
    unit.SetManualTicks(true);
    unit.LoadRotor();
    unit.PollHeading();
    ASSERT_TRUE(WaitUntil([&] { return unit.HeadingShown(); }));
    EXPECT_EQ(unit.CurrentHeading(), 90);
}

}  // namespace
}  // namespace vexta
