#!/usr/bin/env python3
"""Fails when a translation file is behind the code.

Runs lupdate over the message sources into a copy of each .ts file (the committed files are
left alone) and counts what it finds: a message in the code with no finished translation
(new, or changed since it was translated) and a translation whose message is gone from the
code (vanished or obsolete). Both must be none. Each one found is named.

usage: check_translations.py LUPDATE SOURCES_LIST WORK_DIR TS_FILE... [-- LUPDATE_OPTION...]
"""
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, sources, work = argv[1], argv[2], Path(argv[3])
    rest = argv[4:]
    options = []
    if "--" in rest:
        options = rest[rest.index("--") + 1:]
        rest = rest[: rest.index("--")]
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    faults = 0
    for original in map(Path, rest):
        copy = work / original.name
        shutil.copyfile(original, copy)
        run = subprocess.run([lupdate, *options, "@" + sources, "-ts", str(copy)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"{original}: lupdate failed:\n{run.stdout}{run.stderr}", file=sys.stderr)
            return 1
        counts = {"finished": 0, "unfinished": 0, "vanished": 0, "obsolete": 0}
        for context in ElementTree.parse(copy).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                translation = message.find("translation")
                kind = translation.get("type", "finished")
                if kind == "finished" and not (translation.text or "").strip():
                    kind = "unfinished"  # marked done, but empty
                counts[kind] = counts.get(kind, 0) + 1
                if kind != "finished":
                    faults += 1
                    print(f"{original.name}: {kind}: {name}: {message.findtext('source')!r}",
                          file=sys.stderr)
        print(f"{original.name}: " + ", ".join(f"{n} {k}" for k, n in counts.items()))
    if faults:
        print(f"{faults} message(s) to see to: run `cmake --build build --target "
              "update_translations`, translate what it marks unfinished in the .ts file "
              "and commit it", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
