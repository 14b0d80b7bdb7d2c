"""The check that each source of a unity batch compiles on its own: a source that leans on an include of
the source before it in its batch fails, named; one that includes what it uses passes.

    check_includes_test.py <source dir> [<build dir>]
"""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
CHECK = SOURCE / "tools" / "check_includes.py"


class CheckIncludes(unittest.TestCase):
    def test_a_source_that_leans_on_its_batch_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "First.cpp").write_text("#include <string>\nstd::string First() { return {}; }\n")
            (root / "Leans.cpp").write_text("std::string Leans() { return {}; }\n")
            (root / "Whole.cpp").write_text("#include <vector>\nstd::vector<int> Whole() { return {}; }\n")
            batch = root / "build" / "Unity" / "unity_0_cxx.cxx"
            batch.parent.mkdir(parents=True)
            batch.write_text("".join(f'#include "{root / name}"\n\n' for name in ("First.cpp", "Leans.cpp", "Whole.cpp")))
            # The batch compiles: only the check can see that Leans.cpp does not.
            self.assertEqual(subprocess.run(["c++", "-fsyntax-only", str(batch)]).returncode, 0)
            (root / "build" / "compile_commands.json").write_text(json.dumps([{
                "directory": str(root / "build"), "file": str(batch),
                "command": f"/usr/bin/c++ -Wall -std=c++20 -o unity_0_cxx.cxx.o -c {batch}"}]))
            result = subprocess.run(["/usr/bin/python3", str(CHECK), "--build", str(root / "build"), "--jobs", "2"],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("Leans.cpp does not compile on its own", result.stderr)
            self.assertIn("does not name a type", result.stderr)
            self.assertNotIn("Whole.cpp does not", result.stderr)
            self.assertIn("2 sources parsed alone", result.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
