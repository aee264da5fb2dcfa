import assert from "node:assert/strict";
import { test } from "node:test";

import { SayQueue, WATCH_MS, allowedParticles, nextChunk } from "../../backends/web/strahl_pace.js";

test("the watching pace spreads any beam over the same time", () => {
  for (const count of [100, 100000, 1000000]) {
    assert.equal(allowedParticles(count, 0, true), 0);
    assert.equal(allowedParticles(count, WATCH_MS / 2, true), count / 2);
    assert.equal(allowedParticles(count, WATCH_MS, true), count);
    assert.equal(allowedParticles(count, 2 * WATCH_MS, true), count);
    assert.equal(allowedParticles(count, 0, false), count);
  }
  // Ten pictures a second over the whole beam each have something new.
  assert.ok(allowedParticles(100, 100, true) >= 1);
});

test("a worker's share follows its speed within its limits", () => {
  assert.equal(nextChunk(64, 1000, 50, 25), 500);
  assert.equal(nextChunk(64, 1000, 0.001, 25), 8192);
  assert.equal(nextChunk(64, 16, 1000, 25), 16);
  assert.equal(nextChunk(64, 100, 0, 25), 64);
});

test("steps are said in order, progress only as the latest, one a gap", () => {
  const q = new SayQueue(1000);
  q.push("gestartet");
  q.push("10 von 100", true);
  q.push("20 von 100", true);
  assert.equal(q.take(0), "gestartet");
  assert.equal(q.take(500), null);
  assert.equal(q.due(500), 500);
  q.push("fertig");
  assert.equal(q.take(1000), "20 von 100");
  assert.equal(q.take(2000), "fertig");
  assert.equal(q.take(3000), null);
  assert.equal(q.due(3000), null);
});
