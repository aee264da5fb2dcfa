"""Where the program's buttons stand, read from its own layout table
(`kernflug-headless --layout`), for the tests that click the page's canvas:
a button is named by its screen and German label, as `klick` names it."""
import functools
import json
import os
import pathlib
import subprocess

HEADLESS = str(pathlib.Path(os.environ.get("KF_HEADLESS_BIN", "build/default/kernflug-headless")).resolve())


@functools.lru_cache(maxsize=None)
def screens():
    """The table: for each screen by name its frame and its buttons."""
    out = subprocess.run([HEADLESS, "--layout"], check=True, capture_output=True).stdout
    return json.loads(out.decode("utf-8"))


def button(screen, label):
    for b in screens()[screen]["buttons"]:
        if b["label"] == label:
            return b
    raise KeyError("no button %r on screen %r" % (label, screen))


def centre(screen, label):
    """The (x, y) a click on the button goes to, as `klick` clicks it."""
    return tuple(button(screen, label)["centre"])


def slot(k):
    """The slot chooser's button of slot k."""
    return centre("slots", "Datei %d" % k)
