// Every CATEGORY line a writing module can produce: each path through its category pickers, written by
// the Cabrillo writer's header, must read as the published one-line category of Cabrillo 2.0 (operator,
// band, power, then an optional mode) in the tests' own checker.
#include "RulesTestHost.h"

#include "contest/rules/CQ160A.h"
#include "contest/rules/CQWPX.h"
#include "contest/rules/CQWWA.h"
#include "contest/rules/CqWpxRtty.h"
#include "contest/rules/FormRulesHost.h"
#include "contest/rules/JIDX.h"
#include "contest/rules/RussianDx.h"
#include "tests/support/CabrilloChecker.h"

#include <functional>

namespace vexta::test {
namespace {

struct TCategoryLineCase {
    const char* name;
    const char* own;      // own call
    const char* logName;  // its mode decides the CATEGORY mode word
    std::function<std::unique_ptr<TRuleModule>(TRulesTestHost&)> make;
    // Operator codes kept as the contest's own categories although Cabrillo 2.0 has no word for them.
    QList<int> ownOperators;
};

template <class TModule>
std::unique_ptr<TRuleModule> Make(TRulesTestHost& host)
{
    return std::make_unique<TModule>(host);
}

// The header lines of the writer as the window sets it from the module's choices.
QStringList HeaderOf(const TCabrilloHeader& header)
{
    TCabrilloWriter writer;
    ApplyCabrilloHeader(header, writer);
    writer.ClaimedScore = "0";
    TCabrilloStation station;
    station.Call = "VX1AA";
    station.Section = "DX";
    return writer.HeaderLines(station) << "END-OF-LOG:";
}

TEST(CabrilloCategoryLines, EveryPathThroughThePickersWritesAValidCategory)
{
    const std::vector<TCategoryLineCase> cases{
        {"CQ WW", "DL1ABC", "CQWW_CW_2024.db", Make<TCQWWA>, {13}},  // Team
        {"CQ WW RTTY", "DL1ABC", "CQWW_RTTY_2024.db", Make<TCQWWA>, {13}},
        {"CQ WPX", "DL1ABC", "CQWPX_SSB_2024.db", Make<TCQWPX>, {}},
        {"CQ WPX RTTY", "DL1ABC", "CQWPX_Rtty_2024.db", Make<TCqWpxRtty>, {}},
        {"CQ 160", "K1ABC", "CQWW160_CW_2024.db", Make<TCQ160A>, {}},
        {"JIDX", "JA1ABC", "JIDX_SSB_2024.db", Make<TJIDX>, {}},
        {"Russian DX", "DL1ABC", "RussianDx_2024.db", Make<TRussianDx>, {14}},  // Club
    };
    for (const TCategoryLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRulesTestHost host;
        ASSERT_NO_FATAL_FAILURE(host.Open());
        host.SetOwn(c.own);
        const std::unique_ptr<TRuleModule> module = c.make(host);
        host.OpenLog(c.logName);
        // Walks every answer path: a picker asked past the scripted answers was cancelled there, and each
        // of its codes opens a path of its own.
        int complete = 0;
        std::function<void(const std::vector<int>&)> walk = [&](const std::vector<int>& path) {
            host.asked.clear();
            host.categories.assign(path.begin(), path.end());
            const int before = host.window.written;
            module->MakeCabrilloFile();
            if (host.asked.size() > path.size()) {
                EXPECT_EQ(host.window.written, before) << "a cancelled picker writes nothing";
                const QList<int> offered = host.asked[path.size()].second;  // the walk below asks again
                for (int code : offered) {
                    std::vector<int> next = path;
                    next.push_back(code);
                    walk(next);
                }
                return;
            }
            ASSERT_EQ(host.window.written, before + 1);
            ++complete;
            if (c.ownOperators.contains(host.header.Operator))
                return;
            const QStringList lines = HeaderOf(host.header);
            const TCabrilloCheck check = CheckCabrillo(lines, CqWwTemplate());
            EXPECT_TRUE(check.Ok()) << lines.filter("CATEGORY").join(" / ").toStdString() << ": "
                                    << check.Errors.join("; ").toStdString();
        };
        walk({});
        EXPECT_GT(complete, 3);
    }
}

}  // namespace
}  // namespace vexta::test
