// The page in Firefox (Debian's firefox-esr), driven over WebDriver BiDi by
// the pinned puppeteer-core: the first screen and a line by mouse, and the
// keyboard lesson with its slot file, each against the headless runner's
// pictures and bytes; no error on the console, no request to another origin.
// Run: node --test tests/web/firefox_tests.mjs (the CTest test web.firefox
// does, with the environment of the other web tests).
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const env = process.env;
const WEB_DIR = resolve(env.KF_WEB_DIR || "build/web");
const HEADLESS = resolve(env.KF_HEADLESS_BIN || "build/default/kernflug-headless");
const DRIVER_FILE = resolve(env.KF_DRIVER_FILE || "data/VGA16.BGI");
const SERVE = resolve(env.KF_SERVE || "backends/web/serve.py");
const TESTS = new URL(".", import.meta.url).pathname;
// puppeteer-core, pinned by the repository, from where `make` installed it.
const MODULES = resolve(env.KF_BIDI_MODULES || "node_modules");
let puppeteer;
try {
  puppeteer = createRequire(MODULES + "/")("puppeteer-core");
} catch {
  throw new Error("no puppeteer-core in " + MODULES + ": npm install puppeteer-core --prefix " + resolve(MODULES, ".."));
}

const START = [43, 15], FAKTOREN = [43, 45], DATEI = [43, 105];
const P_NUMBER = [215, 164], FAKTOREN_OKAY = [334, 292], SICHERN = [326, 89], SLOT_1 = [215, 93];

// The headless runner's pictures (by `shot NAME`) as RGB, and its folder.
function headlessShots(steps) {
  const folder = mkdtempSync(join(tmpdir(), "kf-firefox-headless-"));
  copyFileSync(DRIVER_FILE, join(folder, "VGA16.BGI"));
  const script = steps.map((s) => (typeof s === "string" ? s : `click ${s[0]} ${s[1]}`) + "\n").join("")
    .replace(/^shot (\S+)$/gm, "shot $1.png");
  writeFileSync(join(folder, "script.txt"), script);
  const run = spawnSync(HEADLESS, ["script.txt"], { cwd: folder });
  assert.equal(run.status, 0, String(run.stderr));
  const shots = {};
  for (const name of [...script.matchAll(/^shot (\S+)\.png$/gm)].map((m) => m[1])) {
    // The PNG decoder the other web tests use.
    const rgb = spawnSync("/usr/bin/python3", ["-c",
      "import sys; sys.path.insert(0, sys.argv[1]); import webtest; sys.stdout.buffer.write(webtest.decode_png(sys.argv[2]))",
      TESTS, join(folder, name + ".png")], { maxBuffer: 1 << 24 });
    assert.equal(rgb.status, 0, String(rgb.stderr));
    shots[name] = rgb.stdout;
  }
  return { shots, folder };
}

let server, url, browser, page;
const errors = [], foreign = [];

before(async () => {
  server = spawn("/usr/bin/python3", [SERVE, WEB_DIR, "0"], { stdio: ["ignore", "pipe", "ignore"] });
  url = await new Promise((done) => server.stdout.once("data", (d) => done(String(d).trim())));
  browser = await puppeteer.launch({
    browser: "firefox", executablePath: env.KF_FIREFOX || "/usr/bin/firefox-esr", headless: true,
    userDataDir: mkdtempSync(join(tmpdir(), "kf-firefox-profile-")),
    extraPrefsFirefox: { "intl.accept_languages": "de", "browser.shell.checkDefaultBrowser": false },
  });
  page = await browser.newPage();
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("request", (r) => { const u = r.url(); if (!u.startsWith(url) && !/^(data|blob):/.test(u)) foreign.push(u); });
  await page.setViewport({ width: 835, height: 480 });
});

after(async () => {
  await browser?.close();
  server?.kill();
});

async function waitFor(condition, what, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await condition()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.fail("timed out waiting for " + what);
}

const waitingFor = () => page.evaluate(() => Module.kfTest.waitingFor());
const wakeups = () => page.evaluate(() => Module.kf.wakeups);

async function openPage() {
  await page.goto(url);
  await waitFor(() => page.evaluate(() => typeof Module === "object" && Module.kf && Module.kf.frames > 0 &&
    Module.kfTest.waitingFor() === 0), "the first picture");
}

async function canvasRgb() {
  const b64 = await page.evaluate(() => {
    const d = Module.kfTest.canvas.getContext("2d").getImageData(0, 0, 640, 480).data;
    const rgb = new Uint8Array(640 * 480 * 3);
    for (let i = 0, j = 0; i < d.length; i += 4) { rgb[j++] = d[i]; rgb[j++] = d[i + 1]; rgb[j++] = d[i + 2]; }
    let s = "";
    for (let k = 0; k < rgb.length; k += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(k, k + 0x8000));
    return btoa(s);
  });
  return Buffer.from(b64, "base64");
}

async function assertScreen(expected, what) {
  let actual = null;
  const end = Date.now() + 30000;
  while (Date.now() < end) {
    actual = await canvasRgb();
    if (actual.equals(expected)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  let differ = 0;
  for (let i = 0; i < expected.length; i += 3) if (actual.readUIntBE(i, 3) !== expected.readUIntBE(i, 3)) ++differ;
  assert.fail(`${what}: the canvas is not the headless picture (${differ} pixels differ)`);
}

// A click at screen pixel (x, y), through the canvas as a mouse does it.
async function click([x, y]) {
  const r = await page.evaluate(() => { const b = Module.kfTest.canvas.getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
  await page.mouse.click(Math.ceil(r[0] + x * r[2] / 640 - 1e-9), Math.ceil(r[1] + y * r[3] / 480 - 1e-9));
  await waitFor(async () => (await waitingFor()) !== -1, "the program to wait again");
}

// A mirror button focused as Tab brings it there, then a key.
async function byKeyboard(label, key = "Enter", kind = 0) {
  const before = await wakeups();
  await page.evaluate((l) => Array.from(document.querySelectorAll(".mirror-button"))
    .filter((b) => b.firstChild.textContent === l && b.tabIndex >= 0)[0].focus(), label);
  await page.keyboard.press(key);
  await waitFor(async () => (await wakeups()) > before && (await waitingFor()) === kind, label + " taken");
}

test("the first screen and a line by mouse, as the headless runner draws them", async () => {
  const { shots } = headlessShots(["shot first", START, "shot line"]);
  await openPage();
  await assertScreen(shots.first, "the first screen");
  await click(START);
  await assertScreen(shots.line, "the default line");
});

test("the keyboard lesson: the screen and the slot file of the same steps by mouse", async () => {
  const { shots, folder } = headlessShots([FAKTOREN, P_NUMBER, "type 40", "key Enter", FAKTOREN_OKAY, START, DATEI,
    SICHERN, SLOT_1, "shot end"]);
  await openPage();
  await byKeyboard("Faktoren");
  await byKeyboard("p (Zahl)", "Enter", 1);
  const before = await wakeups();
  await page.keyboard.type("40");
  await page.keyboard.press("Enter");
  await waitFor(async () => (await wakeups()) > before && (await waitingFor()) === 0, "the value taken");
  assert.equal(await page.evaluate(() => document.activeElement.firstChild.textContent), "p (Zahl)");
  await byKeyboard("Okay");
  await byKeyboard("Start");
  await byKeyboard("Datei");
  await byKeyboard("Sichern");
  await byKeyboard("Datei 1", " ");
  await waitFor(() => page.evaluate(() => Module.kfTest.slotBytes("Kernflug.001") !== null), "the save");
  await assertScreen(shots.end, "the lesson by keyboard");
  const saved = Buffer.from(await page.evaluate(() => Module.kfTest.slotBytes("Kernflug.001")));
  assert.ok(saved.equals(readFileSync(join(folder, "Kernflug.001"))), "the slot file is the mouse's");
  // What was said, in the text view (the live region keeps only the last few).
  const said = await page.evaluate(() => Array.from(document.querySelectorAll("#textview-log li"), (li) => li.textContent));
  assert.ok(said.some((s) => /^Linie 1: α-Teilchen an Gold, Stoßparameter 40 fm, Streuwinkel \d+,\d°/.test(s)), said.join(" | "));
});

test("no error on the console, no request to another origin", () => {
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
});
