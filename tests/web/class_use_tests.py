#!/usr/bin/python3
"""The web edition used as a class uses it: two tabs, two copies and two
folders sharing one storage, a full storage, a new version on the server,
the bar's buttons and then the keyboard, an on-screen keyboard that
composes, a server without the driver file, a private window.
Run one group: class_use_tests.py GROUP (the CTest tests do that)."""
import os
import pathlib
import re
import shutil
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from webtest import ENGINE, WEB_DIR, Server, WebTest, headless_run, headless_shots
import layout
from web_tests import DATEI, DELAY_FIELD, ERROR_OKAY, FAKTOREN, FAKTOREN_OKAY, LADEN, SICHERN, START, script, slot

TOUCH = interaction.POINTER_TOUCH
SPEED_FIELD = layout.centre("parameters", "vx")  # vx in per cent, 1 to 100


def saved_bytes(*steps):
    """The slot file the desktop program saves after the steps."""
    return (headless_run(script(*steps, DATEI, SICHERN, slot(1))) / "Kernflug.001").read_bytes()


def web_copy(name="kernflug"):
    copy = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-copy-")) / name
    shutil.copytree(WEB_DIR, copy)
    return copy


class ClassTest(WebTest):
    def save(self, k, expected):
        self.click(*DATEI)
        self.click(*SICHERN)
        self.click(*slot(k))
        self.wait_for(lambda: self.stored_bytes("Kernflug.00%d" % k) == expected, "slot %d stored" % k)

    def in_tab(self, handle):
        self.driver.switch_to.window(handle)

    def offered(self):
        return [o.get_attribute("value") for o in self.driver.find_elements(By.CSS_SELECTOR, "#download-slot option")]


class SharedStorage(ClassTest):
    """Two pages on one storage, opened before either saves: tab A draws
    one line, tab B two, and they save in turn."""

    def exchange(self, url_a, url_b):
        one, two = saved_bytes(START), saved_bytes(START, START)
        self.assertNotEqual(one, two)
        # Tab A's own steps in the desktop program, with B's slot 3 there.
        folder = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-headless-"))
        (folder / "Kernflug.003").write_bytes(two)
        shots, _ = headless_shots(script(START, DATEI, SICHERN, slot(2), DATEI, SICHERN, slot(1),
                                         DATEI, SICHERN, slot(4), DATEI, LADEN, "shot chooser\n",
                                         slot(3), "shot loaded\n"), folder)

        self.open_page(url_a)
        a = self.driver.current_window_handle
        # WebKitWebDriver opens windows, not tabs; the storage is shared alike.
        self.driver.switch_to.new_window("window" if ENGINE == "webkit" else "tab")
        self.open_page(url_b)
        b = self.driver.current_window_handle

        self.in_tab(a)
        self.click(*START)
        self.save(2, one)
        self.in_tab(b)
        self.click(*START)
        self.click(*START)
        self.save(3, two)
        self.assertEqual(self.stored_bytes("Kernflug.002"), one, "tab A's slot 2 after tab B saved slot 3")

        self.in_tab(a)
        self.save(1, one)
        self.in_tab(b)
        self.save(1, two)
        self.in_tab(a)
        self.save(4, one)
        for k, expected in ((1, two), (2, one), (3, two), (4, one)):
            self.assertEqual(self.stored_bytes("Kernflug.00%d" % k), expected, "slot %d at the end" % k)

        # Tab A offers and loads what tab B saved, without a reload.
        self.assertEqual(self.offered(), ["Kernflug.00%d" % k for k in (1, 2, 3, 4)])
        self.click(*DATEI)
        self.click(*LADEN)
        self.assert_screen(shots["chooser"], "tab A's chooser")
        self.click(*slot(3))
        self.assert_screen(shots["loaded"], "tab B's slot 3 loaded in tab A")
        self.assertEqual(self.slot_bytes("Kernflug.001"), two, "tab A's copy of slot 1")


class TwoTabs(SharedStorage):
    def test_two_tabs_keep_each_others_files(self):
        self.exchange(self.server.url, self.server.url)


class TwoCopies(SharedStorage):
    serve = False

    def test_two_copies_of_the_one_file_page(self):
        a, b = web_copy("a"), web_copy("b")
        self.exchange((a / "kernflug.html").as_uri(), (b / "kernflug.html").as_uri())


class TwoFolders(SharedStorage):
    def test_two_folders_of_one_server_share_the_slots(self):
        a = web_copy("a")
        shutil.copytree(WEB_DIR, a.parent / "b")
        self.server.stop()
        self.server = Server(a.parent)
        self.exchange(self.server.url + "a/", self.server.url + "b/")


# Stores random bytes in a database of its own until the browser refuses
# even a few: true once it has.
FILL_STORAGE = """
var done = arguments[arguments.length - 1], sizes = [65536, 4096, 256, 16], refused = 0, puts = 0;
var opening = indexedDB.open('filler');
opening.onupgradeneeded = function () { opening.result.createObjectStore('bytes'); };
opening.onsuccess = function () {
  var db = opening.result;
  (function next() {
    if (refused === sizes.length) { done(true); return; }
    if (++puts > 200) { done(false); return; }
    var tx = db.transaction('bytes', 'readwrite');
    tx.objectStore('bytes').put(crypto.getRandomValues(new Uint8Array(sizes[refused])), puts);
    tx.oncomplete = next;
    tx.onabort = function () { ++refused; next(); };
  })();
};
opening.onerror = function () { done(false); };"""


class FullStorage(ClassTest):
    def test_a_full_storage_is_an_error_and_keeps_what_was_stored(self):
        one = saved_bytes(START)
        # The desktop program's box for a save that fails, over two lines.
        folder = headless_run("")
        (folder / "Kernflug.001").mkdir()
        shots, _ = headless_shots(script(START, START, DATEI, SICHERN, slot(1), "shot failed\n",
                                         ERROR_OKAY, "shot after\n"), folder)

        # A small quota for the address, then used up by other data: the
        # browser checks it against what it has counted since it opened
        # the storage, so it is set before.
        self.driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin",
                                    {"origin": self.server.url.rstrip("/"), "quotaSize": 1 << 20})
        self.open_page()
        self.click(*START)
        self.save(1, one)
        self.assertTrue(self.driver.execute_async_script(FILL_STORAGE), "the storage filled up")
        self.click(*START)
        self.click(*DATEI)
        self.click(*SICHERN)
        self.click(*slot(1))
        self.assert_screen(shots["failed"], "the file error box", timeout=10)
        self.click(*ERROR_OKAY)
        self.assert_screen(shots["after"], "back from the error box")
        self.assertEqual(self.slot_bytes("Kernflug.001"), one, "the program's slot 1 after the failed save")

        upload = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-upload-")) / "zwei.001"
        upload.write_bytes(saved_bytes(START, START))
        self.assertIn("konnte nicht gespeichert werden", self.upload(upload, 2))
        self.assertNotIn("Kernflug.002", self.offered())
        self.assertEqual(self.stored_bytes("Kernflug.001"), one)
        self.assertIsNone(self.stored_bytes("Kernflug.002"))
        self.driver.refresh()
        self.open_page(self.driver.current_url)
        self.assertEqual(self.slot_bytes("Kernflug.001"), one, "slot 1 after a reload")


class NewVersion(WebTest):
    serve = False

    def reload_until(self, condition, what):
        # The next visit, or at most the second.
        for _ in range(2):
            self.driver.refresh()
            self.open_page(self.driver.current_url)
            if self.driver.execute_script("return " + condition):
                return
        self.fail(what + " did not reach the page")

    def test_an_edited_page_and_a_new_build_reach_the_class(self):
        shots, _ = headless_shots(script("shot first\n"))
        copy = web_copy()
        # Files long unchanged: a server that sends no Cache-Control lets
        # the browser keep them for weeks without asking.
        old = time.time() - 365 * 86400
        for f in copy.iterdir():
            os.utime(f, (old, old))
        self.server = Server(copy)
        self.open_page()
        self.wait_for(lambda: self.driver.execute_script("return !!navigator.serviceWorker.controller"),
                      "the service worker in control")

        index = copy / "index.html"
        index.write_text(index.read_text(encoding="utf-8").replace("<title>Kernflug</title>",
                                                                   "<title>Kernflug 2</title>"), encoding="utf-8")
        self.reload_until("document.title === 'Kernflug 2'", "the edited index.html")

        # A new build: another page.js, the page's new stamps on its files,
        # the worker's new version. Servers date files to the second.
        time.sleep(1.1)
        page = copy / "page.js"
        page.write_text(page.read_text(encoding="utf-8") + "\nwindow.kfNewBuild = true;\n", encoding="utf-8")
        index.write_text(re.sub(r"\?v=[0-9a-f]+", "?v=0123456789ab", index.read_text(encoding="utf-8")),
                         encoding="utf-8")
        sw = copy / "sw.js"
        sw.write_text(re.sub(r"[0-9a-f]{16}", "0123456789abcdef", sw.read_text(encoding="utf-8")), encoding="utf-8")
        self.reload_until("window.kfNewBuild === true", "the new build")

        self.wait_for(lambda: self.driver.execute_async_script("""
            var done = arguments[0];
            caches.keys().then(function (names) {
              return Promise.all(names.map(function (n) {
                return caches.open(n).then(function (c) { return c.match(new URL('page.js', location.href).href); })
                  .then(function (r) { return r ? r.text() : ''; });
              }));
            }).then(function (texts) { done(texts.some(function (t) { return t.indexOf('kfNewBuild') >= 0; })); },
                    function () { done(false); });"""), "the new build kept for offline use")
        self.server.process.kill()
        self.server.process.wait()
        self.driver.refresh()
        self.open_page(self.driver.current_url)
        self.assertTrue(self.driver.execute_script("return document.title === 'Kernflug 2' && window.kfNewBuild"))
        self.assert_screen(shots["first"], "the first screen offline")


class FocusAfterBar(ClassTest):
    """After each button of the bar, a click (or a tap) on the picture
    opens the delay field, digits reach it, and Enter takes the field
    without pressing the button again."""

    def test_keys_reach_the_program_after_each_bar_button(self):
        rounds = [("upload", "3", interaction.POINTER_MOUSE), ("download", "4", TOUCH), ("fullscreen", "5", TOUCH)]
        steps = ""
        for _, digits, _ in rounds:
            steps += script(FAKTOREN, DELAY_FIELD, "type %s\nkey Enter\n" % digits, FAKTOREN_OKAY, "shot d%s\n" % digits)
        shots, _ = headless_shots(steps)
        stored = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-upload-")) / "eins.001"
        stored.write_bytes(saved_bytes(START))

        self.open_page()
        self.assertIn("enthält jetzt", self.upload(stored, 5))
        for button, digits, kind in rounds:
            self.driver.find_element(By.ID, button).click()
            self.wait_for(lambda: self.waiting_for() == 0, "the program after " + button)
            if button == "download":
                self.wait_for(lambda: "Kernflug.005" in os.listdir(self.downloads), "the download")
            time.sleep(0.3)
            self.driver.execute_script("document.getElementById('message').textContent = ''")
            before = (self.driver.execute_script("return !!document.fullscreenElement"),
                      sorted(os.listdir(self.downloads)))
            self.click(*FAKTOREN, kind=kind)
            self.click(*DELAY_FIELD, kind=kind)
            self.wait_for(lambda: self.waiting_for() == 1, "the delay field after " + button)
            if kind == TOUCH:
                self.assertEqual(self.driver.execute_script("return document.activeElement.id"), "mirror-field",
                                 "the focus that brings up the on-screen keyboard, after " + button)
            self.keys(digits + Keys.ENTER)
            self.wait_for(lambda: self.waiting_for() == 0, "the field taken after " + button)
            self.click(*FAKTOREN_OKAY, kind=kind)
            self.assert_screen(shots["d" + digits], "the delay typed after " + button)
            time.sleep(0.3)
            self.assertEqual(self.driver.find_element(By.ID, "message").text, "", "Enter pressed " + button)
            self.assertEqual((self.driver.execute_script("return !!document.fullscreenElement"),
                              sorted(os.listdir(self.downloads))), before, "Enter pressed " + button)


class Composition(WebTest):
    def test_a_composed_word_is_typed_once(self):
        typed = {}
        for text in ("40", "44040"):
            shots, _ = headless_shots(script(FAKTOREN, SPEED_FIELD, "type %s\nkey Enter\n" % text, FAKTOREN_OKAY,
                                             "shot typed\n"))
            typed[text] = shots["typed"]
        self.assertTrue(typed["40"] != typed["44040"], "40 and 44040 look different")
        self.open_page()
        self.click(*FAKTOREN, kind=TOUCH)
        self.click(*SPEED_FIELD, kind=TOUCH)
        self.wait_for(lambda: self.waiting_for() == 1, "the entry field")
        for text in ("4", "40"):
            self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                        {"text": text, "selectionStart": len(text), "selectionEnd": len(text)})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "40"})
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.waiting_for() == 0, "the field taken")
        self.click(*FAKTOREN_OKAY, kind=TOUCH)
        self.assert_screen(typed["40"], "the composed speed")


class DriverMissing(WebTest):
    console_errors_expected = True

    def test_a_server_without_the_driver_file_says_what_to_do(self):
        copy = web_copy()
        (copy / "VGA16.BGI").unlink()
        self.server.stop()
        self.server = Server(copy)
        self.load()
        notice = self.driver.find_element(By.ID, "notice")
        self.wait_for(notice.is_displayed, "the notice")
        text = notice.text
        for words in ("VGA16.BGI", "404", "IIS", ".BGI", "kernflug.html"):
            self.assertIn(words, text)
        self.assertNotIn("/kernflug", text)
        self.assertFalse(self.driver.find_element(By.ID, "console").is_displayed())


class PrivateWindow(WebTest):
    flags = ["--incognito"]

    def test_the_bar_says_that_the_slots_vanish(self):
        self.open_page()
        note = self.driver.find_element(By.ID, "private-note")
        self.assertTrue(note.is_displayed())
        self.assertIn("privaten Fenster verschwinden", note.text)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
