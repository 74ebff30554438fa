#!/usr/bin/python3
"""Walks the running album window as a screen reader does, over AT-SPI.

Started by tests/e2e/atspi.sh inside its own D-Bus session, with the
accessibility bus running and the program started with Qt's AT-SPI bridge
on. Drives the menus with real keys (xdotool), listens to the events the
program sends, and prints one PASS or FAIL line per check, and a SKIP line
with its reason for a check this Qt's bridge cannot answer. Exits non-zero
if any check failed.

    atspi_walk.py --pid PID --album album.json
"""

import argparse
import json
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

START_TIMEOUT = 15  # seconds for the program to appear on the bus
SETTLE = 0.4  # seconds for the program to answer a key
ATTEMPTS = 25  # looks at a changing tree before giving up

# Photos are cropped to exactly this size for their panel.
PHOTO_SIZE = (160, 205)

counts = {"PASS": 0, "FAIL": 0, "SKIP": 0}


def result(ok, what):
    report("PASS" if ok else "FAIL", what)


def skip(what):
    """A check this platform cannot make: counted and shown, never a pass."""
    report("SKIP", what)


def report(kind, what):
    counts[kind] += 1
    print(kind + " " + what, flush=True)


def pump(seconds):
    """Runs the main loop for a while, so that events are delivered."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def keys(*names):
    """Real key presses (XTEST), into the window focused at the start or its
    open menu, as a user's keyboard would send them."""
    subprocess.run(["xdotool", "key", *names], check=True)
    pump(SETTLE)


def find_application(pid):
    end = time.monotonic() + START_TIMEOUT
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        pump(0.2)
    return None


def nodes(root, role=None):
    """Every node under root (root included), in tree order."""
    found = []
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        if role is None or node.getRole() == role:
            found.append(node)
        stack.extend(reversed([child for child in node]))
    return found


def describe(node):
    try:
        return "%s %r" % (node.getRoleName(), node.name)
    except Exception:  # the node went away
        return "a node that is gone"


def wait_for(condition, what):
    for _ in range(ATTEMPTS):
        value = condition()
        if value:
            return value
        pump(SETTLE)
    result(False, "timed out waiting for " + what)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("--album", required=True)
    args = parser.parse_args()
    with open(args.album, encoding="utf-8") as f:
        album = json.load(f)

    app = find_application(args.pid)
    if app is None:
        result(False, "the program did not appear on the accessibility bus")
        return 1
    result(True, "the program is on the accessibility bus as %r" % app.name)

    # Every popup menu is named by its caption.
    # The archive menu holds five years at most.
    years = album["years"][:5]
    expected = ["Дневник", "Архив"] + [year["caption"] for year in years]
    menus = [menu.name for menu in nodes(app, pyatspi.ROLE_POPUP_MENU)]
    result(menus == expected, "popup menus named %s" % menus)

    images = nodes(app, pyatspi.ROLE_IMAGE)
    result([image.name for image in images] == ["Примерна снимка", "Любим герой", "Архивна снимка"],
           "three picture panels, images from the start: %s" % [describe(i) for i in images])
    texts = nodes(app, pyatspi.ROLE_TEXT)
    text_box = texts[0] if texts else None
    result(text_box is not None and text_box.name == "Текст",
           "the text box: %s" % [describe(t) for t in texts])

    # Events a screen reader hears: focus, and names of the pictures.
    heard = []

    def hear(event):
        heard.append((event.type, event.source, event.detail1))

    pyatspi.Registry.registerEventListener(
        hear, "focus:", "object:state-changed:focused", "object:property-change:accessible-name",
        "object:property-change:accessible-description")
    pump(SETTLE)

    def focus_events():
        return [(source, kind) for kind, source, detail in heard
                if kind.startswith("focus") or (kind.endswith(":focused") and detail == 1)]

    # Дневник opened with F10, then Архив with Right: while a menu is open,
    # focus stays in the menus.
    heard.clear()
    keys("F10")
    keys("Right")
    keys("Down")
    seen = focus_events()
    behind = [describe(source) for source, _ in seen
              if source.getRole() not in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_POPUP_MENU,
                                          pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU)]
    result(any(source.getRole() == pyatspi.ROLE_MENU_ITEM for source, _ in seen),
           "focus events on menu items while the menus are worked: %d" % len(seen))
    result(not behind, "no focus event outside the menus while one is open: %s" % behind)

    keys("Escape", "Escape", "Escape")
    focused = wait_for(lambda: text_box.getState().contains(pyatspi.STATE_FOCUSED),
                       "the text box to be focused")
    result(bool(focused), "the text box has the focus again once the menus are closed")

    # A participant: Дневник, the 3rd one (the last, in an album of fewer).
    index = min(2, len(album["participants"]) - 1)
    heard.clear()
    keys("F10", *["Down"] * index, "Return")
    participant = album["participants"][index]
    photo = wait_for(lambda: next((i for i in nodes(app, pyatspi.ROLE_IMAGE)
                                   if i.name.endswith(participant["caption"])), None),
                     "the participant's pictures")
    if photo is not None:
        panels = nodes(app, pyatspi.ROLE_IMAGE)
        for panel, name, key in ((panels[0], "Примерна снимка", "photoDescription"),
                                 (panels[1], "Любим герой", "heroDescription")):
            want = participant.get(key, "")
            result(panel.name == name + ": " + participant["caption"]
                   and panel.description == want,
                   "%s: role %s, name %r, description %r (the album's: %r)"
                   % (name, panel.getRoleName(), panel.name, panel.description, want))
        renamed = {describe(source) for kind, source, _ in heard
                   if kind.endswith("accessible-name") and source.getRole() == pyatspi.ROLE_IMAGE}
        result(len(renamed) >= 2, "the new pictures were announced by name: %s" % sorted(renamed))
        red, green, blue = participant["colour"]
        swatch = [label for label in nodes(app, pyatspi.ROLE_LABEL)
                  if label.name.startswith("Предпочитан цвят:")]
        # By the word the album gives for the colour, where it gives one.
        written = participant.get("colourName")
        result(len(swatch) == 1 and swatch[0].name.endswith(
                   "(червено %d, зелено %d, синьо %d)" % (red, green, blue))
               and len(swatch[0].name.split(":")[1].split("(")[0].strip()) > 0
               and (not written or swatch[0].name.startswith("Предпочитан цвят: %s (" % written)),
               "the swatch names its colour: %s" % [s.name for s in swatch])
        try:
            image = photo.queryImage()
        except NotImplementedError:
            skip("the photo's Image interface (size, description): the AT-SPI bridge of Qt %s "
                 "has none; tst_accessibility checks it in process" % app.toolkitVersion)
        else:
            size = tuple(image.getImageSize())
            description = image.imageDescription
            result(size == PHOTO_SIZE and description == participant.get("photoDescription", ""),
                   "the photo's Image interface: size %s, description %r" % (size, description))

    # An archive photo: Архив, 3rd year (the last, in an album of fewer), first photo.
    index = min(2, len(years) - 1)
    keys("F10", "Right", *["Down"] * index, "Right", "Return")
    year = years[index]
    photo = year["photos"][0]
    archive = wait_for(lambda: next((i for i in nodes(app, pyatspi.ROLE_IMAGE)
                                     if i.name.startswith("Архивна снимка " + photo["caption"])),
                                    None), "the archive photo")
    if archive is not None:
        want = photo.get("description", "")
        result(archive.name == "Архивна снимка %s, %s" % (photo["caption"], year["caption"])
               and archive.description == want,
               "archive photo: name %r, description %r (the album's: %r)"
               % (archive.name, archive.description, want))

    pyatspi.Registry.deregisterEventListener(
        hear, "focus:", "object:state-changed:focused", "object:property-change:accessible-name",
        "object:property-change:accessible-description")
    print("atspi walk: %(PASS)d passed, %(FAIL)d failed, %(SKIP)d skipped" % counts, flush=True)
    return 1 if counts["FAIL"] else 0


if __name__ == "__main__":
    sys.exit(main())
