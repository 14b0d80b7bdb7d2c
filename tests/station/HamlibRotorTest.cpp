// Every rotor controller the rotor list offers that hamlib knows, against rotctl: both talk to the same
// simulated controller on a pseudo-terminal, which answers as its manual (and hamlib's backend) says. The
// command that turns the rotor to 90 degrees must be rotctl's, and the heading read back rotctl's reading,
// or the difference must be the stated one.
#include "station/PortRegistry.h"
#include "station/RotorUnit.h"
#include "station/rotors/RotorProtocol.h"
#include "tests/station/CatTestSupport.h"
#include "tests/station/HamlibReference.h"
#include "tests/station/StationTestSupport.h"

#include <gtest/gtest.h>

namespace vexta {
namespace {

using namespace test;
using ::testing::PrintToString;
using TDevice = std::function<QByteArray(QByteArray&)>;

// Commands ended by end, each answered by answer (nothing for an empty answer).
TDevice LineDevice(char end, std::function<QByteArray(const QByteArray&)> answer)
{
    return [end, answer](QByteArray& pending) {
        QByteArray out;
        qsizetype at;
        while ((at = pending.indexOf(end)) >= 0) {
            const QByteArray command = pending.left(at);
            pending.remove(0, at + 1);
            out += answer(command);
        }
        return out;
    };
}

// The DCU command set at 90 degrees: "AI1;" (and the RT-21's "BI1;" for tenths) answered in the form of
// the controller.
TDevice DcuDevice(const QByteArray& reply, const QByteArray& tenths = {})
{
    return LineDevice(';', [reply, tenths](const QByteArray& command) -> QByteArray {
        const QByteArray c = command.trimmed();
        if (c == "AI1")
            return reply;
        if (c == "BI1")
            return tenths;
        return {};
    });
}

// M2's RC2800 at 90 degrees (azimuth) and 0 (elevation); every command is answered with the position.
TDevice Rc2800()
{
    return LineDevice('\r', [](const QByteArray& command) -> QByteArray {
        if (command.startsWith('E'))
            return "E=0.0 S=9 S\r";
        if (command.startsWith('A'))
            return "A=90.0 S=9 S\r";
        return {};
    });
}

// A Prosistel D controller (STX-framed): "A?" answers the azimuth, every command its acknowledgement.
TDevice ProsistelD()
{
    return LineDevice('\r', [](const QByteArray& command) -> QByteArray {
        const QByteArray c = command.startsWith('\x02') ? command.mid(1) : command;
        if (c == "A?")
            return "\x02" "A,?,090,R\r";
        if (c.size() >= 2)
            return "\x02" "A," + c.mid(1, 1) + ",R\r";
        return {};
    });
}

// A Rot2Prog / MD-01 at 90 degrees with the given steps per degree: every status request (1F) and, for
// the MD-01, every set command (2F) is answered with the position.
TDevice Rot2Prog(int steps, bool answersSet)
{
    return [steps, answersSet](QByteArray& pending) {
        QByteArray out;
        while (pending.size() >= 13) {
            const quint8 k = quint8(pending[11]);
            if (k == 0x1F || (answersSet && k == 0x2F))
                out += "W" + Hex("04 05 00 00") + char(steps) + Hex("03 06 00 00") + char(steps) + " ";
            pending.remove(0, 13);
        }
        return out;
    };
}

// A GS-232A or B at 90 degrees.
TDevice Gs232(bool b)
{
    return LineDevice('\r', [b](const QByteArray& command) -> QByteArray {
        if (command == "C")
            return b ? "AZ=090\r\n" : "+0090\r\n";
        if (command == "C2")
            return b ? "AZ=090  EL=000\r\n" : "+0090+0000\r\n";
        return b ? "\r\n" : "";
    });
}

struct TRotorCase {
    const char* name;
    int hamlibModel;
    int type;
    TDevice device;
    // rotctl's set command when it differs from ours (the difference is stated in "why").
    QByteArray theirSet;
    const char* why;
    bool readable;  // hamlib reads a heading from this controller
    QStringList options = {};  // rotctl's options for this controller (a pty takes no 460800 baud)
};

struct HamlibRotorTest : ::testing::Test {
    void SetUp() override { AppRunning = true; }
    void TearDown() override { AppRunning = false; }
};

TEST_F(HamlibRotorTest, EachControllerIsTurnedAndReadAsRotctlDoes)
{
    const TRotorCase cases[] = {
        {"Rotor-EZ", 401, rtRotorEz, DcuDevice(";090"), {}, nullptr, true},
        {"DCU-1", 403, rtDcu1, DcuDevice(""), {}, nullptr, false},
        {"ERC", 404, rtDcu1, DcuDevice("090;"), {}, nullptr, true},
        {"DCU-2/DCU-3", 406, rtDcu1, DcuDevice("090;"), {}, nullptr, true},
        // rotctl turns the RT-21 to a tenth of a degree and asks with "BI1;"; the controller takes
        // "AP1hhh;AM1;" and answers "AI1;" as well, in whole degrees.
        {"RT-21", 405, rtGreenHeron, DcuDevice("090;", "090.0;"), "AP1090.0\r;",
         "rotctl sets and reads tenths (AP1090.0 CR;, BI1;); we send whole degrees (AP1090;AM1;, AI1;)", true},
        // hamlib 4.5 writes the heading with six decimals; its later versions send "A90" as we do.
        {"RC2800", 1001, rtM2_2800, Rc2800(), "A90.000000\r", "hamlib 4.5 sends A90.000000, later versions A90", true},
        {"Prosistel D", 1701, rtBigBoy, ProsistelD(), {}, nullptr, true},
        {"Rot2Prog 1 step", 901, rtAlfaSpid, Rot2Prog(1, false), {}, nullptr, true},
        {"Rot2Prog 2 steps", 901, rtAlfaSpid, Rot2Prog(2, false), {}, nullptr, true},
        {"Rot2Prog 4 steps", 901, rtAlfaSpid, Rot2Prog(4, false), {}, nullptr, true},
        {"MD-01 at 0.1 degree", 903, rtAlfaSpid, Rot2Prog(10, true), {}, nullptr, true, {"-s", "9600"}},
        // GS-232: M turns the azimuth alone; rotctl sends azimuth and elevation even to an azimuth rotor.
        {"GS-232A azimuth", 609, rtYaesu, Gs232(false), "W090 000\r", "rotctl sends W090 000, we M090 (azimuth only)", true},
        {"GS-232B azimuth", 611, rtYaesu, Gs232(true), "W090 000\r", "rotctl sends W090 000, we M090 (azimuth only)", true},
        // hamlib's SARtek sends the position byte once without CR; we send "P" byte CR twice.
        {"SARtek-1", 501, rtSartek, [](QByteArray& p) { p.clear(); return QByteArray(); }, "P" + Hex("3F"),
         "we send P byte CR twice, rotctl P byte once", false},
    };
    int com = 1;
    for (const TRotorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const THamlibRun set = RunHamlib("rotctl", c.hamlibModel, c.options + QStringList{"P", "90", "0"}, c.device);
        if (!set.Started)
            GTEST_SKIP() << "hamlib's programs (libhamlib-utils) are not installed";

        TPtySimulator device;
        device.handler = c.device;
        device.PlugInto(com);
        TRotorSettings s;
        s.Type = c.type;
        s.Port = com;
        s.Save(1);
        TRotorUnit unit(1);
        unit.SetManualTicks(true);
        unit.LoadRotor();
        if (c.readable) {
            unit.PollHeading();  // a Rot2Prog tells its resolution in its answer
            ASSERT_TRUE(WaitUntil([&] { return unit.HeadingShown(); })) << "no heading from " << c.name;
            EXPECT_EQ(unit.CurrentHeading(), 90);
            const THamlibRun get = RunHamlib("rotctl", c.hamlibModel, c.options + QStringList{"p"}, c.device);
            EXPECT_TRUE(get.Output.split('\n').contains("90.000000") || get.Output.split('\n').contains("90.00"))
                << "rotctl read: " << get.Output.toStdString();
        }
        Settle(50);
        device.ClearReceived();
        unit.SendHeading(90, 0);
        ASSERT_TRUE(device.WaitForBytes(1));
        Settle(100);
        const QByteArray sent = device.Received();
        if (c.theirSet.isEmpty())
            EXPECT_TRUE(set.Written.contains(sent)) << "ours " << PrintToString(sent) << " rotctl's " << PrintToString(set.Written);
        else
            EXPECT_TRUE(set.Written.contains(c.theirSet)) << c.why << ": rotctl's " << PrintToString(set.Written);
        ++com;
    }
}

}  // namespace
}  // namespace vexta
