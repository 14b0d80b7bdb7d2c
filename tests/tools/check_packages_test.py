"""The package check against this build: the list as it stands passes, and a copy of it without a
package the build needs fails, naming that package.

    check_packages_test.py <source dir> <build dir>
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
BUILD = Path(sys.argv[2]) if len(sys.argv) > 2 else SOURCE / "build"
CHECK = SOURCE / "tools" / "check_packages.py"
LIST = SOURCE / "tools" / "packages.txt"


def run_check(package_file):
    return subprocess.run(["/usr/bin/python3", str(CHECK), "--build", str(BUILD), "--packages", str(package_file)],
                          capture_output=True, text=True)


class PackageCheck(unittest.TestCase):
    def test_the_list_brings_in_everything_the_build_uses(self):
        result = run_check(LIST)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_list_without_a_needed_package_fails_naming_it(self):
        # What each stands for: a CMake package only Qt Charts needs, a pkg-config module with its
        # headers and library, a data file a build command reads, a library a CMake module finds.
        for package in ("libqt6opengl6-dev", "libsodium-dev", "hamradio-files", "libsqlite3-dev"):
            with self.subTest(package=package), tempfile.TemporaryDirectory() as folder:
                lines = LIST.read_text().splitlines()
                self.assertIn(package, lines)
                copy = Path(folder) / "packages.txt"
                copy.write_text("\n".join(line for line in lines if line != package) + "\n")
                result = run_check(copy)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("package " + package + " is needed", result.stdout)

    def test_a_listed_package_that_is_not_installed_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            copy = Path(folder) / "packages.txt"
            copy.write_text(LIST.read_text() + "vexta-no-such-package\n")
            result = run_check(copy)
            self.assertEqual(result.returncode, 1)
            self.assertIn("vexta-no-such-package is listed but not installed", result.stdout)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
