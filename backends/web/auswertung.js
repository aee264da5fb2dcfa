// The evaluation view: the class's slot files through the evaluation tool's
// own code (the module KernflugAuswertung, compiled from tools/auswertung),
// shown as tables and plots, with downloads and a print sheet. What a slot
// file holds and how it loads is the module's: the view hands it bytes. It
// only ever reads the program's storage: every tab of the page shares it.
import { KfSlotStore } from "./slot_store.js";
import { pageLanguage, lookUp, t } from "./texts.js";
import { download } from "./download.js";
import { translateElement } from "./translate_dom.js";
import { startedSentence, doneSentence, fileBase } from "./auswertung_parts.js";

const byId = (id) => document.getElementById(id);
const say = (sentence) => { byId("kfa-status").textContent = sentence ? t(...sentence) : ""; };

// The one object of the page's state.
const view = {
  root: byId("auswertung"),
  besideProgram: !!byId("stage"),  // in kernflug.html, beside the program, shown for #auswertung
  module: null,
  classFiles: 0,
  store: null,
  queue: [],
  busy: false,
  shown: [],
  geigerMarsden: null,
  // What the files picked or dropped together came to: the status line (a
  // polite live region) speaks when they start and when they are done.
  batch: { files: 0, done: 0, refused: 0 },
  noticeOpener: null,
};

function element(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined && text !== null) e.textContent = text;
  if (className) e.className = className;
  return e;
}

function button(text, action) {
  const b = element("button", text);
  b.type = "button";
  b.addEventListener("click", action);
  return b;
}

// ---- the module ----
function answer(pointer) {
  const m = view.module;
  const text = m.UTF8ToString(pointer);
  m._free(pointer);
  return JSON.parse(text);
}

function withString(text, use) {
  const m = view.module, size = m.lengthBytesUTF8(text) + 1, p = m._malloc(size);
  m.stringToUTF8(text, p, size);
  try { return use(p); } finally { m._free(p); }
}

function addFile(name, bytes, size) {
  const m = view.module;
  return withString(name, (namePointer) => {
    const p = m._malloc(Math.max(bytes.length, 1));
    m.HEAPU8.set(bytes, p);
    try { return answer(m._kfa_add_file(view.classFiles, namePointer, p, bytes.length, size)); }
    finally { m._free(p); }
  });
}

// ---- the program's storage, read only ----
function listSlots() {
  if (!view.module) return;
  const show = (files) => {
    const slots = (files || []).map((f) => ({ ...f, slot: withString(f.name, (p) => view.module._kfa_slot_of_name(p)) }))
      .filter((f) => f.slot > 0);
    const box = byId("kfa-slots");
    box.textContent = "";
    byId("kfa-slots-none").hidden = slots.length !== 0;
    const item = (s) => fromBytes(t("%s (Browser)", s.name), s.name, s.bytes);
    slots.forEach((s) => box.appendChild(button(t("Datei %s (%s)", s.slot, s.name), () => evaluate([item(s)]))));
    if (slots.length > 1)
      box.appendChild(button(t("Alle %s auswerten", slots.length), () => evaluate(slots.map(item))));
  };
  if (view.store) { view.store.readAll(show); return; }
  // Opening storage that is not there would make it: the view only reads.
  const folder = view.module.UTF8ToString(view.module._kfa_storage_folder());
  KfSlotStore.exists(folder, (there) => {
    if (!there) { show([]); return; }
    KfSlotStore.open(folder, (store) => {
      view.store = store;
      if (!store) { show([]); return; }
      store.onChange(listSlots);
      store.readAll(show);
    });
  });
}

// ---- what is to be evaluated: a name, a name for downloads, its bytes ----
function fromBytes(name, fileName, bytes) {
  return { name, fileName, read: () => Promise.resolve({ bytes, size: bytes.length }) };
}

function fromFile(file) {
  return {
    name: file.name,
    fileName: file.name,
    read: () => {
      const wanted = view.module._kfa_bytes_to_read(file.size);
      return file.slice(0, wanted).arrayBuffer().then((b) => ({ bytes: new Uint8Array(b), size: file.size }));
    },
  };
}

function evaluate(items) {
  if (!items.length) return;
  if (!view.busy && !view.queue.length) view.batch = { files: 0, done: 0, refused: 0 };
  view.batch.files += items.length;
  view.queue = view.queue.concat(items);
  if (view.module) say(startedSentence(view.batch.files, items[0].name));
  pump();
}

function showProgress() {
  const progress = byId("kfa-progress");
  progress.hidden = !(view.busy || view.queue.length);
  progress.max = Math.max(view.batch.files, 1);
  progress.value = view.batch.done;
}

// One file at a time, with the browser's turn in between, so the page
// stays responsive while a class's files are evaluated.
function pump() {
  if (view.busy || !view.module) return;
  if (!view.queue.length) {
    showProgress();
    if (view.batch.files) say(doneSentence(view.batch, view.shown.length ? view.shown[view.shown.length - 1].result.name : ""));
    view.batch = { files: 0, done: 0, refused: 0 };
    refreshClass();
    return;
  }
  view.busy = true;
  const item = view.queue.shift();
  showProgress();
  const next = (result) => { show(result, item); view.busy = false; pump(); };
  item.read().then((file) => {
    setTimeout(() => {
      let result;
      try { result = addFile(item.name, file.bytes, file.size); }
      catch { result = { name: item.name, refused: t("Die Auswertung ist an dieser Datei gescheitert.") }; }
      next(result);
    }, 0);
  }, () => next({ name: item.name, refused: t("Der Browser konnte die Datei nicht lesen.") }));
}

// ---- downloads ----
const svgBlob = (svg) => new Blob([svg], { type: "image/svg+xml" });

// The plot as PNG: the SVG drawn into a canvas at twice its size, sharp
// enough for a worksheet.
function pngOf(svg) {
  return new Promise((resolve, reject) => {
    const url = URL.createObjectURL(svgBlob(svg));
    const img = new Image();
    img.onload = () => {
      const canvas = document.createElement("canvas");
      canvas.width = img.naturalWidth * 2;
      canvas.height = img.naturalHeight * 2;
      canvas.getContext("2d").drawImage(img, 0, 0, canvas.width, canvas.height);
      URL.revokeObjectURL(url);
      canvas.toBlob((b) => (b ? resolve(b) : reject(new Error("png"))), "image/png");
    };
    img.onerror = () => { URL.revokeObjectURL(url); reject(new Error("svg")); };
    img.src = url;
  });
}

function csvButtons(box, base, data) {
  box.appendChild(button(t("Tabelle CSV"), () => download(base + ".csv", data.csv, "text/csv")));
  box.appendChild(button(t("Tabelle CSV für Tabellenkalkulation"),
    () => download(base + "-" + t("tabellenkalkulation") + ".csv", data.csvSheet, "text/csv")));
}

function downloads(base, data, svg) {
  const p = element("p", null, "kfa-controls kfa-downloads");
  csvButtons(p, base, data);
  if (svg) {
    p.appendChild(button(t("Bild PNG"), () => {
      pngOf(svg).then((b) => download(base + ".png", b), () => say(["Das PNG-Bild konnte nicht erzeugt werden."]));
    }));
    p.appendChild(button(t("Bild SVG"), () => download(base + ".svg", svgBlob(svg))));
  }
  return p;
}

// ---- showing the answers ----
// A real table for a screen reader: named by its caption, the columns'
// headings in its head, each row headed by its first cell. It fits a view
// of 1024 px and more (headings and texts wrap, numbers do not); narrower,
// it scrolls in its own box, which the keyboard can reach.
function table(caption, headings, rows, marked, left) {
  const tbl = element("table"), head = tbl.createTHead().insertRow(), body = tbl.createTBody();
  tbl.createCaption().textContent = caption;
  tbl.caption.className = "visually-hidden";
  const align = (cell, c) => { if (left && left[c]) cell.className = "kfa-left"; return cell; };
  headings.forEach((h, c) => {
    const th = align(element("th", h), c);
    th.scope = "col";
    head.appendChild(th);
  });
  rows.forEach((cells, i) => {
    const r = body.insertRow();
    if (marked && marked[i]) r.className = "kfa-imprecise";
    cells.forEach((text, c) => {
      const cell = c === 0 ? element("th") : r.insertCell();
      if (c === 0) { cell.scope = "row"; r.appendChild(cell); }
      align(cell, c).textContent = text;
    });
  });
  const wrap = element("div", null, "kfa-table");
  wrap.setAttribute("role", "region");
  wrap.setAttribute("aria-label", caption);
  wrap.tabIndex = 0;
  wrap.setAttribute("data-scrolls", "");
  wrap.appendChild(tbl);
  return wrap;
}

function notes(list) {
  const ul = element("ul", null, "kfa-notes");
  list.forEach((n) => ul.appendChild(element("li", n)));
  return ul;
}

// The plot draws the table before it; its text alternative says what it
// draws and where its numbers are.
function plot(svg, alt) {
  const figure = element("figure");
  const img = element("img");
  img.alt = alt;
  img.src = URL.createObjectURL(svgBlob(svg));
  figure.appendChild(img);
  return figure;
}

// Each sheet on paper has its own head for name, class and date: a copy
// of the view's, shown only in print.
function sheetHead() {
  const head = byId("kfa-sheet-head").cloneNode(true);
  head.removeAttribute("id");
  head.setAttribute("aria-hidden", "true");
  return head;
}

function show(result, item) {
  view.batch.done++;
  if (result.refused) {
    view.batch.refused++;
    byId("kfa-refused-box").hidden = false;
    // The file's name in bold where the sentence has it.
    const li = element("li");
    const [before, between, after] = t("%s: %s", "\uE000", "\uE001").split(/\uE000|\uE001/);
    li.append(before, element("strong", result.name), between, result.refused, after);
    byId("kfa-refused").appendChild(li);
    view.shown.push({ result, node: li });
    return;
  }
  const section = element("section", null, "kfa-file kfa-sheet");
  section.appendChild(sheetHead());
  const heading = element("h2", result.nucleus ? t("%s (%s)", result.name, result.nucleus) : result.name);
  heading.tabIndex = -1;
  section.appendChild(heading);
  if (result.notes.length) section.appendChild(notes(result.notes));
  section.appendChild(table(t("Linien aus %s", result.name), result.headings, result.rows, result.imprecise,
    result.leftAligned));
  result.footnotes.forEach((f) => section.appendChild(element("p", f, "kfa-footnote")));
  if (result.rows.length)
    section.appendChild(plot(result.svg, t("Streuwinkel über dem Stoßparameter, %s: die Linien neben der exakten "
      + "Bahn und Rutherfords Formel. Die Zahlen stehen in der Tabelle darüber.", result.name)));
  const d = downloads(fileBase(item.fileName), result, result.svg);
  d.setAttribute("role", "group");
  d.setAttribute("aria-label", result.name);
  d.appendChild(button(t("Entfernen"), () => {
    view.module._kfa_remove_file(view.classFiles, result.id);
    // The focus goes on to the next file (or the one before), not back to
    // the start of the page.
    const files = Array.from(byId("kfa-results").querySelectorAll(".kfa-file > h2"));
    const at = files.indexOf(heading);
    const next = files[at + 1] || files[at - 1] || byId("kfa-input").querySelector("h2");
    section.remove();
    view.shown = view.shown.filter((s) => s.result !== result);
    refreshClass();
    if (next.tabIndex < 0) next.tabIndex = -1;
    next.focus();
    say(["%s entfernt.", result.name]);
  }));
  section.appendChild(d);
  byId("kfa-results").appendChild(section);
  view.shown.push({ result, node: section });
}

// What belongs to all the files together: one CSV of them, and Geiger and
// Marsden beside their lines.
function refreshClass() {
  const any = view.shown.some((s) => !s.result.refused);
  byId("kfa-all").hidden = !any;
  view.root.classList.toggle("kfa-has-sheets", any);
  const all = byId("kfa-all-buttons");
  all.textContent = "";
  if (any) csvButtons(all, t("kernflug-klasse"), answer(view.module._kfa_all_files_csv(view.classFiles)));
  refreshGeigerMarsden(any);
}

function refreshGeigerMarsden(any) {
  const body = byId("kfa-gm-body");
  byId("kfa-gm").hidden = !any;
  body.textContent = "";
  view.geigerMarsden = null;
  if (!any) return;
  const silver = byId("kfa-foil").value === "silber";
  const gm = answer(view.module._kfa_geiger_marsden(view.classFiles, silver ? 1 : 0));
  view.geigerMarsden = gm;
  body.appendChild(notes(gm.notes));
  if (!gm.groups) return;
  gm.groups.forEach((group, g) => {
    const part = element("div", null, "kfa-gm-group kfa-sheet");
    if (g > 0) part.appendChild(sheetHead());
    part.appendChild(element("h3", group.heading));
    part.appendChild(table(t("Geiger und Marsden 1913 neben euren Linien: %s", group.heading), group.headings,
      group.rows, group.marked));
    part.appendChild(element("p", group.fit, "kfa-footnote"));
    part.appendChild(plot(group.svg, t("Geiger und Marsden 1913, %s: ihre Zählung neben Rutherfords Formel und "
      + "euren Linien mit ihren Fehlerbalken. Die Zahlen stehen in der Tabelle darüber.", group.heading)));
    const base = "geiger-marsden-" + (silver ? "silber" : "gold");
    if (g === gm.groups.length - 1) part.appendChild(downloads(base, gm, null));
    body.appendChild(part);
  });
}

function showTableII() {
  const tii = answer(view.module._kfa_table_ii(view.classFiles));
  const box = byId("kfa-table2-body");
  box.textContent = "";
  box.appendChild(element("p", tii.caption, "kfa-footnote"));
  box.appendChild(table(t("Geiger und Marsden 1913, Tabelle II"), tii.headings, tii.rows));
}

// ---- the page around it ----
// A notice opened from the view lies over it (in kernflug.html too), and
// its way back leads to the view again, to the link that opened it.
const NOTICE = /^#(barrierefreiheit|datenschutz)$/;
function showView() {
  const hash = location.hash, notice = NOTICE.test(hash);
  const wasShown = !view.besideProgram || document.body.classList.contains("kfa-shown");
  const backTo = notice ? null : view.noticeOpener;
  if (!notice) view.noticeOpener = null;
  else if (wasShown && !view.noticeOpener) view.noticeOpener = view.root.querySelector("a[href='" + hash + "']");
  if (view.besideProgram) {
    const on = hash === "#auswertung" || !!view.noticeOpener;
    document.body.classList.toggle("kfa-shown", on);
    document.querySelectorAll(".notice-page a.back").forEach((a) => {
      if (!a.dataset.program) a.dataset.program = a.textContent;
      a.textContent = view.noticeOpener ? t("Zurück zur Auswertung") : a.dataset.program;
    });
    if (on && !wasShown) {
      listSlots();
      byId("kfa-title").focus();
    } else if (!on && wasShown) {
      // Back to the program: the focus where the view was opened.
      const link = byId("to-auswertung");
      if (link) link.focus({ preventScroll: true });
    }
  }
  if (backTo) backTo.focus();
}

function start() {
  const language = pageLanguage();
  view.root.lang = language;
  if (language !== "de") {
    translateElement(view.root, (german) => lookUp(german));
    for (const option of byId("kfa-foil").options) option.textContent = lookUp(option.textContent);
    if (!view.besideProgram) document.title = lookUp(document.title);
  }
  if (!view.besideProgram) document.documentElement.lang = language;

  // Keys in the view are the view's: the program behind it never gets them.
  if (view.besideProgram)
    window.addEventListener("keydown", (ev) => {
      if (document.body.classList.contains("kfa-shown")) ev.stopPropagation();
    }, true);
  document.addEventListener("click", (ev) => {
    const back = ev.target.closest && ev.target.closest(".notice-page a.back");
    if (!back || !view.besideProgram || !view.noticeOpener) return;
    ev.preventDefault();
    location.hash = "#auswertung";
  });
  byId("kfa-files").addEventListener("change", (ev) => {
    evaluate(Array.from(ev.target.files, fromFile));
    ev.target.value = "";
  });
  view.root.addEventListener("dragover", (ev) => { ev.preventDefault(); view.root.classList.add("kfa-dragging"); });
  view.root.addEventListener("dragleave", () => view.root.classList.remove("kfa-dragging"));
  view.root.addEventListener("drop", (ev) => {
    ev.preventDefault();
    view.root.classList.remove("kfa-dragging");
    evaluate(Array.from(ev.dataTransfer.files, fromFile));
  });
  byId("kfa-print").addEventListener("click", () => window.print());
  byId("kfa-foil").addEventListener("change", () => refreshGeigerMarsden(true));
  window.addEventListener("hashchange", showView);
  // The program may have saved in another tab meanwhile.
  document.addEventListener("visibilitychange", () => {
    if (!document.hidden && (!view.besideProgram || location.hash === "#auswertung")) listSlots();
  });
  // From a file:// address only the one-file page runs the program.
  const toProgram = byId("kfa-to-program");
  if (!view.besideProgram && location.protocol === "file:" && toProgram.getAttribute("href") === "index.html")
    toProgram.href = "kernflug.html";

  window.kfAuswertungTest = {
    busy: () => !view.module || view.busy || view.queue.length > 0,
    results: () => view.shown.map((s) => s.result),
    geigerMarsden: () => view.geigerMarsden,
    allFilesCsv: () => answer(view.module._kfa_all_files_csv(view.classFiles)),
    png: (svg, done) => {
      pngOf(svg).then((b) => {
        const r = new FileReader();
        r.onload = () => done(r.result);
        r.readAsDataURL(b);
      }, () => done(null));
    },
  };

  if (typeof WebAssembly !== "object" || typeof window.KernflugAuswertung !== "function") {
    say(typeof WebAssembly !== "object"
      ? ["Dieser Browser kann kein WebAssembly ausführen. Die Auswertung braucht einen aktuellen Browser."]
      : ["Die Auswertung konnte nicht geladen werden (kernflug-auswertung.js fehlt)."]);
    return;
  }
  say(["Die Auswertung startet …"]);
  window.KernflugAuswertung({
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => say(["Die Auswertung ist abgebrochen. Bitte die Seite neu laden."]),
  }).then((m) => {
    view.module = m;
    view.classFiles = withString(language, (p) => m._kfa_create(p));
    say(null);
    showTableII();
    if (!view.besideProgram || location.hash === "#auswertung") listSlots();
    pump();
  });
  if (view.besideProgram) showView();
}

if (view.root) start();
