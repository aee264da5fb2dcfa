#!/usr/bin/python3
"""The beam page strahl.html in headless Chromium: the same counts as
`kernflug-auswertung strahl` for the same seed, from the server and from a
file:// address, the form's refusals, stop and continue, the downloads.
Run one group: strahl_tests.py GROUP (the CTest tests do that)."""
import os
import pathlib
import subprocess
import sys
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from webtest import WEB_DIR, WebTest

AUSWERTUNG = os.environ.get("KF_AUSWERTUNG_BIN", "build/default/tools/auswertung/kernflug-auswertung")


class BeamPage(WebTest):
    def open_beam(self, url=None):
        self.load(url or self.server.url + "strahl.html")
        self.wait_for(lambda: self.driver.execute_script("return KfStrahl.state().ready"), "the beam module")

    def state(self):
        return self.driver.execute_script("var s = KfStrahl.state(); delete s.counts; return s")

    def fill(self, **fields):
        for name, value in fields.items():
            element = self.driver.find_element(By.ID, name)
            if element.tag_name == "select":
                Select(element).select_by_visible_text(value)
            else:
                element.clear()
                element.send_keys(str(value))

    def start(self):
        self.driver.find_element(By.ID, "start").click()

    def run_to_end(self, timeout=120):
        self.start()
        self.wait_for(lambda: self.state()["finished"], "the end of the beam", timeout)

    def page_csv(self):
        return self.driver.execute_script("return KfStrahl.csv()")


def tool_csv(*args):
    r = subprocess.run([AUSWERTUNG, "strahl", "--csv"] + list(args), capture_output=True, text=True, timeout=120)
    assert r.returncode == 0, r.stderr
    return r.stdout


class SameCounts(BeamPage):
    def test_same_seed_same_counts_as_the_tool(self):
        expected = tool_csv("--teilchen", "elektron", "--kern", "Platin", "--vx", "35", "--anzahl", "1500",
                            "--radius", "150", "--saat", "4711")
        self.open_beam()
        self.fill(particle="Elektron", nucleus="Platin", vx=35, count=1500, radius=150, seed=4711)
        self.run_to_end()
        self.assertEqual(self.page_csv(), expected)
        state = self.state()
        # One core stays with the page.
        self.assertEqual(state["workers"],
                         max(1, self.driver.execute_script("return navigator.hardwareConcurrency") - 1))
        self.assertGreater(state["updates"], 0)
        self.assertEqual(self.driver.execute_script("return document.querySelectorAll('#chart svg').length"), 1)

    def test_table_two_and_the_energies_whatever_the_run(self):
        self.open_beam()
        rows = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#geiger-marsden tbody tr'),"
            " function (r) { return Array.from(r.cells, function (c) { return c.textContent; }); })")
        # Phil. Mag. (6) 25, 604 (1913), Table II: 150 degrees, silver 22.2, gold 33.1 and their N sin^4(75).
        self.assertEqual(len(rows), 11)
        self.assertEqual(rows[0], ["150°", "22,2", "19,3", "33,1", "28,8"])
        self.assertEqual(rows[-1][0], "15°")
        figures = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#figures dt, #figures dd'), function (e) {"
            " return e.textContent; })")
        self.assertEqual(figures[:2], ["Die Kraft des Modells entspricht", "E = 3,4 MeV (90° bei p = 33,5 fm)"])
        self.assertIn("über 90° gestreut, echtes α-Teilchen bei 9,5 MeV (Rutherford)", figures)
        self.assertIn("0,27 % (90° bei p = 12,0 fm)", figures)
        # The nuclei come from the program's table.
        self.assertEqual(self.driver.execute_script(
            "return Array.from(document.getElementById('nucleus').options, function (o) { return o.text; })"),
            ["Kupfer", "Silber", "Platin", "Gold"])

    def test_english_and_french_pages(self):
        for language, title, point, row in (("en", "Beam", "E = 3.4 MeV (90° at p = 33.5 fm)", "90° to 100°"),
                                            ("fr", "Faisceau", None, None)):
            self.open_beam(self.server.url + "strahl.html?lang=" + language)
            self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), language)
            self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "h1").text, title)
            if point:
                self.fill(count=500)
                self.run_to_end()
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#figures dd")[0].text, point)
                heads = self.driver.find_elements(By.CSS_SELECTOR, "#counts tbody th")
                self.assertEqual(heads[9].text, row)
                self.assertEqual({(h.get_attribute("scope"), h.get_attribute("aria-label")) for h in heads},
                                 {("row", None)})
                self.assertIn("of 500 particles", self.driver.find_element(By.ID, "progress").text)
        self.driver.execute_script("localStorage.clear()")


class FromFile(BeamPage):
    serve = False

    def test_from_a_file_address(self):
        expected = tool_csv("--anzahl", "3000", "--saat", "12")
        self.open_beam((WEB_DIR / "strahl.html").resolve().as_uri())
        self.fill(count=3000, seed=12)
        self.run_to_end()
        self.assertEqual(self.page_csv(), expected)
        figures = self.driver.find_elements(By.CSS_SELECTOR, "#figures dd")
        self.assertNotEqual(figures[1].text, "–")


class Form(BeamPage):
    def test_refusals_stop_continue_and_downloads(self):
        self.open_beam()
        message = self.driver.find_element(By.ID, "form-message")
        for fields, words in (({"count": 99}, "zwischen 100 und 1.000.000"),
                              ({"count": 1000001}, "zwischen 100 und 1.000.000"),
                              ({"count": 1000, "radius": 232}, "höchstens 231 fm"),
                              ({"radius": "abc"}, "höchstens 231 fm")):
            self.fill(**fields)
            self.start()
            self.assertIn(words, message.text)
            self.assertEqual(self.state()["done"], 0, "a refused beam does not run")

        self.fill(count=400000, radius=231, seed=5)
        self.start()
        self.wait_for(lambda: self.state()["done"] > 0, "the first counts")
        self.assertEqual(message.text, "")
        pause = self.driver.find_element(By.ID, "pause")
        pause.click()
        self.assertEqual(pause.text, "Weiter")
        self.wait_for(lambda: self.driver.execute_script(
            "var a = KfStrahl.state().done; return new Promise(function (r) {"
            " setTimeout(function () { r(KfStrahl.state().done === a); }, 300); })"), "the beam to stand still")
        held = self.state()
        self.assertFalse(held["finished"])
        self.assertLess(held["done"], 400000)
        pause.click()
        self.wait_for(lambda: self.state()["finished"], "the end of the beam", 180)
        self.assertEqual(self.state()["done"], 400000)
        self.assertEqual(self.page_csv(), tool_csv("--anzahl", "400000", "--saat", "5"))

        downloads = pathlib.Path(self.downloads)
        for button, name, start in (("save-csv", "kernflug-strahl.csv", b"Klasse von"),
                                    ("save-svg", "kernflug-strahl.svg", b"<svg"),
                                    ("save-png", "kernflug-strahl.png", b"\x89PNG")):
            self.driver.find_element(By.ID, button).click()
            self.wait_for(lambda: (downloads / name).exists() and (downloads / name).stat().st_size > 0,
                          "the download " + name)
            self.assertTrue((downloads / name).read_bytes().startswith(start), name)
        self.assertEqual((downloads / "kernflug-strahl.csv").read_text(encoding="utf-8"), self.page_csv())
        # The beam keeps away from the slots: nothing stored in the browser.
        self.assertEqual(self.driver.execute_script(
            "return indexedDB.databases().then(function (d) { return d.length; })"), 0)

    def test_watching_pace_pause_and_the_order_of_what_is_said(self):
        self.open_beam(self.server.url + "strahl.html?workers=2")
        self.driver.execute_script("""
            window.kfSaid = [];
            new MutationObserver(function () {
              kfSaid.push(document.getElementById('strahl-live').textContent);
            }).observe(document.getElementById('strahl-live'), {childList: true, characterData: true, subtree: true});""")
        Select(self.driver.find_element(By.ID, "pace")).select_by_visible_text("zum Zuschauen (etwa 15 s)")
        self.fill(count=1000, seed=3)
        self.start()
        # A beam a machine runs in a blink grows over seconds.
        self.wait_for(lambda: self.state()["done"] > 0, "the first counts")
        self.assertLess(self.state()["done"], 1000)
        pause = self.driver.find_element(By.ID, "pause")
        pause.click()
        held = self.state()["done"]
        self.assertLess(held, 1000)
        self.wait_for(lambda: self.driver.execute_script(
            "var a = KfStrahl.state().done; return new Promise(function (r) {"
            " setTimeout(function () { r(KfStrahl.state().done === a); }, 500); })"), "the beam to stand still")
        pause.click()
        self.wait_for(lambda: self.state()["finished"], "the end of the beam", 60)
        self.assertEqual(self.page_csv(), tool_csv("--anzahl", "1000", "--saat", "3"))
        self.wait_for(lambda: self.driver.execute_script("return kfSaid.length > 0 && "
                                                         "kfSaid[kfSaid.length - 1].startsWith('Strahl fertig')"),
                      "the last announcement")
        said = self.driver.execute_script("return kfSaid")
        self.assertTrue(said[0].startswith("Strahl gestartet: α-Teilchen an Gold"), said)
        self.assertIn("Angehalten bei", said[1])
        self.assertEqual(said[2], "Weiter.")
        self.assertIn("Die Zählung stimmt im Rahmen ihrer Fehler", said[-1])
        # The rows say their angle class when read.
        heads = self.driver.find_elements(By.CSS_SELECTOR, "#counts tbody th[scope=row]")
        self.assertEqual([h.text for h in heads[:2]], ["0° bis 10°", "10° bis 20°"])

    def test_the_programs_bar_leads_here(self):
        self.load()
        self.driver.find_element(By.ID, "strahl-link").click()
        self.wait_for(lambda: self.driver.execute_script(
            "return typeof KfStrahl === 'object' && KfStrahl.state().ready"), "the beam page")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
