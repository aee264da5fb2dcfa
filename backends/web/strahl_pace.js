// The beam page's timing, without the page: how many particles the pace
// lets out, how large a worker's next share is, and the order in which
// the live region speaks.

// "zum Zuschauen": the whole beam over this long, whatever its size and the
// machine (a machine too slow for it simply runs at full speed).
export const WATCH_MS = 15000;

// How many of `count` particles may have been handed out after `activeMs`
// of running (pauses do not count); all of them at full speed.
export function allowedParticles(count, activeMs, watching) {
  if (!watching) return count;
  return Math.min(count, Math.ceil((count * Math.max(0, activeMs)) / WATCH_MS));
}

// The next share for a worker: as many particles as take it about
// `targetMs`, judged by the last share, within 16 .. 8192.
export function nextChunk(current, particles, ms, targetMs) {
  if (!(ms > 0) || !(particles > 0)) return current;
  return Math.min(8192, Math.max(16, Math.round((particles * targetMs) / ms)));
}

// The live region's messages in the order they were given, at most one
// each `gapMs`: a message that marks a step (started, paused, done) is
// always said; of the progress messages waiting, only the latest.
export class SayQueue {
  constructor(gapMs) {
    this.gapMs = gapMs;
    this.waiting = [];
    this.lastSaid = -Infinity;
  }

  push(text, progress = false) {
    if (progress) this.waiting = this.waiting.filter((m) => !m.progress);
    this.waiting.push({ text, progress });
  }

  // The message to say at `now`, or null; how long to wait is `due(now)`.
  take(now) {
    if (!this.waiting.length || now - this.lastSaid < this.gapMs) return null;
    this.lastSaid = now;
    return this.waiting.shift().text;
  }

  due(now) {
    return this.waiting.length ? Math.max(0, this.lastSaid + this.gapMs - now) : null;
  }

  clear() {
    this.waiting = [];
  }
}
