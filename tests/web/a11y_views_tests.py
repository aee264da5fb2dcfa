#!/usr/bin/python3
"""The page's two other views for everyone: the evaluation view
("Auswertung", alone and inside kernflug.html) and the beam page
("Strahl"), with axe-core in each state, what a screen reader finds of
their results, the targets' size and the reflow at 200 % and 320 CSS
pixels. Run one group: a11y_views_tests.py GROUP (the CTest tests do that)."""
import os
import pathlib
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from a11y_tests import A11yTest
from webtest import WEB_DIR

THREE_LINES = pathlib.Path(os.environ.get("KF_AUSWERTUNG_TESTDATA", "tools/auswertung/testdata")).resolve() / \
    "drei-linien.001"
KEEP = os.environ.get("KF_KEEP_PICTURES")

# Where a person works: 1280 x 720 at 100 % and at 200 %, and 320 CSS
# pixels wide (1280 at 400 %).
SIZES = ((1280, 720), (640, 360), (320, 640))

# The controls of a view and the notices' links, each at least 24 x 24;
# nothing wider than the window, so that only a table or a picture of
# their own scrolls sideways (in a box the keyboard can scroll too).
TARGETS_AND_REFLOW = """
var root = document.querySelector(arguments[0]);
var shown = function (e) { var r = e.getBoundingClientRect(); return r.width > 0 && r.height > 0; };
var small = Array.from(root.querySelectorAll('a, button, select, input, summary, [tabindex]'))
  .filter(function (e) { return shown(e) && !e.closest('.notice-page'); })
  .filter(function (e) { var r = e.getBoundingClientRect(); return r.width < 24 || r.height < 24; })
  .map(function (e) { return e.id || e.getAttribute('aria-label') || e.textContent.trim(); });
var wide = Array.from(root.querySelectorAll('*')).filter(function (e) {
  var r = e.getBoundingClientRect();
  return shown(e) && r.right > innerWidth + 1 && !e.closest('[data-scrolls]');
}).map(function (e) { return e.tagName + (e.id ? '#' + e.id : '') + (e.className ? '.' + e.className : ''); });
return [small, document.documentElement.scrollWidth > innerWidth, wide.slice(0, 5)];"""


class ViewA11yTest(A11yTest):
    def shot(self, name):
        if KEEP:
            self.driver.save_screenshot(os.path.join(KEEP, name + ".png"))

    def assert_targets_and_reflow(self, root, state):
        for width, height in SIZES:
            self.set_viewport(width, height)
            small, overflow, wide = self.driver.execute_script(TARGETS_AND_REFLOW, root)
            where = "%s at %dx%d" % (state, width, height)
            self.assertEqual(small, [], "controls smaller than 24 x 24: " + where)
            self.assertFalse(overflow, "a sideways scroll of the page: " + where)
            self.assertEqual(wide, [], "wider than the window: " + where)
            self.shot("%s-%dx%d" % (state, width, height))
        self.set_viewport(1280, 720)

    def tree(self):
        return [n for n in self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
                if not n.get("ignored")]

    def named(self, role):
        return [n.get("name", {}).get("value", "") for n in self.tree() if n.get("role", {}).get("value") == role]

    def assert_tab_goes_everywhere(self, root, state):
        """Tab from the top reaches every control of the view and leaves it
        again: nothing keeps the focus."""
        reachable = self.driver.execute_script("""
            var root = document.querySelector(arguments[0]), n = 0;
            Array.from(document.querySelectorAll('a[href], button, select, input, [tabindex]')).forEach(function (e) {
              var r = e.getBoundingClientRect();
              if (root.contains(e) && r.width > 0 && e.tabIndex >= 0 && !e.disabled) e.dataset.kfTab = n++;
            });
            document.activeElement.blur();
            return n;""", root)
        seen = []
        for _ in range(reachable + 3):
            ActionChains(self.driver).send_keys(Keys.TAB).perform()
            seen.append(self.driver.execute_script(
                "var a = document.activeElement; return a && a.dataset.kfTab !== undefined ? Number(a.dataset.kfTab) : -1"))
        self.assertEqual(sorted(set(seen) - {-1}), list(range(reachable)), state + ": Tab misses a control")
        self.assertIn(-1, seen[seen.index(reachable - 1):], state + ": Tab stays in the view")

    def assert_notices_linked(self, within, back_to):
        """The statement and the privacy notice from the view, and back."""
        for notice, words in (("barrierefreiheit", "Erklärung zur Barrierefreiheit"),
                              ("datenschutz", "setzt keine Cookies")):
            self.driver.find_element(By.CSS_SELECTOR, "%s a[href$='#%s']" % (within, notice)).click()
            box = self.driver.find_element(By.ID, notice)
            self.wait_for(box.is_displayed, "the notice #" + notice)
            self.assertIn(words, box.text)
            self.assert_no_violations("the notice #" + notice)
            box.find_element(By.CSS_SELECTOR, "a.back").click()
            self.wait_for(lambda: not box.is_displayed(), "the way back from #" + notice)
            self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, back_to).is_displayed(),
                            "back in the view from #" + notice)
            self.assertTrue(self.driver.execute_script(
                "return document.activeElement.matches(arguments[0])", "%s a[href$='#%s']" % (within, notice)),
                "the focus back on the link to #" + notice)


class EvaluationViewTest(ViewA11yTest):
    def wait_until_evaluated(self):
        self.wait_for(lambda: self.driver.execute_script(
            "return window.kfAuswertungTest && !kfAuswertungTest.busy()"), "the evaluation", timeout=120)

    def evaluate_class(self):
        """Two good files and a damaged one, picked as a person picks them."""
        folder = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-a11y-class-"))
        (folder / "gruppe1.001").write_bytes(THREE_LINES.read_bytes())
        (folder / "gruppe2.001").write_bytes(THREE_LINES.read_bytes()[:26])
        (folder / "kaputt.001").write_bytes(bytes(27))
        self.driver.find_element(By.ID, "kfa-files").send_keys(
            "\n".join(str(folder / n) for n in ("gruppe1.001", "gruppe2.001", "kaputt.001")))
        self.wait_until_evaluated()

    def assert_results_for_a_screen_reader(self):
        tables = self.named("table")
        self.assertIn("Linien aus gruppe1.001", tables)
        self.assertIn("Linien aus gruppe2.001", tables)
        self.assertTrue(any(t.startswith("Geiger und Marsden 1913") for t in tables), tables)
        headers = self.named("columnheader")
        for heading in ("Nr", "Kern", "vx/%"):
            self.assertIn(heading, headers)
        images = self.named("image")
        self.assertTrue(any(i.startswith("Streuwinkel über dem Stoßparameter, gruppe1.001") for i in images), images)
        status = self.driver.find_element(By.ID, "kfa-status")
        self.assertEqual(status.get_attribute("role"), "status")
        self.assertEqual(status.text, "Fertig: 2 von 3 Dateien ausgewertet, die anderen siehe „Nicht ausgewertet“.")
        refused = self.driver.find_element(By.ID, "kfa-refused").text
        self.assertIn("kaputt.001: Kernflug lädt diese Datei nicht", refused)


class AuswertungAxe(EvaluationViewTest):
    """auswertung.html as the served folder has it."""

    def test_the_view_empty_and_with_a_class(self):
        self.set_viewport(1280, 720)
        self.load(self.server.url + "auswertung.html")
        self.wait_until_evaluated()
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "de")
        self.assert_no_violations("the view, empty")
        self.assert_targets_and_reflow("body", "auswertung-leer")
        self.assert_notices_linked("#auswertung", "#auswertung")

        self.evaluate_class()
        self.assert_no_violations("the view with a class's files")
        self.assert_results_for_a_screen_reader()
        self.assert_targets_and_reflow("body", "auswertung-klasse")
        self.assert_tab_goes_everywhere("#auswertung", "the view with a class's files")
        self.set_viewport(320, 640)
        self.assert_no_violations("the view with a class's files, 320 CSS pixels wide")

        # Removed: the focus goes on to the next file, not to the page's start.
        section = self.driver.find_element(By.XPATH, "//section[contains(@class, 'kfa-file')][h2[starts-with(., 'gruppe1')]]")
        section.find_element(By.XPATH, ".//button[.='Entfernen']").click()
        self.assertEqual(self.driver.switch_to.active_element.text, "gruppe2.001 (Gold)")
        self.assertEqual(self.driver.find_element(By.ID, "kfa-status").text, "gruppe1.001 entfernt.")


class AuswertungInOneFile(EvaluationViewTest):
    """The same view inside kernflug.html, at #auswertung."""
    serve = False

    def test_the_view_beside_the_program(self):
        self.set_viewport(1280, 720)
        self.open_page((WEB_DIR / "kernflug.html").as_uri())
        self.wait_for(lambda: self.waiting_for() == 0 and self.described() is not None, "the first description")
        # An entry field open behind the view: what is typed in the view
        # must not reach it.
        self.pressed_and_settled("Faktoren")
        self.pressed_and_settled("delay", kind=1)
        self.driver.execute_script("document.getElementById('to-auswertung').focus()")
        self.keys(Keys.ENTER)
        view = self.driver.find_element(By.ID, "auswertung")
        self.wait_for(view.is_displayed, "the view")
        self.wait_until_evaluated()
        self.assertEqual(self.driver.execute_script("return document.activeElement.id"), "kfa-title",
                         "the focus where the view starts")
        self.assert_no_violations("kernflug.html#auswertung, empty")
        wakeups = self.driver.execute_script("return Module.kf.wakeups")
        self.keys("40" + Keys.ENTER + Keys.ESCAPE)
        self.assertEqual(self.driver.execute_script("return Module.kf.wakeups"), wakeups, "keys went to the program")
        self.assertEqual(self.waiting_for(), 1, "the field behind the view")
        self.assert_notices_linked("#auswertung", "#auswertung")
        self.evaluate_class()
        self.assert_no_violations("kernflug.html#auswertung with a class's files")
        self.assert_results_for_a_screen_reader()
        self.assert_targets_and_reflow("#auswertung", "kernflug-auswertung")
        self.driver.execute_script("document.getElementById('kfa-to-program').focus()")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.driver.find_element(By.ID, "stage").is_displayed(), "the program again")
        self.assertEqual(self.driver.execute_script("return document.activeElement.id"), "to-auswertung",
                         "the focus back where the view was opened")


class StrahlAxe(ViewA11yTest):
    """strahl.html before, while and after a beam runs."""

    def state(self):
        return self.driver.execute_script("var s = KfStrahl.state(); delete s.counts; return s")

    def start_beam(self, count, seed):
        for name, value in (("count", count), ("seed", seed)):
            field = self.driver.find_element(By.ID, name)
            field.clear()
            field.send_keys(str(value))
        # Every change of the live region, with the time it came.
        self.driver.execute_script("""
            window.kfSaid = [];
            new MutationObserver(function () {
              kfSaid.push([performance.now(), document.getElementById('strahl-live').textContent]);
            }).observe(document.getElementById('strahl-live'), {childList: true, characterData: true, subtree: true});""")
        self.driver.find_element(By.ID, "start").click()

    def said(self):
        return self.driver.execute_script("return kfSaid")

    def test_before_while_and_after_a_beam(self):
        self.set_viewport(1280, 720)
        # Two workers: the machine is shared, and a beam of a few seconds is wanted.
        self.load(self.server.url + "strahl.html?workers=2")
        self.wait_for(lambda: self.driver.execute_script("return KfStrahl.state().ready"), "the beam module")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "de")
        self.assert_no_violations("the beam page before a beam")
        self.assert_targets_and_reflow("body", "strahl-vorher")
        self.assert_notices_linked("#form", "#form")

        self.start_beam(200000, 7)
        self.wait_for(lambda: self.state()["done"] > 0, "the first counts")
        self.assert_no_violations("the beam page while a beam runs")
        self.wait_for(lambda: self.state()["finished"], "the end of the beam", timeout=240)
        said = self.said()
        times = [t for t, _ in said]
        self.assertTrue(all(b - a >= 1000 for a, b in zip(times[1:], times[2:])),
                        "the live region changed more than once a second: %s" % said)
        self.assertTrue(said[0][1].startswith("Strahl gestartet"), said)
        share = self.driver.find_element(By.ID, "share-nucleus").text
        self.assertEqual(said[-1][1], "Strahl fertig: 200.000 Teilchen. Über 90° gestreut: am Atomkern %s, "
                         "in Thomsons Atom %s." % (share, self.driver.find_element(By.ID, "share-thomson").text))

        self.assert_no_violations("the beam page after a beam")
        self.assertIn("Strahl: Zählung je 10°-Klasse", self.named("table"))
        self.assertIn("90° bis 100°", self.named("rowheader"))
        self.assertEqual(self.named("columnheader"), ["Streuwinkel", "Atomkern", "davon ungenau", "Thomsons Atom"])
        self.assertTrue(any(i.startswith("Strahl: α-Teilchen") for i in self.named("image")), self.named("image"))
        self.assert_targets_and_reflow("body", "strahl-nachher")
        self.assert_tab_goes_everywhere("body", "the beam page")
        self.set_viewport(320, 640)
        self.assert_no_violations("the beam page after a beam, 320 CSS pixels wide")

        # Less motion: the chart changes once a second while the beam runs.
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                    {"features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        self.start_beam(200000, 8)
        self.wait_for(lambda: self.state()["finished"], "the end of the second beam", timeout=240)
        state = self.state()  # its updates counted from the start of this beam
        self.assertLessEqual(state["updates"], state["activeMs"] / 1000 + 2, "pictures a second")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
