#!/usr/bin/python3
"""Checks that tools/packages.txt brings in everything the configured build uses.

Every file the build takes from the system - the CMake package files configure read, the pkg-config
files, the programs it runs (compilers, moc, ninja, ccache), the libraries on its link lines, the data
files its commands read and the headers its objects included (ninja's deps log, once built) - is mapped
to its Debian package with dpkg -S. A package that is neither listed nor pulled in by the Depends or
Pre-Depends of a listed package fails the check, named with the files that need it: on a fresh machine
the build would stop there.

    check_packages.py [--build DIR] [--packages FILE]
"""

import argparse
import json
import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def listed_packages(path):
    names = []
    for line in Path(path).read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            names.append(line)
    return names


# --- what the build uses -------------------------------------------------------------------------

def file_api_reply(build):
    """The CMake file API reply index, asking configure for it once when it is not there yet."""
    query = build / ".cmake" / "api" / "v1" / "query"
    reply = build / ".cmake" / "api" / "v1" / "reply"
    wanted = ("codemodel-v2", "cmakeFiles-v1")
    if not all((query / name).exists() for name in wanted) or not list(reply.glob("index-*.json")):
        query.mkdir(parents=True, exist_ok=True)
        for name in wanted:
            (query / name).touch()
        subprocess.run(["cmake", str(build)], check=True, stdout=subprocess.DEVNULL)
    index = sorted(reply.glob("index-*.json"))[-1]
    return reply, json.loads(index.read_text())


def reply_object(reply, index, kind):
    for obj in index.get("objects", []):
        if obj.get("kind") == kind:
            return json.loads((reply / obj["jsonFile"]).read_text())
    return {}


def cmake_inputs(reply, index):
    """The CMake files configure read from outside the tree: package config files and modules."""
    files = reply_object(reply, index, "cmakeFiles")
    for entry in files.get("inputs", []):
        if entry.get("isExternal") and not entry.get("isGenerated"):
            yield entry["path"], "read by configure"


def cache_entries(build):
    entries = {}
    for line in (build / "CMakeCache.txt").read_text(errors="replace").splitlines():
        m = re.match(r"^([^#/][^:=]*):[A-Z]+=(.*)$", line)
        if m:
            entries[m.group(1)] = m.group(2)
    return entries


def programs(cache, build):
    """The programs the build runs: compilers, generator, cache, pkg-config and Qt's moc."""
    for key in ("CMAKE_C_COMPILER", "CMAKE_CXX_COMPILER", "CMAKE_MAKE_PROGRAM", "CMAKE_COMMAND",
                "CCACHE_PROGRAM", "PKG_CONFIG_EXECUTABLE", "CMAKE_AR", "CMAKE_LINKER", "CMAKE_RANLIB"):
        value = cache.get(key, "")
        if value.startswith("/"):
            yield value, "runs (" + key + ")"
    for info in build.glob("**/AutogenInfo.json"):
        moc = json.loads(info.read_text()).get("MOC_EXECUTABLE", "")
        if moc:
            yield moc, "runs (moc)"
            break


def pkg_config_files(cache):
    """The .pc file of every module that pkg_check_modules looked for."""
    modules = set()
    for key, value in cache.items():
        if key.startswith("__pkg_config_arguments_"):
            for word in value.split(";"):
                if word and word not in ("REQUIRED", "QUIET", "IMPORTED_TARGET", "GLOBAL", "NO_CMAKE_PATH",
                                         "NO_CMAKE_ENVIRONMENT_PATH"):
                    modules.add(re.split(r"[<>=]", word)[0])
    for module in sorted(modules):
        result = subprocess.run(["pkg-config", "--path", module], capture_output=True, text=True)
        if result.returncode == 0 and result.stdout.strip():
            yield result.stdout.strip(), "pkg-config module " + module


def ninja_inputs(build):
    """Link libraries, data files and tools named in the build's rules."""
    result = subprocess.run(["ninja", "-C", str(build), "-t", "inputs", "all"], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        if line.startswith("/"):
            yield line, "input of the build"


def included_headers(build):
    """Every header a compiled object included, from ninja's deps log (empty before the first build)."""
    result = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        if line.startswith("    /"):
            yield line.strip(), "included"


def link_libraries(reply, index, compiler):
    """Libraries named by path or -l on the link lines of the code model."""
    model = reply_object(reply, index, "codemodel")
    for config in model.get("configurations", []):
        for target in config.get("targets", []):
            data = json.loads((reply / target["jsonFile"]).read_text())
            for fragment in data.get("link", {}).get("commandFragments", []):
                if fragment.get("role") != "libraries":
                    continue
                for word in fragment["fragment"].split():
                    if word.startswith("/"):
                        yield word, "linked"
                    elif word.startswith("-l"):
                        found = subprocess.run([compiler, "-print-file-name=lib" + word[2:] + ".so"],
                                               capture_output=True, text=True).stdout.strip()
                        if found.startswith("/"):
                            yield found, "linked (" + word + ")"


def used_files(build):
    inside = (str(ROOT) + "/", str(build.resolve()) + "/")
    reply, index = file_api_reply(build)
    cache = cache_entries(build)
    sources = [cmake_inputs(reply, index), programs(cache, build), pkg_config_files(cache),
               ninja_inputs(build), link_libraries(reply, index, cache.get("CMAKE_CXX_COMPILER", "c++")),
               included_headers(build)]
    used = {}
    for source in sources:
        for path, why in source:
            path = os.path.normpath(path)
            if not path.startswith(inside) and path not in used:
                used[path] = why
    return used


# --- which package holds each file ---------------------------------------------------------------

def dpkg_owners(paths):
    """Path -> set of packages for the paths dpkg knows, asked in large batches (each dpkg -S reads the
    whole package database)."""
    owners = {}
    paths = sorted(paths)
    for start in range(0, len(paths), 5000):
        batch = paths[start:start + 5000]
        result = subprocess.run(["dpkg", "-S"] + batch, capture_output=True, text=True)
        for line in result.stdout.splitlines():
            if line.startswith("diversion "):
                continue
            names, sep, path = line.partition(": ")
            if not sep:
                continue
            owners.setdefault(path, set()).update(n.strip().split(":")[0] for n in names.split(","))
    return owners


def candidates(path):
    """The path as used, then through its links, then its other spelling under the merged /usr."""
    seen = []
    for p in (path, os.path.realpath(path)):
        for q in (p, p[4:] if p.startswith("/usr/") else "/usr" + p):
            if q not in seen:
                seen.append(q)
    return seen


def owning_packages(used):
    """Path -> set of packages, and the paths no package holds."""
    asked = {path: candidates(path) for path in used}
    owners = dpkg_owners({p for c in asked.values() for p in c})
    result, orphans = {}, []
    for path, names in asked.items():
        found = next((owners[p] for p in names if p in owners), None)
        if found:
            result[path] = found
        else:
            orphans.append(path)
    return result, orphans


# --- what the listed packages bring in -----------------------------------------------------------

def installed_packages():
    """Installed package -> (its dependency groups, essential); virtual name -> its installed providers."""
    fmt = "${db:Status-Abbrev}\t${Package}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n"
    out = subprocess.run(["dpkg-query", "-W", "-f=" + fmt], capture_output=True, text=True, check=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        status, name, essential, provides, depends = (line.split("\t") + [""] * 5)[:5]
        if not status.startswith("ii"):
            continue
        groups = []
        for group in depends.split(","):
            alternatives = [bare_name(a) for a in group.split("|") if bare_name(a)]
            if alternatives:
                groups.append(alternatives)
        packages[name] = (groups, essential == "yes")
        for virtual in provides.split(","):
            if bare_name(virtual):
                providers.setdefault(bare_name(virtual), []).append(name)
    return packages, providers


def bare_name(text):
    """'libc6:any (>= 2.34)' -> 'libc6'."""
    return re.split(r"[\s:(\[]", text.strip(), maxsplit=1)[0]


def closure(roots, packages, providers):
    """The listed packages with everything their dependencies pull in, taking of each group of
    alternatives the first that is installed here (the one apt takes on a fresh machine, as far as this
    machine can tell)."""
    def resolve(name):
        if name in packages:
            return [name]
        return [p for p in providers.get(name, []) if p in packages]

    seen, todo = set(), [r for r in roots if r in packages]
    seen.update(todo)
    while todo:
        groups, _ = packages[todo.pop()]
        for alternatives in groups:
            for alternative in alternatives:
                chosen = resolve(alternative)
                if chosen:
                    for c in chosen[:1]:
                        if c not in seen:
                            seen.add(c)
                            todo.append(c)
                    break
    return seen


# --- the check -----------------------------------------------------------------------------------

def check(build, package_file, out=sys.stdout):
    listed = listed_packages(package_file)
    packages, providers = installed_packages()
    missing_listed = [p for p in listed if p not in packages]
    essential = [name for name, (_, is_essential) in packages.items() if is_essential]
    pulled = closure(listed + essential, packages, providers)

    used = used_files(build)
    owners, orphans = owning_packages(used)
    needed = {}
    for path, names in owners.items():
        if not names & pulled:
            needed.setdefault(" or ".join(sorted(names)), []).append(path)

    failed = False
    for name in missing_listed:
        print(f"{package_file}: {name} is listed but not installed here; run tools/setup.sh", file=out)
        failed = True
    for name, paths in sorted(needed.items()):
        print(f"package {name} is needed but not in {package_file} nor pulled in by a package listed there:",
              file=out)
        for path in sorted(paths)[:5]:
            print(f"    {path} ({used[path]})", file=out)
        if len(paths) > 5:
            print(f"    ... and {len(paths) - 5} more", file=out)
        failed = True
    for path in sorted(orphans):
        print(f"{path} ({used[path]}) belongs to no Debian package: a fresh machine does not have it", file=out)
        failed = True
    if not failed:
        print(f"packages: {len(used)} files the build uses all come from {package_file} "
              f"({len(listed)} listed, {len(pulled)} with what they pull in)", file=out)
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("BUILD_DIR", str(ROOT / "build")))
    parser.add_argument("--packages", default=str(ROOT / "tools" / "packages.txt"))
    args = parser.parse_args()
    build = Path(args.build)
    if not (build / "CMakeCache.txt").exists():
        print(f"{build} is not configured: run tools/build.sh first", file=sys.stderr)
        return 2
    return check(build, args.packages)


if __name__ == "__main__":
    sys.exit(main())
