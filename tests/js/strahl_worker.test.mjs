import assert from "node:assert/strict";
import { test } from "node:test";

import { handle } from "../../backends/web/strahl_worker.js";

// A module double: its exchange is three doubles at byte 16 of its heap.
function fakeBeam() {
  const calls = [];
  const heap = new Float64Array(8);
  return {
    calls, HEAPF64: heap,
    _kf_beam_setup: (...args) => { calls.push(["setup", ...args]); return 0; },
    _kf_beam_run: (session, first, last) => { calls.push(["run", session, first, last]); heap.set([last - first, 7, 9], 2); return 16; },
    _kf_beam_exchange_values: () => 3,
  };
}

test("a worker sets up the beam and sends each share's counts, handing the array over", () => {
  const beam = fakeBeam();
  const sent = [];
  const post = (message, transfer) => sent.push([message, transfer]);
  handle(beam, 5, { kind: "setup", setup: { particle: 2, nucleus: 4, vx: 50, count: 1000, radius: 231, seed: 1 } }, post);
  handle(beam, 5, { kind: "run", run: 3, first: 10, last: 74 }, post);
  handle(beam, 5, { kind: "unknown" }, post);
  assert.deepEqual(beam.calls, [["setup", 5, 2, 4, 50, 1000, 231, 1], ["run", 5, 10, 74]]);
  assert.equal(sent.length, 1);
  const [message, transfer] = sent[0];
  assert.equal(message.kind, "counts");
  assert.equal(message.run, 3);
  assert.equal(message.first, 10);
  assert.equal(message.last, 74);
  assert.deepEqual(Array.from(message.counts), [64, 7, 9]);
  assert.deepEqual(transfer, [message.counts.buffer]);
  assert.ok(message.ms >= 0);
});
