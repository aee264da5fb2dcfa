// The evaluation view's status sentences and download names, and how a
// page's element becomes the key of its translation.
import { test } from "node:test";
import assert from "node:assert/strict";

import { startedSentence, doneSentence, fileBase } from "../../backends/web/auswertung_parts.js";
import { sentenceOf } from "../../backends/web/translate_dom.js";

test("what the status line says while and after files are evaluated", () => {
  const cases = [
    [startedSentence(1, "a.001"), ["Werte %s aus …", "a.001"]],
    [startedSentence(3, "a.001"), ["Werte %s Dateien aus …", 3]],
    [doneSentence({ files: 1, done: 1, refused: 0 }, "a.001"), ["Fertig: %s ausgewertet.", "a.001"]],
    [doneSentence({ files: 1, done: 1, refused: 1 }, "a.001"),
      ["Nicht ausgewertet: %s (siehe „Nicht ausgewertet“).", "a.001"]],
    [doneSentence({ files: 4, done: 4, refused: 0 }, "d"), ["Fertig: %s Dateien ausgewertet.", 4]],
    [doneSentence({ files: 4, done: 4, refused: 3 }, "d"),
      ["Fertig: %s von %s Dateien ausgewertet, die anderen siehe „Nicht ausgewertet“.", 1, 4]],
  ];
  for (const [got, want] of cases) assert.deepEqual(got, want);
});

test("a download's name keeps letters, digits, dots and dashes only", () => {
  assert.equal(fileBase("Kernflug.001"), "Kernflug.001");
  assert.equal(fileBase("Gruppe 3 (Müller).001"), "Gruppe_3_M_ller_.001");
  assert.equal(fileBase("../../etc/passwd"), ".._.._etc_passwd");
  assert.equal(fileBase(""), "datei");
});

test("an element's key: its text with %s for each element inside", () => {
  assert.equal(sentenceOf(["Name: ", null, " Klasse: ", null, "\n Datum: ", null, ""]),
    "Name: %s Klasse: %s Datum: %s");
  assert.equal(sentenceOf(["  \n ", null, "\n"]), "%s");
  assert.equal(sentenceOf(["Zum ", "", "Programm"]), "Zum Programm");
});
