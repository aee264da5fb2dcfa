// The screen's meaning as real elements over the canvas, for screen
// readers and the keyboard: the buttons that can be pressed now (a press
// is a click at the button's centre, so the program sees what a mouse
// does), the open dialog's texts, the entry field, the status panel, and
// live regions for what the program announces. Only the focus ring shows;
// the picture stays the program's own.
export const kfMirror = (function () {
  var SCREEN_W = 640, SCREEN_H = 480;
  var EVENT_MOVE = 1, EVENT_BUTTON = 2;
  var LEFT = 0, RIGHT = 1, DOWN = 4;
  var KEY_CODES = { Enter: 13, Escape: 27, Backspace: 8 };

  var byId = function (id) { return document.getElementById(id); };
  var canvas = byId("screen");
  var layer = byId("mirror");
  var statusList = byId("mirror-status");
  var dialogBox = byId("mirror-dialog");
  var dialogTitle = byId("mirror-dialog-title");
  var dialogTexts = byId("mirror-dialog-texts");
  var menu = byId("mirror-buttons");
  var field = null;
  var slider = null;
  var live = { polite: byId("live-polite"), assertive: byId("live-assertive") };

  // The mirror's own words, in the program's language: the German ones of
  // the page's elements are index.html's. "%s" is the name the program gives.
  var WORDS = {
    de: {
      screen: canvas.getAttribute("aria-label"),
      description: byId("screen-description").textContent,
      status: statusList.getAttribute("aria-label"),
      commands: menu.getAttribute("aria-label"),
      keys: byId("keys").getAttribute("aria-label"),
      field: "Neuer Wert %s, mit Eingabe bestätigen, mit Escape abbrechen",
      pick: "%s mit der Maus: mit den Pfeiltasten wählen, mit Eingabe übernehmen, mit Escape den alten Wert behalten",
    },
    en: {
      screen: "Kernflug's screen",
      description: "The picture shows a particle scattered by an atomic nucleus, with the buttons on the left and " +
        "the initial values below them. Buttons, dialogs, entry field and initial values are also here as text " +
        "and buttons: Tab goes from button to button, Enter or Space presses, Escape cancels a dialog.",
      status: "Initial values",
      commands: "Commands",
      keys: "Keyboard",
      field: "New value %s, confirm with Enter, cancel with Escape",
      pick: "%s with the mouse: choose with the arrow keys, take it with Enter, keep the old value with Escape",
    },
  };
  var words = WORDS.de;

  // The program's language, as it starts: the picture, the mirror and the
  // announcements speak it; the page's bar stays as it is.
  function speak(language) {
    words = WORDS[language] || WORDS.de;
    [canvas, byId("screen-description"), layer, live.polite, live.assertive, byId("keys")].forEach(function (el) {
      if (language === "de") el.removeAttribute("lang");
      else el.setAttribute("lang", language);
    });
    canvas.setAttribute("aria-label", words.screen);
    byId("screen-description").textContent = words.description;
    statusList.setAttribute("aria-label", words.status);
    menu.setAttribute("aria-label", words.commands);
    byId("keys").setAttribute("aria-label", words.keys);
  }

  var current = null;      // the last description
  var buttons = {};        // key "id label" -> element
  var pressed = null;      // the button pressed last, to come back to
  var menuPressed = null;  // the one pressed last outside a dialog
  var busy = false;        // a press is on its way to the program
  // Whether the mirror is what is being used: the focus follows the
  // program only then, never away from a mouse, a finger or the bar.
  var inUse = false;

  function input() { return Module.kfInput; }

  function place(el, rect) {
    el.style.left = (100 * rect[0] / SCREEN_W) + "%";
    el.style.top = (100 * rect[1] / SCREEN_H) + "%";
    el.style.width = (100 * (rect[2] - rect[0] + 1) / SCREEN_W) + "%";
    el.style.height = (100 * (rect[3] - rect[1] + 1) / SCREEN_H) + "%";
  }

  // The layer lies exactly on the canvas, whatever size the page gives it.
  function follow() {
    layer.hidden = canvas.hidden;
    layer.style.left = canvas.offsetLeft + "px";
    layer.style.top = canvas.offsetTop + "px";
    layer.style.width = canvas.offsetWidth + "px";
    layer.style.height = canvas.offsetHeight + "px";
  }

  function press(id) {
    if (busy || !current) return;
    var b = current.buttons.filter(function (x) { return x.id === id; })[0];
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
    var key = b.id + " " + b.label;
    var el = buttons[key];
    if (!el) {
      el = document.createElement("button");
      el.type = "button";
      el.className = "mirror-button";
      var name = document.createElement("span");
      name.className = "visually-hidden";
      name.textContent = b.label;
      el.appendChild(name);
      // What the dialog writes beside the button describes it; hidden
      // inside it, so that it is not part of its name.
      var note = document.createElement("span");
      note.id = "mirror-note-" + b.id;
      note.className = "visually-hidden";
      note.setAttribute("aria-hidden", "true");
      el.appendChild(note);
      el.addEventListener("click", function () { press(b.id); });
      el.dataset.id = b.id;
    }
    var noteSpan = el.lastChild;
    noteSpan.textContent = b.note;
    if (b.note) el.setAttribute("aria-describedby", noteSpan.id);
    else el.removeAttribute("aria-describedby");
    place(el, b.rect);
    return el;
  }

  function showButtons(d) {
    var next = {};
    var parent = d.dialogOpen ? dialogBox : menu;
    var order = inReadingOrder(d.buttons);
    order.forEach(function (b) {
      var el = buttonFor(b);
      next[b.id + " " + b.label] = el;
      parent.appendChild(el);  // moves it into place, in order
    });
    Object.keys(buttons).forEach(function (k) { if (!next[k]) buttons[k].remove(); });
    buttons = next;
    return order;
  }

  // Only what changed is touched, so a screen reader reading the list is
  // not thrown back to its start at every key.
  function fill(parent, tag, texts) {
    while (parent.children.length > texts.length) parent.lastChild.remove();
    texts.forEach(function (t, i) {
      var el = parent.children[i];
      if (!el) { el = document.createElement(tag); parent.appendChild(el); }
      if (el.textContent !== t) el.textContent = t;
    });
  }

  function showStatus(d) {
    fill(statusList, "li", d.status.map(function (row) { return row[1] ? row[0] + ": " + row[1] : row[0]; }));
  }

  function showDialog(d) {
    dialogBox.hidden = !d.dialogOpen;
    var title = d.dialogOpen ? d.dialogTitle : "";
    if (dialogTitle.textContent !== title) dialogTitle.textContent = title;
    fill(dialogTexts, "p", d.dialogOpen ? d.dialogTexts : []);
  }

  function showField(d) {
    if (!d.field.open) {
      if (field) { field.remove(); field = null; }
      return;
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
    }
    field.setAttribute("aria-label", words.field.replace("%s", d.field.label));
    field.value = d.field.text;
    place(field, d.field.rect);
  }

  // A value picked with the pointer: the slider moves it, Enter is the
  // left button that takes the value, Escape the right one that keeps the old.
  function showPick(d) {
    var pick = d.pick;
    if (!pick.open) {
      if (slider) { slider.remove(); slider = null; }
      return;
    }
    if (!slider) {
      slider = document.createElement("input");
      slider.type = "range";
      slider.id = "mirror-pick";
      slider.className = "mirror-field";
      slider.step = "1";
      slider.addEventListener("input", function () {
        var p = current.pick;
        input().push([EVENT_MOVE, p.origin + Number(slider.value), p.row[1], 0]);
      });
      slider.addEventListener("keydown", function (ev) {
        if (ev.key !== "Enter" && ev.key !== "Escape") return;
        ev.preventDefault();
        var p = current.pick;
        click(p.origin + Number(slider.value), p.row[1], ev.key === "Enter" ? LEFT : RIGHT);
      });
      layer.appendChild(slider);
    }
    slider.min = String(pick.row[0] - pick.origin);
    slider.max = String(pick.row[2] - pick.origin);
    slider.value = String(pick.value);
    slider.setAttribute("aria-label", words.pick.replace("%s", pick.label));
    place(slider, [pick.row[0], pick.row[1] - 8, pick.row[2], pick.row[3] + 2]);
  }

  // The field's keys are the program's: it shows in the picture what it
  // takes, and the field shows what the program has.
  function fieldKey(ev) {
    if (ev.ctrlKey || ev.metaKey || ev.altKey) return;
    var code = KEY_CODES[ev.key];
    if (code === undefined) {
      var chars = Array.from(ev.key);
      if (chars.length !== 1) return;
      code = chars[0].codePointAt(0);
    }
    ev.preventDefault();
    input().pushKey(code);
  }

  // On-screen keyboards and input methods send text, not keys.
  function fieldText() {
    Array.from(field.value.slice(current ? current.field.text.length : 0)).forEach(function (ch) {
      input().pushKey(ch.codePointAt(0));
    });
    field.value = current ? current.field.text : "";
  }

  // The dialog's lines as one text to be read: a word the screen breaks
  // with a hyphen is whole again.
  function joinedLines(lines) {
    return lines.reduce(function (all, line) {
      if (/[a-zäöüß]-$/.test(all) && /^[a-zäöüß]/.test(line)) return all.slice(0, -1) + line;
      return all ? all + " " + line : line;
    }, "");
  }

  function focusInMirror() {
    var a = document.activeElement;
    return layer.contains(a) || (inUse && (!a || a === document.body));
  }

  function describe(d) {
    var hadFocus = focusInMirror();
    var previous = current;
    current = d;
    busy = false;
    follow();
    showStatus(d);
    showDialog(d);
    var order = showButtons(d);
    showField(d);
    showPick(d);

    var opened = d.dialogOpen && (!previous || previous.dialogNumber !== d.dialogNumber);
    if (opened) announce(d.dialogTitle + ": " + joinedLines(d.dialogTexts), false);
    if (!hadFocus) return;
    // The program has ended: the page's own way on gets the focus once it shows.
    if (canvas.hidden) { setTimeout(function () { byId("restart").focus({ preventScroll: true }); }, 0); return; }
    if (d.field.open) { field.focus({ preventScroll: true }); return; }
    if (d.pick.open) { if (document.activeElement !== slider) slider.focus({ preventScroll: true }); return; }
    // Into a new dialog at its first button (at the one pressed, when the
    // same dialog comes back); back from the last one to the menu button
    // that opened it; else where it was.
    var target = null;
    var find = function (was) {
      return was && order.filter(function (b) { return b.id === was.id && b.label === was.label; })[0];
    };
    if (opened) target = find(pressed) || order[0];
    if (!target && !d.dialogOpen && previous && previous.dialogOpen) target = find(menuPressed);
    if (!target) target = find(pressed);
    if (target && document.activeElement !== buttons[target.id + " " + target.label])
      buttons[target.id + " " + target.label].focus({ preventScroll: true });
  }

  // A new paragraph each time, the oldest taken away: a screen reader
  // reads what is added, and repeats a text that comes again.
  function announce(text, assertive) {
    var region = assertive ? live.assertive : live.polite;
    var p = document.createElement("p");
    p.textContent = text;
    region.appendChild(p);
    while (region.childNodes.length > 3) region.removeChild(region.firstChild);
  }

  document.addEventListener("keydown", function (ev) {
    if (ev.key !== "Escape" || !current || current.field.open || current.pick.open || !current.cancelButton) return;
    var t = ev.target;
    if (t && t !== document.body && !layer.contains(t)) return;
    ev.preventDefault();
    press(current.cancelButton);
  });

  canvas.addEventListener("pointerdown", function () { inUse = false; });
  if (typeof ResizeObserver === "function") new ResizeObserver(follow).observe(canvas);
  window.addEventListener("resize", follow);

  return {
    speak: speak,
    describe: describe,
    announce: announce,
    // For the tests: what the mirror was told last.
    current: function () { return current; },
  };
})();

// The module tells the mirror what the program shows (web_main.cpp, screen_mirror.cpp).
globalThis.kfMirror = kfMirror;
