#!/usr/bin/python3
"""Checks that every source of a unity build also compiles on its own, as the one-object-a-file build
(tools/build.sh's default) compiles it.

A unity batch reads its sources one after another, so a source that uses a class without including its
header compiles there when an earlier source of the batch included it, and fails in a build of one object
a file. Each source of each batch in compile_commands.json is parsed alone with its batch's command and
-fsyntax-only (no code is generated: a small part of a full compile), in parallel, through the build's
compiler launcher (ccache keeps such results: an unchanged source is not parsed again). Errors and
warnings fail the check, named with the source. A build without unity batches has nothing to check.
tools/build.sh runs it after the build when CHECK_INCLUDES=1, with its ccache settings.

    check_includes.py [--build DIR] [--jobs N] [--verbose]
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BATCH_SOURCE = re.compile(r'^#include "(.+)"$', re.M)


def alone_commands(build):
    """(source, argv, folder) for each source a unity batch of the build holds."""
    commands = []
    launcher = compiler_launcher(build)
    for entry in json.loads((Path(build) / "compile_commands.json").read_text()):
        batch = Path(entry["file"])
        if "/Unity/unity_" not in str(batch):
            continue
        argv = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
        base = []
        skip = False
        for arg in argv:
            if skip:
                skip = False
            elif arg in ("-o", "-c", "-MF", "-MT", "-MQ"):
                skip = True
            elif arg not in ("-MD", "-MMD", entry["file"]):
                base.append(arg)
        # The first source of a batch is read before any other: the batch itself shows what it lacks.
        for source in BATCH_SOURCE.findall(batch.read_text())[1:]:
            commands.append((source, launcher + base + ["-fsyntax-only", source], entry["directory"]))
    return commands


def compiler_launcher(build):
    """The ccache the build compiles through (it keeps parse results too), as a list."""
    cache = Path(build) / "CMakeCache.txt"
    found = re.search(r"^CCACHE_PROGRAM:\w+=(.+)$", cache.read_text(), re.M) if cache.exists() else None
    return [found.group(1).strip()] if found and not found.group(1).endswith("NOTFOUND") else []


def check(source, argv, directory):
    result = subprocess.run(argv, cwd=directory, capture_output=True, text=True)
    said = result.stdout + result.stderr
    return source, result.returncode != 0 or "warning:" in said, said


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--jobs", type=int, default=int(os.environ.get("JOBS", os.cpu_count() or 2)))
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    commands = alone_commands(args.build)
    started = time.monotonic()
    faults = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for source, failed, said in pool.map(lambda c: check(*c), commands):
            if failed:
                faults.append(source)
                name = os.path.relpath(source, ROOT) if source.startswith(str(ROOT) + "/") else source
                print(f"{name} does not compile on its own:\n{said}", file=sys.stderr)
    if args.verbose or faults:
        print(f"{len(commands)} sources parsed alone in {time.monotonic() - started:.0f} s, {len(faults)} failed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
