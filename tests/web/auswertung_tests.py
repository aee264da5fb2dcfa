#!/usr/bin/python3
"""The evaluation view of the web edition against the native
kernflug-auswertung on the same files. Run one group: auswertung_tests.py
GROUP (the CTest tests do that)."""
import base64
import csv
import io
import json
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from webtest import ENGINE, WEB_DIR, WebTest
from web_tests import DATEI, SICHERN, START, slot

AUSWERTUNG = str(pathlib.Path(os.environ.get("KF_AUSWERTUNG_BIN",
                                             "build/default/tools/auswertung/kernflug-auswertung")).resolve())
THREE_LINES = pathlib.Path(os.environ.get("KF_AUSWERTUNG_TESTDATA", "tools/auswertung/testdata")).resolve() / \
    "drei-linien.001"
RECORD = 26


def tool(*args, cwd=None):
    return subprocess.run([AUSWERTUNG, *args], capture_output=True, timeout=120, cwd=cwd)


def with_nucleus(records, z):
    out = bytearray(records)
    for i in range(RECORD - 1, len(out), RECORD):
        out[i] = z
    return bytes(out)


def class_files(folder):
    """A class's hand-ins: the three lines of the test file on each nucleus
    the program knows and one it does not, a file longer than the program
    loads, one with an empty record, one without lines, and one the loader
    refuses."""
    three = THREE_LINES.read_bytes()
    empty_record = bytes([2]) + bytes(RECORD - 1)
    files = {
        "gruppe1.001": three,
        "gruppe2.001": with_nucleus(three, 47),
        "gruppe3.001": with_nucleus(three, 29),
        "z127.001": with_nucleus(three, 127),
        "lang.001": three * 18,
        "mit-leerem.001": three[:RECORD] + empty_record,
        "ohne-linien.001": b"",
        "kaputt.001": three + b"\0",
    }
    paths = []
    for name, data in files.items():
        (folder / name).write_bytes(data)
        paths.append(folder / name)
    return paths


class ViewTest(WebTest):
    page = "auswertung.html"

    def open_view(self, url=None):
        self.set_viewport(1200, 900)
        self.load(url or self.server.url + self.page)
        self.wait_for(lambda: self.driver.execute_script(
            "return window.kfAuswertungTest && !kfAuswertungTest.busy()"), "the evaluation module")

    def pick(self, paths):
        self.driver.find_element(By.ID, "kfa-files").send_keys("\n".join(str(p) for p in paths))
        self.wait_until_evaluated()

    def wait_until_evaluated(self):
        self.wait_for(lambda: not self.driver.execute_script("return kfAuswertungTest.busy()"), "the evaluation",
                      timeout=120)

    def results(self):
        return {r["name"]: r for r in self.driver.execute_script("return kfAuswertungTest.results()")}

    def assert_like_the_tool(self, result, path):
        native = tool("tabelle", str(path), "--csv")
        self.assertEqual(native.returncode, 0, native.stderr)
        self.assertEqual(result["csv"], native.stdout.decode("utf-8"), "the CSV of %s" % path.name)
        text = tool("tabelle", str(path)).stdout.decode("utf-8")
        self.assertEqual(result["table"], text, "the text table of %s" % path.name)
        return text


class AuswertungLikeTheTool(ViewTest):
    def test_class_files_give_the_tools_numbers(self):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-class-"))
        paths = class_files(folder)
        self.open_view()
        self.pick(paths)
        results = self.results()
        self.assertEqual(sorted(results), sorted(p.name for p in paths), "every file is listed")

        for path in paths:
            result = results[path.name]
            if path.name == "kaputt.001":
                self.assertEqual(tool("tabelle", str(path)).returncode, 2, "the tool refuses it too")
                self.assertEqual(result["refused"], "Kernflug lädt diese Datei nicht: mit 79 Byte ist ihre Länge "
                                 "kein Vielfaches von 26 Byte (einer Linie).")
                continue
            self.assertNotIn("refused", result, path.name)
            text = self.assert_like_the_tool(result, path)
            # What the page shows in its table is the tool's text, cell by cell.
            section = self.driver.find_element(
                By.XPATH, "//section[contains(@class, 'kfa-file')][h2[starts-with(., '%s')]]" % path.name)
            shown = [[c.text for c in row.find_elements(By.XPATH, "./th|./td")]
                     for row in section.find_elements(By.TAG_NAME, "tr")]
            self.assertEqual(len(shown), len(result["rows"]) + 1, path.name)
            self.assertEqual(len(result["rows"]), min(50, len(path.read_bytes()) // 26), path.name)
            lines = text.splitlines()
            expected = [re.split(r" {2,}", l.strip()) for l in lines[:len(shown)]]
            self.assertEqual([[c for c in row if c] for row in shown], expected, path.name)
            # The spreadsheet's variant holds the same numbers.
            german = result["csvSheet"]
            self.assertTrue(german.startswith("\ufeff"))
            back = [[f.replace(",", ".") if re.fullmatch(r"[-+]?\d+(,\d*)?(e[-+]?\d+)?", f) else f
                     for f in row] for row in csv.reader(io.StringIO(german[1:], newline=""), delimiter=";")]
            self.assertEqual(back, list(csv.reader(io.StringIO(result["csv"]))), path.name)

        self.assertEqual(results["lang.001"]["notes"],
                         ["Die Datei enthält 54 Linien; Kernflug lädt nur die ersten 50."])
        self.assertIn("Z = 127", results["z127.001"]["notes"][0])
        self.assertEqual(results["ohne-linien.001"]["notes"], ["Die Datei enthält keine Linie."])
        refused = self.driver.find_element(By.ID, "kfa-refused").text
        self.assertIn("kaputt.001: Kernflug lädt diese Datei nicht", refused)

        # One table of the whole class, as the tool writes it for the same files.
        good = [p.name for p in paths if p.name != "kaputt.001"]
        shown_names = [r["name"] for r in self.driver.execute_script("return kfAuswertungTest.results()")
                       if "refused" not in r]
        whole = self.driver.execute_script("return kfAuswertungTest.allFilesCsv()")
        self.assertEqual(whole["csv"].encode(), tool("tabelle", *shown_names, "--csv", cwd=paths[0].parent).stdout)
        self.assertEqual(sorted(shown_names), sorted(good))

        # Geiger and Marsden's counts beside the class's alpha lines at gold,
        # as the tool counts them for the same files: one beam for each vx,
        # the lines at other nuclei and the electrons named, not counted.
        gm = self.driver.execute_script("return kfAuswertungTest.geigerMarsden()")
        self.assertEqual(gm["used"], 2 + 1 + 2 * 17)  # gruppe1, mit-leerem, lang
        native = tool("geiger-marsden", *shown_names, "--csv", cwd=paths[0].parent)
        self.assertEqual(gm["csv"].encode(), native.stdout)
        self.assertEqual([g["heading"] for g in gm["groups"]],
                         ["α-Teilchen an Gold, vx 50 %: 19 Linien aus 3 Dateien",
                          "α-Teilchen an Gold, vx 80 %: 18 Linien aus 2 Dateien"])
        said = [l for l in native.stderr.decode().splitlines() if l.startswith("Nicht gezählt")]
        self.assertEqual([n for n in gm["notes"] if n.startswith("Nicht gezählt")], said)
        self.assertIn("Nicht gezählt: gruppe3.001, Linien 1, 2, an Kupfer (verglichen wird mit der Folie aus Gold).",
                      said)
        Select(self.driver.find_element(By.ID, "kfa-foil")).select_by_value("silber")
        gm = self.driver.execute_script("return kfAuswertungTest.geigerMarsden()")
        self.assertEqual(gm["used"], 2)
        # Their Table II whatever the files.
        rows = [[c.text for c in row.find_elements(By.XPATH, "./th|./td")]
                for row in self.driver.find_elements(By.CSS_SELECTOR, "#kfa-table2 tr")]
        self.assertIn(["150", "22,2", "19,3", "33,1", "28,8"], rows)

    def test_the_table_fits_the_view(self):
        self.open_view()
        self.pick([THREE_LINES])
        for width, height in ((1024, 768), (1280, 800)):
            self.set_viewport(width, height)
            # No box that scrolls sideways either: Safari hides its scrollbar.
            wide = self.driver.execute_script("""
                return Array.from(document.querySelectorAll('#auswertung table, #auswertung figure')).filter(
                    (e) => e.getBoundingClientRect().right > innerWidth + 1).length
                  + Array.from(document.querySelectorAll('.kfa-table')).filter(
                    (e) => e.scrollWidth > e.clientWidth + 1).length
                  + (document.documentElement.scrollWidth > innerWidth + 1 ? 100 : 0);""")
            self.assertEqual(wide, 0, "every table and plot within %d px" % width)

    def test_the_view_in_english(self):
        self.open_view(self.server.url + self.page + "?lang=en")
        self.pick([THREE_LINES])
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "en")
        self.assertEqual(self.driver.find_element(By.ID, "kfa-title").text, "Kernflug evaluation")
        result = self.results()["drei-linien.001"]
        self.assertIn("9.500", result["rows"][0])
        self.assertEqual(result["csv"].encode(), tool("tabelle", str(THREE_LINES), "--csv").stdout,
                         "the tool's CSV, the same bytes in every language")
        self.assertTrue(result["csvSheet"].startswith("\ufeffNo,Colour,Particle,Nucleus,"),
                        "the spreadsheet's headings in the page's language, commas between them")
        self.assertIn("9.5,25", result["csvSheet"])
        self.assertIn("Not counted: drei-linien.001, line 3, an electron",
                      self.driver.find_element(By.ID, "kfa-gm").text)

    def test_files_dropped_onto_the_view(self):
        self.open_view()
        self.driver.execute_script("""
            var dt = new DataTransfer();
            dt.items.add(new File([new Uint8Array(arguments[0])], 'gut.001'));
            dt.items.add(new File([new Uint8Array(27)], 'kaputt.002'));
            document.getElementById('auswertung').dispatchEvent(
                new DragEvent('drop', {dataTransfer: dt, bubbles: true, cancelable: true}));""",
                                   list(THREE_LINES.read_bytes()))
        self.wait_for(lambda: len(self.results()) == 2, "both files")
        self.wait_until_evaluated()
        results = self.results()
        self.assert_like_the_tool(results["gut.001"], THREE_LINES)
        self.assertIn("mit 27 Byte", results["kaputt.002"]["refused"])

    def test_downloads(self):
        self.open_view()
        self.pick([THREE_LINES])
        section = self.driver.find_element(By.CLASS_NAME, "kfa-file")
        native = tool("tabelle", str(THREE_LINES), "--csv").stdout
        for label, name in (("Tabelle CSV", "drei-linien.001.csv"),
                            ("Tabelle CSV für Tabellenkalkulation", "drei-linien.001-tabellenkalkulation.csv"),
                            ("Bild SVG", "drei-linien.001.svg"), ("Bild PNG", "drei-linien.001.png")):
            button = section.find_element(By.XPATH, ".//button[.='%s']" % label)
            button.click()
            path = pathlib.Path(self.downloads) / name
            arrived = lambda: path.exists() and path.stat().st_size > 0
            if ENGINE == "webkit":
                # WebKit on a loaded machine now and then drops a download
                # begun right after another; a second press is what a user
                # would do, and what is tested is the file it gives.
                try:
                    self.wait_for(arrived, "the download " + name, 15)
                except AssertionError:
                    button.click()
            self.wait_for(arrived, "the download " + name)
            data = path.read_bytes()
            if name.endswith(".001.csv"):
                self.assertEqual(data, native)
            elif name.endswith(".svg"):
                self.assertTrue(data.startswith(b"<svg xmlns=\"http://www.w3.org/2000/svg\""))
            elif name.endswith(".png"):
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", data[16:24]), (1920, 1120), "twice the plot's size")
            else:
                self.assertIn("9,5;25;982".encode(), data)


class AuswertungSlots(ViewTest):
    def storage(self):
        """Everything in the page's storage, as JSON text, timestamps and all."""
        self.driver.set_script_timeout(30)
        return self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            indexedDB.databases().then(function (dbs) {
              var out = {names: dbs.map(function (d) { return d.name + '@' + d.version; }).sort(), records: {}};
              var left = dbs.length;
              if (!left) { done(JSON.stringify(out)); return; }
              dbs.forEach(function (d) {
                var r = indexedDB.open(d.name);
                r.onsuccess = function () {
                  var db = r.result, stores = Array.from(db.objectStoreNames);
                  if (!stores.length) { db.close(); if (!--left) done(JSON.stringify(out)); return; }
                  var t = db.transaction(stores, 'readonly');
                  stores.forEach(function (s) {
                    t.objectStore(s).openCursor().onsuccess = function (e) {
                      var c = e.target.result;
                      if (!c) return;
                      var v = c.value;
                      out.records[d.name + ' ' + s + ' ' + c.key] = JSON.stringify(v, function (k, x) {
                        return x instanceof Uint8Array ? Array.from(x) : x; });
                      c.continue();
                    };
                  });
                  t.oncomplete = function () { db.close(); if (!--left) done(JSON.stringify(out)); };
                };
              });
            });""")

    def test_slots_read_and_left_as_they_were(self):
        # A fresh browser: the view makes no storage of its own.
        self.open_view()
        self.assertEqual(json.loads(self.storage()), {"names": [], "records": {}})
        self.assertTrue(self.driver.find_element(By.ID, "kfa-slots-none").is_displayed())

        # The program saves its line into slot 1 ...
        self.set_viewport(835, 480)
        self.open_page()
        self.click(*START)
        self.click(*DATEI)
        self.click(*SICHERN)
        self.click(*slot(1))
        self.wait_for(lambda: self.slot_bytes("Kernflug.001") is not None and self.waiting_for() == 0, "the save")
        saved = self.slot_bytes("Kernflug.001")
        before = self.storage()

        # ... and the view, in another tab beside it, reads it from there.
        self.driver.switch_to.new_window("tab")
        self.open_view()
        self.wait_for(lambda: self.driver.find_elements(By.XPATH, "//div[@id='kfa-slots']/button"),
                      "the stored slots")
        self.driver.find_element(By.XPATH, "//div[@id='kfa-slots']/button[.='Datei 1 (Kernflug.001)']").click()
        self.wait_until_evaluated()
        result = self.results()["Kernflug.001 (Browser)"]
        path = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-slot-")) / "Kernflug.001"
        path.write_bytes(saved)
        self.assert_like_the_tool(result, path)
        self.driver.refresh()
        self.open_view(self.driver.current_url)
        self.assertEqual(self.storage(), before, "the storage after the view has read it")


class AuswertungSingleFile(ViewTest):
    serve = False

    def test_beside_the_program_in_one_file(self):
        self.set_viewport(1200, 900)
        self.load("file://" + str(WEB_DIR / "kernflug.html"))
        self.wait_for(lambda: self.driver.execute_script(
            "return typeof Module === 'object' && Module.kf && Module.kf.frames > 0"), "the program")
        view = self.driver.find_element(By.ID, "auswertung")
        self.assertFalse(view.is_displayed())
        self.driver.find_element(By.ID, "to-auswertung").click()
        self.wait_for(view.is_displayed, "the view")
        self.assertFalse(self.driver.find_element(By.ID, "stage").is_displayed())
        self.pick([THREE_LINES])
        self.assert_like_the_tool(self.results()["drei-linien.001"], THREE_LINES)
        self.driver.find_element(By.ID, "kfa-to-program").click()
        self.wait_for(lambda: self.driver.find_element(By.ID, "stage").is_displayed(), "the program again")
        self.assertFalse(view.is_displayed())

    def test_the_view_alone_from_a_file_address(self):
        # As the desktop menu opens it.
        self.open_view("file://" + str(WEB_DIR / "auswertung.html"))
        self.pick([THREE_LINES])
        self.assert_like_the_tool(self.results()["drei-linien.001"], THREE_LINES)


class AuswertungPrint(ViewTest):
    def test_the_worksheet_on_a4(self):
        self.open_view()
        self.pick([THREE_LINES, with_file(THREE_LINES, 47)])
        pdf = base64.b64decode(self.driver.execute_cdp_cmd(
            "Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"])
        pages = re.findall(rb"/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]", pdf)
        # Two files, two beams of Geiger and Marsden (vx 50 and 80), their Table II.
        self.assertEqual(len(pages), 5, "one sheet a file, one a beam, one for Table II")
        for w, h in pages:
            self.assertAlmostEqual(float(w), 841.9, delta=1, msg="A4 across")
            self.assertAlmostEqual(float(h), 595.3, delta=1)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        for hidden in ("kfa-input", "kfa-print"):
            self.assertFalse(self.driver.find_element(By.ID, hidden).is_displayed(), hidden + " on paper")
        # A head for name, class and date on each file's sheet and on Geiger and Marsden's.
        for sheet in self.driver.find_elements(By.CSS_SELECTOR, ".kfa-file, #kfa-gm"):
            self.assertTrue(sheet.find_element(By.CLASS_NAME, "kfa-sheet-head").is_displayed())
        if os.environ.get("KF_KEEP_PICTURES"):
            self.driver.save_screenshot(os.environ["KF_KEEP_PICTURES"] + "/auswertung-druck.png")
            pathlib.Path(os.environ["KF_KEEP_PICTURES"] + "/auswertung.pdf").write_bytes(pdf)


def with_file(path, z):
    out = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-silver-")) / "silber.001"
    out.write_bytes(with_nucleus(path.read_bytes(), z))
    return out


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
