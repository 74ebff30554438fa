#!/usr/bin/env python3
"""docs/HACKING.md's build needs and options, held to what the build really needs.

The table of packages under "Building by hand" must list, for each mode of
scripts/setup.sh, exactly what that mode installs (scripts/setup.sh --list MODE):
the program's row plus the mode's own. The list of options must name exactly the
options and settings the build's CMake files define, and BUILD_TESTING.

    check_build_docs.py REPOSITORY
"""

import re
import subprocess
import sys
from pathlib import Path

PROGRAM_ROW = "(none)"


def section(text, heading):
    start = text.index(heading)
    end = text.find("\n## ", start + len(heading))
    return text[start:end if end >= 0 else len(text)]


def documented_packages(building):
    """{mode: set of packages} from the table's rows; the program's row as PROGRAM_ROW."""
    rows = {}
    for line in building.splitlines():
        if not line.startswith("| ") or line.startswith("| mode ") or line.startswith("|---"):
            continue
        mode_cell, packages_cell = [cell.strip() for cell in line.strip("|").split("|")]
        mode = re.match(r"`(--[a-z]+)`", mode_cell)
        rows[mode.group(1) if mode else PROGRAM_ROW] = set(re.findall(r"`([^`]+)`", packages_cell))
    return rows


def installed_packages(repository, mode):
    arguments = ["bash", str(repository / "scripts/setup.sh"), "--list"] + ([mode] if mode else [])
    output = subprocess.run(arguments, check=True, capture_output=True, text=True).stdout
    return set(output.split())


def documented_options(building):
    return set(re.findall(r"^- `([A-Z][A-Z0-9_]*)`", building, re.MULTILINE))


def build_options(repository):
    options = set()
    files = [repository / "CMakeLists.txt", *sorted((repository / "cmake").glob("*.cmake"))]
    for path in files:
        text = path.read_text(encoding="utf-8")
        options.update(re.findall(r"^\s*option\(\s*([A-Z][A-Z0-9_]*)", text, re.MULTILINE))
        for name in re.findall(
                r"^\s*set\(\s*([A-Z][A-Z0-9_]*)\s[^)]*\bCACHE\s+(?:PATH|FILEPATH|STRING|BOOL)\b",
                text, re.MULTILINE | re.DOTALL):
            if not name.startswith("CMAKE_"):
                options.add(name)
        if re.search(r"^\s*include\(CTest\)", text, re.MULTILINE):
            options.add("BUILD_TESTING")
    return options


def difference(what, documented, real):
    problems = []
    if real - documented:
        problems.append(f"{what}: not in docs/HACKING.md: {' '.join(sorted(real - documented))}")
    if documented - real:
        problems.append(f"{what}: in docs/HACKING.md only: {' '.join(sorted(documented - real))}")
    return problems


def main():
    repository = Path(sys.argv[1])
    building = section((repository / "docs/HACKING.md").read_text(encoding="utf-8"),
                       "## Building by hand")
    rows = documented_packages(building)
    problems = []
    if PROGRAM_ROW not in rows:
        problems.append("the table of packages has no row for the program")
    # Every mode the script's case knows, so a new mode needs its row.
    script = (repository / "scripts/setup.sh").read_text(encoding="utf-8")
    modes = [""] + re.findall(r"^(--[a-z]+)\)$", script, re.MULTILINE)
    for mode in modes:
        documented = rows.get(PROGRAM_ROW, set()) | rows.get(mode, set()) if mode else \
            rows.get(PROGRAM_ROW, set())
        if mode and mode not in rows:
            problems.append(f"the table of packages has no row for {mode}")
        problems += difference(f"scripts/setup.sh {mode or '(no mode)'}", documented,
                               installed_packages(repository, mode))
    extra = set(rows) - {PROGRAM_ROW, *modes}
    if extra:
        problems.append(f"the table of packages has rows for modes setup.sh lacks: {sorted(extra)}")
    problems += difference("options", documented_options(building), build_options(repository))
    for problem in problems:
        print(problem)
    if not problems:
        print("docs/HACKING.md lists every mode's packages and every option")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
