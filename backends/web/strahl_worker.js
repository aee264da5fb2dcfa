// One Web Worker of the beam: its own instance of the beam module (the
// module's text comes before this in the worker's Blob), running the
// particles the page hands it and sending back their counts, which only
// the module on the page reads.

// What the worker does with one message from the page; `post` sends the
// answer. Apart from the worker's set-up, so that a test can drive it.
export function handle(beam, session, message, post) {
  if (message.kind === "setup") {
    const s = message.setup;
    beam._kf_beam_setup(session, s.particle, s.nucleus, s.vx, s.count, s.radius, s.seed);
  } else if (message.kind === "run") {
    const t0 = performance.now();
    const at = beam._kf_beam_run(session, message.first, message.last) / 8;
    const counts = beam.HEAPF64.slice(at, at + beam._kf_beam_exchange_values());
    post({ kind: "counts", run: message.run, first: message.first, last: message.last,
           ms: performance.now() - t0, counts }, [counts.buffer]);
  }
}

/* global KfBeam */
if (typeof KfBeam === "function") {
  const pending = [];
  let beam = null, session = 0;
  const post = (m, transfer) => postMessage(m, transfer);
  self.onmessage = (event) => {
    if (beam) handle(beam, session, event.data, post);
    else pending.push(event.data);
  };
  KfBeam().then((module) => {
    beam = module;
    session = module._kf_beam_create();
    postMessage({ kind: "ready" });
    pending.splice(0).forEach((m) => handle(beam, session, m, post));
  }, (error) => postMessage({ kind: "failed", what: String(error) }));
}
