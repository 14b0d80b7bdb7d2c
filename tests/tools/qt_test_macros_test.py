"""No Qt test macro in the tests: under GoogleTest QVERIFY, QCOMPARE, QTRY_*, QFAIL, QEXPECT_FAIL and QSKIP
report into QTest's logger, which nothing reads, so a failing one passes the test (and a QTRY_ one only
waits). Assert on tests/support/WaitFor.h instead. Each use found is named by file and line.

    qt_test_macros_test.py <source dir> [<build dir>]
"""

import re
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
MACRO = re.compile(r"\b(QVERIFY\w*|QCOMPARE\w*|QTRY_\w+|QFAIL|QEXPECT_FAIL|QSKIP)\s*\(")


def uses(folder):
    found = []
    for path in sorted(folder.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            if MACRO.search(line):
                found.append(f"{path.relative_to(folder)}:{number}: {line.strip()}")
    return found


class QtTestMacros(unittest.TestCase):
    def test_no_test_uses_them(self):
        found = uses(SOURCE / "tests")
        self.assertEqual(found, [], "Qt test macros never fail a gtest test:\n" + "\n".join(found))

    def test_a_use_is_named_by_file_and_line(self):
        with tempfile.TemporaryDirectory() as folder:
            (Path(folder) / "core").mkdir()
            (Path(folder) / "core" / "ATest.cpp").write_text(
                "// QTRY_VERIFY in a comment without a call is not a use\n"
                "TEST(A, B)\n{\n    QTRY_COMPARE_WITH_TIMEOUT(shows, 1, 500);\n    QVERIFY2 (ok, \"why\");\n}\n")
            self.assertEqual(uses(Path(folder)), ["core/ATest.cpp:4: QTRY_COMPARE_WITH_TIMEOUT(shows, 1, 500);",
                                                  "core/ATest.cpp:5: QVERIFY2 (ok, \"why\");"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
