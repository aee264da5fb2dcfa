// How the mirror reads the program's description of the screen aloud and
// shows it as text: which of a dialog's texts are its own (and not a
// button's description), which choice a dialog has made, and what a press
// changed. Only the description goes in; no element, no page.

// "Ordnungszahl:29", "jetzt : oben": a label and its value as a sentence
// writes them, "Ordnungszahl: 29", "jetzt: oben".
export function labelled(text) {
  return text.replace(/\s*:\s*(?=\S)/g, ": ").replace(/\s+/g, " ").trim();
}

function isPair(text) { return /\S: \S/.test(labelled(text)); }

// The dialog's lines as one text: a word the screen breaks with a hyphen
// is whole again, and a line that is a label with its value ends with a
// comma, so that a voice pauses between two of them.
export function joinedLines(lines) {
  return lines.reduce(function (all, line, i) {
    line = labelled(line);
    if (!all) return line;
    if (/[a-zäöüß]-$/.test(all) && /^[a-zäöüß]/.test(line)) return all.slice(0, -1) + line;
    return all + (isPair(lines[i - 1]) && !/[.,:;!?]$/.test(all) ? ", " : " ") + line;
  }, "");
}

// The dialog's own texts: those that describe a button (its note) are
// read with the button, not again as text.
export function ownTexts(d) {
  if (!d.dialogOpen) return [];
  let notes = [];
  d.buttons.forEach(function (b) { if (b.note) notes = notes.concat(b.note.split(", ")); });
  return d.dialogTexts.filter(function (text) {
    const k = notes.indexOf(text);
    if (k < 0) return true;
    notes.splice(k, 1);
    return false;
  });
}

// The dialog's own texts as one, and as a screen reader hears it when it
// opens, with its title.
export function dialogText(d) { return joinedLines(ownTexts(d)); }

export function dialogSpeech(d, title) {
  const text = dialogText(d);
  title = title === undefined ? d.dialogTitle : title;
  return text ? title + ": " + text : title;
}

function touches(a, b) {
  const sameColumn = a.rect[0] === b.rect[0] && a.rect[2] === b.rect[2];
  const sameRow = a.rect[1] === b.rect[1] && a.rect[3] === b.rect[3];
  const gapY = Math.max(a.rect[1], b.rect[1]) - Math.min(a.rect[3], b.rect[3]);
  const gapX = Math.max(a.rect[0], b.rect[0]) - Math.min(a.rect[2], b.rect[2]);
  return (sameColumn && gapY <= 8) || (sameRow && gapX <= 8);
}

// Buttons side by side or stacked close together, as a dialog draws the
// ones to choose from.
function groupsOf(list) {
  const groups = [];
  list.forEach(function (b) {
    const joined = groups.filter(function (g) { return g.some(function (o) { return touches(o, b); }); });
    let merged = [b];
    joined.forEach(function (g) { merged = merged.concat(g); groups.splice(groups.indexOf(g), 1); });
    groups.push(merged);
  });
  return groups;
}

function plain(text) { return text.replace(/\.$/, "").trim().toLowerCase(); }

// Whether the button names the value: "Gold" for "Gold", the shortened
// "α-Teil." for "α-Teilchen", "von oben" for "oben".
function names(label, value) {
  const l = plain(label), v = plain(value);
  return l === v || (l.length >= 3 && v.startsWith(l)) || l.endsWith(" " + v);
}

// The choices an open dialog shows as made, by button id: true for the
// chosen one, false for the others of its group. The dialog's own
// "label: value" lines count (the later over the earlier, "jetzt" over
// "vorher"), then the status panel's first rows (particle, nucleus, view).
export function choiceStates(d) {
  const states = {};
  if (!d.dialogOpen) return states;
  const values = d.status.slice(0, 3).map(function (row) { return row[1]; });
  ownTexts(d).forEach(function (text) {
    const m = /: (.+)$/.exec(labelled(text));
    if (m) values.push(m[1]);
  });
  groupsOf(d.buttons).forEach(function (group) {
    if (group.length < 2) return;
    let chosen = null;
    values.forEach(function (v) {
      const hit = group.filter(function (b) { return names(b.label, v); })[0];
      if (hit) chosen = hit;
    });
    if (chosen) group.forEach(function (b) { states[b.id] = b === chosen; });
  });
  return states;
}

// What a press changed, as the program shows it: the status rows with
// their new values, and the dialog's new lines when it stayed open.
export function changes(before, after) {
  if (!before) return [];
  const out = [];
  after.status.forEach(function (row, i) {
    const was = before.status[i];
    if (was && was[0] === row[0] && was[1] !== row[1] && row[1]) out.push(row[0] + ": " + row[1]);
  });
  if (before.dialogOpen && after.dialogOpen && before.dialogNumber === after.dialogNumber) {
    const old = ownTexts(before);
    ownTexts(after).forEach(function (text) { if (old.indexOf(text) < 0 && isPair(text)) out.push(labelled(text)); });
  }
  return out;
}

// The status row a field edits, found by its label ("vx in %" edits
// "Geschwindigkeit vx", "Ekin" "kinetische Energie E", "delay"
// "Verzögerung/Delay d"): the row whose last word begins the field's.
export function rowOfField(status, fieldLabel) {
  const word = (fieldLabel.split(" ")[0] || "").toLowerCase();
  const rows = status.filter(function (row) {
    const last = row[0].split(/[\s/]/).pop().toLowerCase();
    return last && word.startsWith(last);
  });
  return rows.length === 1 ? rows[0] : null;
}
