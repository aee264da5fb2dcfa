// How the mirror reads the program's description: run with node --test.
import { test } from "node:test";
import assert from "node:assert/strict";

import { changes, choiceStates, dialogSpeech, joinedLines, labelled, ownTexts, rowOfField }
  from "../../backends/web/screen_reading.js";

const STATUS = [["Teilchen", "α-Teilchen"], ["Atomkern", "Gold"], ["Ansicht", "oben"],
  ["Geschwindigkeit vx", "50 %"], ["kinetische Energie E", "9,5 MeV"], ["Verzögerung/Delay d", "0"],
  ["Stoßparameter p", "25 fm"], ["Maximalgeschw. vmax", "3,0E7 m/s"], ["Linien (max. 50), nächste Linie", "1"]];

const button = (id, label, rect, note = "") => ({ id, label, rect, note });

// The particle dialog as the program describes it.
const PARTIKEL = {
  status: STATUS, dialogOpen: true, dialogNumber: 4, dialogTitle: "Partikel",
  dialogTexts: ["Bitte wählen Sie:", "Ladung in e: -1", "Ladung in e:  2", "urspr. Teilchen: α-Teilchen",
    "momentanes Teil: α-Teilchen", "Ordnungszahl:29", "Ordnungszahl:79", "momentaner Kern: Gold"],
  buttons: [button(10, "Okay", [180, 331, 254, 350]), button(11, "Abbruch", [333, 331, 407, 350]),
    button(1, "Elektron", [178, 109, 252, 128], "Ladung in e: -1"),
    button(2, "α-Teil.", [178, 134, 252, 153], "Ladung in e:  2"),
    button(3, "Kupfer", [178, 195, 252, 214], "Ordnungszahl:29"),
    button(6, "Gold", [178, 220, 252, 239], "Ordnungszahl:79")],
};

test("a label and its value read as a sentence writes them", () => {
  for (const [shown, said] of [["Ordnungszahl:29", "Ordnungszahl: 29"], ["jetzt : oben", "jetzt: oben"],
    ["Ladung in e:  2", "Ladung in e: 2"], ["beachten:", "beachten:"], ["Datei 1", "Datei 1"]])
    assert.equal(labelled(shown), said);
});

test("lines join into one text: hyphenated words whole, pairs apart", () => {
  assert.equal(joinedLines(["Bitte auswählen und neuen Wert einge-", "ben, aber folgende Grenzwerte beachten:"]),
    "Bitte auswählen und neuen Wert eingeben, aber folgende Grenzwerte beachten:");
  assert.equal(joinedLines(["vorher: oben", "jetzt : schräg"]), "vorher: oben, jetzt: schräg");
  // A hyphen before a capital stays: it is no broken word.
  assert.equal(joinedLines(["α-", "Teilchen"]), "α- Teilchen");
});

test("a button's note is read with the button, not again as the dialog's text", () => {
  assert.deepEqual(ownTexts(PARTIKEL),
    ["Bitte wählen Sie:", "urspr. Teilchen: α-Teilchen", "momentanes Teil: α-Teilchen", "momentaner Kern: Gold"]);
  assert.equal(dialogSpeech(PARTIKEL), "Partikel: Bitte wählen Sie: urspr. Teilchen: α-Teilchen, " +
    "momentanes Teil: α-Teilchen, momentaner Kern: Gold");
  // The same note twice (the slot chooser's "unbenutzt") is two buttons' notes.
  const slots = { dialogOpen: true, dialogTitle: "Sichern", dialogTexts: ["Wählen Sie eine Datei aus...", "unbenutzt", "unbenutzt"],
    buttons: [button(1, "Datei 1", [0, 0, 9, 9], "unbenutzt"), button(2, "Datei 2", [0, 20, 9, 29], "unbenutzt")] };
  assert.equal(dialogSpeech(slots), "Sichern: Wählen Sie eine Datei aus...");
  assert.deepEqual(ownTexts({ ...PARTIKEL, dialogOpen: false }), []);
});

test("the choice a dialog shows as made, in each group of buttons", () => {
  assert.deepEqual(choiceStates(PARTIKEL), { 1: false, 2: true, 3: false, 6: true });
  // The dialog's later line wins over the status panel and the earlier line.
  const copper = { ...PARTIKEL, dialogTexts: PARTIKEL.dialogTexts.map((x) => x === "momentaner Kern: Gold" ? "momentaner Kern: Kupfer" : x) };
  assert.deepEqual(choiceStates(copper), { 1: false, 2: true, 3: true, 6: false });
  const view = { status: STATUS, dialogOpen: true, dialogTexts: ["vorher: oben", "jetzt : schräg"],
    buttons: [button(10, "Okay", [178, 139, 252, 158]), button(11, "Abbruch", [255, 139, 329, 158]),
      button(1, "von oben", [178, 90, 252, 109]), button(2, "schräg", [255, 90, 329, 109])] };
  assert.deepEqual(choiceStates(view), { 1: false, 2: true });
  // Nothing to choose: Faktoren's buttons name no value.
  const factors = { status: STATUS, dialogOpen: true, dialogTexts: [],
    buttons: [button(11, "vx", [178, 80, 252, 99]), button(12, "Ekin", [178, 105, 252, 124])] };
  assert.deepEqual(choiceStates(factors), {});
});

test("what a press changed: status rows and the open dialog's new pairs", () => {
  const after = { ...PARTIKEL, dialogTexts: PARTIKEL.dialogTexts.map((x) => x.replace("momentanes Teil: α-Teilchen", "momentanes Teil: Elektron")) };
  assert.deepEqual(changes(PARTIKEL, after), ["momentanes Teil: Elektron"]);
  const entered = { ...PARTIKEL, dialogOpen: false, status: STATUS.map((r) => r[0] === "kinetische Energie E" ? [r[0], "5,5 MeV"] : r) };
  assert.deepEqual(changes(PARTIKEL, entered), ["kinetische Energie E: 5,5 MeV"]);
  assert.deepEqual(changes(null, PARTIKEL), []);
  // Another dialog's texts are no change.
  assert.deepEqual(changes(PARTIKEL, { ...after, dialogNumber: 5 }), []);
});

test("the status row a field edits", () => {
  for (const [field, row] of [["vx in %", "Geschwindigkeit vx"], ["E in MeV", "kinetische Energie E"],
    ["delay", "Verzögerung/Delay d"], ["p in fm", "Stoßparameter p"]])
    assert.equal(rowOfField(STATUS, field)[0], row, field);
  assert.equal(rowOfField(STATUS, "Kernflug"), null);
  const english = [["Velocity vx", "50 %"], ["Kinetic energy E", "9.5 MeV"], ["Delay per step d", "0"], ["Impact parameter p", "25 fm"]];
  assert.equal(rowOfField(english, "E in MeV")[0], "Kinetic energy E");
});
