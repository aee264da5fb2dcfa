#!/usr/bin/python3
"""The page for everyone: axe-core on every state of the program, the
browser's accessibility tree against the buttons the program waits on,
and a whole lesson by keyboard against the same steps by mouse.
Run one group: a11y_tests.py GROUP (the CTest tests do that)."""
import os
import pathlib
import re
import subprocess
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from webtest import WEB_DIR, WebTest, headless_shots
from layout import centre, slot

AXE = pathlib.Path(os.environ.get("KF_AXE", "node_modules/axe-core/axe.min.js"))
AUSWERTUNG = os.environ.get("KF_AUSWERTUNG_BIN", "build/default/tools/auswertung/kernflug-auswertung")
WCAG_21_AA = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"]

MENU = ["Start", "Ansicht", "Faktoren", "Partikel", "Info", "Hilfe", "Datei", "Beenden"]
ENGLISH_MENU = ["Start", "View", "Settings", "Particle", "Info", "Help", "File", "Quit"]
# Button centres, where a mirror button injects its click.
START, FAKTOREN, DATEI = centre("menu", "Start"), centre("menu", "Faktoren"), centre("menu", "Datei")
P_NUMBER, FAKTOREN_OKAY = centre("parameters", "p (Zahl)"), centre("parameters", "Okay")
SICHERN, SLOT_1 = centre("file", "Sichern"), slot(1)


class A11yTest(WebTest):
    def described(self):
        return self.driver.execute_script("return kfMirror.current()")

    def open_mirrored(self):
        self.open_page()
        self.wait_for(lambda: self.waiting_for() == 0 and self.described() is not None, "the first description")

    def settle(self, kind=0):
        """Waits until the program waits again (0 a click, 1 keys) with
        the page's description of it in place."""
        self.wait_for(lambda: self.waiting_for() == kind, "the program to wait")

    def press(self, label):
        """Activates the mirror's button as a screen reader does."""
        self.driver.execute_script(
            "var label = arguments[0];"
            "Array.from(document.querySelectorAll('.mirror-button'))"
            ".filter(function (b) { return b.firstChild.textContent === label; })[0].click()", label)

    def pressed_and_settled(self, label, kind=0):
        number = self.driver.execute_script("return Module.kf.wakeups")
        self.press(label)
        self.wait_for(lambda: self.driver.execute_script("return Module.kf.wakeups") > number, "the press taken")
        self.settle(kind)

    def assert_no_violations(self, state):
        """axe-core, injected by the test only, with the WCAG 2.1 A and AA rules."""
        self.assertTrue(AXE.exists(), "no %s: run make web-test-deps" % AXE)
        if not self.driver.execute_script("return typeof axe === 'object'"):
            self.driver.execute_script(AXE.read_text(encoding="utf-8"))
        result = self.driver.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations']})"
            ".then(function (r) { done(r.violations.map(function (v) {"
            "  return v.id + ': ' + v.help + ' -> ' + v.nodes.map(function (n) { return n.target.join(' '); }).join(', ');"
            "})); }, function (e) { done(['axe failed: ' + e]); });", WCAG_21_AA)
        self.assertEqual(result, [], "axe-core in the state: " + state)

    # What a screen reader gets: the browser's own accessibility tree, read
    # through the DevTools protocol.
    def tree_buttons(self):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [n.get("name", {}).get("value", "") for n in nodes
                if not n.get("ignored") and n.get("role", {}).get("value") == "button"]

    def tree_node(self, role, name):
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        return [n for n in nodes if not n.get("ignored") and n.get("role", {}).get("value") == role
                and n.get("name", {}).get("value", "") == name]

    def assert_buttons(self, expected, state):
        found = self.tree_buttons()
        for label in expected:
            self.assertIn(label, found, "%s: no button named %r in the accessibility tree" % (state, label))
        described = sorted(b["label"] for b in self.described()["buttons"])
        self.assertEqual(described, sorted(expected), state + ": the buttons the program waits on")

    def announcements(self, region="polite"):
        return self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#live-' + arguments[0] + ' p'))"
            ".map(function (p) { return p.textContent; })", region)


class Axe(A11yTest):
    """axe-core in every state of the program."""

    def test_every_state_of_the_program(self):
        self.open_mirrored()
        self.assert_no_violations("first screen")
        for menu, inner, back in (("Ansicht", [], "Abbruch"), ("Faktoren", [], "Okay"), ("Partikel", [], "Abbruch"),
                                  ("Info", [], "Okay"), ("Hilfe", [], "Okay"), ("Beenden", [], "Nein"),
                                  ("Datei", ["Laden"], "Zurück"), ("Datei", ["Sichern"], "Zurück")):
            self.pressed_and_settled(menu)
            for step in inner:
                self.pressed_and_settled(step)
            self.assert_no_violations(" > ".join([menu] + inner))
            self.pressed_and_settled(back)
        self.pressed_and_settled("Faktoren")
        self.pressed_and_settled("delay", kind=1)
        self.assert_no_violations("an entry field open")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.settle()
        self.pressed_and_settled("Okay")
        # A load that fails shows the program's error box.
        self.driver.execute_script("Module.FS.writeFile('/kernflug/Kernflug.003', new Uint8Array(27))")
        self.pressed_and_settled("Datei")
        self.pressed_and_settled("Laden")
        self.pressed_and_settled("Datei 3")
        self.assert_no_violations("a file error")
        self.pressed_and_settled("Okay")
        for notice in ("barrierefreiheit", "datenschutz"):
            self.driver.find_element(By.CSS_SELECTOR, "a[href='#%s']" % notice).click()
            self.assert_no_violations("the notice #" + notice)
            self.driver.find_element(By.CSS_SELECTOR, "#%s a.back" % notice).click()
        self.assert_targets_and_reflow(835, 480)
        # 200 % of 1280 x 720, and 320 CSS pixels wide (400 % of 1280).
        self.assert_targets_and_reflow(640, 360)
        self.assert_targets_and_reflow(320, 640)
        self.assert_no_violations("320 CSS pixels wide")

    def assert_targets_and_reflow(self, width, height):
        """The page's own controls are at least 24 x 24 CSS pixels; nothing
        needs scrolling sideways; when narrow, the bar is below the picture."""
        self.set_viewport(width, height)
        small, overflow, bar_below = self.driver.execute_script("""
            var small = Array.from(document.querySelectorAll('#bar button, #bar select, #bar input[type=file], #bar a'))
              .filter(function (e) { return e.getClientRects().length; })
              .filter(function (e) { var r = e.getBoundingClientRect(); return r.width < 24 || r.height < 24; })
              .map(function (e) { return e.id || e.textContent; });
            var bar = document.getElementById('bar').getBoundingClientRect();
            var canvas = document.getElementById('screen').getBoundingClientRect();
            return [small, document.documentElement.scrollWidth > innerWidth, bar.top >= canvas.bottom - 1];""")
        self.assertEqual(small, [], "controls smaller than 24 x 24 at %dx%d" % (width, height))
        self.assertFalse(overflow, "a sideways scroll at %dx%d" % (width, height))
        if width <= 640:
            self.assertTrue(bar_below, "the bar below the picture at %dx%d" % (width, height))


class SpokenFeedback(A11yTest):
    """What a student hears at each step by keyboard: the focus never taken
    away from under a screen reader, a value taken and one refused, a
    choice with its state, a dialog that comes back unchanged said by its
    name only, Escape in every dialog; and a finger's tap on a field."""

    WATCH_FOCUS = """
        window.kfLostFocus = [];
        var watch = function (name, original) {
          return function (node) {
            var moved = name === 'remove' ? this : node;
            var a = document.activeElement;
            if (moved && moved.contains && a && a !== document.body && moved.contains(a))
              kfLostFocus.push(name + ': ' + (a.textContent || a.id));
            return original.apply(this, arguments);
          };
        };
        Element.prototype.remove = watch('remove', Element.prototype.remove);
        Node.prototype.insertBefore = watch('insertBefore', Node.prototype.insertBefore);
        Node.prototype.appendChild = watch('appendChild', Node.prototype.appendChild);"""

    def focused(self):
        return self.driver.execute_script("var a = document.activeElement;"
                                          "return a.classList.contains('mirror-button') ? a.firstChild.textContent"
                                          " : a.id || a.tagName")

    def by_keyboard(self, label, key=Keys.ENTER, kind=0):
        """Focuses the mirror's button as Tab would and presses it."""
        self.driver.execute_script(
            "var label = arguments[0]; Array.from(document.querySelectorAll('.mirror-button'))"
            ".filter(function (b) { return b.firstChild.textContent === label; })[0].focus()", label)
        self.key(key, kind)

    def key(self, key, kind=0):
        number = self.driver.execute_script("return Module.kf.wakeups")
        self.keys(key)
        self.wait_for(lambda: self.driver.execute_script("return Module.kf.wakeups") > number, "the key taken")
        self.settle(kind)
        self.assertNotEqual(self.focused(), "BODY", "the focus fell to the page after " + repr(key))

    def test_what_each_step_says(self):
        self.open_mirrored()
        self.driver.execute_script(self.WATCH_FOCUS)
        self.by_keyboard("Faktoren")
        self.assertEqual(self.focused(), "vx")
        said = self.announcements()[-1]
        self.assertTrue(said.startswith("Faktoren: Bitte auswählen und neuen Wert eingeben, aber folgende "
                                        "Grenzwerte beachten: Erlaubt sind:"), said)
        self.assertNotIn("1,9 MeV < Ekin", said, "a button's description is read with the button only")
        ekin = self.tree_node("button", "Ekin")[0]
        self.assertEqual(ekin.get("description", {}).get("value"), "1,9 MeV < Ekin ≤ 19 MeV")

        # Typed values: taken, refused (with what is allowed and what stays), the same again.
        for button, typed, region, expected in (
                ("Ekin", "5.5", "polite", "Jetzt: Geschwindigkeit vx: 28,947 %, kinetische Energie E: 5,5 MeV."),
                ("Ekin", "25", "assertive", "25 nicht übernommen, erlaubt ist 1,9 MeV < Ekin ≤ 19 MeV. "
                                            "Es bleibt 5,5 MeV."),
                ("delay", "9", "assertive", "9 nicht übernommen, erlaubt ist 0 ≤ delay ≤ 5. Es bleibt 0."),
                ("p (Zahl)", "-40", "polite", "Jetzt: Stoßparameter p: -40 fm.")):
            before = (self.announcements("polite"), self.announcements("assertive"))
            self.by_keyboard(button, kind=1)
            field = self.driver.switch_to.active_element
            self.assertEqual(field.get_attribute("id"), "mirror-field", button)
            self.key(typed + Keys.ENTER)
            self.assertEqual(self.focused(), button, "back from the field to its button")
            self.assertEqual(self.announcements(region)[-1], expected)
            other = self.announcements("assertive" if region == "polite" else "polite")
            self.assertEqual(other, before[0 if region == "assertive" else 1], "said once, in one region")
        # A value typed that is already there is no refusal.
        self.by_keyboard("delay", kind=1)
        self.key("0" + Keys.ENTER)
        self.assertNotIn("0 nicht", self.announcements("assertive")[-1])

        # "p (Maus)": the slider has the focus while the pick waits.
        self.by_keyboard("p (Maus)")
        self.assertEqual(self.focused(), "mirror-pick")
        self.key(Keys.ESCAPE)
        self.wait_for(lambda: self.described()["dialogOpen"], "the dialog back")
        self.assertEqual(self.announcements()[-1], "Faktoren", "the same dialog again is named, not read again")
        self.assertEqual(self.focused(), "p (Maus)")

        # Escape leaves Faktoren as its Okay does.
        self.key(Keys.ESCAPE)
        self.assertFalse(self.described()["dialogOpen"])
        self.assertEqual(self.focused(), "Faktoren")

        # A choice: its state on the buttons, the new value said.
        self.by_keyboard("Partikel")
        pressed = lambda: self.driver.execute_script(
            "var s = {}; document.querySelectorAll('#mirror-dialog .mirror-button').forEach(function (b) {"
            "  s[b.firstChild.textContent] = b.getAttribute('aria-pressed'); }); return s")
        state = pressed()
        self.assertEqual([state[k] for k in ("Elektron", "α-Teil.", "Kupfer", "Gold", "Okay")],
                         ["false", "true", "false", "true", None])
        self.by_keyboard("Elektron")
        state = pressed()
        self.assertEqual([state["Elektron"], state["α-Teil."]], ["true", "false"])
        self.assertEqual(self.announcements()[-1], "Jetzt: momentanes Teil: Elektron.")
        self.by_keyboard("Okay")
        self.assertIn("Teilchen: Elektron", self.announcements()[-1])

        # The quit question starts on "Nein"; Escape is "Nein".
        self.by_keyboard("Beenden")
        self.assertEqual(self.focused(), "Nein")
        self.key(Keys.ESCAPE)
        self.assertFalse(self.described()["dialogOpen"])
        self.assertEqual(self.driver.execute_script("return kfLostFocus"), [],
                         "controls taken away while they had the focus")

    def test_a_tap_on_a_field(self):
        self.open_mirrored()
        self.click(*FAKTOREN)
        self.click(215, 114, kind=interaction.POINTER_TOUCH)  # Ekin
        self.settle(1)
        field = self.driver.switch_to.active_element
        self.assertEqual([field.get_attribute("id"), field.get_attribute("inputmode")], ["mirror-field", "decimal"])
        self.assertGreaterEqual(float(field.value_of_css_property("font-size").rstrip("px")), 16)
        self.assertEqual(field.get_attribute("aria-label"),
                         "Neuer Wert %s, mit Eingabe bestätigen, mit Escape abbrechen" % self.described()["field"]["label"])


class LowVision(A11yTest):
    """The text view: the status panel, the open dialog and what was said,
    as text beside the picture when asked for or when there is room for it,
    below it when zoomed in, growing with the zoom; the picture grows too,
    and nothing scrolls sideways. The newest line's result in the bar,
    where a wide window has no room for the text view beside the picture;
    the picture keeps its size and its pixels."""

    def view(self):
        return self.driver.execute_script("""
            var v = document.getElementById('textview'), c = document.getElementById('screen');
            var r = v.getBoundingClientRect(), cr = c.getBoundingClientRect();
            var texts = function (id) {
              return Array.from(document.querySelectorAll('#' + id + ' li')).map(function (l) { return l.textContent; });
            };
            return {shown: getComputedStyle(v).display !== 'none', beside: r.left >= cr.right - 1, below: r.top >= cr.bottom - 1,
                    font: parseFloat(getComputedStyle(document.getElementById('textview-status')).fontSize),
                    status: texts('textview-status'), buttons: texts('textview-dialog-buttons'), log: texts('textview-log'),
                    title: document.getElementById('textview-dialog-title').textContent,
                    text: document.getElementById('textview-dialog-text').textContent,
                    dialogShown: !document.getElementById('textview-dialog').hidden,
                    sideways: document.documentElement.scrollWidth > innerWidth, canvas: cr.width};""")

    def test_the_text_view(self):
        self.open_mirrored()
        self.assertFalse(self.view()["shown"], "no room beside the picture: only when asked for")
        toggle = self.driver.find_element(By.ID, "textview-toggle")
        toggle.click()
        self.assertEqual(toggle.get_attribute("aria-pressed"), "true")
        v = self.view()
        self.assertTrue(v["shown"] and v["beside"], v)
        self.assertIn("kinetische Energie E: 9,5 MeV", v["status"])
        self.pressed_and_settled("Start")
        self.assertEqual(self.view()["log"][0], self.announcements()[-1])
        self.assertTrue(self.view()["log"][0].startswith("Linie 1: α-Teilchen an Gold, Stoßparameter 25 fm, Streuwinkel"))
        self.pressed_and_settled("Partikel")
        v = self.view()
        self.assertEqual([v["title"], v["dialogShown"]], ["Partikel", True])
        self.assertIn("α-Teil. (gewählt) \u2013 Ladung in e: 2", v["buttons"])
        self.assertIn("momentaner Kern: Gold", v["text"])
        self.pressed_and_settled("Abbruch")
        self.assertFalse(self.view()["dialogShown"])

        # Zoomed in: 100 %, 200 % and 400 % of a 1280 x 720 window.
        device_width = []
        for zoom in (1, 2, 4):
            self.set_viewport(1280 // zoom, 720 // zoom)
            self.wait_for(lambda: self.view()["canvas"] > 0, "the picture laid out")
            v = self.view()
            self.assertFalse(v["sideways"], "a sideways scroll at %d %%" % (100 * zoom))
            self.assertTrue(v["shown"], "the text view at %d %%" % (100 * zoom))
            self.assertGreaterEqual(v["font"], 16)
            if zoom > 1:
                self.assertTrue(v["below"], "the text view below the picture at %d %%" % (100 * zoom))
            device_width.append(v["canvas"] * zoom)
        self.assertGreater(device_width[1], device_width[0], "the picture grows from 100 % to 200 %")
        # The choice is kept for the next visit.
        self.load()
        self.wait_for(lambda: self.driver.execute_script("return document.body.classList.contains('textview-on')"),
                      "the text view remembered")

    # The picture's CSS size at each window before the bar had the box.
    PICTURE = {(1280, 800): [1066, 800], (1024, 768): [829, 621]}

    def box(self):
        return self.driver.execute_script("""
            var box = document.getElementById('last-line'), bar = document.getElementById('bar');
            var r = box.getBoundingClientRect(), b = bar.getBoundingClientRect();
            return {text: document.getElementById('last-line-text').textContent, hidden: box.getAttribute('aria-hidden'),
                    inside: r.left >= b.left && r.right <= b.right && bar.scrollWidth <= bar.clientWidth,
                    seen: r.width > 0 && r.top >= 0 && r.bottom <= innerHeight,
                    textView: getComputedStyle(document.getElementById('textview')).display !== 'none'};""")

    def test_the_last_line_beside_the_picture(self):
        shots, _ = headless_shots("click %d %d\nshot first\nclick %d %d\nshot second\n" % (START + START))
        self.open_mirrored()
        self.assertEqual(self.box()["text"], "Noch keine Linie gezeichnet.")
        for number, ((width, height), size) in enumerate(self.PICTURE.items(), 1):
            self.set_viewport(width, height)
            self.wait_for(lambda: self.canvas_rect()[2:] == size, "the picture at %dx%d" % (width, height))
            self.click(*START)
            box = self.box()
            self.assertEqual(box["text"], self.announcements()[-1])
            self.assertEqual(box["text"], "Linie %d: α-Teilchen an Gold, Stoßparameter 25 fm, Streuwinkel 106,8°, "
                                          "kleinster Abstand 66,2 fm" % number)
            self.assertEqual([box["hidden"], box["inside"], box["seen"], box["textView"]], ["true", True, True, False],
                             "at %dx%d" % (width, height))
            self.assertEqual(self.canvas_rect()[2:], size, "the picture's size at %dx%d" % (width, height))
            self.assert_screen(shots[["first", "second"][number - 1]], "line %d at %dx%d" % (number, width, height))
        # A save's word is no line's.
        self.pressed_and_settled("Datei")
        self.pressed_and_settled("Sichern")
        self.pressed_and_settled("Datei 1")
        self.assertEqual(self.announcements()[-1], "Datei 1 gesichert.")
        self.assertTrue(self.box()["text"].startswith("Linie 2: "), self.box()["text"])

        # Room beside a picture as high as the window: the text view, unasked.
        self.set_viewport(1920, 1080)
        self.wait_for(lambda: self.box()["textView"], "the text view beside the picture")
        self.assertEqual(self.canvas_rect()[2:], [1440, 1080], "the picture as high as the window")
        self.assertEqual(self.driver.find_element(By.ID, "textview-toggle").get_attribute("aria-pressed"), "false")
        self.wait_for(lambda: self.driver.execute_script(
            "var m = document.getElementById('mirror').getBoundingClientRect(),"
            " c = document.getElementById('screen').getBoundingClientRect(); return m.left === c.left"),
            "the mirror on the picture")


class SingleFilePage(A11yTest):
    """kernflug.html from a stick: the same mirror and notices, inline."""
    serve = False

    def test_the_page_in_one_file(self):
        self.open_page((WEB_DIR / "kernflug.html").as_uri())
        self.wait_for(lambda: self.waiting_for() == 0 and self.described() is not None, "the first description")
        self.assert_no_violations("kernflug.html, first screen")
        self.pressed_and_settled("Info")
        self.assertTrue(self.announcements()[-1].startswith("Info: Facharbeit im LEISTUNGSKURS PHYSIK"))
        self.driver.find_element(By.CSS_SELECTOR, "a[href='#datenschutz']").click()
        self.assertIn("setzt keine Cookies", self.driver.find_element(By.ID, "datenschutz").text)


class AccessibilityTree(A11yTest):
    """Every button of every screen by its name in the accessibility tree."""

    def test_every_button_of_the_screen_by_name(self):
        self.open_mirrored()
        self.assert_buttons(MENU, "first screen")
        self.assertTrue(self.tree_node("image", "Bildschirm von Kernflug"), "the canvas's name")
        status = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#mirror-status li')).map(function (l) { return l.textContent; })")
        # Numbers as a German voice reads them: no "neuntausendfünfhundert MeV".
        for row in ("Stoßparameter p: 25 fm", "kinetische Energie E: 9,5 MeV", "Maximalgeschw. vmax: 3,0E7 m/s",
                    "Linien (max. 50), nächste Linie: 1"):
            self.assertIn(row, status)

        self.pressed_and_settled("Faktoren")
        self.assert_buttons(["Okay", "vx", "Ekin", "delay", "p (Zahl)", "p (Maus)"], "Faktoren")
        self.assertTrue(self.tree_node("dialog", "Faktoren"), "the dialog by its title")
        self.assertTrue(self.announcements()[-1].startswith(
            "Faktoren: Bitte auswählen und neuen Wert eingeben, aber folgende Grenzwerte beachten:"),
            self.announcements()[-1])
        self.pressed_and_settled("vx", kind=1)
        field = self.driver.switch_to.active_element
        self.assertEqual(field.get_attribute("inputmode"), "decimal")
        self.assertTrue(self.tree_node("textbox", field.get_attribute("aria-label")), "the entry field")
        self.assertEqual(self.described()["buttons"], [], "no button can be pressed while the field reads keys")
        field.send_keys(Keys.ESCAPE)
        self.settle()

        # "p (Maus)" by keyboard: a slider moves the pointer, Enter takes it.
        self.pressed_and_settled("p (Maus)")
        slider = self.driver.switch_to.active_element
        self.assertTrue(self.tree_node("slider", slider.get_attribute("aria-label")), "the pick as a slider")
        slider.send_keys(Keys.ARROW_RIGHT * 5)
        slider.send_keys(Keys.ENTER)
        self.wait_for(lambda: self.described()["dialogOpen"], "the dialog back")
        self.settle()
        self.assertIn(["Stoßparameter p", "30 fm"], self.described()["status"])
        self.assertEqual(self.driver.execute_script("return document.activeElement.firstChild.textContent"), "p (Maus)")
        self.pressed_and_settled("Okay")

        self.pressed_and_settled("Datei")
        self.pressed_and_settled("Sichern")
        self.assert_buttons(["Zurück"] + ["Datei %d" % k for k in range(1, 10)], "the slot chooser")
        slot_1 = self.tree_node("button", "Datei 1")[0]
        self.assertEqual(slot_1.get("description", {}).get("value"), "unbenutzt", "what the chooser says of slot 1")
        self.pressed_and_settled("Datei 1")
        self.assertEqual(self.announcements()[-1], "Datei 1 gesichert.")
        self.assert_buttons(MENU, "back on the main screen")

        self.pressed_and_settled("Partikel")
        self.pressed_and_settled("Kupfer")
        texts = self.described()["dialogTexts"]
        self.assertIn("momentaner Kern: Kupfer", texts, "the text the dialog wrote over the old one")
        self.assertNotIn("momentaner Kern: Gold", texts)
        self.pressed_and_settled("Abbruch")

        self.put_stored("Kernflug.002", bytes(27))
        self.pressed_and_settled("Datei")
        self.pressed_and_settled("Laden")
        self.pressed_and_settled("Datei 2")
        self.assertEqual(self.announcements("assertive")[-1], "Fehler beim Laden: Datei 2 ist beschädigt.")


class EnglishPage(A11yTest):
    """?lang=en: the buttons by their English names, the English status list,
    the mirror's own words in English, Escape on the English "Cancel", and
    the line and the save said in English, with a decimal point."""

    def test_the_page_in_english(self):
        self.open_page(self.server.url + "?lang=en")
        self.wait_for(lambda: self.waiting_for() == 0 and self.described() is not None, "the first description")
        self.assert_buttons(ENGLISH_MENU, "the English first screen")
        self.assertTrue(self.tree_node("image", "Kernflug's screen"), "the canvas's name")
        status = self.driver.execute_script("var l = document.getElementById('mirror-status');"
                                            "return [l.getAttribute('aria-label'), l.closest('[lang]').lang,"
                                            " Array.from(l.children).map(function (i) { return i.textContent; })]")
        self.assertEqual(status[:2], ["Initial values", "en"])
        self.assertIn("Impact parameter p: 25 fm", status[2])
        self.assertIn("Kinetic energy E: 9.5 MeV", status[2])
        self.assertIn("Lines (max. 50), next line: 1", status[2])
        self.assert_no_violations("the English page, first screen")

        self.pressed_and_settled("Start")
        self.assertEqual(self.announcements()[-1], "Line 1: α particle at the Gold nucleus, impact parameter 25 fm, "
                         "scattering angle 106.8°, distance of closest approach 66.2 fm")
        self.assertEqual(self.driver.find_element(By.ID, "last-line").text,
                         "Last line\n" + self.announcements()[-1], "the bar's box in English")

        self.pressed_and_settled("View")
        d = self.described()
        self.assertEqual([b["label"] for b in d["buttons"] if b["id"] == d["cancelButton"]], ["Cancel"])
        self.keys(Keys.ESCAPE)
        self.settle()
        self.assertFalse(self.described()["dialogOpen"], "Escape pressed Cancel")

        self.pressed_and_settled("Settings")
        self.pressed_and_settled("vx", kind=1)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("aria-label"),
                         "New value vx in %, confirm with Enter, cancel with Escape")
        self.keys(Keys.ESCAPE)
        self.settle()
        self.pressed_and_settled("OK")

        self.pressed_and_settled("File")
        self.pressed_and_settled("Save")
        self.pressed_and_settled("File 1")
        self.assertEqual(self.announcements()[-1], "File 1 saved.")


class KeyboardLesson(A11yTest):
    """Faktoren > p (Zahl) > 40 > Okay > Start, Datei > Sichern > Datei 1,
    by keyboard alone: the screen and the slot file are the mouse's."""

    def tab(self, times, back=False):
        chain = ActionChains(self.driver)
        for _ in range(times):
            if back:
                chain = chain.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT)
            else:
                chain = chain.send_keys(Keys.TAB)
        chain.perform()

    def focused(self):
        return self.driver.execute_script("var a = document.activeElement;"
                                          "return a.classList.contains('mirror-button') ? a.firstChild.textContent"
                                          " : a.textContent")

    def activate(self, label, kind=0, key=Keys.ENTER):
        self.assertEqual(self.focused(), label)
        number = self.driver.execute_script("return Module.kf.wakeups")
        self.keys(key)
        self.wait_for(lambda: self.driver.execute_script("return Module.kf.wakeups") > number, "the press taken")
        self.settle(kind)

    def test_a_lesson_by_keyboard(self):
        steps = "".join("click %d %d\n" % p for p in (FAKTOREN, P_NUMBER)) + "type 40\nkey Enter\n" + \
            "".join("click %d %d\n" % p for p in (FAKTOREN_OKAY, START, DATEI, SICHERN, SLOT_1)) + "shot end\n"
        shots, folder = headless_shots(steps)
        mouse_slot = (folder / "Kernflug.001").read_bytes()

        self.open_mirrored()
        self.tab(3)
        self.activate("Faktoren")
        self.assertEqual(self.focused(), "vx", "a new dialog starts at its first button")
        self.tab(3)
        self.activate("p (Zahl)", kind=1)
        self.keys("40" + Keys.ENTER)
        self.settle()
        self.assertEqual(self.focused(), "p (Zahl)", "back from the field to its button")
        self.tab(2)
        self.activate("Okay")
        self.assertEqual(self.focused(), "Faktoren", "back from the dialog to the button that opened it")
        self.tab(2, back=True)
        self.activate("Start")
        line_said = self.announcements()[-1]
        self.tab(6)
        self.activate("Datei")
        self.tab(1)
        self.activate("Sichern")
        self.activate("Datei 1", key=Keys.SPACE)
        self.wait_for(lambda: self.slot_bytes("Kernflug.001") is not None, "the save")
        self.assert_screen(shots["end"], "the lesson by keyboard")
        self.assertEqual(self.slot_bytes("Kernflug.001"), mouse_slot)

        # The line's announcement has the numbers of the evaluation tool.
        table = subprocess.run([AUSWERTUNG, "tabelle", str(folder / "Kernflug.001")], capture_output=True,
                               text=True, check=True).stdout.splitlines()
        row = table[1].split()
        angle, closest = float(row[10].replace(",", ".")), float(row[12].replace(",", "."))
        german = lambda v: ("%.1f" % v).replace(".", ",")
        self.assertEqual("Linie 1: α-Teilchen an Gold, Stoßparameter 40 fm, Streuwinkel %s°, kleinster Abstand %s fm"
                      % (german(angle), german(closest)), line_said)

        # Escape is the dialog's way back; Tab leaves the picture for the bar.
        self.activate("Datei")
        self.keys(Keys.ESCAPE)
        self.settle()
        self.assertEqual(self.described()["dialogOpen"], False)
        self.assertEqual(self.focused(), "Datei")
        self.tab(2)
        self.assertEqual(self.driver.execute_script("return document.activeElement.closest('#bar') !== null"), True,
                         "the focus goes on to the bar")

        # The end by keyboard: the page's "Neu starten" takes the focus.
        self.tab(1, back=True)
        self.assertEqual(self.focused(), "Beenden")
        self.keys(Keys.ENTER)
        self.settle()
        self.assertEqual(self.focused(), "Nein", "a question starts on its harmless answer")
        self.tab(1, back=True)
        self.assertEqual(self.focused(), "Ja")
        self.keys(Keys.ENTER)
        self.wait_for(lambda: self.waiting_for() == -2, "the end")
        self.wait_for(lambda: self.driver.execute_script("return document.activeElement.id") == "restart",
                      "the focus on Neu starten")
        self.wait_for(lambda: self.driver.execute_script("return document.querySelectorAll('.mirror-button').length") == 0,
                      "nothing of the screen left to press")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
