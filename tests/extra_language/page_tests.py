#!/usr/bin/python3
"""A language is its files, in the page too: the web edition built as the
web preset builds it (Debian's emscripten), from the sources as they are and
the copy of po/ that run.sh (Catalogue.ALanguageIsItsFilesAlone) made with
one more language, xx, derived from the German by derive_po.py in every
domain. In headless Chromium under ?lang=xx the program's screen in the
page is, pixel for pixel, what that copy's native runner draws with
--sprache xx, after clicks and in a dialog opened by one; the bar, the
evaluation view and the beam page speak xx with lang="xx", and the bar's
chooser offers it.

    page_tests.py WORK_DIR

WORK_DIR is run.sh's: its po/, and in build/ the native runner and the
converters (po2cpp, psf2cpp) that the web build takes instead of making
its own. The web build goes to WORK_DIR/web-build, the pages to
WORK_DIR/web."""
import ast
import os
import pathlib
import shutil
import subprocess
import sys
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))

import webtest  # noqa: E402
from derive_po import MARKED  # noqa: E402
from layout import centre  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

TOOLCHAIN = "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake"


def xx(german):
    return german.translate(MARKED)


def build_pages(work):
    """The web edition of the copy: the pages' folder."""
    native, build, out = work / "build", work / "web-build", work / "web"
    for folder in (build, out):
        shutil.rmtree(folder, ignore_errors=True)
    cmake = os.environ.get("KF_CMAKE", "cmake")
    steps = [[cmake, "-S", str(ROOT), "-B", str(build), "-DCMAKE_TOOLCHAIN_FILE=" + TOOLCHAIN,
              "-DCMAKE_BUILD_TYPE=Release", "-DKF_PO_DIR=%s" % (work / "po"), "-DKF_WEB_DIR=%s" % out,
              "-DKF_HOST_PSF2CPP=%s" % (native / "psf2cpp"), "-DKF_HOST_PO2CPP=%s" % (native / "po2cpp")],
             [cmake, "--build", str(build), "-j", "8", "--target", "kernflug-web-pages"]]
    # The native compiler's flags are not emscripten's (debian/rules leaves
    # them out too).
    env = {k: v for k, v in os.environ.items() if k not in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS")}
    env["NODE_PATH"] = "/usr/share/nodejs"
    log = work / "web-build.log"
    started = time.monotonic()
    with open(log, "w", encoding="utf-8") as f:
        for step in steps:
            if subprocess.run(step, stdout=f, stderr=subprocess.STDOUT, env=env).returncode:
                tail = log.read_text(encoding="utf-8").splitlines()[-40:]
                raise AssertionError("the web build of the copy failed:\n" + "\n".join(tail))
    print("the web build of the copy: %.0f s" % (time.monotonic() - started), file=sys.stderr)
    return out


def german_keys(po):
    """The German texts (msgid) of the xx.po files under po/ whose xx is
    not the same text."""
    keys = set()
    for path in pathlib.Path(po).glob("*/xx.po"):
        for block in path.read_text(encoding="utf-8").split("\n\n"):
            lines = block.splitlines()
            at = [i for i, line in enumerate(lines) if line.startswith("msgid ")]
            if not at:
                continue
            parts = [lines[at[0]][len("msgid "):]]
            for line in lines[at[0] + 1:]:
                if not line.startswith('"'):
                    break
                parts.append(line)
            german = "".join(ast.literal_eval(p) for p in parts)
            if german and xx(german) != german:
                keys.add(german.strip())
    return keys


def script(*steps):
    return "".join(s + "\n" if isinstance(s, str) else "click %d %d\n" % s for s in steps)


class ExtraLanguage(webtest.WebTest):
    @classmethod
    def setUpClass(cls):
        work = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/default/extra-language").resolve()
        assert (work / "build" / "kernflug-headless").exists(), "no copy in %s: run run.sh first" % work
        webtest.WEB_DIR = build_pages(work)
        webtest.HEADLESS = str(work / "build" / "kernflug-headless")
        cls.german = german_keys(work / "po")

    def german_left(self):
        """Texts shown in xx that are still the German of a catalogue entry
        whose xx differs: a lookup that passed xx by. The page's, the
        program's (the mirror of its screen, the text view) and the
        modules' texts (the beam's particles and nuclei) alike; parts marked
        as another language (the legal notices stay German) are theirs."""
        shown = self.driver.execute_script("""
            var out = [];
            document.querySelectorAll('*').forEach(function (e) {
              var own = e.closest('[lang]');
              if (!own || own.lang !== 'xx' || e.closest('script, style, [translate="no"]')) return;
              e.childNodes.forEach(function (n) {
                if (n.nodeType === 3 && n.textContent.trim()) out.push(n.textContent.trim());
              });
              ['aria-label', 'title', 'placeholder', 'alt'].forEach(function (a) {
                if (e.hasAttribute(a)) out.push(e.getAttribute(a).trim());
              });
            });
            return out;""")
        return sorted({s for s in shown if s in self.german})

    def test_the_programs_screen_in_xx(self):
        start, info, quit_ = centre("menu", "Start"), centre("menu", "Info"), centre("menu", "Beenden")
        steps = ["shot first", start, "shot line", info, "shot info", centre("info", "Okay"), quit_, "shot quit"]
        shots, _ = webtest.headless_shots(script(*steps), args=("--sprache", "xx"))
        german, _ = webtest.headless_shots(script(*steps), args=("--sprache", "de"))
        for name in ("first", "info", "quit"):
            self.assertNotEqual(shots[name], german[name], "the runner's %s screen in xx is the German one" % name)
        self.open_page(self.server.url + "?lang=xx")
        for step in steps:
            if isinstance(step, str):
                self.assert_screen(shots[step.split()[1]], step.split()[1] + " in xx")
            else:
                self.click(*step)
        self.assertIn(xx("Beenden"), self.driver.find_element(By.ID, "mirror-dialog").get_attribute("textContent"))
        self.assertEqual(self.german_left(), [], "German left in the page with the program's quit dialog")

    def test_the_bar_the_view_and_the_beam_in_xx(self):
        self.open_page(self.server.url + "?lang=xx")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "xx")
        bar = self.driver.find_element(By.ID, "bar").text.splitlines()
        for german in ("Datei herunterladen", "Strahl: viele Teilchen zählen",
                       "Auswertung: Tabellen und Bilder zu den Dateien"):
            self.assertIn(xx(german), bar, "a line of the bar")
        self.assertEqual(self.driver.execute_script("return Module.kfTest.untranslated()"), [])
        self.assertEqual(self.german_left(), [], "German left in the bar")
        chooser = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#language-choice a'), function (a) {"
            "  return [a.lang, a.textContent, a.getAttribute('href'), a.getAttribute('aria-current')]; })")
        self.assertIn(["xx", xx("Deutsch"), "?lang=xx", "true"], chooser, "xx in the chooser, named in itself")

        self.set_viewport(1200, 900)
        self.load(self.server.url + "auswertung.html?lang=xx")
        self.wait_for(lambda: self.driver.execute_script(
            "return window.kfAuswertungTest && !kfAuswertungTest.busy()"), "the evaluation module")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "xx")
        self.assertEqual(self.driver.find_element(By.ID, "kfa-title").text, xx("Kernflug-Auswertung"))
        self.assertEqual(self.german_left(), [], "German left in the evaluation view")

        self.load(self.server.url + "strahl.html?lang=xx")
        self.wait_for(lambda: self.driver.execute_script("return KfStrahl.state().ready"), "the beam module")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "xx")
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "h1").text, xx("Strahl"))
        self.assertEqual(self.driver.find_element(By.ID, "gm-gold").text, xx("Gold"), "the beam module's words")
        self.assertEqual(self.german_left(), [], "German left on the beam page")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
