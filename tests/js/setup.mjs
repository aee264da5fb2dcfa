// Loaded before the unit tests (node --import): page modules that import
// a module the build makes take a small stand-in from made/ instead.
import { register } from "node:module";

register("./made_modules.mjs", import.meta.url);
