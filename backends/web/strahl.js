"use strict";
// The beam page: the form, one Web Worker per core running the particles,
// the counts added up here and shown live as the module's own chart. The
// page's module instance (the script before this one) checks the form and
// draws; each worker has an instance of its own, made from the same text
// through a Blob URL, so the page needs no server and no shared memory.
var KfStrahl = (function () {
  var byId = function (id) { return document.getElementById(id); };
  var RENDER_MS = 80;        // at least ten pictures a second while it runs
  var CHUNK_TARGET_MS = 25;  // a worker's share of the beam per message
  // Who asked for less motion sees the chart and the table change once a
  // second instead.
  var STILL_MS = 1000;
  // The live region speaks at most once a second, and of a running beam
  // only every few seconds: a screen reader must not be flooded.
  var SAY_GAP_MS = 1000, SAY_RUNNING_MS = 5000;
  var TABLE_CLASSES = 4;     // four 2.5° classes make one of 10°

  var view = null, viewSession = 0, exchangeValues = 0;
  var workers = [], workerUrl = null;
  var setup = null, total = null, runId = 0;
  var next = 0, busy = 0, chunk = 64;
  var running = false, finished = false;
  var activeMs = 0, activeSince = 0;
  var dirty = false, svgText = "", updates = 0;
  var lastFrame = 0, longestGap = 0, framesRunning = 0;
  var lastRender = 0, still = window.matchMedia("(prefers-reduced-motion: reduce)");
  var lastSaid = 0, sayLater = null, saidRunningAt = 0, tableAt = 0;

  function say(text) { byId("form-message").textContent = text; }

  function fail(text) {
    var failed = byId("failed");
    failed.hidden = false;
    failed.textContent = text;
    byId("start").disabled = true;
  }

  function german(n) { return Math.round(n).toLocaleString("de-DE"); }

  // The polite live region, one message at a time: a new one within the
  // gap waits for it, and only the latest of those is said.
  function announce(text) {
    var wait = lastSaid + SAY_GAP_MS - performance.now();
    clearTimeout(sayLater);
    if (wait > 0) { sayLater = setTimeout(function () { announce(text); }, wait); return; }
    lastSaid = performance.now();
    byId("strahl-live").textContent = text;
  }

  function sharesSaid() {
    var thomson = view._kf_beam_share_beyond_90(viewSession, 1);
    return "Über 90° gestreut: am Atomkern " + percent(view._kf_beam_share_beyond_90(viewSession, 0)) +
      (thomson < 0 ? "." : ", in Thomsons Atom " + percent(thomson) + ".");
  }

  function percent(share) {
    if (share < 0) return "– (nur für α-Teilchen)";
    if (share === 0) return "0 %";
    return (100 * share).toLocaleString("de-DE", { maximumFractionDigits: share < 0.001 ? 4 : 2 }) + " %";
  }

  function readForm() {
    var number = function (id) {
      var text = byId(id).value.trim().replace(",", ".");
      return text === "" ? NaN : Number(text);
    };
    return { particle: Number(byId("particle").value), nucleus: Number(byId("nucleus").value),
             vx: number("vx"), count: number("count"), radius: number("radius"), seed: number("seed") };
  }

  // The module's own check: the reason in German, or "" when it can run.
  function problemOf(s) {
    var refused = view._kf_beam_setup(viewSession, s.particle, s.nucleus, s.vx, s.count, s.radius, s.seed);
    return refused ? view.UTF8ToString(view._kf_beam_text(viewSession)) : "";
  }

  function workerCount() {
    var asked = /[?&]workers=(\d+)/.exec(location.search);
    if (asked) return Math.max(1, Number(asked[1]));
    return Math.max(1, navigator.hardwareConcurrency || 2);
  }

  function makeWorkers() {
    if (workers.length) return;
    var source = byId("kf-beam-module").textContent + "\n" + byId("kf-beam-worker").textContent;
    workerUrl = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    for (var i = 0; i < workerCount(); ++i) {
      var w = new Worker(workerUrl);
      w.inFlight = 0;
      w.onmessage = onWorkerMessage.bind(null, w);
      w.onerror = function () { fail("Ein Teil der Rechnung (Web Worker) ist abgebrochen. Bitte die Seite neu laden."); };
      workers.push(w);
    }
  }

  // Two chunks in flight per worker: while the page takes one's counts,
  // the worker already runs the next.
  function dispatch(w) {
    while (running && next < setup.count && w.inFlight < 2) {
      var first = next, last = Math.min(next + chunk, setup.count);
      next = last;
      w.inFlight++;
      busy++;
      w.postMessage({ kind: "run", run: runId, first: first, last: last });
    }
    settle();
  }

  function onWorkerMessage(w, event) {
    var m = event.data;
    if (m.kind === "failed") { fail("Die Rechnung konnte nicht gestartet werden (" + m.what + ")."); return; }
    if (m.kind !== "counts") return;
    busy--;
    w.inFlight--;
    if (m.run === runId) {
      var largest = Math.max(total[4], m.counts[4]);  // Thomson's largest deflection, not a sum
      for (var i = 0; i < exchangeValues; ++i) total[i] += m.counts[i];
      total[4] = largest;
      dirty = true;
      if (m.ms > 0) chunk = Math.min(8192, Math.max(16, Math.round((m.last - m.first) * CHUNK_TARGET_MS / m.ms)));
    }
    dispatch(w);
  }

  // Ends the run once every particle is back.
  function settle() {
    if (busy || !setup || finished || total[0] < setup.count) return;
    finished = true;
    stopClock();
    running = false;
    dirty = true;
    render();
    // A disabled button would drop the focus to the page's start.
    if (document.activeElement === byId("pause")) byId("start").focus();
    byId("pause").disabled = true;
    byId("pause").textContent = "Anhalten";
    announce("Strahl fertig: " + german(setup.count) + " Teilchen. " + sharesSaid());
  }

  function stopClock() {
    if (activeSince) activeMs += performance.now() - activeSince;
    activeSince = 0;
  }

  function start() {
    var s = readForm();
    var problem = problemOf(s);
    if (problem) { say(problem); return; }
    var title = view.UTF8ToString(view._kf_beam_text(viewSession));
    say("");
    makeWorkers();
    setup = s;
    runId++;
    total = new Float64Array(exchangeValues);
    next = 0;
    finished = false;
    running = true;
    activeMs = 0;
    activeSince = performance.now();
    longestGap = 0;
    framesRunning = 0;
    updates = 0;
    workers.forEach(function (w) { w.postMessage({ kind: "setup", setup: s }); });
    workers.forEach(dispatch);
    byId("pause").disabled = false;
    byId("pause").textContent = "Anhalten";
    ["save-csv", "save-png", "save-svg"].forEach(function (id) { byId(id).disabled = false; });
    byId("counts-heading").hidden = byId("counts-box").hidden = false;
    dirty = true;
    tableAt = 0;
    render();
    saidRunningAt = performance.now();
    announce("Strahl gestartet: " + title + ".");
  }

  function pauseOrContinue() {
    if (!setup || finished) return;
    if (running) {
      running = false;
      stopClock();
      byId("pause").textContent = "Weiter";
      tableAt = 0;
      announce("Angehalten bei " + german(total[0]) + " von " + german(setup.count) + " Teilchen.");
    } else {
      running = true;
      activeSince = performance.now();
      byId("pause").textContent = "Anhalten";
      saidRunningAt = performance.now();
      announce("Weiter.");
      workers.forEach(dispatch);
    }
    dirty = true;
  }

  function toView() {
    var at = view._kf_beam_exchange(viewSession) / 8;
    view.HEAPF64.set(total, at);
  }

  // The counts as a table for a screen reader and for reading them off:
  // 10° classes, as the chart's right half, at most once a second while
  // the beam runs.
  function renderTable() {
    var body = byId("counts").tBodies[0], classes = (exchangeValues - 5) / 3, now = performance.now();
    if (running && now - tableAt < 1000) return;
    tableAt = now;
    if (!body.rows.length) {
      for (var c = 0; c < classes / TABLE_CLASSES; ++c) {
        var row = body.insertRow(), head = document.createElement("th");
        head.scope = "row";
        // Short to fit a narrow window; said in words.
        head.textContent = 10 * c + "–" + 10 * (c + 1) + "°";
        head.setAttribute("aria-label", 10 * c + "° bis " + 10 * (c + 1) + "°");
        row.appendChild(head);
        for (var k = 0; k < 3; ++k) row.insertCell();
      }
    }
    var alpha = view._kf_beam_share_beyond_90(viewSession, 1) >= 0;
    for (var r = 0; r < body.rows.length; ++r) {
      var sums = [0, 0, 0];
      for (var i = r * TABLE_CLASSES; i < (r + 1) * TABLE_CLASSES; ++i)
        for (var part = 0; part < 3; ++part) sums[part] += total[5 + part * classes + i];
      var texts = [german(sums[0]), german(sums[1]), alpha ? german(sums[2]) : "–"];
      for (var j = 0; j < 3; ++j)
        if (body.rows[r].cells[j + 1].textContent !== texts[j]) body.rows[r].cells[j + 1].textContent = texts[j];
    }
  }

  function render() {
    if (!dirty || !total) return;
    var now = performance.now();
    if (running && still.matches && now - lastRender < STILL_MS) return;
    lastRender = now;
    dirty = false;
    toView();
    svgText = view.UTF8ToString(view._kf_beam_svg(viewSession));
    byId("chart").innerHTML = svgText;
    updates++;
    if (!setup) return;
    renderTable();
    byId("share-nucleus").textContent = percent(view._kf_beam_share_beyond_90(viewSession, 0));
    byId("share-thomson").textContent = percent(view._kf_beam_share_beyond_90(viewSession, 1));
    if (running && now - saidRunningAt >= SAY_RUNNING_MS) {
      saidRunningAt = now;
      announce(german(total[0]) + " von " + german(setup.count) + " Teilchen gerechnet.");
    }
    var ms = activeMs + (activeSince ? performance.now() - activeSince : 0);
    var state = finished ? "fertig" : running ? "läuft" : "angehalten";
    byId("progress").textContent = german(total[0]) + " von " + german(setup.count) + " Teilchen, " + state +
      (ms > 0 ? ", " + german(total[0] * 1000 / ms) + " Teilchen/s" : "") + " (" + workers.length +
      (workers.length === 1 ? " Web Worker)" : " Web Worker)");
  }

  function save(blob, name) {
    var url = URL.createObjectURL(blob);
    var a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function saveCsv() {
    if (!total) return;
    toView();
    save(new Blob([view.UTF8ToString(view._kf_beam_csv(viewSession))], { type: "text/csv" }), "kernflug-strahl.csv");
  }

  function saveSvg() { if (svgText) save(new Blob([svgText], { type: "image/svg+xml" }), "kernflug-strahl.svg"); }

  // The PNG is the SVG drawn into a canvas, twice its size for print.
  function savePng() {
    if (!svgText) return;
    var url = URL.createObjectURL(new Blob([svgText], { type: "image/svg+xml" }));
    var img = new Image();
    img.onload = function () {
      var c = document.createElement("canvas");
      c.width = 2 * img.naturalWidth;
      c.height = 2 * img.naturalHeight;
      c.getContext("2d").drawImage(img, 0, 0, c.width, c.height);
      URL.revokeObjectURL(url);
      c.toBlob(function (b) { save(b, "kernflug-strahl.png"); }, "image/png");
    };
    img.src = url;
  }

  // The longest time between two frames of the browser while a beam runs.
  function frame(t) {
    if (running && lastFrame) {
      longestGap = Math.max(longestGap, t - lastFrame);
      framesRunning++;
    }
    lastFrame = t;
    requestAnimationFrame(frame);
  }

  byId("start").addEventListener("click", start);
  byId("pause").addEventListener("click", pauseOrContinue);
  byId("save-csv").addEventListener("click", saveCsv);
  byId("save-png").addEventListener("click", savePng);
  byId("save-svg").addEventListener("click", saveSvg);
  byId("start").disabled = true;
  // From a file:// address only the one-file page runs the program.
  if (location.protocol === "file:") byId("to-program").href = "kernflug.html";
  // Back from a notice, the focus goes to the link that opened it.
  var noticeOpener = null;
  window.addEventListener("hashchange", function () {
    if (/^#(barrierefreiheit|datenschutz)$/.test(location.hash))
      noticeOpener = noticeOpener || document.querySelector("#form a[href='" + location.hash + "']");
    else if (noticeOpener) { noticeOpener.focus(); noticeOpener = null; }
  });

  if (typeof WebAssembly !== "object" || typeof Worker !== "function" || typeof KfBeam !== "function") {
    fail("Dieser Browser kann den Strahl nicht rechnen (WebAssembly und Web Worker fehlen). " +
         "Bitte einen aktuellen Browser verwenden.");
  } else {
    KfBeam().then(function (module) {
      view = module;
      viewSession = module._kf_beam_create();
      exchangeValues = module._kf_beam_exchange_values();
      // The workers start with the page, so that a click on "Start" only
      // hands out particles.
      makeWorkers();
      // The empty chart of the form's beam: the page shows what it will
      // draw, and the chart's code has run once before a beam needs it.
      total = new Float64Array(exchangeValues);
      if (!problemOf(readForm())) { dirty = true; render(); }
      byId("start").disabled = false;
      setInterval(render, RENDER_MS);
      requestAnimationFrame(frame);
    }, function (e) { fail("Der Strahl konnte nicht gestartet werden (" + e + ")."); });
  }

  // Only for the tests and the benchmarks.
  return {
    state: function () {
      return { ready: !!view, running: running, finished: finished, done: total ? total[0] : 0,
               passes: total ? total[1] : 0, activeMs: activeMs + (activeSince ? performance.now() - activeSince : 0),
               updates: updates, longestGap: longestGap, frames: framesRunning, workers: workers.length,
               counts: total ? Array.from(total) : null, message: byId("form-message").textContent };
    },
    csv: function () { toView(); return view.UTF8ToString(view._kf_beam_csv(viewSession)); },
  };
})();
