// A module hook for the unit tests. make_pages.py writes some modules only
// while it makes the pages (page_texts.js, from the .po files); an import of
// one of them from backends/web that the source tree does not have is
// answered from tests/js/made/, a stand-in of the same shape whose contents
// the tests know.
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";

const PAGE = new URL("../../backends/web/", import.meta.url).href;
const MADE = new URL("./made/", import.meta.url);

export async function resolve(specifier, context, nextResolve) {
  if (context.parentURL?.startsWith(PAGE) && specifier.startsWith("./")) {
    const wanted = new URL(specifier, context.parentURL);
    const standIn = new URL(specifier.slice(2), MADE);
    if (!existsSync(fileURLToPath(wanted)) && existsSync(fileURLToPath(standIn))) {
      return { url: standIn.href, shortCircuit: true };
    }
  }
  return nextResolve(specifier, context);
}
