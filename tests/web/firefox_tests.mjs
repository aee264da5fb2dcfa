// The page in Firefox (Debian's firefox-esr), driven over WebDriver BiDi by
// the pinned puppeteer-core: the first screen and a line by mouse, the
// keyboard lesson with its slot file, two windows on one storage and a
// second visit without the server, each against the headless runner's
// pictures and bytes; the evaluation view and the beam against
// kernflug-auswertung; no error on the console, no request to another origin.
// Run: node --test tests/web/firefox_tests.mjs (the CTest test web.firefox
// does, with the environment of the other web tests).
// Node's globals, and the page's, where page.evaluate's callbacks run.
/* global Module, document, window, navigator, btoa, kfAuswertungTest, KfStrahl, Buffer, process, setTimeout, URL */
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
const AUSWERTUNG = resolve(env.KF_AUSWERTUNG_BIN || "build/default/tools/auswertung/kernflug-auswertung");
const THREE_LINES = resolve(env.KF_AUSWERTUNG_TESTDATA || "tools/auswertung/testdata", "drei-linien.001");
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
// Loading and the file chooser's rows, from the Python tests' layout table.
const { LADEN, SLOTS } = JSON.parse(String(spawnSync("/usr/bin/python3", ["-c",
  "import json, sys; sys.path.insert(0, sys.argv[1]); import web_tests as w; "
  + "print(json.dumps({'LADEN': w.LADEN, 'SLOTS': [w.slot(k) for k in range(1, 5)]}))", TESTS]).stdout));

function tool(...args) {
  const run = spawnSync(AUSWERTUNG, args, { maxBuffer: 1 << 24 });
  assert.equal(run.status, 0, String(run.stderr));
  return String(run.stdout);
}

// The headless runner's pictures (by `shot NAME`) as RGB, and its folder,
// where files (name: bytes) are put before it runs.
function headlessShots(steps, files = {}) {
  const folder = mkdtempSync(join(tmpdir(), "kf-firefox-headless-"));
  copyFileSync(DRIVER_FILE, join(folder, "VGA16.BGI"));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), bytes);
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

let url, browser, page;
const errors = [], foreign = [], servers = [];

async function serve() {
  const child = spawn("/usr/bin/python3", [SERVE, WEB_DIR, "0"], { stdio: ["ignore", "pipe", "ignore"] });
  servers.push(child);
  return { child, url: await new Promise((done) => child.stdout.once("data", (d) => done(String(d).trim()))) };
}

// A window of its own, watched like the first.
async function newWindow() {
  const p = await browser.newPage();
  p.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  p.on("pageerror", (e) => errors.push(String(e)));
  p.on("request", (r) => {
    const u = r.url();
    if (!/^http:\/\/127\.0\.0\.1:\d+\//.test(u) && !/^(data|blob):/.test(u)) foreign.push(u);
  });
  await p.setViewport({ width: 835, height: 480 });
  return p;
}

before(async () => {
  ({ url } = await serve());
  browser = await puppeteer.launch({
    browser: "firefox", executablePath: env.KF_FIREFOX || "/usr/bin/firefox-esr", headless: true,
    userDataDir: mkdtempSync(join(tmpdir(), "kf-firefox-profile-")),
    extraPrefsFirefox: { "intl.accept_languages": "de", "browser.shell.checkDefaultBrowser": false },
  });
  page = await newWindow();
});

after(async () => {
  await browser?.close();
  for (const s of servers) s.kill();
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

async function openPage(address = url) {
  await page.goto(address);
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

test("two windows on one storage: each keeps the other's slots, and one loads what the other saved", async () => {
  const one = headlessShots([START, DATEI, SICHERN, SLOT_1]);
  const two = headlessShots([START, START, DATEI, SICHERN, SLOTS[2]]);
  const oneBytes = readFileSync(join(one.folder, "Kernflug.001"));
  const twoBytes = readFileSync(join(two.folder, "Kernflug.003"));
  const first = page, second = await newWindow();
  const stored = (name) => page.evaluate((n) => {
    const b = Module.kfTest.slotBytes(n);
    return b === null ? null : Array.from(b);
  }, name);
  try {
    await openPage();
    page = second;
    await openPage();
    page = first;
    await page.bringToFront();
    await click(START);
    await click(DATEI); await click(SICHERN); await click(SLOTS[1]);
    await waitFor(async () => (await stored("Kernflug.002")) !== null, "window A's save");
    page = second;
    await page.bringToFront();
    await click(START); await click(START);
    await click(DATEI); await click(SICHERN); await click(SLOTS[2]);
    await waitFor(async () => (await stored("Kernflug.003")) !== null, "window B's save");
    assert.ok(Buffer.from(await stored("Kernflug.003")).equals(twoBytes), "window B's slot 3");
    // Window A loads window B's slot 3 without a reload, as the desktop
    // program does with that file beside its own.
    page = first;
    await page.bringToFront();
    const loaded = headlessShots([START, DATEI, SICHERN, SLOTS[1], DATEI, LADEN, SLOTS[2], "shot loaded"],
      { "Kernflug.003": twoBytes }).shots.loaded;
    await click(DATEI); await click(LADEN); await click(SLOTS[2]);
    await assertScreen(loaded, "window B's slot 3 in window A");
    assert.ok(Buffer.from(await stored("Kernflug.002")).equals(oneBytes), "window A's slot 2, unchanged");
  } finally {
    page = first;
    await second.close();
  }
});

test("the evaluation view: the tool's table, CSV and Geiger and Marsden for the same file", async () => {
  await page.goto(url + "auswertung.html");
  await waitFor(() => page.evaluate(() => !!window.kfAuswertungTest && !kfAuswertungTest.busy()), "the view");
  await (await page.$("#kfa-files")).uploadFile(THREE_LINES);
  await waitFor(() => page.evaluate(() => kfAuswertungTest.results().length === 1 && !kfAuswertungTest.busy()),
    "the evaluation");
  const [result] = await page.evaluate(() => kfAuswertungTest.results());
  assert.equal(result.name, "drei-linien.001");
  assert.equal(result.csv, tool("tabelle", THREE_LINES, "--csv"));
  assert.equal(result.table, tool("tabelle", THREE_LINES));
  // What the page shows is the tool's text table, cell by cell.
  const shown = await page.evaluate(() => Array.from(document.querySelectorAll(".kfa-file tr"),
    (r) => Array.from(r.cells, (c) => c.innerText.trim()).filter((c) => c)));
  const text = result.table.split("\n").slice(0, shown.length).map((l) => l.trim().split(/ {2,}/));
  assert.deepEqual(shown, text);
  const gm = await page.evaluate(() => kfAuswertungTest.geigerMarsden());
  assert.equal(gm.csv, tool("geiger-marsden", THREE_LINES, "--csv"));
});

test("the beam: the tool's counts for the same seed", async () => {
  const expected = tool("strahl", "--csv", "--teilchen", "elektron", "--kern", "Platin", "--vx", "35",
    "--anzahl", "1500", "--radius", "150", "--saat", "4711");
  await page.goto(url + "strahl.html");
  await waitFor(() => page.evaluate(() => !!window.KfStrahl && KfStrahl.state().ready), "the beam page");
  await page.select("#particle", await page.$eval("#particle", (s) =>
    Array.from(s.options).find((o) => o.text === "Elektron").value));
  await page.select("#nucleus", await page.$eval("#nucleus", (s) =>
    Array.from(s.options).find((o) => o.text === "Platin").value));
  for (const [id, value] of [["vx", "35"], ["count", "1500"], ["radius", "150"], ["seed", "4711"]]) {
    await page.$eval("#" + id, (e) => { e.value = ""; });
    await page.type("#" + id, value);
  }
  await page.click("#start");
  await waitFor(() => page.evaluate(() => KfStrahl.state().finished), "the end of the beam", 120000);
  assert.equal(await page.evaluate(() => KfStrahl.csv()), expected);
});

test("a second visit without the server, from the service worker", async () => {
  const { shots } = headlessShots(["shot first"]);
  const own = await serve();
  await openPage(own.url);
  await waitFor(() => page.evaluate(() => !!navigator.serviceWorker.controller), "the service worker in control");
  own.child.kill();
  await new Promise((done) => own.child.once("exit", done));
  await openPage(own.url);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), "the page from the service worker");
  await assertScreen(shots.first, "the first screen without the network");
});

test("no error on the console, no request to another origin", () => {
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
});
