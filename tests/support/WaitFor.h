// Waiting in a test for something the event loop brings about. Qt's QTRY_*/QVERIFY/QCOMPARE report into
// QTest's logger, which a gtest test never reads: assert on what WaitFor returns instead, e.g.
//   ASSERT_TRUE(WaitFor([&] { return shows == 1; })) << "shows " << shows;
// (the streamed text is built only on failure, so it shows the value last seen).
#pragma once

#include <functional>

namespace vexta::test {

// Runs the event loop until done() holds or timeoutMs passed; returns done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace vexta::test
