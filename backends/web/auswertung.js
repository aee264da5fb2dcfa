"use strict";
// The evaluation view: the class's slot files through the evaluation tool's
// own code (the module KernflugAuswertung, compiled from tools/auswertung),
// shown as tables and plots, with downloads and a print sheet. It only ever
// reads the program's storage: every tab of the page shares it.
(function () {
  // Where the program keeps its slots: emscripten's IDBFS database named
  // after the folder, one record a file, keyed by its path.
  var SLOT_DB = "/kernflug", SLOT_STORE = "FILE_DATA", SLOT_KEY = /\/(Kernflug\.00([1-9]))$/;
  // A load reads no more than the line table takes: 50 lines of 26 bytes.
  var LOAD_BYTES = 50 * 26;

  var byId = function (id) { return document.getElementById(id); };
  var view = byId("auswertung");
  if (!view) return;
  // In kernflug.html the view sits beside the program and shows for #auswertung.
  var besideProgram = !!byId("stage");
  var statusLine = byId("kfa-status");
  var progress = byId("kfa-progress");
  var module = null, classFiles = 0;
  var queue = [], busy = false, shown = [];
  // What the files picked or dropped together came to: the status line
  // (a polite live region) speaks only when they start and when they are
  // done, the progress bar shows each file.
  var batch = { files: 0, done: 0, refused: 0 };

  function say(text) { statusLine.textContent = text; }

  function files(n) { return n === 1 ? "1 Datei" : n + " Dateien"; }

  function element(tag, text, className) {
    var e = document.createElement(tag);
    if (text !== undefined && text !== null) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  function button(text, action) {
    var b = element("button", text);
    b.type = "button";
    b.addEventListener("click", action);
    return b;
  }

  // ---- the program's storage, read only ----
  function storedSlots(done) {
    var found = [];
    var finish = function () { done(found.sort(function (a, b) { return a.slot - b.slot; })); };
    if (!window.indexedDB) { finish(); return; }
    // Opening a database that is not there would make it: look first where
    // the browser can say, and undo the making where it cannot.
    var open = function () {
      var request;
      try { request = indexedDB.open(SLOT_DB); } catch (e) { finish(); return; }
      request.onupgradeneeded = function () { request.transaction.abort(); };
      request.onerror = function (ev) { ev.preventDefault(); finish(); };
      request.onblocked = finish;
      request.onsuccess = function () {
        var db = request.result;
        db.onversionchange = function () { db.close(); };
        if (!db.objectStoreNames.contains(SLOT_STORE)) { db.close(); finish(); return; }
        var store = db.transaction(SLOT_STORE, "readonly").objectStore(SLOT_STORE);
        var cursor = store.openCursor();
        cursor.onsuccess = function () {
          var c = cursor.result;
          if (!c) { db.close(); finish(); return; }
          var m = SLOT_KEY.exec(String(c.key));
          var contents = c.value && c.value.contents;
          if (m && contents && contents.length !== undefined)
            found.push({ name: m[1], slot: Number(m[2]), bytes: new Uint8Array(contents) });
          c.continue();
        };
        cursor.onerror = function (ev) { ev.preventDefault(); db.close(); finish(); };
      };
    };
    if (indexedDB.databases) {
      indexedDB.databases().then(function (list) {
        if (list.some(function (d) { return d.name === SLOT_DB; })) open(); else finish();
      }, open);
    } else {
      open();
    }
  }

  function listSlots() {
    storedSlots(function (slots) {
      var box = byId("kfa-slots");
      box.textContent = "";
      byId("kfa-slots-none").hidden = slots.length !== 0;
      slots.forEach(function (s) {
        box.appendChild(button("Datei " + s.slot + " (" + s.name + ")", function () {
          evaluate([fromBytes(s.name + " (Browser)", s.bytes)]);
        }));
      });
      if (slots.length > 1)
        box.appendChild(button("Alle " + slots.length + " auswerten", function () {
          evaluate(slots.map(function (s) { return fromBytes(s.name + " (Browser)", s.bytes); }));
        }));
    });
  }

  // ---- what is to be evaluated: a name and a way to its first bytes ----
  function fromBytes(name, bytes) {
    return { name: name, read: function () { return Promise.resolve({ bytes: bytes.slice(0, LOAD_BYTES), size: bytes.length }); } };
  }

  function fromFile(file) {
    return {
      name: file.name,
      read: function () {
        return file.slice(0, LOAD_BYTES).arrayBuffer().then(function (b) { return { bytes: new Uint8Array(b), size: file.size }; });
      },
    };
  }

  function evaluate(items) {
    if (!items.length) return;
    if (!busy && !queue.length) batch = { files: 0, done: 0, refused: 0 };
    batch.files += items.length;
    queue = queue.concat(items);
    if (module) say(batch.files === 1 ? "Werte " + items[0].name + " aus …" : "Werte " + files(batch.files) + " aus …");
    pump();
  }

  function showProgress() {
    progress.hidden = !(busy || queue.length);
    progress.max = Math.max(batch.files, 1);
    progress.value = batch.done;
  }

  function batchDone() {
    var good = batch.done - batch.refused;
    if (batch.files === 1)
      say(batch.refused ? "Nicht ausgewertet: " + shown[shown.length - 1].result.name + " (siehe „Nicht ausgewertet“)."
                        : "Fertig: " + shown[shown.length - 1].result.name + " ausgewertet.");
    else if (batch.files > 1)
      say("Fertig: " + files(good) + " ausgewertet" +
          (batch.refused ? ", " + batch.refused + " nicht (siehe „Nicht ausgewertet“)." : "."));
    batch = { files: 0, done: 0, refused: 0 };
  }

  // One file at a time, with the browser's turn in between, so the page
  // stays responsive while a class's files are evaluated.
  function pump() {
    if (busy || !module) return;
    if (!queue.length) { showProgress(); batchDone(); refreshGeigerMarsden(); return; }
    busy = true;
    var item = queue.shift();
    showProgress();
    item.read().then(function (file) {
      setTimeout(function () {
        var result;
        try { result = addFile(item.name, file.bytes, file.size); }
        catch (e) { result = { name: item.name, refused: "Die Auswertung ist an dieser Datei gescheitert." }; }
        show(result);
        busy = false;
        pump();
      }, 0);
    }, function () {
      show({ name: item.name, refused: "Der Browser konnte die Datei nicht lesen." });
      busy = false;
      pump();
    });
  }

  // ---- the module ----
  function answer(pointer) {
    var text = module.UTF8ToString(pointer);
    module._free(pointer);
    return JSON.parse(text);
  }

  function withString(text, use) {
    var size = module.lengthBytesUTF8(text) + 1, p = module._malloc(size);
    module.stringToUTF8(text, p, size);
    try { return use(p); } finally { module._free(p); }
  }

  function addFile(name, bytes, size) {
    return withString(name, function (namePointer) {
      var p = module._malloc(Math.max(bytes.length, 1));
      module.HEAPU8.set(bytes, p);
      try { return answer(module._kfa_add_file(classFiles, namePointer, p, bytes.length, size)); }
      finally { module._free(p); }
    });
  }

  // ---- downloads ----
  function save(name, blob) {
    var url = URL.createObjectURL(blob);
    var a = document.createElement("a");
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function svgBlob(svg) { return new Blob([svg], { type: "image/svg+xml" }); }

  // The plot as PNG: the SVG drawn into a canvas at twice its size, sharp
  // enough for a worksheet.
  function pngOf(svg) {
    return new Promise(function (resolve, reject) {
      var url = URL.createObjectURL(svgBlob(svg));
      var img = new Image();
      img.onload = function () {
        var canvas = document.createElement("canvas");
        canvas.width = img.naturalWidth * 2;
        canvas.height = img.naturalHeight * 2;
        var ctx = canvas.getContext("2d");
        ctx.drawImage(img, 0, 0, canvas.width, canvas.height);
        URL.revokeObjectURL(url);
        canvas.toBlob(function (b) { if (b) resolve(b); else reject(new Error("png")); }, "image/png");
      };
      img.onerror = function () { URL.revokeObjectURL(url); reject(new Error("svg")); };
      img.src = url;
    });
  }

  function downloads(base, data) {
    var p = element("p", null, "kfa-controls kfa-downloads");
    p.appendChild(button("Tabelle CSV", function () { save(base + ".csv", new Blob([data.csv], { type: "text/csv" })); }));
    p.appendChild(button("Tabelle CSV für Tabellenkalkulation (;)", function () {
      save(base + "-tabellenkalkulation.csv", new Blob([data.csvGerman], { type: "text/csv" }));
    }));
    if (data.svg) {
      p.appendChild(button("Bild PNG", function () {
        pngOf(data.svg).then(function (b) { save(base + ".png", b); }, function () { say("Das PNG-Bild konnte nicht erzeugt werden."); });
      }));
      p.appendChild(button("Bild SVG", function () { save(base + ".svg", svgBlob(data.svg)); }));
    }
    return p;
  }

  // ---- showing the answers ----
  // A real table for a screen reader: named by its caption, the columns'
  // headings in its head, each row headed by its first cell. Wider than
  // the window, it scrolls in its own box, which the keyboard can reach.
  function table(caption, headings, rows, marked, left) {
    var t = element("table"), head = t.createTHead().insertRow(), body = t.createTBody();
    t.createCaption().textContent = caption;
    t.caption.className = "visually-hidden";
    var align = function (cell, c) { if (left && left[c]) cell.className = "kfa-left"; return cell; };
    headings.forEach(function (h, c) {
      var th = align(element("th", h), c);
      th.scope = "col";
      head.appendChild(th);
    });
    rows.forEach(function (cells, i) {
      var r = body.insertRow();
      if (marked && marked[i]) r.className = "kfa-imprecise";
      cells.forEach(function (text, c) {
        var cell = c === 0 ? element("th") : r.insertCell();
        if (c === 0) { cell.scope = "row"; r.appendChild(cell); }
        align(cell, c).textContent = text;
      });
    });
    var wrap = element("div", null, "kfa-table");
    wrap.setAttribute("role", "region");
    wrap.setAttribute("aria-label", caption);
    wrap.tabIndex = 0;
    wrap.setAttribute("data-scrolls", "");
    wrap.appendChild(t);
    return wrap;
  }

  function notes(list) {
    var ul = element("ul", null, "kfa-notes");
    list.forEach(function (n) { ul.appendChild(element("li", n)); });
    return ul;
  }

  // The plot draws the table before it; its text alternative says what
  // it draws and where its numbers are. Narrow, it keeps a readable size
  // and scrolls in its own box.
  function plot(svg, alt) {
    var figure = element("figure");
    figure.setAttribute("data-scrolls", "");
    figure.tabIndex = 0;
    var img = element("img");
    img.alt = alt + " Die Zahlen stehen in der Tabelle darüber.";
    img.src = URL.createObjectURL(svgBlob(svg));
    figure.appendChild(img);
    return figure;
  }

  function baseName(name) { return name.replace(/ \(Browser\)$/, "").replace(/[^A-Za-z0-9._-]+/g, "_"); }

  function show(result) {
    batch.done++;
    if (result.refused) {
      batch.refused++;
      byId("kfa-refused-box").hidden = false;
      var li = element("li");
      li.appendChild(element("strong", result.name));
      li.appendChild(document.createTextNode(": " + result.refused));
      byId("kfa-refused").appendChild(li);
      shown.push({ result: result, node: li });
      return;
    }
    var section = element("section", null, "kfa-file");
    var heading = element("h2", result.name + (result.nucleus ? " · " + result.nucleus : ""));
    heading.tabIndex = -1;
    section.appendChild(heading);
    if (result.notes.length) section.appendChild(notes(result.notes));
    section.appendChild(table("Linien aus " + result.name, result.headings, result.rows, result.imprecise,
                              result.leftAligned));
    result.footnotes.forEach(function (f) { section.appendChild(element("p", f, "kfa-footnote")); });
    if (result.rows.length)
      section.appendChild(plot(result.svg, "Streuwinkel über dem Stoßparameter, " + result.name +
                                               ": die Linien neben der exakten Bahn und Rutherfords Formel."));
    var d = downloads(baseName(result.name), result);
    d.setAttribute("role", "group");
    d.setAttribute("aria-label", result.name);
    d.appendChild(button("Entfernen", function () {
      module._kfa_remove_file(classFiles, result.id);
      // The focus goes on to the next file (or the one before), not back
      // to the start of the page.
      var files = Array.prototype.slice.call(byId("kfa-results").querySelectorAll(".kfa-file > h2"));
      var at = files.indexOf(heading);
      var next = files[at + 1] || files[at - 1] || byId("kfa-input").querySelector("h2");
      section.remove();
      shown = shown.filter(function (s) { return s.result !== result; });
      refreshGeigerMarsden();
      if (next.tabIndex < 0) next.tabIndex = -1;
      next.focus();
      say(result.name + " entfernt.");
    }));
    section.appendChild(d);
    byId("kfa-results").appendChild(section);
    shown.push({ result: result, node: section });
  }

  var geigerMarsden = null;
  function refreshGeigerMarsden() {
    var box = byId("kfa-gm"), body = byId("kfa-gm-body");
    var any = shown.some(function (s) { return !s.result.refused; });
    box.hidden = !any;
    body.textContent = "";
    geigerMarsden = null;
    if (!any) return;
    var silver = byId("kfa-foil").value === "silber";
    geigerMarsden = answer(module._kfa_geiger_marsden(classFiles, silver ? 1 : 0));
    body.appendChild(notes(geigerMarsden.notes));
    if (!geigerMarsden.rows) return;
    var foil = silver ? "Silber" : "Gold";
    body.appendChild(table("Geiger und Marsden 1913 neben euren Linien, Folie " + foil, geigerMarsden.headings,
                           geigerMarsden.rows, geigerMarsden.rows.map(function (r) { return r[6] !== ""; })));
    body.appendChild(plot(geigerMarsden.svg, "Geiger und Marsden 1913, Folie " + foil +
                                                 ": ihre Zählung neben Rutherfords Formel und euren Linien."));
    body.appendChild(downloads("geiger-marsden-" + (silver ? "silber" : "gold"), geigerMarsden));
  }

  // ---- the page around it ----
  // A notice opened from the view lies over it (in kernflug.html too), and
  // its way back leads to the view again, to the link that opened it.
  var NOTICE = /^#(barrierefreiheit|datenschutz)$/;
  var noticeOpener = null;
  function showView() {
    var hash = location.hash, notice = NOTICE.test(hash);
    var wasShown = !besideProgram || document.body.classList.contains("kfa-shown");
    var backTo = notice ? null : noticeOpener;
    if (!notice) noticeOpener = null;
    else if (wasShown && !noticeOpener) noticeOpener = view.querySelector("a[href='" + hash + "']");
    if (besideProgram) {
      var on = hash === "#auswertung" || !!noticeOpener;
      document.body.classList.toggle("kfa-shown", on);
      document.querySelectorAll(".notice-page a.back").forEach(function (a) {
        if (!a.dataset.program) a.dataset.program = a.textContent;
        a.textContent = noticeOpener ? "Zurück zur Auswertung" : a.dataset.program;
      });
      if (on && !wasShown) {
        listSlots();
        byId("kfa-title").focus();
      } else if (!on && wasShown) {
        // Back to the program: the focus where the view was opened.
        var link = byId("to-auswertung");
        if (link) link.focus({ preventScroll: true });
      }
    }
    if (backTo) backTo.focus();
  }
  // Keys in the view are the view's: the program behind it never gets them.
  if (besideProgram)
    window.addEventListener("keydown", function (ev) {
      if (document.body.classList.contains("kfa-shown")) ev.stopPropagation();
    }, true);
  document.addEventListener("click", function (ev) {
    var back = ev.target.closest && ev.target.closest(".notice-page a.back");
    if (!back || !besideProgram || !noticeOpener) return;
    ev.preventDefault();
    location.hash = "#auswertung";
  });

  byId("kfa-files").addEventListener("change", function (ev) {
    evaluate(Array.prototype.map.call(ev.target.files, fromFile));
    ev.target.value = "";
  });
  view.addEventListener("dragover", function (ev) { ev.preventDefault(); view.classList.add("kfa-dragging"); });
  view.addEventListener("dragleave", function () { view.classList.remove("kfa-dragging"); });
  view.addEventListener("drop", function (ev) {
    ev.preventDefault();
    view.classList.remove("kfa-dragging");
    evaluate(Array.prototype.map.call(ev.dataTransfer.files, fromFile));
  });
  byId("kfa-print").addEventListener("click", function () { window.print(); });
  byId("kfa-foil").addEventListener("change", refreshGeigerMarsden);
  window.addEventListener("hashchange", showView);
  // The program may have saved in another tab meanwhile.
  document.addEventListener("visibilitychange", function () {
    if (!document.hidden && (!besideProgram || location.hash === "#auswertung")) listSlots();
  });
  // From a file:// address only the one-file page runs the program.
  var toProgram = byId("kfa-to-program");
  if (!besideProgram && location.protocol === "file:" && toProgram.getAttribute("href") === "index.html")
    toProgram.href = "kernflug.html";

  window.kfAuswertungTest = {
    busy: function () { return !module || busy || queue.length > 0; },
    results: function () { return shown.map(function (s) { return s.result; }); },
    geigerMarsden: function () { return geigerMarsden; },
    png: function (svg, done) {
      pngOf(svg).then(function (b) {
        var r = new FileReader();
        r.onload = function () { done(r.result); };
        r.readAsDataURL(b);
      }, function () { done(null); });
    },
  };

  if (typeof WebAssembly !== "object" || typeof KernflugAuswertung !== "function") {
    say(typeof WebAssembly !== "object"
      ? "Dieser Browser kann kein WebAssembly ausführen. Die Auswertung braucht einen aktuellen Browser."
      : "Die Auswertung konnte nicht geladen werden (kernflug-auswertung.js fehlt).");
    return;
  }
  say("Die Auswertung startet …");
  KernflugAuswertung({
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    onAbort: function () { say("Die Auswertung ist abgebrochen. Bitte die Seite neu laden."); },
  }).then(function (m) {
    module = m;
    classFiles = m._kfa_create();
    say("");
    pump();
  });
  if (besideProgram) showView(); else listSlots();
})();
