// The screen's meaning as real elements over the canvas, for screen
// readers and the keyboard: the buttons that can be pressed now (a press
// is a click at the button's centre, so the program sees what a mouse
// does), the open dialog's texts, the entry field, the status panel, and
// live regions for what the program announces. Only the focus ring shows;
// the picture stays the program's own.
import { t } from "./texts.js";
import { changes, choiceStates, dialogSpeech, dialogText, labelled, ownTexts, rowOfField } from "./screen_reading.js";

export const kfMirror = (function () {
  const SCREEN_W = 640, SCREEN_H = 480;
  const EVENT_MOVE = 1, EVENT_BUTTON = 2;
  const LEFT = 0, RIGHT = 1, DOWN = 4;
  const KEY_CODES = { Enter: 13, Escape: 27, Backspace: 8 };

  const byId = function (id) { return document.getElementById(id); };
  const canvas = byId("screen");
  const layer = byId("mirror");
  const statusList = byId("mirror-status");
  const dialogBox = byId("mirror-dialog");
  const dialogTitle = byId("mirror-dialog-title");
  const dialogTexts = byId("mirror-dialog-texts");
  const menu = byId("mirror-buttons");
  let field = null;
  let slider = null;
  const live = { polite: byId("live-polite"), assertive: byId("live-assertive") };

  let current = null;      // the last description
  // By title: what a dialog said when it opened last. A dialog the program
  // draws again, with the same text, right after a pick is titled by the
  // button last pressed ("p (Maus)"), but it is the one that was open
  // ("Faktoren"): shownDialog keeps that one's title and text.
  const saidLast = {};
  let shownDialog = null;  // {title, text} of the dialog open last

  function titleOf(d) {
    return shownDialog && shownDialog.text === dialogText(d) ? shownDialog.title : d.dialogTitle;
  }
  let previousDialog = null;  // the last description with a dialog's buttons
  let logged = [];          // what the text view's log shows, newest first
  const LOG_LINES = 60;     // more than a file's lines
  let lingering = [];       // controls that went while they had the focus, kept until it moves
  let entryBefore = null;  // the description before the entry fieldLast ended, until it is judged
  let fieldLast = null;    // the entry the field's Enter or Escape ended: {key, text, label}
  // The same as visible text beside the picture, for low vision (index.html's #textview).
  const textView = {
    status: byId("textview-status"), dialog: byId("textview-dialog"), title: byId("textview-dialog-title"),
    text: byId("textview-dialog-text"), buttons: byId("textview-dialog-buttons"), log: byId("textview-log"),
  };
  let buttons = {};        // key "id label" -> element
  let pressed = null;      // the button pressed last, to come back to
  let menuPressed = null;  // the one pressed last outside a dialog
  let busy = false;        // a press is on its way to the program
  // Whether the mirror is what is being used: the focus follows the
  // program only then, never away from a mouse, a finger or the bar.
  let inUse = false;

  function input() { return Module.kfInput; }

  function place(el, rect) {
    el.style.left = (100 * rect[0] / SCREEN_W) + "%";
    el.style.top = (100 * rect[1] / SCREEN_H) + "%";
    el.style.width = (100 * (rect[2] - rect[0] + 1) / SCREEN_W) + "%";
    el.style.height = (100 * (rect[3] - rect[1] + 1) / SCREEN_H) + "%";
  }

  // The layer lies exactly on the canvas, whatever size the page gives it
  // (to the fraction of a pixel: a centred picture may start at half one,
  // which offsetLeft would round).
  function follow() {
    layer.hidden = canvas.hidden;
    const box = canvas.getBoundingClientRect(), stage = byId("stage").getBoundingClientRect();
    layer.style.left = (box.left - stage.left) + "px";
    layer.style.top = (box.top - stage.top) + "px";
    layer.style.width = box.width + "px";
    layer.style.height = box.height + "px";
  }

  function press(id) {
    if (busy || !current) return;
    const b = current.buttons.filter(function (x) { return x.id === id; })[0];
    if (!b) return;
    busy = true;
    inUse = true;
    pressed = b;
    if (!current.dialogOpen) menuPressed = b;
    click((b.rect[0] + b.rect[2]) >> 1, (b.rect[1] + b.rect[3]) >> 1, LEFT);
  }

  function click(x, y, button) {
    input().push([EVENT_MOVE, x, y, 0]);
    input().push([EVENT_BUTTON, x, y, button | DOWN]);
    input().push([EVENT_BUTTON, x, y, button]);
  }

  // Top to bottom, then left to right: the order the eye reads the screen.
  function inReadingOrder(list) {
    return list.slice().sort(function (a, b) { return a.rect[1] - b.rect[1] || a.rect[0] - b.rect[0]; });
  }

  function buttonFor(b) {
    const key = b.id + " " + b.label;
    let el = buttons[key];
    if (!el) {
      el = document.createElement("button");
      el.type = "button";
      el.className = "mirror-button";
      const name = document.createElement("span");
      name.className = "visually-hidden";
      name.textContent = b.label;
      el.appendChild(name);
      // What the dialog writes beside the button describes it; hidden
      // inside it, so that it is not part of its name.
      const note = document.createElement("span");
      note.id = "mirror-note-" + b.id;
      note.className = "visually-hidden";
      note.setAttribute("aria-hidden", "true");
      el.appendChild(note);
      el.addEventListener("click", function () { press(b.id); });
      el.dataset.id = b.id;
    }
    const noteSpan = el.lastChild;
    noteSpan.textContent = b.note;
    if (b.note) el.setAttribute("aria-describedby", noteSpan.id);
    else el.removeAttribute("aria-describedby");
    place(el, b.rect);
    return el;
  }

  // Each button in its place, in order; one that is already there stays,
  // so that the focus on it is kept. Those no longer on the screen are
  // handed back, to be taken away once the focus has left them.
  function showButtons(d) {
    const next = {};
    const parent = d.dialogOpen ? dialogBox : menu;
    const order = inReadingOrder(d.buttons);
    const chosen = choiceStates(d);
    let anchor = d.dialogOpen ? dialogTexts.nextSibling : parent.firstChild;
    order.forEach(function (b) {
      const el = buttonFor(b);
      next[b.id + " " + b.label] = el;
      if (b.id in chosen) el.setAttribute("aria-pressed", String(chosen[b.id]));
      else el.removeAttribute("aria-pressed");
      if (el !== anchor) parent.insertBefore(el, anchor);
      anchor = el.nextSibling;
    });
    const leaving = Object.keys(buttons).filter(function (k) { return !next[k]; }).map(function (k) { return buttons[k]; });
    buttons = next;
    return { order: order, leaving: leaving };
  }

  // Only what changed is touched, so a screen reader reading the list is
  // not thrown back to its start at every key.
  function fill(parent, tag, texts) {
    while (parent.children.length > texts.length) parent.lastChild.remove();
    texts.forEach(function (text, i) {
      let el = parent.children[i];
      if (!el) { el = document.createElement(tag); parent.appendChild(el); }
      if (el.textContent !== text) el.textContent = text;
    });
  }

  function statusLines(d) {
    return d.status.map(function (row) { return row[1] ? row[0] + ": " + row[1] : row[0]; });
  }

  function showStatus(d) {
    fill(statusList, "li", statusLines(d));
    fill(textView.status, "li", statusLines(d));
  }

  // The dialog's own texts; a button's description is read with the button.
  function showDialog(d) {
    if (d.dialogOpen) dialogBox.hidden = false;
    const title = d.dialogOpen ? titleOf(d) : "";
    if (dialogTitle.textContent !== title) dialogTitle.textContent = title;
    fill(dialogTexts, "p", ownTexts(d).map(labelled));
    textView.dialog.hidden = !d.dialogOpen;
    if (textView.title.textContent !== title) textView.title.textContent = title;
    const text = d.dialogOpen ? dialogText(d) : "";
    if (textView.text.textContent !== text) textView.text.textContent = text;
    const chosen = choiceStates(d);
    fill(textView.buttons, "li", d.dialogOpen ? inReadingOrder(d.buttons).map(function (b) {
      const name = chosen[b.id] ? t("%s (gewählt)", b.label) : b.label;
      return b.note ? name + " \u2013 " + labelled(b.note) : name;
    }) : []);
  }

  function showField(d) {
    if (!d.field.open) {
      const gone = field;
      field = null;
      return gone;
    }
    if (!field) {
      field = document.createElement("input");
      field.type = "text";
      field.id = "mirror-field";
      field.className = "mirror-field";
      field.setAttribute("inputmode", "decimal");
      field.setAttribute("autocomplete", "off");
      field.setAttribute("enterkeyhint", "done");
      field.spellcheck = false;
      field.addEventListener("keydown", fieldKey);
      field.addEventListener("input", fieldText);
      layer.appendChild(field);
      fieldLast = null;
    }
    field.setAttribute("aria-label", t("Neuer Wert %s, mit Eingabe bestätigen, mit Escape abbrechen", d.field.label));
    field.value = d.field.text;
    place(field, d.field.rect);
    return null;
  }

  // A value picked with the pointer: the slider moves it, Enter is the
  // left button that takes the value, Escape the right one that keeps the old.
  function showPick(d) {
    const pick = d.pick;
    if (!pick.open) {
      const gone = slider;
      slider = null;
      return gone;
    }
    if (!slider) {
      slider = document.createElement("input");
      slider.type = "range";
      slider.id = "mirror-pick";
      slider.className = "mirror-field";
      slider.step = "1";
      slider.addEventListener("input", function () {
        const p = current.pick;
        input().push([EVENT_MOVE, p.origin + Number(slider.value), p.row[1], 0]);
      });
      slider.addEventListener("keydown", function (ev) {
        if (ev.key !== "Enter" && ev.key !== "Escape") return;
        ev.preventDefault();
        const p = current.pick;
        click(p.origin + Number(slider.value), p.row[1], ev.key === "Enter" ? LEFT : RIGHT);
      });
      layer.appendChild(slider);
    }
    slider.min = String(pick.row[0] - pick.origin);
    slider.max = String(pick.row[2] - pick.origin);
    slider.value = String(pick.value);
    slider.setAttribute("aria-label", t("%s mit der Maus: mit den Pfeiltasten wählen, mit Eingabe übernehmen, " +
                                        "mit Escape den alten Wert behalten", pick.label));
    place(slider, [pick.row[0], pick.row[1] - 8, pick.row[2], pick.row[3] + 2]);
    return null;
  }

  // The field's keys are the program's: it shows in the picture what it
  // takes, and the field shows what the program has.
  function fieldKey(ev) {
    if (ev.ctrlKey || ev.metaKey || ev.altKey) return;
    let code = KEY_CODES[ev.key];
    if (code === undefined) {
      const chars = Array.from(ev.key);
      if (chars.length !== 1) return;
      code = chars[0].codePointAt(0);
    }
    ev.preventDefault();
    if (ev.key === "Enter" || ev.key === "Escape") fieldLast = {
      key: ev.key, text: current.field.text, label: current.field.label, range: rangeOf(current.field.label),
    };
    input().pushKey(code);
  }

  // On-screen keyboards and input methods send text, not keys.
  function fieldText() {
    Array.from(field.value.slice(current ? current.field.text.length : 0)).forEach(function (ch) {
      input().pushKey(ch.codePointAt(0));
    });
    field.value = current ? current.field.text : "";
  }

  // What the dialog says is allowed for the field: the note of the button
  // that opened it ("Ekin" for "E in MeV").
  function rangeOf(fieldLabel) {
    const word = fieldLabel.split(" ")[0];
    const all = (previousDialog || { buttons: [] }).buttons.slice().sort(function (a, b) { return a.id - b.id; });
    const b = all.filter(function (x) { return x.note && x.label.split(" ")[0].startsWith(word); })[0];
    return b ? b.note : "";
  }

  function focusInMirror() {
    const a = document.activeElement;
    return layer.contains(a) || (inUse && (!a || a === document.body));
  }

  function focus(el) { if (el && document.activeElement !== el) el.focus({ preventScroll: true }); }

  // What a press or an entry did, said at once: a refused value with what
  // is allowed and what stays, a taken one or a choice by its new values.
  // An entry is judged once the program waits for the buttons again, with
  // the values it took in place.
  function feedback(previous, d) {
    if (fieldLast && !d.field.open && !entryBefore) entryBefore = previous;
    if (d.field.open || (entryBefore && !d.buttons.length)) return;
    const before = entryBefore || previous, entry = fieldLast;
    entryBefore = fieldLast = null;
    const changed = changes(before, d);
    const typed = entry && entry.key === "Enter" ? entry.text.trim() : "";
    if (typed && !changed.length) {
      const row = rowOfField(d.status, entry.label);
      const same = row && Number(typed.replace(",", ".")) === Number(row[1].split(" ")[0].replace(",", "."));
      if (!same) {
        announce(row ? t("%s nicht übernommen, erlaubt ist %s. Es bleibt %s.", typed, entry.range, row[1])
                     : t("%s nicht übernommen, erlaubt ist %s.", typed, entry.range), true);
        return;
      }
    }
    if (changed.length) announce(t("Jetzt: %s.", changed.join(", ")), false);
  }

  // The control that had the focus stays a moment after the focus left
  // it: a screen reader that finds the control it was on already gone
  // takes the new focus silently (Orca: "Notify: False").
  const RETIRED_MS = 1000;
  function retire(el) {
    el.tabIndex = -1;
    el.removeAttribute("aria-describedby");
    el.querySelectorAll("[id]").forEach(function (inner) { inner.removeAttribute("id"); });
    el.removeAttribute("id");
    setTimeout(function () { el.remove(); }, RETIRED_MS);
  }

  function describe(d) {
    const hadFocus = focusInMirror();
    const focusedBefore = layer.contains(document.activeElement) ? document.activeElement : null;
    const previous = current;
    if (d.buttons.length && d.dialogOpen) previousDialog = d;
    current = d;
    busy = false;
    follow();
    showStatus(d);
    showDialog(d);
    if (d.dialogOpen) shownDialog = { title: titleOf(d), text: dialogText(d) };
    const shown = showButtons(d);
    const order = shown.order;
    const leaving = shown.leaving.concat([showField(d), showPick(d)].filter(Boolean), lingering);
    lingering = [];
    const opened = d.dialogOpen && (!previous || previous.dialogNumber !== d.dialogNumber);
    try {
      if (opened) {
        // A dialog that comes back as it was is named, not read again.
        const title = titleOf(d), speech = dialogSpeech(d, title);
        say(saidLast[title] === speech ? title : speech, false);
        saidLast[title] = speech;
      } else if (previous && previous.dialogOpen) {
        feedback(previous, d);
      }
      if (!hadFocus) return;
      // The program has ended: the page's own way on gets the focus once it shows.
      if (canvas.hidden) {
        setTimeout(function () {
          byId("restart").focus({ preventScroll: true });
          lingering.forEach(function (el) { el.remove(); });
          lingering = [];
        }, 0);
        return;
      }
      if (d.field.open) { focus(field); return; }
      if (d.pick.open) { focus(slider); return; }
      // A field or a pick opened by a finger or the mouse: the picture is
      // theirs, the focus goes with it.
      if (!inUse) return;
      focus(targetOf(d, previous, order, opened));
    } finally {
      // Only now, with the focus on its new control, do the old ones go. A
      // field the program closed before it has buttons to offer again keeps
      // the focus, read-only, until then.
      leaving.forEach(function (el) {
        if (el.contains(document.activeElement)) {
          el.removeAttribute("id");
          el.readOnly = true;
          lingering.push(el);
        } else if (focusedBefore && el.contains(focusedBefore)) {
          retire(el);
        } else {
          el.remove();
        }
      });
      if (!d.dialogOpen && !dialogBox.contains(document.activeElement)) {
        if (focusedBefore && dialogBox.contains(focusedBefore)) {
          setTimeout(function () { if (!current.dialogOpen) dialogBox.hidden = true; }, RETIRED_MS);
        } else {
          dialogBox.hidden = true;
        }
      }
    }
  }

  // Into a new dialog at its first button (at its cancel, when it asks a
  // question of two answers; at the one pressed, when the same dialog
  // comes back); back from the last one to the menu button that opened it;
  // else where it was.
  function targetOf(d, previous, order, opened) {
    const find = function (was) {
      return was && order.filter(function (b) { return b.id === was.id && b.label === was.label; })[0];
    };
    let target = null;
    if (opened) {
      const question = order.length === 2 && d.cancelButton ? order.filter(function (b) { return b.id === d.cancelButton; })[0] : null;
      target = find(pressed) || question || order[0];
    }
    if (!target && !d.dialogOpen && previous && previous.dialogOpen) target = find(menuPressed);
    if (!target) target = find(pressed);
    return target ? buttons[target.id + " " + target.label] : null;
  }

  // A new paragraph each time, the oldest taken away: a screen reader
  // reads what is added, and repeats a text that comes again.
  function announce(text, assertive) {
    say(text, assertive);
    logged = [text].concat(logged).slice(0, LOG_LINES);
    fill(textView.log, "li", logged);
  }

  // What the program says of its own (kf_announce): a line's result, or
  // how a save or a load went. A line's result stays in the bar's box,
  // seen beside the picture at any size.
  const lastLine = byId("last-line-text");
  function fromProgram(text, assertive, lineResult) {
    announce(text, assertive);
    if (lineResult && lastLine.textContent !== text) lastLine.textContent = text;
  }

  function say(text, assertive) {
    const region = assertive ? live.assertive : live.polite;
    const p = document.createElement("p");
    p.textContent = text;
    region.appendChild(p);
    while (region.childNodes.length > 3) region.removeChild(region.firstChild);
  }

  document.addEventListener("keydown", function (ev) {
    // An Escape the field or the slider took is theirs, even when the
    // program has already gone back to its dialog.
    if (ev.key !== "Escape" || ev.defaultPrevented || !current || current.field.open || current.pick.open ||
        !current.cancelButton) return;
    const target = ev.target;
    if (target && target !== document.body && !layer.contains(target)) return;
    ev.preventDefault();
    press(current.cancelButton);
  });

  canvas.addEventListener("pointerdown", function () { inUse = false; });
  // The picture moves inside the stage when the stage changes its size (the
  // text view beside it shown or gone) without changing its own.
  if (typeof ResizeObserver === "function") {
    const watch = new ResizeObserver(follow);
    watch.observe(canvas);
    watch.observe(byId("stage"));
  }
  window.addEventListener("resize", follow);

  return {
    describe: describe,
    announce: fromProgram,
    // For the tests: what the mirror was told last.
    current: function () { return current; },
  };
})();

// The module tells the mirror what the program shows (web_main.cpp, screen_mirror.cpp).
globalThis.kfMirror = kfMirror;
