// The beam page: the form, one Web Worker per core running the particles,
// their counts merged by the module (the C++ the tool uses) and shown live
// as the module's own chart and table. The page's module instance (the
// script before this one) checks the form, merges and draws; each worker
// has an instance of its own, made from the same text through a Blob URL,
// so the page needs no server and no shared memory.
import { download } from "./download.js";
import { SayQueue, allowedParticles, nextChunk } from "./strahl_pace.js";
import { pageLanguage, t } from "./texts.js";

/* global KfBeam */

const RENDER_MS = 80;        // at least ten pictures a second while it runs
const CHUNK_TARGET_MS = 25;  // a worker's share of the beam per message
const PACE_TICK_MS = 50;     // how often the watching pace hands out more
// Who asked for less motion sees the chart and the table change once a
// second instead.
const STILL_MS = 1000;
// The live region speaks at most once a second, and of a running beam
// only every few seconds: a screen reader must not be flooded.
const SAY_GAP_MS = 1000;
const SAY_RUNNING_MS = 5000;
const TABLE_MS = 1000;

const byId = (id) => document.getElementById(id);

// The page's one object: everything that changes while it is open.
const page = {
  view: null, session: 0, workers: [],
  setup: null, runId: 0, next: 0, busy: 0, chunk: 64, done: 0, passes: 0,
  running: false, finished: false, watching: false,
  activeMs: 0, activeSince: 0,
  dirty: false, svgText: "", updates: 0, lastRender: 0, tableAt: 0,
  lastFrame: 0, longestGap: 0, framesRunning: 0,
  said: new SayQueue(SAY_GAP_MS), sayTimer: null, saidRunningAt: 0,
  still: window.matchMedia("(prefers-reduced-motion: reduce)"),
  noticeOpener: null,  // back from a notice, the focus goes to the link that opened it
};

const number = (n) => String(Math.round(n));

function cString(text) { return page.view.UTF8ToString(text); }

function showMessage(text) { byId("form-message").textContent = text; }

function fail(text) {
  const failed = byId("failed");
  failed.hidden = false;
  failed.textContent = text;
  byId("start").disabled = true;
}

// The polite live region, through one queue: each message in turn, one a
// second at most.
function announce(text, progress = false) {
  page.said.push(text, progress);
  speak();
}

function speak() {
  clearTimeout(page.sayTimer);
  const text = page.said.take(performance.now());
  if (text !== null) byId("strahl-live").textContent = text;
  const wait = page.said.due(performance.now());
  if (wait !== null) page.sayTimer = setTimeout(speak, wait + 1);
}

// The page's static texts in its language: each element marked data-t has
// its German text as the key.
function translatePage() {
  document.documentElement.lang = pageLanguage();
  for (const element of document.querySelectorAll("[data-t]")) element.textContent = t(element.textContent.trim());
  for (const element of document.querySelectorAll("[data-t-label]"))
    element.setAttribute("aria-label", t(element.getAttribute("aria-label")));
  document.title = t(document.title);
}

function fillChoices() {
  const choices = JSON.parse(cString(page.view._kf_beam_choices(page.session)));
  const fill = (select, list, chosen) => {
    select.replaceChildren(...list.map((c) => new Option(c.name, c.value, c.value === chosen, c.value === chosen)));
  };
  fill(byId("particle"), choices.particles, choices.particle);
  fill(byId("nucleus"), choices.nuclei, choices.nucleus);
}

function readForm() {
  const value = (id) => {
    const text = byId(id).value.trim().replace(",", ".");
    return text === "" ? NaN : Number(text);
  };
  return { particle: Number(byId("particle").value), nucleus: Number(byId("nucleus").value),
           vx: value("vx"), count: value("count"), radius: value("radius"), seed: value("seed") };
}

// The module's own check: the reason in the page's language, or "" when
// it can run. The module's counts start again.
function problemOf(s) {
  const refused = page.view._kf_beam_setup(page.session, s.particle, s.nucleus, s.vx, s.count, s.radius, s.seed);
  return refused ? cString(page.view._kf_beam_text(page.session)) : "";
}

// While the form changes, the module works out what its beam will be set
// beside, so that Start need not.
function prepare() {
  const s = readForm();
  if ([s.vx, s.radius].every(Number.isFinite))
    page.view._kf_beam_prepare(page.session, s.particle, s.nucleus, s.vx, s.radius);
}

function workerCount() {
  const asked = /[?&]workers=(\d+)/.exec(location.search);
  if (asked) return Math.max(1, Number(asked[1]));
  // One core stays with the page, which draws ten pictures a second.
  return Math.max(1, (navigator.hardwareConcurrency || 2) - 1);
}

function makeWorkers() {
  if (page.workers.length) return;
  const source = byId("kf-beam-module").textContent + "\n" + byId("kf-beam-worker").textContent;
  const url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
  for (let i = 0; i < workerCount(); ++i) {
    const w = new Worker(url);
    w.inFlight = 0;
    w.onmessage = (event) => onWorkerMessage(w, event.data);
    w.onerror = () => fail(t("Ein Teil der Rechnung (Web Worker) ist abgebrochen. Bitte die Seite neu laden."));
    page.workers.push(w);
  }
}

function activeMs() { return page.activeMs + (page.activeSince ? performance.now() - page.activeSince : 0); }

// Two shares in flight per worker: while the page merges one, the worker
// already runs the next. The watching pace lets out only as many
// particles as its clock allows.
function dispatch(w) {
  const s = page.setup;
  const allowed = allowedParticles(s.count, activeMs(), page.watching);
  while (page.running && page.next < allowed && w.inFlight < 2) {
    const first = page.next, last = Math.min(page.next + page.chunk, allowed);
    page.next = last;
    w.inFlight++;
    page.busy++;
    w.postMessage({ kind: "run", run: page.runId, first, last });
  }
  settle();
}

function onWorkerMessage(w, m) {
  if (m.kind === "failed") { fail(t("Die Rechnung konnte nicht gestartet werden (%s).", m.what)); return; }
  if (m.kind !== "counts") return;
  page.busy--;
  w.inFlight--;
  if (m.run === page.runId) {
    const at = page.view._kf_beam_exchange(page.session) / 8;
    page.view.HEAPF64.set(m.counts, at);
    page.view._kf_beam_merge(page.session);
    page.done += m.last - m.first;
    page.dirty = true;
    page.chunk = nextChunk(page.chunk, m.last - m.first, m.ms, CHUNK_TARGET_MS);
  }
  dispatch(w);
}

// Ends the run once every particle is back.
function settle() {
  if (page.busy || !page.setup || page.finished || page.done < page.setup.count) return;
  page.finished = true;
  stopClock();
  page.running = false;
  page.dirty = true;
  render();
  // A disabled button would drop the focus to the page's start.
  if (document.activeElement === byId("pause")) byId("start").focus();
  byId("pause").disabled = true;
  byId("pause").textContent = t("Anhalten");
  const shown = JSON.parse(cString(page.view._kf_beam_view(page.session)));
  const share = shown.figures[1];
  announce([t("Strahl fertig: %s Teilchen.", number(page.setup.count)), share.label + ": " + share.value + ".",
            shown.agreement].join(" "));
}

function stopClock() {
  if (page.activeSince) page.activeMs += performance.now() - page.activeSince;
  page.activeSince = 0;
}

function start() {
  const s = readForm();
  const problem = problemOf(s);
  if (problem) { showMessage(problem); return; }
  const title = cString(page.view._kf_beam_text(page.session));
  showMessage("");
  makeWorkers();
  Object.assign(page, { setup: s, next: 0, done: 0, finished: false, running: true, activeMs: 0,
                        activeSince: performance.now(), longestGap: 0, framesRunning: 0, updates: 0, tableAt: 0,
                        watching: byId("pace").value === "watch" });
  page.runId++;
  page.said.clear();
  page.workers.forEach((w) => w.postMessage({ kind: "setup", setup: s }));
  page.workers.forEach(dispatch);
  byId("pause").disabled = false;
  byId("pause").textContent = t("Anhalten");
  ["save-csv", "save-png", "save-svg"].forEach((id) => { byId(id).disabled = false; });
  byId("counts-heading").hidden = byId("counts-box").hidden = false;
  // Said before the first picture, whose progress comes five seconds on.
  page.saidRunningAt = performance.now();
  announce(t("Strahl gestartet: %s.", title));
  page.dirty = true;
  render();
}

function pauseOrContinue() {
  if (!page.setup || page.finished) return;
  if (page.running) {
    page.running = false;
    stopClock();
    byId("pause").textContent = t("Weiter");
    page.tableAt = 0;
    announce(t("Angehalten bei %s von %s Teilchen.", number(page.done), number(page.setup.count)));
  } else {
    page.running = true;
    page.activeSince = performance.now();
    byId("pause").textContent = t("Anhalten");
    page.saidRunningAt = performance.now();
    announce(t("Weiter."));
    page.workers.forEach(dispatch);
  }
  page.dirty = true;
}

function cell(row, tag, text, scope) {
  const c = document.createElement(tag);
  if (scope) c.scope = scope;
  c.textContent = text;
  row.appendChild(c);
  return c;
}

// The counts as a table for a screen reader and for reading them off:
// 10° classes, as the chart's right half, at most once a second while the
// beam runs. The angle class heads each row.
function renderTable(shown) {
  const now = performance.now();
  if (page.running && now - page.tableAt < TABLE_MS) return;
  page.tableAt = now;
  const body = byId("counts").tBodies[0];
  if (body.rows.length !== shown.rows.length) {
    body.replaceChildren();
    for (const r of shown.rows) {
      const row = body.insertRow();
      cell(row, "th", r.angles, "row");
      for (let k = 0; k < 5; ++k) cell(row, "td", "");
    }
  }
  shown.rows.forEach((r, i) => {
    const texts = [r.nucleus + (r.few ? " *" : ""), r.error, r.imprecise, r.exact, r.thomsonCount];
    const cells = body.rows[i].cells;
    texts.forEach((text, j) => { if (cells[j + 1].textContent !== text) cells[j + 1].textContent = text; });
  });
  byId("few-note").textContent = shown.fewNote;
}

function renderFigures(shown) {
  const list = byId("figures");
  if (list.children.length !== 2 * shown.figures.length) {
    list.replaceChildren();
    for (let i = 0; i < shown.figures.length; ++i) {
      list.appendChild(document.createElement("dt"));
      list.appendChild(document.createElement("dd"));
    }
  }
  shown.figures.forEach((f, i) => {
    if (list.children[2 * i].textContent !== f.label) list.children[2 * i].textContent = f.label;
    if (list.children[2 * i + 1].textContent !== f.value) list.children[2 * i + 1].textContent = f.value;
  });
  byId("agreement").textContent = shown.agreement;
}

function render() {
  if (!page.dirty) return;
  const now = performance.now();
  if (page.running && page.still.matches && now - page.lastRender < STILL_MS) return;
  page.lastRender = now;
  page.dirty = false;
  page.svgText = cString(page.view._kf_beam_svg(page.session));
  byId("chart").innerHTML = page.svgText;
  page.updates++;
  const shown = JSON.parse(cString(page.view._kf_beam_view(page.session)));
  page.passes = shown.passes;
  renderFigures(shown);
  if (!page.setup) return;
  renderTable(shown);
  if (page.running && now - page.saidRunningAt >= SAY_RUNNING_MS) {
    page.saidRunningAt = now;
    announce(t("%s von %s Teilchen gerechnet.", number(page.done), number(page.setup.count)), true);
  }
  const ms = activeMs();
  const state = page.finished ? t("fertig") : page.running ? t("läuft") : t("angehalten");
  byId("progress").textContent = ms > 0
    ? t("%s von %s Teilchen, %s, %s Teilchen/s (%s Web Worker)", number(page.done), number(page.setup.count), state,
        number((page.done * 1000) / ms), page.workers.length)
    : t("%s von %s Teilchen, %s (%s Web Worker)", number(page.done), number(page.setup.count), state,
        page.workers.length);
}

function pace() {
  if (page.running && page.watching) page.workers.forEach(dispatch);
}

function saveCsv() {
  if (!page.setup) return;
  download("kernflug-strahl.csv", new Blob([cString(page.view._kf_beam_csv(page.session))], { type: "text/csv" }));
}

function saveSvg() {
  if (page.svgText) download("kernflug-strahl.svg", new Blob([page.svgText], { type: "image/svg+xml" }));
}

// The PNG is the SVG drawn into a canvas, twice its size for print.
function savePng() {
  if (!page.svgText) return;
  const url = URL.createObjectURL(new Blob([page.svgText], { type: "image/svg+xml" }));
  const img = new Image();
  img.onload = () => {
    const c = document.createElement("canvas");
    c.width = 2 * img.naturalWidth;
    c.height = 2 * img.naturalHeight;
    c.getContext("2d").drawImage(img, 0, 0, c.width, c.height);
    URL.revokeObjectURL(url);
    c.toBlob((b) => download("kernflug-strahl.png", b), "image/png");
  };
  img.src = url;
}

// A browser compiles a module's code the first time it runs, and WebKit
// took about 40 ms for the chart and the table of a beam with counts: in
// a beam's first pictures that was a frame gap of 50 to 75 ms. So a few
// particles of the form's beam run once in the page's own module, are
// drawn and forgotten while the page opens.
const WARM_UP_PARTICLES = 300;
function warmUp() {
  page.view._kf_beam_run(page.session, 0, WARM_UP_PARTICLES);
  page.view._kf_beam_merge(page.session);
  page.view._kf_beam_svg(page.session);
  page.view._kf_beam_view(page.session);
  problemOf(readForm());  // the counts start again from none
}

// Geiger and Marsden's Table II, whatever the run.
function fillGeigerMarsden() {
  const table = JSON.parse(cString(page.view._kf_beam_geiger_marsden(page.session)));
  const body = byId("geiger-marsden").tBodies[0];
  body.replaceChildren();
  for (const r of table.rows) {
    const row = body.insertRow();
    cell(row, "th", r.angle, "row");
    for (const text of [r.silverCounts, r.silverProduct, r.goldCounts, r.goldProduct]) cell(row, "td", text);
  }
  byId("gm-silver").textContent = table.silver;
  byId("gm-gold").textContent = table.gold;
}

// The longest time between two frames of the browser while a beam runs.
function frame(time) {
  if (page.running && page.lastFrame) {
    page.longestGap = Math.max(page.longestGap, time - page.lastFrame);
    page.framesRunning++;
  }
  page.lastFrame = time;
  requestAnimationFrame(frame);
}

function setLanguage() {
  const code = new TextEncoder().encode(pageLanguage() + "\0");
  const at = page.view._kf_beam_exchange(page.session);
  page.view.HEAPU8.set(code, at);
  page.view._kf_beam_language(page.session, at);
}

translatePage();
byId("start").addEventListener("click", start);
byId("pause").addEventListener("click", pauseOrContinue);
byId("save-csv").addEventListener("click", saveCsv);
byId("save-png").addEventListener("click", savePng);
byId("save-svg").addEventListener("click", saveSvg);
byId("start").disabled = true;
// From a file:// address only the one-file page runs the program.
if (location.protocol === "file:") byId("to-program").href = "kernflug.html";
window.addEventListener("hashchange", () => {
  if (/^#(barrierefreiheit|datenschutz)$/.test(location.hash))
    page.noticeOpener = page.noticeOpener || document.querySelector("#form a[href='" + location.hash + "']");
  else if (page.noticeOpener) { page.noticeOpener.focus(); page.noticeOpener = null; }
});

if (typeof WebAssembly !== "object" || typeof Worker !== "function" || typeof KfBeam !== "function") {
  fail(t("Dieser Browser kann den Strahl nicht rechnen (WebAssembly und Web Worker fehlen). Bitte einen aktuellen Browser verwenden."));
} else {
  KfBeam().then((module) => {
    page.view = module;
    page.session = module._kf_beam_create();
    setLanguage();
    fillChoices();
    fillGeigerMarsden();
    // The workers start with the page, so that a click on "Start" only
    // hands out particles.
    makeWorkers();
    // The empty chart of the form's beam: the page shows what it will
    // draw, and the chart's code has run once before a beam needs it.
    if (!problemOf(readForm())) { warmUp(); page.dirty = true; render(); }
    for (const id of ["particle", "nucleus", "vx", "radius"]) byId(id).addEventListener("change", prepare);
    byId("start").disabled = false;
    setInterval(render, RENDER_MS);
    setInterval(pace, PACE_TICK_MS);
    requestAnimationFrame(frame);
  }, (e) => fail(t("Der Strahl konnte nicht gestartet werden (%s).", e)));
}

// Only for the tests and the benchmarks.
window.KfStrahl = {
  state: () => ({
    ready: !!page.view, running: page.running, finished: page.finished, done: page.done, passes: page.passes,
    activeMs: activeMs(), updates: page.updates, longestGap: page.longestGap, frames: page.framesRunning,
    workers: page.workers.length, message: byId("form-message").textContent,
  }),
  csv: () => cString(page.view._kf_beam_csv(page.session)),
};
