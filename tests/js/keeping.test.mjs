// Keeping the slot files: run with node --test.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { askToKeep, crc32, fingerprint, neverDownloaded, zipOf } from "../../backends/web/keeping.js";

const bytes = (text) => new TextEncoder().encode(text);

test("CRC-32 as ZIP files check it", () => {
  assert.equal(crc32(bytes("123456789")), 0xCBF43926);
  assert.equal(crc32(new Uint8Array(0)), 0);
});

test("a ZIP file that an unpacker reads back byte for byte", () => {
  const files = [{ name: "Kernflug.001", bytes: new Uint8Array(52).map((_, i) => i * 7) },
    { name: "Kernflug.009", bytes: new Uint8Array([0, 255, 26]) }];
  const path = join(mkdtempSync(join(tmpdir(), "kf-zip-")), "slots.zip");
  writeFileSync(path, zipOf(files, new Date(2027, 0, 4, 16, 45, 30)));
  const listed = execFileSync("/usr/bin/python3", ["-c", `
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
for i in z.infolist(): print(i.filename, i.date_time, z.read(i).hex())`, path], { encoding: "utf8" });
  assert.equal(listed, files.map((f) => f.name + " (2027, 1, 4, 16, 45, 30) " + Buffer.from(f.bytes).toString("hex") + "\n").join(""));
  // No files: still a ZIP file, an empty one.
  assert.equal(zipOf([]).length, 22);
});

test("the slots never downloaded as they are now", () => {
  const slots = { "Kernflug.003": bytes("drei"), "Kernflug.001": bytes("eins") };
  assert.deepEqual(neverDownloaded(slots, {}), ["Kernflug.001", "Kernflug.003"]);
  assert.deepEqual(neverDownloaded(slots, { "Kernflug.001": fingerprint(bytes("eins")) }), ["Kernflug.003"]);
  // Saved again with other lines since the download.
  assert.deepEqual(neverDownloaded(slots, { "Kernflug.001": fingerprint(bytes("alt")),
    "Kernflug.003": fingerprint(bytes("drei")) }), ["Kernflug.001"]);
});

test("the browser asked to keep its storage where it can be, never failing", async () => {
  let asked = 0;
  const cases = [
    [undefined, "unknown", 0],
    [{}, "unknown", 0],
    [{ persisted: async () => true, persist: async () => { asked++; return true; } }, "kept", 0],
    [{ persisted: async () => false, persist: async () => { asked++; return true; } }, "kept", 1],
    [{ persisted: async () => false, persist: async () => { asked++; return false; } }, "not-kept", 1],
    [{ persist: async () => { asked++; throw new Error("refused"); } }, "unknown", 1],
  ];
  for (const [storage, answer, asks] of cases) {
    asked = 0;
    assert.equal(await askToKeep(storage), answer);
    assert.equal(asked, asks);
  }
});
