#!/usr/bin/python3
"""The web edition in headless Chromium, compared with the headless runner.
Run one group: web_tests.py GROUP (the CTest tests do that)."""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import zipfile

from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from webtest import HEADLESS, WEB_DIR, Server, WebTest, headless_run, headless_shots, virtual_display
from layout import centre
import layout

ROOT = pathlib.Path(__file__).resolve().parents[2]
START, INFO, DATEI, BEENDEN, FAKTOREN = (centre("menu", b) for b in ("Start", "Info", "Datei", "Beenden", "Faktoren"))
NEIN = centre("quit", "Nein")
DELAY_FIELD, FAKTOREN_OKAY = centre("parameters", "delay"), centre("parameters", "Okay")
LADEN, SICHERN = centre("file", "Laden"), centre("file", "Sichern")
ERROR_OKAY = centre("fileError", "Okay")


# Every picture of the page loaded and drawn.
PICTURES_SHOWN = ("return document.images.length > 0 && Array.from(document.images).every(function (i) {"
                  "  return i.complete && i.naturalWidth > 0; })")


def slot(k):
    return layout.slot(k)


def script(*steps):
    return "".join(s if isinstance(s, str) else "click %d %d\n" % s for s in steps)


class FirstScreen(WebTest):
    def test_first_screen_and_default_line(self):
        shots, _ = headless_shots(script("shot first\n", START, "shot line\n"))
        self.open_page()
        self.assert_screen(shots["first"], "first screen")
        self.click(*START)
        self.assert_screen(shots["line"], "default line")


    def test_installable_with_the_icon_makers_pictures(self):
        """The manifest's PNG icons and the apple-touch-icon are what
        tools/make_icon.cpp draws, and the page names them."""
        self.open_page()
        manifest = json.loads((WEB_DIR / "manifest.webmanifest").read_text(encoding="utf-8"))
        pngs = {i["sizes"]: i["src"] for i in manifest["icons"] if i["type"] == "image/png"}
        self.assertEqual(pngs, {"192x192": "icon-192.png", "512x512": "icon-512.png"})
        touch = self.driver.execute_script(
            "var l = document.querySelector('link[rel=apple-touch-icon]'); return l && l.getAttribute('href')")
        self.assertEqual(touch, "icon-180.png")
        make_icon = pathlib.Path(HEADLESS).parent / "make_icon"
        drawn = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-icons-"))
        for size in (180, 192, 512):
            subprocess.run([str(make_icon), str(size), str(drawn / "icon.png")], check=True)
            self.assertEqual((WEB_DIR / ("icon-%d.png" % size)).read_bytes(), (drawn / "icon.png").read_bytes(),
                             "icon-%d.png is not make_icon's: redraw it with make_icon %d" % (size, size))


class Language(WebTest):
    """An English browser gets English, on the screen and on the bar; the
    bar's choice (?lang=) is kept for the next visit, and the German page
    is the German it always was."""
    browser_language = "en-GB"

    # What each language's bar says, line by line.
    BAR = {
        "en": ["Download a file", "No file saved yet.", "Download",
               "In a private window the saved files vanish as soon as it is closed: download them first.",
               "Upload a file", "to", "Upload", "Beam: counting many particles", "Full screen",
               "Evaluation: tables and plots of the files",
               "Accessibility statement · Privacy notice (both in German, as they are legal texts for German "
               "public bodies)"],
        "de": ["Datei herunterladen", "Noch keine Datei gesichert.", "Herunterladen",
               "In einem privaten Fenster verschwinden die gesicherten Dateien, sobald es geschlossen wird: "
               "vorher herunterladen.",
               "Datei hochladen", "nach", "Hochladen", "Strahl: viele Teilchen zählen", "Vollbild",
               "Auswertung: Tabellen und Bilder zu den Dateien",
               "Erklärung zur Barrierefreiheit · Datenschutzhinweis"],
    }
    NAMES = {"en": ["Kernflug's screen", "Initial values", "Commands", "Keyboard", "Saved file",
                    "File from the computer", "Full screen (F11)"],
             "de": ["Bildschirm von Kernflug", "Ausgangswerte", "Befehle", "Tastatur", "Gesicherte Datei",
                    "Datei vom Computer", "Vollbild (F11)"]}
    UPLOAD_SLOT = {"en": "File 3 (empty)", "de": "Datei 3 (unbenutzt)"}
    TEXT_VIEW = {"en": ["Initial values", "Messages, newest first"], "de": ["Ausgangswerte", "Meldungen, die neueste zuerst"]}

    def assert_page_in(self, language):
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), language)
        lines = self.driver.find_element(By.ID, "bar").text.splitlines()
        for line in self.BAR[language]:
            self.assertIn(line, lines, "a line of the bar")
        names = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('[aria-label], [title]'), "
            "function (e) { return e.getAttribute('aria-label') || e.title; })")
        for name in self.NAMES[language]:
            self.assertIn(name, names)
        self.assertIn(self.UPLOAD_SLOT[language], self.driver.find_element(By.ID, "upload-slot").text)
        self.assertEqual(self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#textview .textview-heading'), function (h) {"
            "  return h.textContent; }).filter(String)"), self.TEXT_VIEW[language], "the text view's headings")
        self.assertEqual(self.driver.execute_script("return Module.kfTest.untranslated()"), [],
                         "texts of the page without a translation")
        # The legal texts stay German in a page of any language.
        self.assertEqual(self.driver.execute_script(
            "return Array.from(document.querySelectorAll('.notice-page'), function (e) { return e.lang; })"),
            ["de", "de"])

    def test_browser_language_and_the_bars_choice(self):
        english, _ = headless_shots(script("shot first\n", INFO, "shot info\n"), args=("--sprache", "en"))
        german, _ = headless_shots(script("shot first\n"))
        damaged = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-damaged-")) / "kaputt.001"
        damaged.write_bytes(b"\0" * 27)
        self.open_page()
        self.assert_screen(english["first"], "the first screen in English")
        self.assert_page_in("en")
        message = self.upload(damaged, 3)
        for words in ("The file “kaputt.001” was not accepted", "27 bytes", "not a whole number of lines",
                      "File 3 stays as it was."):
            self.assertIn(words, message)
        self.click(*INFO)
        self.assert_screen(english["info"], "the info dialog in English")
        self.driver.find_element(By.CSS_SELECTOR, '#language a[hreflang="de"]').click()
        self.wait_for(lambda: "lang=de" in self.driver.current_url, "the German page")
        self.open_page(self.driver.current_url)
        self.assert_screen(german["first"], "the first screen in German")
        self.assert_page_in("de")
        self.open_page(self.server.url)
        self.assert_screen(german["first"], "German again on the next visit")
        self.assert_page_in("de")
        self.assertIn("nicht übernommen", self.upload(damaged, 3))

    def test_every_message_of_the_page_has_its_english(self):
        """The messages the page's code can show are looked up in po/web,
        each with its English; one of them shown in English."""
        # Loaded first: what the browser's own start page asked for is then not counted as the page's.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly;"})
        self.load()
        notice = self.driver.find_element(By.ID, "notice")
        self.wait_for(notice.is_displayed, "the notice")

        # The pages' catalogue as po2cpp made it for the build (page_texts.json), every language of it.
        catalogue = json.loads(pathlib.Path(os.environ["KF_PAGE_TEXTS"]).read_text(encoding="utf-8"))
        english = catalogue["en"]
        code = "".join((ROOT / "backends" / "web" / n).read_text(encoding="utf-8") for n in ("page.js", "a11y_mirror.js"))
        literal = r'"(?:[^"\\]|\\.)*"'
        keys = [json.loads("[" + re.sub(r'"\s*\+\s*"', "", m) + "]")[0]
                for m in re.findall(r"\bt[r]?\(\s*(" + literal + r"(?:\s*\+\s*" + literal + r")*)", code)]
        self.assertIn("Jetzt: %s.", keys, "the mirror's sentences found in a11y_mirror.js")
        # Every language the page has, not only English.
        for language, table in sorted(catalogue.items()):
            self.assertEqual([k for k in keys if k not in table], [], "messages without a translation in " + language)
        for found in ("Bitte zuerst eine Datei wählen.", "Datei %s (unbenutzt)", "keine Antwort"):
            self.assertIn(found, keys, "the page's messages found in page.js")
        self.assertTrue(any(k.startswith("Kernflug findet") and k.endswith("den Treiber enthält.") for k in keys),
                        "a message written over several lines found whole")
        self.assertEqual([k for k in keys if k not in english], [], "messages without English in po/web/en.po")
        if shutil.which("msgfmt"):
            for po in sorted((ROOT / "po" / "web").glob("*.po")):
                check = subprocess.run(["msgfmt", "--check", "--output-file=/dev/null", str(po)],
                                       capture_output=True, text=True)
                self.assertEqual(check.returncode, 0, check.stderr)
        self.assertEqual(notice.text, english["Dieser Browser kann kein WebAssembly ausführen. Kernflug braucht "
                                              "einen aktuellen Browser (Firefox, Chrome, Edge oder Safari)."])


class Clicks(WebTest):
    def test_clicks_at_two_sizes_and_a_tap(self):
        shots, _ = headless_shots(script(BEENDEN, "shot quit\n", NEIN, "shot back\n",
                                         BEENDEN, "shot quit2\n", NEIN, "shot back2\n",
                                         INFO, "shot info\n"))
        self.open_page()
        for (width, height), (cw, ch), n in (((835, 480), (640, 480), ""), ((1366, 768), (1024, 768), "2")):
            self.set_viewport(width, height)
            self.wait_for(lambda: self.canvas_rect()[2:] == [cw, ch], "a %dx%d canvas" % (cw, ch))
            self.click(*BEENDEN)
            self.assert_screen(shots["quit" + n], "quit dialog at %dx%d" % (cw, ch))
            self.click(*NEIN)
            self.assert_screen(shots["back" + n], "back from the quit dialog at %dx%d" % (cw, ch))
        self.click(*INFO, kind=interaction.POINTER_TOUCH)
        self.assert_screen(shots["info"], "info dialog after a tap")


class EveryCommand(WebTest):
    """Every menu command's dialog, opened, changed where it can be, and
    closed, then a line in the changed state and the end: each step's
    picture is the headless one. A wait the web build cannot suspend in
    stops the module, so this walks every path that waits."""
    STEPS = [
        START, "shot line",
        INFO, "shot info", centre("info", "Okay"), "shot info-closed",
        centre("menu", "Hilfe"), "shot hilfe", centre("help", "Okay"), "shot hilfe-closed",
        FAKTOREN, "shot faktoren", FAKTOREN_OKAY, "shot faktoren-closed",
        centre("menu", "Partikel"), "shot partikel", centre("particle", "Elektron"), centre("particle", "Kupfer"),
        "shot partikel-electron", centre("particle", "Okay"), "shot electron",
        centre("menu", "Ansicht"), "shot ansicht", centre("view", "schräg"), centre("view", "Okay"), "shot oblique",
        START, "shot oblique-line",
        DATEI, "shot datei", centre("file", "Zurück"), "shot datei-closed",
        BEENDEN, "shot beenden",
    ]

    def test_every_command(self):
        shots, _ = headless_shots(script(*[s + "\n" if isinstance(s, str) else s for s in self.STEPS]))
        self.open_page()
        for step in self.STEPS:
            if isinstance(step, str):
                name = step.split()[1]
                self.assert_screen(shots[name], name)
            else:
                self.click(*step)
        self.click(*centre("quit", "Ja"))
        ended = self.driver.find_element(By.ID, "ended")
        self.wait_for(ended.is_displayed, "the page's word that the program ended")


# The longest line there is: a slow electron that circles copper some 26
# million passes before it escapes; the page yields once a frame meanwhile.
LONG_LINE = [centre("menu", "Partikel"), centre("particle", "Elektron"), centre("particle", "Kupfer"),
             centre("particle", "Okay"), FAKTOREN, centre("parameters", "vx"), "type 18", "key Enter",
             centre("parameters", "p (Zahl)"), "type 108", "key Enter", FAKTOREN_OKAY]


def replay(test, steps):
    """Carries out headless script steps in the page: clicks and typing."""
    for step in steps:
        if isinstance(step, tuple):
            test.click(*step)
            continue
        test.wait_for(lambda: test.waiting_for() == 1, "an entry field")
        test.keys(step[5:] if step.startswith("type ") else Keys.ENTER)
        if step == "key Enter":
            test.wait_for(lambda: test.waiting_for() == 0, "the field taken")


class LongLine(WebTest):
    def test_a_long_line_yields_and_ends_as_in_the_headless_runner(self):
        shots, _ = headless_shots(script(*[s + "\n" if isinstance(s, str) else s for s in LONG_LINE]) +
                                  script(START, "shot long\n"))
        self.open_page()
        replay(self, LONG_LINE)
        yields = self.driver.execute_script("return Module.kf.wakeups")
        self.click(*START)
        self.assert_screen(shots["long"], "the long line")
        self.assertGreater(self.driver.execute_script("return Module.kf.wakeups") - yields, 10,
                           "the line yielded to the browser")


class TypedKeys(WebTest):
    def test_type_ahead_dropped_and_fields_taken(self):
        shots, _ = headless_shots(script(FAKTOREN, DELAY_FIELD, "shot open\n", "type 1ä2\nkey Enter\n",
                                         FAKTOREN_OKAY, "shot taken\n",
                                         FAKTOREN, DELAY_FIELD, "type 3\nkey Enter\n", FAKTOREN_OKAY,
                                         "shot tapped\n"))
        self.assertNotEqual(shots["taken"], shots["tapped"])
        self.open_page()
        self.wait_for(lambda: self.waiting_for() == 0, "the main screen's mouse wait")
        self.keys("33" + Keys.ENTER)
        self.click(*FAKTOREN)
        self.click(*DELAY_FIELD)
        self.wait_for(lambda: self.waiting_for() == 1, "the entry field")
        self.assert_screen(shots["open"], "the field opened with its old value")
        self.keys("1ä2" + Keys.ENTER)
        self.wait_for(lambda: self.waiting_for() == 0, "the field taken")
        self.click(*FAKTOREN_OKAY)
        self.assert_screen(shots["taken"], "the delay taken")

        # On a tablet: the field opened by a tap, named and with number keys,
        # has the focus that brings up the on-screen keyboard, whose
        # characters come as text, not keys.
        self.click(*FAKTOREN, kind=interaction.POINTER_TOUCH)
        self.click(*DELAY_FIELD, kind=interaction.POINTER_TOUCH)
        self.wait_for(lambda: self.waiting_for() == 1, "the entry field")
        self.assertEqual(self.driver.execute_script("return document.activeElement.id"), "mirror-field")
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "3"})
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.waiting_for() == 0, "the field taken")
        self.click(*FAKTOREN_OKAY, kind=interaction.POINTER_TOUCH)
        self.assert_screen(shots["tapped"], "the delay typed on the on-screen keyboard")


class Slots(WebTest):
    def save_line_to_slot_1(self):
        self.click(*START)
        self.click(*DATEI)
        self.click(*SICHERN)
        self.click(*slot(1))

    def test_saved_reloaded_loaded_and_downloaded(self):
        folder = headless_run(script(START, DATEI, SICHERN, slot(1)))
        desktop_bytes = (folder / "Kernflug.001").read_bytes()
        shots, _ = headless_shots(script(DATEI, LADEN, slot(1), "shot loaded\n"), folder)

        self.open_page()
        self.save_line_to_slot_1()
        self.wait_for(lambda: self.slot_bytes("Kernflug.001") is not None and self.waiting_for() == 0,
                      "the save")
        self.driver.refresh()
        self.open_page(self.driver.current_url)
        self.assertEqual(self.slot_bytes("Kernflug.001"), desktop_bytes)
        self.click(*DATEI)
        self.click(*LADEN)
        self.click(*slot(1))
        self.assert_screen(shots["loaded"], "slot 1 loaded after a reload")

        Select(self.driver.find_element(By.ID, "download-slot")).select_by_value("Kernflug.001")
        self.driver.find_element(By.ID, "download").click()
        downloaded = pathlib.Path(self.downloads) / "Kernflug.001"
        self.wait_for(downloaded.exists, "the download")
        self.assertEqual(downloaded.read_bytes(), desktop_bytes)

    def test_uploads_checked_by_the_loader(self):
        folder = headless_run(script(START, DATEI, SICHERN, slot(2)))
        good = folder / "Kernflug.002"
        shots, _ = headless_shots(script(DATEI, LADEN, slot(2), "shot loaded\n"), folder)
        bad, empty = folder / "bad.bin", folder / "leer.001"
        bad.write_bytes(good.read_bytes() + b"\0")
        empty.write_bytes(b"")

        self.open_page()
        self.assertIn("enthält jetzt", self.upload(good, 2))
        self.assertEqual(self.slot_bytes("Kernflug.002"), good.read_bytes())
        for refused, why in ((bad, "keine ganze Zahl"), (empty, "leer")):
            for target, before in ((2, good.read_bytes()), (3, None)):
                message = self.upload(refused, target)
                self.assertIn("nicht übernommen", message)
                self.assertIn(why, message)
                self.assertEqual(self.slot_bytes("Kernflug.00%d" % target), before)
                self.assertEqual(self.stored_bytes("Kernflug.00%d" % target), before)
        self.click(*DATEI)
        self.click(*LADEN)
        self.click(*slot(2))
        self.assert_screen(shots["loaded"], "the uploaded file loaded")


class KeepingSlots(WebTest):
    """Slots that outlive the browser's storage: the browser asked to keep
    it at the first save only (and saving works where it cannot be asked),
    a slot never downloaded pointed out, and all slots in one ZIP file."""

    def save(self, k):
        self.click(*DATEI)
        self.click(*SICHERN)
        self.click(*slot(k))
        self.wait_for(lambda: self.slot_bytes("Kernflug.00%d" % k) is not None and self.waiting_for() == 0, "the save")

    def message(self):
        return self.driver.find_element(By.ID, "message").text

    def test_asked_once_pointed_out_and_all_downloaded(self):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.kfAsked = 0;
            navigator.storage.persisted = function () { return Promise.resolve(false); };
            navigator.storage.persist = function () { window.kfAsked++; return Promise.resolve(true); };"""})
        folder = headless_run(script(START, DATEI, SICHERN, slot(1), START, DATEI, SICHERN, slot(3)))
        self.open_page()
        self.assertIn("Safari nach 7 Tagen", self.driver.find_element(By.ID, "keep-note").text)
        self.click(*START)
        self.save(1)
        self.wait_for(lambda: self.driver.find_element(By.ID, "keep-state").is_displayed(), "the browser's answer")
        self.assertEqual(self.driver.find_element(By.ID, "keep-state").text,
                         "Der Browser hat zugesagt, die gesicherten Dateien nicht von sich aus zu löschen.")
        self.assertIn("noch nie heruntergeladen: Datei 1.", self.message())

        # Downloaded, the slot is no longer pointed out; a new one is.
        Select(self.driver.find_element(By.ID, "download-slot")).select_by_value("Kernflug.001")
        self.driver.find_element(By.ID, "download").click()
        self.wait_for((pathlib.Path(self.downloads) / "Kernflug.001").exists, "the download")
        self.click(*START)
        self.save(3)
        self.assertIn("noch nie heruntergeladen: Datei 3.", self.message())
        self.assertEqual(self.driver.execute_script("return kfAsked"), 1, "asked at the first save only")

        self.driver.find_element(By.ID, "download-all").click()
        zipped = pathlib.Path(self.downloads) / "Kernflug-Dateien.zip"
        self.wait_for(zipped.exists, "the ZIP file")
        time.sleep(0.3)
        with zipfile.ZipFile(zipped) as z:
            self.assertIsNone(z.testzip())
            self.assertEqual(z.namelist(), ["Kernflug.001", "Kernflug.003"])
            for name in z.namelist():
                self.assertEqual(z.read(name), (folder / name).read_bytes(), name)
        self.assertEqual(self.message(), "2 Dateien als Kernflug-Dateien.zip heruntergeladen.")
        # Downloaded as they are, nothing is pointed out after the same save again.
        self.driver.execute_script("document.getElementById('message').textContent = ''")
        self.save(3)
        self.assertEqual(self.message(), "")

    def test_saving_where_the_storage_cannot_be_asked(self):
        # WebKitGTK has no navigator.storage at all.
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source":
            "Object.defineProperty(Navigator.prototype, 'storage', {get: function () { return undefined; }});"})
        self.open_page()
        self.click(*START)
        self.save(1)
        self.assertIsNotNone(self.stored_bytes("Kernflug.001"))
        self.assertFalse(self.driver.find_element(By.ID, "keep-state").is_displayed())


class WebKitConsole(unittest.TestCase):
    """WebKit's console, which WebKitWebDriver does not report: the page in
    MiniBrowser with its console written out, through the first
    picture, without an error (a CSP directive WebKit does not know, like
    manifest-src, is one)."""

    def test_no_error_on_webkits_console(self):
        browser = sorted(pathlib.Path("/usr/lib").glob("*/webkit2gtk-4.*/MiniBrowser"))
        self.assertTrue(browser, "no MiniBrowser: install webkit2gtk-driver")
        server, display = Server(), virtual_display()
        try:
            run = subprocess.run(["timeout", "12", str(browser[-1]), "--enable-write-console-messages-to-stdout=true",
                                  server.url], capture_output=True, text=True)
        finally:
            server.stop()
            display.kill()
            display.wait()
        self.assertEqual(run.returncode, 124, "MiniBrowser ended early: " + run.stderr[-500:])
        console = (run.stdout + run.stderr).splitlines()
        self.assertEqual([l for l in console if l.startswith("CONSOLE") and "ERROR" in l], [])


class ChosenLanguage(WebTest):
    """The bar offers every language the page has, each named in itself;
    a language it lacks gives German, said once."""
    browser_language = "es"

    def test_the_bar_offers_the_languages_and_says_what_is_missing(self):
        self.open_page()
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "de")
        said = "Diese Seite gibt es nicht in der Sprache „es“; sie steht deshalb auf Deutsch."
        self.assertEqual(self.driver.find_element(By.ID, "message").text, said)
        names = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#language-choice a'), function (a) {"
            "  return [a.lang, a.textContent, a.getAttribute('aria-current')]; })")
        languages = sorted(p.stem for p in (ROOT / "po" / "web").glob("*.po"))
        self.assertEqual([n[0] for n in names], ["de"] + languages)
        own = {"de": "Deutsch", "en": "English", "fr": "Français"}
        self.assertEqual([n[1] for n in names], [own[n[0]] for n in names])
        self.assertEqual(names[0][2], "true", "the page's language is marked")
        self.load()
        self.open_page()
        self.assertEqual(self.driver.find_element(By.ID, "message").text, "", "said once")
        # The chooser by keyboard: the English link, then the next visit stays English.
        link = self.driver.find_element(By.CSS_SELECTOR, '#language-choice a[lang="en"]')
        link.send_keys(Keys.ENTER)
        self.wait_for(lambda: "lang=en" in self.driver.current_url, "the English page")
        self.open_page(self.server.url)
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "en")


class Guide(WebTest):
    """The teachers' guide from the bar: in the page's language where there
    is one (German, English), else German and the link says so; its
    pictures shown, its links to files that are there and to no Markdown,
    and back to the page."""

    def test_the_bars_link_opens_the_guide(self):
        for query, link_text, language, heading in (
                ("", "Kernflug im Unterricht: Leitfaden für Lehrkräfte", "de", "Kernflug im Unterricht"),
                ("?lang=en", "Kernflug in the classroom: a guide for teachers", "en", "Kernflug in the classroom"),
                ("?lang=fr", "Kernflug en classe : guide pour les enseignants (en allemand)", "de",
                 "Kernflug im Unterricht")):
            self.open_page(self.server.url + query)
            link = self.driver.find_element(By.ID, "guide-link")
            self.assertEqual([link.text, link.get_attribute("hreflang")], [link_text, language], query)
            link.click()
            self.wait_for(lambda: self.driver.find_elements(By.TAG_NAME, "h1"), "the guide " + query)
            self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), language)
            self.assertTrue(self.driver.find_element(By.TAG_NAME, "h1").text.startswith(heading), query)
            self.wait_for(lambda: self.driver.execute_script(PICTURES_SHOWN), "the guide's pictures " + query)
            links = self.driver.execute_script("return Array.from(document.links, function (a) { return a.href; })")
            self.assertEqual([h for h in links if re.search(r"\.md(#|$)", h)], [], "links to Markdown")
            for href in {h.split("#")[0] for h in links if h.startswith(self.server.url)}:
                with urllib.request.urlopen(href) as answer:
                    self.assertEqual(answer.status, 200, href)
            self.driver.find_element(By.CSS_SELECTOR, "a.back").click()
            self.wait_for(lambda: self.driver.find_elements(By.ID, "guide-link"), "back on the page")


class StorageRefused(WebTest):
    # Blocking cookies and site data makes IndexedDB refuse the page.
    prefs = {"profile.default_content_setting_values.cookies": 2}

    def test_a_refused_sync_shows_the_file_error(self):
        # The same box in the desktop program: a slot "file" it cannot replace.
        folder = headless_run("")
        (folder / "Kernflug.001").mkdir()
        shots, _ = headless_shots(script(DATEI, SICHERN, slot(1), "shot refused\n", ERROR_OKAY, "shot after\n"),
                                  folder)
        self.open_page()
        self.assertTrue(self.driver.find_element(By.ID, "storage-refused").is_displayed())
        self.click(*DATEI)
        self.click(*SICHERN)
        self.click(*slot(1))
        self.assert_screen(shots["refused"], "the file error box")
        self.click(*ERROR_OKAY)
        self.assert_screen(shots["after"], "back from the error box")
        self.assertIsNone(self.slot_bytes("Kernflug.001"), "a save that was not stored stays unsaved")


class SingleFile(WebTest):
    serve = False

    def test_opened_from_a_file(self):
        shots, _ = headless_shots(script("shot first\n"))
        self.open_page((WEB_DIR / "kernflug.html").resolve().as_uri())
        self.assert_screen(shots["first"], "first screen of the one-file page")
        # Its texts are inline too.
        self.open_page((WEB_DIR / "kernflug.html").resolve().as_uri() + "?lang=en")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "en")
        self.assertEqual([h.text for h in self.driver.find_elements(By.CSS_SELECTOR, "#bar h2")][:2],
                         ["Last line", "Download a file"])
        self.assertEqual(self.driver.find_elements(By.ID, "guide-link"), [], "no guide beside the one file")


class StartFailures(WebTest):
    console_errors_expected = True

    def notice(self):
        notice = self.driver.find_element(By.ID, "notice")
        self.wait_for(notice.is_displayed, "the notice")
        self.assertFalse(self.driver.find_element(By.ID, "screen").is_displayed())
        return notice.text

    def test_without_webassembly(self):
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                    {"source": "delete window.WebAssembly;"})
        self.load()
        self.assertIn("kein WebAssembly", self.notice())

    def test_a_module_that_does_not_start(self):
        broken = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-broken-"))
        shutil.copytree(WEB_DIR, broken, dirs_exist_ok=True)
        (broken / "kernflug.wasm").write_bytes(b"not a module")
        self.server.stop()
        self.server = Server(broken)
        self.load()
        self.assertIn("konnte nicht gestartet werden", self.notice())


class Offline(WebTest):
    def test_second_visit_without_the_server(self):
        shots, _ = headless_shots(script("shot first\n"))
        self.open_page()
        self.wait_for(lambda: self.driver.execute_script("return !!navigator.serviceWorker.controller"),
                      "the service worker in control")
        self.server.process.kill()
        self.server.process.wait()
        self.driver.refresh()
        self.open_page(self.driver.current_url)
        self.assert_screen(shots["first"], "first screen without the network")
        # The teachers' guide, with its pictures, is kept too.
        self.load(self.server.url + "unterricht.html")
        self.wait_for(lambda: self.driver.execute_script(PICTURES_SHOWN), "the guide's pictures without the network")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
