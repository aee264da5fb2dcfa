// The page around Kernflug's module: the canvas and its input, the bar with
// download and upload, the storage, and the module's waits (Module.kf).
// The module calls in through Module.kf; nothing here knows the program.
import { KfSlotStore } from "./slot_store.js";
import "./a11y_mirror.js";  // the mirror of the screen for screen readers
import { languages, pageLanguage, lookUp, t, untranslated } from "./texts.js";
import { download as offerFile } from "./download.js";
import { translateElement } from "./translate_dom.js";
import { askToKeep, fingerprint, neverDownloaded, zipOf } from "./keeping.js";

// The module (emscripten's script) finds its settings as the global Module;
// it is the page's one object.
globalThis.Module = (function () {
  const SCREEN_W = 640, SCREEN_H = 480;
  const WAIT_MOUSE = 0, WAIT_KEYS = 1;
  const EVENT_MOVE = 1, EVENT_BUTTON = 2, EVENT_KEY = 3;
  const SLOT_NAME = /^Kernflug\.00[1-9]$/;
  const UPLOAD_FILE = "/tmp/kf-upload";

  const byId = function (id) { return document.getElementById(id); };
  const stage = byId("stage"), canvas = byId("screen"), keysInput = byId("keys");
  const consoleBox = byId("console"), notice = byId("notice"), message = byId("message");
  let ctx = null, image = null;
  const queue = [];        // input events not yet taken by the module
  let waiting = null;      // the module's current wait: {kind, wakeUp, timer}
  let pendingYield = null;
  let folder = null;       // the program's folder, with the slot files
  let store = null;        // the slot files in the browser's storage, once it is open
  const writes = {};       // by slot name: writes begun, so that a read begun before one is dropped
  let driverMissing = null;  // the server's answer when it did not send the driver file
  let started = false;
  let FS = null;           // the module's files, once it runs

  // ---- the page's texts ----
  // One language for the bar and the program's screen, decided by texts.js
  // because the bar shows before the module runs (the module asks for it,
  // kf_page_language in web_main.cpp).
  const language = pageLanguage();
  const translated = language !== "de";

  // The sentence for key, its %s filled with values in order.
  function tr(key, values) { return t.apply(null, [key].concat(values || [])); }

  // The page's own texts in index.html, in its language (translate_dom.js).
  function translatePage() {
    document.documentElement.lang = language;
    const up = byId("upload-slot");
    for (let i = 0; i < up.options.length; ++i) up.options[i].textContent = tr("Datei %s", [up.options[i].value]);
    if (!translated) return;
    document.title = lookUp(document.title);
    translateElement(stage, lookUp);
    translateElement(byId("bar"), lookUp);
    translateElement(byId("textview"), lookUp);
  }
  translatePage();

  function say(text) { message.textContent = text; }

  // The bar's choice of language: each one the page has texts for, named
  // in itself (a language's own name is its translation of "Deutsch").
  function offerLanguages() {
    const list = byId("language-choice");
    languages().forEach(function (code) {
      const li = document.createElement("li"), a = document.createElement("a");
      a.href = "?lang=" + code;
      a.hreflang = a.lang = code;
      a.textContent = lookUp("Deutsch", code);
      if (code === language) a.setAttribute("aria-current", "true");
      li.appendChild(a);
      list.appendChild(li);
    });
  }
  offerLanguages();

  // The teachers' guide in the page's language, else the German one, and
  // then the link says so (make_pages.py lists the guides there are).
  function linkGuide() {
    const link = byId("guide-link");
    if (!link) return;
    const guides = JSON.parse(link.dataset.guides || "{}");
    if (guides[language]) {
      link.href = guides[language];
      link.hreflang = language;
    } else if (translated) {
      link.textContent = tr("%s (auf Deutsch)", [link.textContent]);
    }
  }
  linkGuide();

  // A language asked for (in the address or by the browser) that the page
  // has no texts for: German, and the page says so, once for that language.
  const LANGUAGE_MISSING = "kernflug-sprache-fehlt";
  function sayIfLanguageMissing() {
    const asked = new URLSearchParams(location.search).get("lang");
    let remembered = null;
    try { remembered = localStorage.getItem("kernflug-sprache"); } catch (e) { /* storage not allowed */ }
    const wanted = String(asked || (remembered ? "" : navigator.language) || "").toLowerCase().split("-")[0];
    if (!wanted || wanted === language || languages().indexOf(wanted) >= 0) return;
    try {
      if (localStorage.getItem(LANGUAGE_MISSING) === wanted) return;
      localStorage.setItem(LANGUAGE_MISSING, wanted);
    } catch (e) { /* storage not allowed: said each time */ }
    say(tr("Diese Seite gibt es nicht in der Sprache \u201e%s\u201c; sie steht deshalb auf Deutsch.", [wanted]));
  }
  sayIfLanguageMissing();

  function fail(text) {
    notice.hidden = false;
    notice.textContent = text;
    canvas.hidden = true;
  }

  // ---- the picture ----
  // The text view stands beside the picture, unasked, where the window
  // has room for it beside the whole picture: a picture as high as the
  // stage leaves width over. Narrow or zoomed in, the page is one column
  // and the view is below the picture (a11y.css).
  function textViewFits() {
    if (getComputedStyle(document.body).flexDirection !== "row") return false;
    const view = parseFloat(getComputedStyle(byId("textview")).width);
    const over = document.body.clientWidth - byId("bar").offsetWidth - Math.floor(stage.clientHeight * SCREEN_W / SCREEN_H);
    return view > 0 && over >= view;
  }

  // The largest 4:3 rectangle that fits the stage, in whole CSS pixels.
  function layout() {
    document.body.classList.toggle("textview-room", textViewFits());
    const w = stage.clientWidth, h = stage.clientHeight;
    if (w <= 0 || h <= 0) return;
    let cw, ch;
    if (w * SCREEN_H <= h * SCREEN_W) { cw = w; ch = Math.floor(w * SCREEN_H / SCREEN_W); }
    else { ch = h; cw = Math.floor(h * SCREEN_W / SCREEN_H); }
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
  }

  function screenPoint(ev) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((ev.clientX - r.left) * SCREEN_W / r.width);
    const y = Math.floor((ev.clientY - r.top) * SCREEN_H / r.height);
    return [Math.min(Math.max(x, 0), SCREEN_W - 1), Math.min(Math.max(y, 0), SCREEN_H - 1)];
  }

  // ---- the module's side ----
  const kf = {
    wakeups: 0,     // how often a wait or yield of the module ended
    frames: 0,      // pictures drawn
    // For the benchmarks: when the first picture came, when the last
    // button went up and when the module last began waiting for the mouse.
    firstFrameAt: 0, lastReleaseAt: 0, mouseWaitAt: 0,
    wait: function (kind, timeoutMs, wakeUp) {
      waiting = { kind: kind, wakeUp: wakeUp, timer: null };
      if (kind === WAIT_MOUSE) kf.mouseWaitAt = performance.now();
      if (kind === WAIT_KEYS) {
        if (document.activeElement === document.body || document.activeElement === canvas ||
            document.activeElement === keysInput)
          keysTarget().focus({ preventScroll: true });
      } else if (document.activeElement === keysInput) {
        keysInput.blur();
      }
      if (queue.length) { finishWait(1); return; }
      if (timeoutMs >= 0) waiting.timer = setTimeout(function () { finishWait(0); }, timeoutMs);
    },
    yieldNow: function (wakeUp) {
      pendingYield = wakeUp;
      channel.port2.postMessage(0);
    },
    nextEvent: function () { return queue.length ? queue.shift() : null; },
    openCanvas: function () {
      ctx = canvas.getContext("2d", { alpha: false });
      if (!ctx) return -1;
      image = ctx.createImageData(SCREEN_W, SCREEN_H);
      canvas.hidden = false;
      layout();
      return 0;
    },
    closeCanvas: function () { canvas.hidden = true; },
    draw: function (rgba) {
      image.data.set(rgba);
      ctx.putImageData(image, 0, 0);
      if (!kf.frames++) kf.firstFrameAt = performance.now();
    },
    consoleClear: function () { consoleBox.textContent = ""; consoleBox.hidden = true; },
    consoleLine: function (line) { consoleBox.hidden = false; consoleBox.textContent += line + "\n"; },
    // The slot file at path, just put in place, into the storage.
    storeFile: function (path, wakeUp) {
      const name = slotOfPath(path);
      if (!name) { wakeUp(0); return; }
      storeSlot(name, FS.readFile(path), function (ok) {
        refreshSlots();
        wakeUp(ok ? 0 : -1);
        if (ok) afterSave();
      });
    },
    // Before the program opens a slot file: the storage's, not an old copy.
    fetchFile: function (path, wakeUp) {
      const name = slotOfPath(path);
      if (!name || !store) { wakeUp(0); return; }
      fetchSlot(name, function () { refreshSlots(); wakeUp(0); });
    },
    openStorage: function (path, wakeUp) {
      FS = Module.FS;
      folder = path;
      FS.mkdir(path);
      KfSlotStore.open(path, function (opened) {
        store = opened;
        if (!store) byId("storage-refused").hidden = false;
        else store.onChange(function (name) { if (SLOT_NAME.test(name)) fetchSlot(name, refreshSlots); });
        fetchAllSlots(function () {
          installDriver(function () { refreshSlots(); started = true; wakeUp(0); });
        });
      });
    },
    programEnded: function () {
      started = false;
      byId("ended").hidden = false;
      if (driverMissing) {
        consoleBox.hidden = true;
        fail(tr("Kernflug findet seinen Grafiktreiber nicht: der Server hat die Datei \u201eVGA16.BGI\u201c nicht " +
                "geliefert (%s). Sie muss im selben Ordner wie diese Seite liegen. Manche Server (etwa IIS) liefern " +
                "Dateien mit unbekannter Endung nicht aus: dort für die Endung .BGI den MIME-Typ " +
                "application/octet-stream eintragen. Ohne Server läuft kernflug.html, das den Treiber enthält.",
                [driverMissing]));
      }
    },
  };

  // ---- the module's waits ----
  function finishWait(value) {
    const w = waiting;
    waiting = null;
    if (w.timer !== null) clearTimeout(w.timer);
    kf.wakeups++;
    w.wakeUp(value);
  }

  function push(event) {
    if (!started) return;
    if (event[0] === EVENT_KEY && !(waiting && waiting.kind === WAIT_KEYS)) return;
    const last = queue[queue.length - 1];
    // Moves in a row: only where the pointer ended up matters.
    if (event[0] === EVENT_MOVE && last && last[0] === EVENT_MOVE) queue[queue.length - 1] = event;
    else queue.push(event);
    if (waiting) finishWait(1);
  }

  function pushKey(code) { push([EVENT_KEY, code, 0, 0]); }

  // Zero-delay yields for a long line: a message to ourselves is not held
  // back like a nested timer is.
  const channel = new MessageChannel();
  channel.port1.onmessage = function () {
    const wakeUp = pendingYield;
    pendingYield = null;
    if (wakeUp) { kf.wakeups++; wakeUp(); }
  };

  // ---- storage ----
  function slotNames() {
    if (!folder) return [];
    try { return FS.readdir(folder).filter(function (n) { return SLOT_NAME.test(n); }).sort(); }
    catch (e) { return []; }
  }

  function refreshSlots() {
    const names = slotNames();
    const list = byId("download-slot"), previous = list.value;
    list.textContent = "";
    names.forEach(function (n) {
      const o = document.createElement("option");
      o.value = n;
      o.textContent = tr("Datei %s (%s)", [n.slice(-1), n]);
      list.appendChild(o);
    });
    if (names.indexOf(previous) >= 0) list.value = previous;
    list.disabled = byId("download").disabled = byId("download-all").disabled = names.length === 0;
    byId("download-none").hidden = names.length !== 0;
    const up = byId("upload-slot");
    for (let i = 0; i < up.options.length; ++i) {
      const o = up.options[i];
      o.textContent = names.indexOf("Kernflug.00" + o.value) >= 0 ? tr("Datei %s (belegt)", [o.value])
                                                                  : tr("Datei %s (unbenutzt)", [o.value]);
    }
  }

  // The folder in the module's memory is what the program reads and lists;
  // each slot in it is brought up to date from the storage when it is
  // opened, when another tab stored it, and when this page comes back to
  // the front. A read begun before a write of the same slot would bring
  // back the older file, so it is dropped.
  function slotOfPath(path) {
    const name = path.slice(folder.length + 1);
    return path.slice(0, folder.length + 1) === folder + "/" && SLOT_NAME.test(name) ? name : null;
  }

  function mirror(name, bytes) {
    const path = folder + "/" + name;
    if (bytes) FS.writeFile(path, bytes);
    else if (FS.analyzePath(path).exists) FS.unlink(path);
  }

  function fetchSlot(name, done) {
    if (!store) { done(); return; }
    const begun = writes[name] || 0;
    store.read(name, function (bytes, ok) {
      if (ok && (writes[name] || 0) === begun) mirror(name, bytes);
      done();
    });
  }

  function fetchAllSlots(done) {
    let left = 9;
    for (let i = 1; i <= 9; ++i) fetchSlot("Kernflug.00" + i, function () { if (--left === 0) { refreshSlots(); done(); } });
  }

  function storeSlot(name, bytes, done) {
    if (!store) { done(false); return; }
    writes[name] = (writes[name] || 0) + 1;
    store.write(name, bytes, done);
  }

  function installDriver(done) {
    const target = folder + "/VGA16.BGI";
    if (FS.analyzePath("/driver/VGA16.BGI").exists) {
      FS.writeFile(target, FS.readFile("/driver/VGA16.BGI"));
      done();
      return;
    }
    fetch("VGA16.BGI").then(function (r) {
      if (!r.ok) { const refused = new Error("no driver file"); refused.status = r.status; throw refused; }
      return r.arrayBuffer();
    }).then(function (b) { FS.writeFile(target, new Uint8Array(b)); done(); },
            function (e) {
              // The program says itself that the driver is missing, with its
              // folder in the module's memory, which helps nobody at a server.
              driverMissing = e && e.status ? tr("Antwort %s", [e.status]) : tr("keine Antwort");
              done();
            });
  }

  function download() {
    const name = byId("download-slot").value;
    if (!SLOT_NAME.test(name)) return;
    fetchSlot(name, function () {
      let bytes;
      try { bytes = FS.readFile(folder + "/" + name); }
      catch (e) { say(tr("Die Datei %s gibt es nicht mehr.", [name])); refreshSlots(); return; }
      offer(name, bytes);
      noteDownloaded([name]);
    });
  }

  // ---- keeping the slots ----
  // The browser may delete what the page stored (Safari after seven days
  // without a visit, any browser when its site data is cleared): the page
  // asks it to keep the storage at the first save, and points out the
  // slots that exist only here.
  const DOWNLOADED = "kernflug-heruntergeladen";
  let askedToKeep = false;

  function downloadedSlots() {
    try { return JSON.parse(localStorage.getItem(DOWNLOADED) || "{}") || {}; } catch (e) { return {}; }
  }

  function usedSlots() {
    const slots = {};
    slotNames().forEach(function (n) { try { slots[n] = FS.readFile(folder + "/" + n); } catch (e) { /* gone */ } });
    return slots;
  }

  function noteDownloaded(names) {
    const known = downloadedSlots(), slots = usedSlots();
    names.forEach(function (n) { if (slots[n]) known[n] = fingerprint(slots[n]); });
    try { localStorage.setItem(DOWNLOADED, JSON.stringify(known)); } catch (e) { /* storage not allowed */ }
  }

  function afterSave() {
    const only = neverDownloaded(usedSlots(), downloadedSlots());
    if (only.length) {
      say(tr("Nur in diesem Browser gesichert, noch nie heruntergeladen: %s. \u201eAlle herunterladen\u201c " +
             "hebt sie auf dem Computer auf.", [only.map(function (n) { return tr("Datei %s", [n.slice(-1)]); }).join(", ")]));
    }
    if (askedToKeep) return;
    askedToKeep = true;
    askToKeep(navigator.storage).then(function (answer) {
      const state = byId("keep-state");
      if (answer === "unknown") return;
      state.hidden = false;
      state.textContent = answer === "kept"
        ? tr("Der Browser hat zugesagt, die gesicherten Dateien nicht von sich aus zu löschen.")
        : tr("Der Browser hat nicht zugesagt, die gesicherten Dateien zu behalten: bitte herunterladen.");
    });
  }

  function downloadAll() {
    fetchAllSlots(function () {
      const slots = usedSlots(), names = Object.keys(slots).sort();
      if (!names.length) { say(tr("Noch keine Datei gesichert.")); return; }
      const zip = tr("Kernflug-Dateien.zip");
      offerFile(zip, zipOf(names.map(function (n) { return { name: n, bytes: slots[n] }; }), new Date()), "application/zip");
      noteDownloaded(names);
      say(tr("%s Dateien als %s heruntergeladen.", [names.length, zip]));
    });
  }

  function offer(name, bytes) {
    offerFile(name, bytes);
    say(tr("Datei %s heruntergeladen.", [name]));
  }

  function upload() {
    const file = byId("upload-file").files[0];
    const slot = byId("upload-slot").value;
    if (!file) { say(tr("Bitte zuerst eine Datei wählen.")); return; }
    const name = "Kernflug.00" + slot, path = folder + "/" + name;
    file.arrayBuffer().then(function (buffer) {
      const bytes = new Uint8Array(buffer);
      FS.writeFile(UPLOAD_FILE, bytes);
      const verdict = Module._kf_check_slot_file_at_upload();
      FS.unlink(UPLOAD_FILE);
      if (verdict === 1) {
        say(tr("Die Datei \u201e%s\u201c wurde nicht übernommen: mit %s Bytes ist sie keine ganze Zahl von Linien " +
               "(je 26 Bytes), Kernflug hält sie für beschädigt. Datei %s bleibt, wie sie war.",
               [file.name, bytes.length, slot]));
        return;
      }
      if (verdict === 3) {
        say(tr("Die Datei \u201e%s\u201c wurde nicht übernommen: sie ist leer, Kernflug sichert nie eine leere Datei. " +
               "Datei %s bleibt, wie sie war.", [file.name, slot]));
        return;
      }
      if (verdict !== 0) {
        say(tr("Die Datei \u201e%s\u201c konnte nicht gelesen werden. Datei %s bleibt, wie sie war.", [file.name, slot]));
        return;
      }
      storeSlot(name, bytes, function (ok) {
        if (!ok) {
          say(tr("Die Datei \u201e%s\u201c konnte nicht gespeichert werden: der Browser hat den Speicher " +
                 "verweigert, oder er ist voll. Datei %s bleibt, wie sie war.", [file.name, slot]));
          return;
        }
        FS.writeFile(path, bytes);
        refreshSlots();
        noteDownloaded([name]);  // it is on the computer it came from
        say(tr("Datei %s enthält jetzt \u201e%s\u201c.", [slot, file.name]));
      });
    }, function () { say(tr("Die Datei \u201e%s\u201c konnte nicht gelesen werden.", [file.name])); });
  }

  // Where typed keys go: the mirror's entry field, named and with the
  // number keys of an on-screen keyboard, while the program shows one;
  // else the page's hidden one.
  function keysTarget() { return byId("mirror-field") || keysInput; }

  // ---- the text view beside the picture ----
  const TEXT_VIEW = "kernflug-textansicht";
  function showTextView(on) {
    document.body.classList.toggle("textview-on", on);
    byId("textview-toggle").setAttribute("aria-pressed", String(on));
    try { localStorage.setItem(TEXT_VIEW, on ? "1" : "0"); } catch (e) { /* storage not allowed */ }
    layout();
  }
  let textViewOn = false;
  try { textViewOn = localStorage.getItem(TEXT_VIEW) === "1"; } catch (e) { /* storage not allowed */ }
  if (textViewOn) showTextView(true);
  byId("textview-toggle").addEventListener("click", function () {
    showTextView(!document.body.classList.contains("textview-on"));
  });

  // ---- full screen ----
  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(function () {});
  }

  // ---- input ----
  const BUTTONS = { 0: 0, 2: 1, 1: 2 };
  canvas.addEventListener("pointermove", function (ev) {
    const p = screenPoint(ev);
    push([EVENT_MOVE, p[0], p[1], 0]);
  });
  canvas.addEventListener("pointerdown", function (ev) {
    // Held back, the press would not move the focus off a bar button, and
    // the next Enter would press that button again.
    ev.preventDefault();
    const focused = document.activeElement;
    if (focused && focused !== document.body && focused.blur) focused.blur();
    // A pen or a finger is the left button.
    const button = ev.pointerType === "mouse" ? BUTTONS[ev.button] : 0;
    if (button === undefined) return;
    canvas.setPointerCapture(ev.pointerId);
    const p = screenPoint(ev);
    push([EVENT_BUTTON, p[0], p[1], button | 4]);
    if (waiting && waiting.kind === WAIT_KEYS) keysTarget().focus({ preventScroll: true });
  });
  canvas.addEventListener("pointerup", function (ev) {
    const button = ev.pointerType === "mouse" ? BUTTONS[ev.button] : 0;
    if (button === undefined) return;
    const p = screenPoint(ev);
    kf.lastReleaseAt = performance.now();
    push([EVENT_BUTTON, p[0], p[1], button]);
    // A field opened by the release: the focus given inside the tap is the
    // one that brings up an on-screen keyboard.
    if (waiting && waiting.kind === WAIT_KEYS) keysTarget().focus({ preventScroll: true });
  });
  canvas.addEventListener("contextmenu", function (ev) { ev.preventDefault(); });

  const SPECIAL_KEYS = { Enter: 13, Escape: 27, Backspace: 8 };
  document.addEventListener("keydown", function (ev) {
    if (ev.key === "F11") { ev.preventDefault(); toggleFullScreen(); return; }
    // A key that works on a word the on-screen keyboard is composing.
    if (ev.isComposing || ev.keyCode === 229) return;
    const t = ev.target;
    if (t !== keysInput && t && /^(INPUT|SELECT|BUTTON|TEXTAREA|A)$/.test(t.tagName)) return;
    if ((ev.ctrlKey && !ev.altKey) || ev.metaKey) return;
    let code = SPECIAL_KEYS[ev.key];
    if (code === undefined) {
      const chars = Array.from(ev.key);
      if (chars.length !== 1) return;  // a key without a character, or one the keyboard sends as text
      code = chars[0].codePointAt(0);
    }
    ev.preventDefault();
    pushKey(code);
  });
  // On-screen keyboards send their characters as text into the field. Many
  // compose a word before they commit it ("4", "40", then "40"): only the
  // committed text counts.
  let composing = false;
  function takeTyped() {
    Array.from(keysInput.value).forEach(function (ch) { pushKey(ch.codePointAt(0)); });
    keysInput.value = "";
  }
  keysInput.addEventListener("compositionstart", function () { composing = true; });
  keysInput.addEventListener("compositionend", function () { composing = false; takeTyped(); });
  keysInput.addEventListener("input", function (ev) { if (!composing && !ev.isComposing) takeTyped(); });

  byId("download").addEventListener("click", download);
  byId("download-all").addEventListener("click", downloadAll);
  byId("upload").addEventListener("click", upload);
  byId("fullscreen").addEventListener("click", toggleFullScreen);
  byId("restart").addEventListener("click", function () { location.reload(); });
  window.addEventListener("resize", layout);
  // Back at the front, the page lists what other tabs stored meanwhile,
  // whether or not their word of it arrived.
  const catchUp = function () { if (started && document.visibilityState === "visible") fetchAllSlots(function () {}); };
  document.addEventListener("visibilitychange", catchUp);
  window.addEventListener("focus", catchUp);
  document.addEventListener("fullscreenchange", layout);

  const module = {
    kf: kf,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      fail(tr("Kernflug konnte nicht gestartet werden oder ist abgebrochen (%s). " +
              "Bitte die Seite neu laden; hilft das nicht, einen aktuellen Browser verwenden.", [what]));
    },
    // The language the page chose, for the program's texts.
    kfLanguage: language,
    // How the page's mirror of the screen presses and types (a11y_mirror.js).
    kfInput: { push: push, pushKey: pushKey },
    // The module's own files sit beside this page.
    locateFile: function (path) { return path; },
    // Only for the tests and the benchmarks: what the page holds.
    kfTest: {
      canvas: canvas,
      slotBytes: function (n) { try { return Array.from(FS.readFile(folder + "/" + n)); } catch (e) { return null; } },
      slotNames: slotNames,
      // The wait the module is in; -1 while it runs, -2 once it has ended.
      waitingFor: function () { return !started ? -2 : waiting ? waiting.kind : -1; },
      untranslated: untranslated,
    },
  };

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail(tr("Dieser Browser kann kein WebAssembly ausführen. Kernflug braucht einen aktuellen Browser " +
            "(Firefox, Chrome, Edge oder Safari)."));
    return module;
  }

  // The page with separate files loads its module here and keeps working
  // offline; the one-file page has the module inlined after this script.
  const script = document.currentScript;
  const moduleFile = script && script.dataset.module;
  if (moduleFile) {
    const s = document.createElement("script");
    s.src = moduleFile;
    s.onerror = function () {
      fail(tr("Kernflug konnte nicht geladen werden (%s fehlt). Ist die Seite vollständig auf dem Server?",
              [moduleFile]));
    };
    document.body.appendChild(s);
    if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol))
      navigator.serviceWorker.register("sw.js").catch(function () {});
  }
  return module;
})();
