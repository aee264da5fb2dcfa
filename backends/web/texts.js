// The page's texts in its language. German is the key and needs no table;
// every other language is a table made at build time from the page's .po
// files (page_texts.js), so a language the page speaks is exactly a
// language those files have.
import { TEXTS } from "./page_texts.js";

const REMEMBERED = "kernflug-sprache";

// The languages the page speaks, German first.
export function languages() {
  return ["de"].concat(Object.keys(TEXTS).filter((code) => code !== "de").sort());
}

// The language for the page: ?lang= in the address (remembered for the next
// visit), else the remembered choice, else the browser's language; German
// where none of them has a table. `asked` and `browser` may be anything a
// user or a browser hands over.
export function chooseLanguage(asked, remembered, browser, known = languages()) {
  if (asked && known.includes(asked)) return { language: asked, remember: true };
  const code = String(remembered || browser || "de").toLowerCase().split("-")[0];
  return { language: known.includes(code) ? code : "de", remember: false };
}

let chosen = null;
const missing = [];

// The page's language, decided once per page.
export function pageLanguage() {
  if (chosen) return chosen;
  let remembered = null;
  try { remembered = localStorage.getItem(REMEMBERED); } catch { /* storage not allowed */ }
  const asked = new URLSearchParams(location.search).get("lang");
  const choice = chooseLanguage(asked, remembered, navigator.language);
  if (choice.remember) {
    try { localStorage.setItem(REMEMBERED, choice.language); } catch { /* storage not allowed */ }
  }
  chosen = choice.language;
  return chosen;
}

// A text by its German key, in `language`; the key itself where the table
// lacks it (and, for the tests, the key noted).
export function lookUp(german, language = pageLanguage()) {
  const table = TEXTS[language];
  if (!table) return german;
  if (Object.prototype.hasOwnProperty.call(table, german)) return table[german];
  if (!missing.includes(german)) missing.push(german);
  return german;
}

// The sentence for a key, its "%s" filled with `values` in order.
export function t(german, ...values) {
  return fill(lookUp(german), values);
}

export function fill(sentence, values) {
  let i = 0;
  return sentence.replace(/%s/g, () => String(values[i++]));
}

// The keys looked up without a translation so far.
export function untranslated() {
  return missing.slice();
}
