import assert from "node:assert/strict";
import { test } from "node:test";

import { chooseLanguage, fill, languages, lookUp, untranslated } from "../../backends/web/texts.js";

test("the languages are German and those with a table, German first", () => {
  assert.deepEqual(languages(), ["de", "en", "fr"]);
});

test("the language: asked for, else remembered, else the browser's, else German", () => {
  const cases = [
    // asked, remembered, browser, language, remember
    ["en", "fr", "fr-FR", "en", true],
    ["es", "fr", "en-US", "fr", false],  // asked for one the page lacks
    [null, "EN", "fr", "en", false],
    [null, null, "fr-CA", "fr", false],
    [null, null, "es-ES", "de", false],
    ["", undefined, undefined, "de", false],
    ["de", "en", "en", "de", true],
  ];
  for (const [asked, remembered, browser, language, remember] of cases) {
    assert.deepEqual(chooseLanguage(asked, remembered, browser), { language, remember },
      `${asked}, ${remembered}, ${browser}`);
  }
});

test("a text in its language, the German key where a table lacks it", () => {
  assert.equal(lookUp("Laden", "en"), "Load");
  assert.equal(lookUp("Laden", "de"), "Laden");
  assert.deepEqual(untranslated(), []);  // German needs no table
  assert.equal(lookUp("Sichern", "fr"), "Sichern");
  assert.deepEqual(untranslated(), ["Sichern"]);
});

test("placeholders are filled in order, each once", () => {
  assert.equal(fill(lookUp("Linie %s von %s", "en"), [3, 50]), "Line 3 of 50");
  assert.equal(fill("%s %s", ["%s", 1]), "%s 1");
});
