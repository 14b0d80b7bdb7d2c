// The tests' own Cabrillo checker: a log written by hand in the published CQ World Wide form passes, and
// each kind of fault it exists to catch is reported.

#include "tests/support/CabrilloChecker.h"

#include <gtest/gtest.h>

namespace vexta::test {
namespace {

// A CQ WW CW entry in the published fixed-column form (2.0 header).
QStringList GoodLog()
{
    return {
        "START-OF-LOG: 2.0",
        "ARRL-SECTION: DX",
        "CONTEST: CQ-WW-CW",
        "CALLSIGN: VX1AA",
        "CATEGORY: SINGLE-OP ALL HIGH CW",
        "CLAIMED-SCORE: 540",
        "OPERATORS: VX1AA @VX2BB",
        "CLUB: TEST CLUB",
        "NAME: ANN OTHER",
        "ADDRESS: 1 MAIN ST",
        "SOAPBOX: Fine conditions",
        "QSO: 14000 CW 2024-11-02 0100 VX1AA         599 05     DL1ABC        599 14",
        "QSO:  7000 CW 2024-11-02 0103 VX1AA         599 05     DL1ABC        599 14",
        "QSO:    50 CW 2024-11-02 0104 VX1AA         599 05     K1AA          599 5",
        "QSO:  1.2G CW 2024-11-02 0105 VX1AA         599 05     K1AA          599 5",
        // A worked call that reaches column 70 pushes the report and zone one blank on.
        "QSO: 14000 CW 2024-11-02 0106 VX1AA         599 05     VX1ABC/QRP/MM12 599 14",
        "END-OF-LOG:",
    };
}

TEST(CabrilloChecker, APublishedFormLogPasses)
{
    const TCabrilloCheck check = CheckCabrillo(GoodLog(), CqWwTemplate());
    EXPECT_TRUE(check.Ok()) << check.Errors.join('\n').toStdString();
    EXPECT_EQ(check.Version, "2.0");
    EXPECT_EQ(check.Qsos.size(), 5u);
    EXPECT_EQ(check.Qsos[2][0], "50");
    // Version 3.0 tags.
    QStringList v3 = GoodLog();
    v3[0] = "START-OF-LOG: 3.0";
    v3[4] = "CATEGORY-OPERATOR: SINGLE-OP";
    v3.insert(5, "CATEGORY-BAND: ALL");
    v3.insert(6, "CATEGORY-ASSISTED: NON-ASSISTED");
    v3.insert(7, "X-SPONSOR-NOTE: anything");
    EXPECT_TRUE(CheckCabrillo(v3, CqWwTemplate()).Ok()) << CheckCabrillo(v3, CqWwTemplate()).Errors.join('\n').toStdString();
}

TEST(CabrilloChecker, FaultsAreReported)
{
    const struct {
        const char* Fault;
        int Line;          // 1-based line to replace; 0 removes the last line
        const char* Text;  // the replacement
        const char* Error; // a word of the expected error
    } cases[] = {
        {"no end", 0, "", "END-OF-LOG"},
        {"no start", 1, "CONTEST: CQ-WW-CW", "START-OF-LOG"},
        {"unknown version", 1, "START-OF-LOG: 4.1", "version"},
        {"unknown tag", 2, "ARRL-SECTOIN: DX", "unknown tag"},
        {"empty category word", 5, "CATEGORY: SINGLE-OP  HIGH CW", "empty word"},
        {"bad band word", 5, "CATEGORY: SINGLE-OP 12M HIGH CW", "band"},
        {"claimed score not a number", 6, "CLAIMED-SCORE: 540 points", "CLAIMED-SCORE"},
        {"bad call", 4, "CALLSIGN: VX-1AA", "CALLSIGN"},
        {"repeated tag", 3, "CALLSIGN: VX1AA", "more than once"},
        {"cut frequency", 12, "QSO: 1400  CW 2024-11-02 0100 VX1AA         599 05     DL1ABC        599 14", "freq"},
        {"903 for 902", 14, "QSO:   903 CW 2024-11-02 0104 VX1AA         599 05     K1AA          599 5", "freq"},
        {"mode", 12, "QSO: 14000 SB 2024-11-02 0100 VX1AA         599 05     DL1ABC        599 14", "mo"},
        {"date", 12, "QSO: 14000 CW 2024-13-02 0100 VX1AA         599 05     DL1ABC        599 14", "date"},
        {"time", 12, "QSO: 14000 CW 2024-11-02 2460 VX1AA         599 05     DL1ABC        599 14", "time"},
        {"zone", 12, "QSO: 14000 CW 2024-11-02 0100 VX1AA         599 05     DL1ABC        599 41", "zone rcvd"},
        {"moved column", 12, "QSO: 14000 CW 2024-11-02 0100 VX1AA         599 05      DL1ABC       599 14", "column"},
        {"run together", 16, "QSO: 14000 CW 2024-11-02 0106 VX1AA         599 05     VX1ABC/QRP/MM1599 14", "fields"},
        {"missing field", 12, "QSO: 14000 CW 2024-11-02 0100 VX1AA         599 05     DL1ABC        599", "fields"},
        {"out of order", 13, "QSO:  7000 CW 2024-11-02 0059 VX1AA         599 05     DL1ABC        599 14", "earlier"},
        {"header after QSOs", 16, "SOAPBOX: late", "after the QSO"},
        {"tab", 11, "SOAPBOX:\tFine", "TAG: value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Fault);
        QStringList log = GoodLog();
        if (c.Line == 0)
            log.removeLast();
        else
            log[c.Line - 1] = c.Text;
        const TCabrilloCheck check = CheckCabrillo(log, CqWwTemplate());
        ASSERT_FALSE(check.Ok());
        EXPECT_TRUE(check.Errors.join('\n').contains(c.Error)) << check.Errors.join('\n').toStdString();
    }
    // A log that cannot be read is a fault, never a pass.
    EXPECT_FALSE(CheckCabrilloFile("/nonexistent/none.log", CqWwTemplate()).Ok());
}

}  // namespace
}  // namespace vexta::test
