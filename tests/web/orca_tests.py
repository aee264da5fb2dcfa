#!/usr/bin/python3
"""What a real screen reader says: Debian's Orca, on a virtual X display
with its own D-Bus session and AT-SPI bus, reads the page in Chromium
while a short lesson is done at the keyboard, and its debug log (every
"SPEECH OUTPUT") is compared at each step with what it must say: the
focused control, the values with decimal commas, the line's result, the
refusals. docs/web.md says how a school repeats it by hand.
Run: orca_tests.py (the CTest test web.orca does that)."""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

# Orca, Chromium and the AT-SPI bus meet on a D-Bus session of their own.
if not os.environ.get("KF_ORCA_SESSION"):
    if not shutil.which("dbus-run-session"):
        sys.exit("orca_tests.py needs dbus-run-session (Debian package dbus)")
    os.environ["KF_ORCA_SESSION"] = "1"
    os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from webtest import Server, WEB_DIR, virtual_display, wait_until  # noqa: E402

NEEDED = {"orca": "orca", "Xvfb": "xvfb", "openbox": "openbox", "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
          "chromium": "chromium", "chromedriver": "chromium-driver"}


# Orca writes its debug log through an ordinary buffered file, 8 KiB at a
# time; the test reads it as it goes, so Orca runs with that file line
# buffered and is otherwise the Debian program as it stands.
LINE_BUFFERED_ORCA = """
import builtins, runpy, sys
log = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open
def line_buffered(file, mode="r", *args, **kw):
    if file == log and "w" in mode:
        return real_open(file, mode, 1, encoding="utf-8")
    return real_open(file, mode, *args, **kw)
builtins.open = line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
"""


class Desktop:
    """A virtual display with a window manager, the AT-SPI bus and Orca,
    whose speech is read from its debug log."""

    def __init__(self):
        missing = [package for program, package in NEEDED.items() if not shutil.which(program)]
        if missing:
            raise RuntimeError("install the Debian packages " + " ".join(sorted(set(missing))))
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="kf-orca-"))
        self.processes = []
        self.processes.append(virtual_display("1280x800x24"))
        # Chromium and GTK put their accessibility on the bus only when asked.
        os.environ["ACCESSIBILITY_ENABLED"] = "1"
        os.environ["GTK_MODULES"] = "gail:atk-bridge"
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.start(["openbox"])
        self.log = self.folder / "orca.log"
        prefs = self.folder / "prefs"
        prefs.mkdir()
        # Orca's own words ("push button", "Focus mode") in English whatever
        # the environment, so that they are the ones compared; the page is German.
        orca_env = dict(os.environ, LANGUAGE="en", LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.start([sys.executable, "-c", LINE_BUFFERED_ORCA, "--replace", "--user-prefs", str(prefs),
                    "--debug-file", str(self.log)], env=orca_env)
        self.wait_for_speech("Screen reader on", 0, 30)

    def start(self, command, **kw):
        self.processes.append(subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw))

    def speech(self, since=0):
        """What Orca said from the log's character `since` on."""
        text = self.log.read_text(encoding="utf-8", errors="replace") if self.log.exists() else ""
        return [m.group(1) for m in re.finditer(r"SPEECH OUTPUT: '(.*?)'(?:\{|\[|$)", text[since:], re.M)]

    def mark(self):
        return len(self.log.read_text(encoding="utf-8", errors="replace")) if self.log.exists() else 0

    def wait_for_speech(self, words, since, timeout=10):
        end = time.time() + timeout
        while time.time() < end:
            if any(words in s for s in self.speech(since)):
                return
            time.sleep(0.1)
        raise AssertionError("Orca did not say %r; it said %r" % (words, self.speech(since)))

    def stop(self):
        for p in reversed(self.processes):
            p.terminate()
        for p in self.processes:
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


class OrcaLesson(unittest.TestCase):
    """Open Faktoren, enter a value, a refused value, Start, Partikel >
    Elektron, Sichern, Laden, Escape: at each step the words Orca says."""

    def setUp(self):
        self.assertTrue((WEB_DIR / "index.html").exists(), "no %s/index.html: run make web" % WEB_DIR)
        self.desktop = Desktop()
        self.server = Server()
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ["--force-renderer-accessibility", "--no-first-run", "--disable-gpu", "--disable-sync",
                     "--disable-background-networking", "--disable-component-update", "--accept-lang=de",
                     "--window-position=0,0", "--window-size=1280,800",
                     "--user-data-dir=" + str(self.desktop.folder / "profile")]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    def tearDown(self):
        # What Orca said, for a person to read (KF_ORCA_TRANSCRIPT=FILE).
        if os.environ.get("KF_ORCA_TRANSCRIPT"):
            pathlib.Path(os.environ["KF_ORCA_TRANSCRIPT"]).write_text("\n".join(self.desktop.speech()) + "\n",
                                                                      encoding="utf-8")
        try:
            self.driver.quit()
        finally:
            self.server.stop()
            self.desktop.stop()

    def wait(self, condition, what, timeout=20):
        wait_until(condition, what, timeout)

    def waiting_for(self):
        return self.driver.execute_script("return Module.kfTest.waitingFor()")

    def step(self, what, action, says, kind=0):
        """Does `action`, waits until the program waits again (0 for a
        click, 1 for keys) and Orca has said every one of `says`."""
        since = self.desktop.mark()
        wakeups = self.driver.execute_script("return Module.kf.wakeups")
        action()
        self.wait(lambda: self.driver.execute_script("return Module.kf.wakeups") > wakeups, what + ": taken")
        self.wait(lambda: self.waiting_for() == kind, what + ": the program waiting")
        for words in says:
            try:
                self.desktop.wait_for_speech(words, since)
            except AssertionError as e:
                self.fail("%s: %s" % (what, e))
        time.sleep(0.5)  # the rest of what this step says, before the next one begins
        return " | ".join(self.desktop.speech(since))

    def focus(self, label):
        """The mirror's button into focus, as Tab brings it there."""
        self.driver.execute_script(
            "var label = arguments[0]; Array.from(document.querySelectorAll('.mirror-button'))"
            ".filter(function (b) { return b.firstChild.textContent === label && b.tabIndex >= 0; })[0].focus()",
            label)

    def press(self, label, key=Keys.ENTER):
        def act():
            self.focus(label)
            ActionChains(self.driver).send_keys(key).perform()
        return act

    def keys(self, text):
        return lambda: ActionChains(self.driver).send_keys(text).perform()

    def test_a_short_lesson_by_ear(self):
        since = self.desktop.mark()
        self.driver.get(self.server.url)
        self.wait(lambda: self.driver.execute_script(
            "return typeof Module === 'object' && Module.kfTest && Module.kfTest.waitingFor() === 0"), "the program")
        self.desktop.wait_for_speech("Kernflug", since, 30)
        self.desktop.wait_for_speech("kinetische Energie E: 9,5 MeV", since, 30)

        said = self.step("Faktoren", self.press("Faktoren"),
                         ["vx push button", "Faktoren: Bitte auswählen und neuen Wert eingeben"])
        self.assertNotIn("9.500", said)
        self.step("Ekin", self.press("Ekin"), ["Neuer Wert E in MeV, mit Eingabe bestätigen"], kind=1)
        self.step("5.5 typed", self.keys("5.5" + Keys.ENTER),
                  ["Ekin push button", "Jetzt: Geschwindigkeit vx: 28,947 %, kinetische Energie E: 5,5 MeV."])
        self.step("Ekin again", self.press("Ekin"), ["Neuer Wert E in MeV"], kind=1)
        self.step("25 typed", self.keys("25" + Keys.ENTER),
                  ["25 nicht übernommen, erlaubt ist 1,9 MeV < Ekin ≤ 19 MeV. Es bleibt 5,5 MeV."])
        # "p (Maus)": a slider, in focus mode; back unchanged, the dialog is only named.
        self.step("p (Maus)", self.press("p (Maus)"), ["mit der Maus: mit den Pfeiltasten wählen", "slider",
                                                        "Focus mode"])
        said = self.step("p kept", self.keys(Keys.ESCAPE), ["p (Maus) push button"])
        self.assertNotIn("Bitte auswählen", said, "Faktoren read again")
        self.step("Escape in Faktoren", self.keys(Keys.ESCAPE), ["Faktoren push button"])
        said = self.step("Start", self.press("Start"), ["Linie 1: α-Teilchen an Gold, Stoßparameter 25 fm, Streuwinkel"])
        self.assertRegex(said, r"Streuwinkel \d+,\d°, kleinster Abstand \d+,\d fm")

        self.step("Partikel", self.press("Partikel"), ["Partikel", "Elektron"])
        said = self.step("Elektron", self.press("Elektron"), ["Jetzt: momentanes Teil: Elektron."])
        self.step("Okay", self.press("Okay"), ["Partikel push button", "Teilchen: Elektron"])

        self.step("Datei", self.press("Datei"), ["Laden push button"])
        self.step("Sichern", self.press("Sichern"), ["Datei 1 push button", "unbenutzt"])
        self.step("Datei 1", self.press("Datei 1"), ["Datei 1 gesichert."])
        self.step("Datei", self.press("Datei"), ["Datei", "Laden push button"])
        self.step("Laden", self.press("Laden"), ["Laden: Wählen Sie eine Datei aus", "Datei 1 push button",
                                                  "Datei belegt"])
        self.step("Datei 1 loaded", self.press("Datei 1"), ["Datei 1 geladen"])
        self.step("Datei", self.press("Datei"), ["Laden push button"])
        self.step("Escape", self.keys(Keys.ESCAPE), ["Datei push button"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
