// One Web Worker of the beam: its own instance of the beam module (the
// module's text comes before this in the worker's Blob), running the
// particles the page hands it and sending back their counts.
var kfBeam = null, kfSession = 0, kfPending = [];

function kfHandle(message) {
  if (message.kind === "setup") {
    var s = message.setup;
    kfBeam._kf_beam_setup(kfSession, s.particle, s.nucleus, s.vx, s.count, s.radius, s.seed);
    return;
  }
  if (message.kind === "run") {
    var t0 = performance.now();
    var at = kfBeam._kf_beam_run(kfSession, message.first, message.last) / 8;
    var counts = kfBeam.HEAPF64.slice(at, at + kfBeam._kf_beam_exchange_values());
    postMessage({ kind: "counts", run: message.run, first: message.first, last: message.last, ms: performance.now() - t0,
                  counts: counts }, [counts.buffer]);
  }
}

onmessage = function (event) {
  if (kfBeam) kfHandle(event.data);
  else kfPending.push(event.data);
};

KfBeam().then(function (module) {
  kfBeam = module;
  kfSession = module._kf_beam_create();
  postMessage({ kind: "ready" });
  kfPending.splice(0).forEach(kfHandle);
}, function (error) { postMessage({ kind: "failed", what: String(error) }); });
