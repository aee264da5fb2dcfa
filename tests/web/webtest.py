"""What the web tests share: the served build/web, a headless Chromium
driven through WebDriver, the headless runner's pictures to compare the
canvas with, and the checks every test ends with (no request to another
origin, no error on the console)."""
import base64
import json
import math
import os
import pathlib
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

WEB_DIR = pathlib.Path(os.environ.get("KF_WEB_DIR", "build/web")).resolve()
# The engine the page runs in: Chromium (headless, the default) or WebKit
# (Debian's WebKitGTK, the engine of Safari, driven by WebKitWebDriver
# through its MiniBrowser on a virtual display).
ENGINE = os.environ.get("KF_WEB_ENGINE", "chromium")
HEADLESS = str(pathlib.Path(os.environ.get("KF_HEADLESS_BIN", "build/default/kernflug-headless")).resolve())
DRIVER_FILE = str(pathlib.Path(os.environ.get("KF_DRIVER_FILE", "data/VGA16.BGI")).resolve())
SERVE = str(pathlib.Path(os.environ.get("KF_SERVE", "backends/web/serve.py")).resolve())
W, H = 640, 480


def decode_png(path):
    """RGB bytes of a palette PNG as the headless runner writes it."""
    data = pathlib.Path(path).read_bytes()
    pos, idat, plte = 8, b"", b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (width, height, colour) == (W, H, 3), "not a 640x480 palette PNG"
        elif kind == b"PLTE":
            plte = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = (W * depth + 7) // 8
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(H):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 1] if x else 0
            b, c = prev[x], prev[x - 1] if x else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    out = bytearray()
    per_byte = 8 // depth
    for line in rows:
        for x in range(W):
            v = line[x // per_byte] >> (8 - depth * (x % per_byte + 1)) & ((1 << depth) - 1)
            out += plte[3 * v:3 * v + 3]
    return bytes(out)


def headless_run(script, folder=None, args=()):
    """Runs the headless program on script (with `shot NAME` lines) in a
    folder of its own; returns the folder."""
    folder = pathlib.Path(folder or tempfile.mkdtemp(prefix="kf-web-headless-"))
    shutil.copyfile(DRIVER_FILE, folder / "VGA16.BGI")
    (folder / "script.txt").write_text(script, encoding="utf-8")
    r = subprocess.run([HEADLESS, "script.txt", *args], cwd=folder, capture_output=True, timeout=120)
    assert r.returncode == 0, r.stderr.decode()
    return folder


def headless_shots(script, folder=None, args=()):
    """The pictures of `shot NAME` lines, by NAME."""
    script = "".join(l + ".png\n" if l.startswith("shot ") else l + "\n" for l in script.splitlines())
    folder = headless_run(script, folder, args)
    return {p.stem: decode_png(p) for p in folder.glob("*.png")}, folder


def describe_difference(actual, expected):
    diffs = [i // 3 for i in range(0, len(expected), 3) if actual[i:i + 3] != expected[i:i + 3]]
    if not diffs:
        return "equal"
    xs, ys = [d % W for d in diffs], [d // W for d in diffs]
    return "%d pixels differ, within x %d..%d, y %d..%d" % (len(diffs), min(xs), max(xs), min(ys), max(ys))


def virtual_display(size="1600x1000x24"):
    """An X display of its own (Xvfb on the first free number), made this
    process's DISPLAY; returns the server's process."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size, "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as number:
        os.environ["DISPLAY"] = ":" + number.readline().strip()
    return server


def wait_until(condition, what, timeout=30):
    """Polls condition until it holds; fails the test after timeout seconds."""
    end = time.time() + timeout
    while time.time() < end:
        if condition():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class Server:
    def __init__(self, directory=None):
        directory = directory or WEB_DIR
        self.process = subprocess.Popen(["/usr/bin/python3", SERVE, str(directory), "0"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.url = self.process.stdout.readline().strip()
        assert self.url.startswith("http://127.0.0.1:"), "the server did not start"

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()


class WebTest(unittest.TestCase):
    """One browser per test, on the served page; set `prefs` for Chromium
    settings of the test's own, `flags` for its command line."""
    prefs = {}
    flags = []
    browser_language = "de"
    serve = True
    console_errors_expected = False

    def setUp(self):
        self.assertTrue((WEB_DIR / "index.html").exists(), "no %s/index.html: run make web" % WEB_DIR)
        self.server = Server() if self.serve else None
        self.downloads = tempfile.mkdtemp(prefix="kf-web-downloads-")
        self.requests = []
        self.console = []
        self.navigated = False
        if ENGINE == "webkit":
            self.start_webkit()
            return
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     # A German browser, unless a test says otherwise: the page follows its language.
                     "--accept-lang=" + self.browser_language,
                     "--user-data-dir=" + tempfile.mkdtemp(prefix="kf-web-profile-")] + self.flags:
            options.add_argument(flag)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("prefs", dict({"download.default_directory": self.downloads}, **self.prefs))
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        # The picture at 1x beside the bar: every screen pixel a whole CSS
        # pixel, so a click lands exactly where the headless script clicks.
        self.set_viewport(835, 480)

    def start_webkit(self):
        """MiniBrowser on an X display of its own. WebKitWebDriver gives no
        console or network log, so those checks are Chromium's."""
        self.display = virtual_display()
        # Downloads go to the user's download folder, the test's own here.
        config = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-config-"))
        (config / "user-dirs.dirs").write_text('XDG_DOWNLOAD_DIR="%s"\n' % self.downloads, encoding="utf-8")
        os.environ["XDG_CONFIG_HOME"] = str(config)
        from selenium.webdriver.webkitgtk.options import Options
        options = Options()
        options.binary_location = str(sorted(pathlib.Path("/usr/lib").glob("*/webkit2gtk-4.*/MiniBrowser"))[-1])
        options.add_argument("--automation")
        self.driver = webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)
        self.set_viewport(835, 480)

    def tearDown(self):
        if ENGINE == "webkit":
            try:
                self.driver.quit()
            finally:
                self.display.kill()
                self.display.wait()
                if self.server:
                    self.server.stop()
            return
        try:
            self.collect_logs()
            errors = [e["message"] for e in self.console if e["level"] == "SEVERE"]
            if not self.console_errors_expected:
                self.assertEqual(errors, [], "errors on the console")
            origin = self.server.url if self.server else None
            foreign = [u for u in self.requests
                       if not (u.startswith("data:") or u.startswith("blob:") or
                               (origin and u.startswith(origin)) or (not origin and u.startswith("file://")))]
            self.assertEqual(foreign, [], "requests that left the page's origin")
        finally:
            self.driver.quit()
            if self.server:
                self.server.stop()

    def collect_logs(self):
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                self.requests.append(message["params"]["request"]["url"])
        self.console += self.driver.get_log("browser")

    # ---- the page ----
    def load(self, url=None):
        if not self.navigated and ENGINE == "chromium":
            # What the browser's own start page loaded is not the page's.
            self.driver.get_log("performance")
            self.driver.get_log("browser")
            self.navigated = True
        self.driver.get(url or self.server.url)

    def open_page(self, url=None):
        self.load(url)
        self.wait_for(lambda: self.driver.execute_script(
            "return typeof Module === 'object' && Module.kf && Module.kf.frames > 0"), "the first picture")

    def set_viewport(self, width, height):
        # The window's frame is the browser's own: size the window by what
        # is missing inside it until the inside is as asked. A window under
        # X (WebKit) takes its new size a moment later, on a busy machine a
        # long one; the window's size and its inside read together always
        # give the frame, so a late read only repeats the same request.
        def fits():
            outer = self.driver.get_window_size()
            inner = self.driver.execute_script("return [innerWidth, innerHeight]")
            if inner == [width, height]:
                return True
            self.driver.set_window_size(outer["width"] + width - inner[0], outer["height"] + height - inner[1])
            time.sleep(0.2)
            return False

        self.driver.set_window_size(width, height)
        self.wait_for(fits, "a viewport of %dx%d" % (width, height))

    def canvas_rect(self):
        return self.driver.execute_script(
            "var r = Module.kfTest.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]")

    def canvas_rgb(self):
        b64 = self.driver.execute_script("""
            var d = Module.kfTest.canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
            var rgb = new Uint8Array(640 * 480 * 3);
            for (var i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
            var s = '';
            for (var k = 0; k < rgb.length; k += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(k, k + 0x8000));
            return btoa(s);""")
        return base64.b64decode(b64)

    def wait_for(self, condition, what, timeout=30):
        wait_until(condition, what, timeout)

    def assert_screen(self, expected, what, timeout=30):
        """The canvas comes to show exactly `expected`."""
        end, actual = time.time() + timeout, None
        while time.time() < end:
            actual = self.canvas_rgb()
            if actual == expected:
                return
            time.sleep(0.1)
        keep = pathlib.Path(tempfile.mkdtemp(prefix="kf-web-mismatch-"))
        for name, rgb in (("canvas", actual), ("headless", expected)):
            (keep / (name + ".ppm")).write_bytes(b"P6 640 480 255\n" + rgb)
        self.fail("%s: the canvas is not the headless picture: %s (both in %s)" %
                  (what, describe_difference(actual, expected), keep))

    def point(self, x, y):
        """A whole viewport position on screen pixel (x, y): the first one
        at or after its left and top edge (pointer positions are whole
        CSS pixels, and a screen pixel is at least one wide)."""
        left, top, width, height = self.canvas_rect()
        return math.ceil(left + x * width / W - 1e-9), math.ceil(top + y * height / H - 1e-9)

    def click(self, x, y, kind=interaction.POINTER_MOUSE):
        px, py = self.point(x, y)
        builder = ActionBuilder(self.driver, mouse=PointerInput(kind, kind))
        builder.pointer_action.move_to_location(px, py).pointer_down().pointer_up()
        builder.perform()
        # Whatever the click started runs until the program waits again.
        self.wait_for(lambda: self.waiting_for() != -1, "the program to wait again")

    def keys(self, text):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(text).perform()

    def upload(self, path, slot_number):
        """Uploads the file into the slot through the bar; returns the bar's message."""
        self.driver.find_element(By.ID, "upload-file").send_keys(str(path))
        Select(self.driver.find_element(By.ID, "upload-slot")).select_by_value(str(slot_number))
        self.driver.find_element(By.ID, "upload").click()
        message = self.driver.find_element(By.ID, "message")
        self.wait_for(lambda: message.text != "", "the upload's message")
        text = message.text
        self.driver.execute_script("document.getElementById('message').textContent = ''")
        return text

    def waiting_for(self):
        return self.driver.execute_script("return Module.kfTest.waitingFor()")

    def slot_bytes(self, name):
        b = self.driver.execute_script("return Module.kfTest.slotBytes(arguments[0])", name)
        return None if b is None else bytes(b)

    def stored_bytes(self, name):
        """What the browser's storage holds for the slot file, read past the
        page: None when it holds nothing."""
        b = self.driver.execute_async_script(STORED, name)
        self.assertNotEqual(b, "error", "the storage could not be read")
        return None if b is None else bytes(b)

    def put_stored(self, name, data):
        """Puts a slot file into the browser's storage past the page, as
        another tab (or an older version of the page) would have left it."""
        result = self.driver.execute_async_script(PUT_STORED, name, list(data))
        self.assertEqual(result, "ok", "the storage could not be written")


# The slot files' records in IndexedDB: a database named after the folder,
# one record a file, its key the file's path.
STORED = """
var name = arguments[0], done = arguments[arguments.length - 1];
var opening = indexedDB.open('/kernflug');
opening.onerror = function () { done('error'); };
opening.onsuccess = function () {
  var db = opening.result;
  if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(null); return; }
  var get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/kernflug/' + name);
  get.onsuccess = function () {
    db.close();
    done(get.result && get.result.contents ? Array.from(new Uint8Array(get.result.contents)) : null);
  };
  get.onerror = function () { db.close(); done('error'); };
};"""

PUT_STORED = """
var name = arguments[0], data = arguments[1], done = arguments[arguments.length - 1];
var opening = indexedDB.open('/kernflug');
opening.onerror = function () { done('error'); };
opening.onsuccess = function () {
  var db = opening.result;
  var tx = db.transaction('FILE_DATA', 'readwrite');
  tx.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 33188, contents: new Uint8Array(data)},
                                  '/kernflug/' + name);
  tx.oncomplete = function () { db.close(); done('ok'); };
  tx.onabort = tx.onerror = function () { db.close(); done('error'); };
};"""
