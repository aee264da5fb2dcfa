// ESLint for the page's JavaScript (CTest js.lint: no warnings allowed).
//
// It lints every script of backends/web and the unit tests in tests/js:
// the ES modules (those with an import or export; make_pages.py bundles
// exactly those) as modules, the others (the service worker, which a
// browser loads as a classic script) as scripts, by the same rules.
import { readdirSync, readFileSync } from "node:fs";
import js from "@eslint/js";
import globals from "globals";

const PAGE = "backends/web";
const MODULE_SYNTAX = /^\s*(import|export)\b/m;
const classicScripts = readdirSync(new URL(`${PAGE}/`, import.meta.url))
  .filter((name) => name.endsWith(".js"))
  .filter((name) => !MODULE_SYNTAX.test(readFileSync(new URL(`${PAGE}/${name}`, import.meta.url), "utf8")))
  .map((name) => `${PAGE}/${name}`);

export default [
  { ignores: ["build/**", "node_modules/**"] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: "error" },
    languageOptions: { ecmaVersion: 2022, sourceType: "module" },
    rules: {
      eqeqeq: ["error", "always"],
      // A storage the browser refuses, or an abort of what already ended,
      // is often nothing to handle.
      "no-empty": ["error", { allowEmptyCatch: true }],
      "no-unused-vars": ["error", { argsIgnorePattern: "^_", caughtErrors: "none" }],
      // Block-scoped names only, constant where never assigned again.
      "no-var": "error",
      "prefer-const": "error",
    },
  },
  {
    // Module is emscripten's object for the program's WebAssembly, which
    // the page sets up before kernflug.js loads.
    files: [`${PAGE}/**/*.js`],
    languageOptions: { globals: { ...globals.browser, Module: "writable" } },
  },
  {
    files: classicScripts,
    languageOptions: { sourceType: "script" },
  },
  {
    // The beam's workers and the service worker run outside a window.
    files: [`${PAGE}/*worker*.js`, `${PAGE}/sw.js`],
    languageOptions: { globals: { ...globals.worker, ...globals.serviceworker } },
  },
  {
    files: ["tests/js/**/*.mjs", "eslint.config.js"],
    languageOptions: { globals: { ...globals.node } },
  },
];
