#!/usr/bin/python3
"""A language is its files, in the page too: the page's domains (po/web,
po/ansicht, po/strahl) with one more language, xx, derived from the German
by derive_po.py, made into the pages as the build makes them (po2cpp's
table, make_pages.py) around the WebAssembly modules of build/web, and
shown in headless Chromium: the bar, the evaluation view and the beam page
speak xx with lang="xx", and the bar's chooser offers it.

    page_tests.py WORK_DIR

KF_PO2CPP is the host's po2cpp, KF_WEB_BUILD the web build's folder (the
modules that build/web has only inside its one-file pages)."""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(ROOT / "tests" / "web"))

import webtest  # noqa: E402
from derive_po import MARKED, derive  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

DOMAINS = ("web", "ansicht", "strahl")


def xx(german):
    return german.translate(MARKED)


def one(folder, name):
    found = sorted(pathlib.Path(folder).rglob(name))
    assert found, "no %s in %s: run make web" % (name, folder)
    return str(found[0])


def make_pages(work):
    """The pages with xx beside the languages po/ has; returns the pages'
    folder and the table po2cpp made."""
    shutil.rmtree(work, ignore_errors=True)
    files = []
    for domain in DOMAINS:
        folder = work / "po" / domain
        shutil.copytree(ROOT / "po" / domain, folder)
        (folder / "xx.po").write_text(derive((folder / "en.po").read_text(encoding="utf-8"), "xx"),
                                      encoding="utf-8")
        files += sorted(str(p) for p in folder.glob("*.po"))
    po2cpp = os.environ.get("KF_PO2CPP", str(ROOT / "build" / "default" / "po2cpp"))
    for table in ("page_texts.js", "page_texts.json"):
        subprocess.run([po2cpp, str(work / table)] + files, check=True)
    web, out = webtest.WEB_DIR, work / "web"
    web_build = pathlib.Path(os.environ.get("KF_WEB_BUILD", str(ROOT / "build" / "web-build")))
    subprocess.run(["/usr/bin/python3", str(ROOT / "backends" / "web" / "make_pages.py"),
                    "--source", str(ROOT / "backends" / "web"), "--out", str(out),
                    "--module-js", str(web / "kernflug.js"), "--module-wasm", str(web / "kernflug.wasm"),
                    "--single-js", one(web_build, "kernflug-single.js"), "--driver", str(ROOT / "data" / "VGA16.BGI"),
                    "--view-module", str(web / "kernflug-auswertung.js"),
                    "--beam-js", one(web_build, "kernflug-strahl.js"),
                    "--notices", str(ROOT / "docs" / "barrierefreiheit.md"),
                    "--page-texts", str(work / "page_texts.js"),
                    "--esbuild", shutil.which("esbuild") or "esbuild"], check=True)
    for name in ("kernflug.js", "kernflug.wasm"):
        shutil.copyfile(web / name, out / name)
    return out, json.loads((work / "page_texts.json").read_text(encoding="utf-8"))


class ExtraLanguage(webtest.WebTest):
    @classmethod
    def setUpClass(cls):
        work = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/default/extra-language-page").resolve()
        webtest.WEB_DIR, cls.table = make_pages(work)

    def german_left(self):
        """Texts of the page in xx that are still a German key of the
        catalogue, where xx has its own: a lookup that passed xx by. Parts
        marked as another language (the legal notices stay German) are
        theirs; the program's own words (the mirror of its screen, the text
        view), the beam's choices of particle and nucleus and its table's
        nuclei come from the modules of build/web, which know the languages
        they were built with."""
        shown = self.driver.execute_script("""
            var FROM_MODULES = 'script, style, #mirror-status, #mirror-buttons, #mirror-dialog, [translate="no"], ' +
                          '#particle, #nucleus, #gm-silver, #gm-gold';
            var out = [];
            document.querySelectorAll('*').forEach(function (e) {
              var own = e.closest('[lang]');
              if (!own || own.lang !== 'xx' || e.closest(FROM_MODULES)) return;
              e.childNodes.forEach(function (n) {
                if (n.nodeType === 3 && n.textContent.trim()) out.push(n.textContent.trim());
              });
              ['aria-label', 'title', 'placeholder', 'alt'].forEach(function (a) {
                if (e.hasAttribute(a)) out.push(e.getAttribute(a).trim());
              });
            });
            return out;""")
        own = self.table["xx"]
        return sorted({s for s in shown if s in own and own[s] != s})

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
        self.assertEqual(self.german_left(), [], "German left on the beam page")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
