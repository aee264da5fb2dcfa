// Keeping the slot files beyond the browser's storage: which of them were
// never downloaded as they are now, all of them in one ZIP file, and the
// browser asked to keep its storage where it can be.

// CRC-32 as ZIP files check it (the polynomial 0xEDB88320).
const CRC_TABLE = (function () {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

export function crc32(bytes) {
  let c = 0xFFFFFFFF;
  for (let i = 0; i < bytes.length; ++i) c = CRC_TABLE[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
  return (c ^ 0xFFFFFFFF) >>> 0;
}

// A ZIP file of `files` ({name, bytes}, names in ASCII), stored without
// compression: slot files are a few kilobytes, and every unpacker reads it.
// `date` gives the entries' time stamp.
export function zipOf(files, date) {
  const when = date || new Date(1980, 0, 1);
  const time = (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1);
  const day = ((Math.max(when.getFullYear(), 1980) - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate();
  const parts = [], central = [];
  let offset = 0;
  const header = function (size) { const b = new Uint8Array(size); return { bytes: b, view: new DataView(b.buffer) }; };
  files.forEach(function (f) {
    const name = new TextEncoder().encode(f.name), crc = crc32(f.bytes), size = f.bytes.length;
    // The local header and the central directory's entry share these
    // fields, at their own places.
    const described = function (v, at) {
      v.setUint16(at, time, true);
      v.setUint16(at + 2, day, true);
      v.setUint32(at + 4, crc, true);
      v.setUint32(at + 8, size, true);
      v.setUint32(at + 12, size, true);
      v.setUint16(at + 16, name.length, true);
    };
    const local = header(30 + name.length), entry = header(46 + name.length);
    local.view.setUint32(0, 0x04034B50, true);
    local.view.setUint16(4, 10, true);  // version needed: 1.0, stored
    described(local.view, 10);
    local.bytes.set(name, 30);
    entry.view.setUint32(0, 0x02014B50, true);
    entry.view.setUint16(4, 20, true);
    entry.view.setUint16(6, 10, true);
    described(entry.view, 12);
    entry.view.setUint32(42, offset, true);
    entry.bytes.set(name, 46);
    parts.push(local.bytes, f.bytes);
    central.push(entry.bytes);
    offset += local.bytes.length + size;
  });
  const centralSize = central.reduce(function (n, b) { return n + b.length; }, 0);
  const end = header(22), z = end.view;
  z.setUint32(0, 0x06054B50, true);
  z.setUint16(8, files.length, true);
  z.setUint16(10, files.length, true);
  z.setUint32(12, centralSize, true);
  z.setUint32(16, offset, true);
  const all = parts.concat(central, [end.bytes]);
  const out = new Uint8Array(offset + centralSize + 22);
  let at = 0;
  all.forEach(function (b) { out.set(b, at); at += b.length; });
  return out;
}

// What a file was when it was downloaded: enough to tell that it changed.
export function fingerprint(bytes) { return bytes.length + ":" + crc32(bytes).toString(16); }

// The slots (by name) whose contents were never downloaded as they are
// now. `downloaded` maps a name to the fingerprint of its last download.
export function neverDownloaded(slots, downloaded) {
  return Object.keys(slots).sort().filter(function (name) {
    return downloaded[name] !== fingerprint(slots[name]);
  });
}

// Asks the browser to keep the page's storage, where it offers that:
// "kept" when it will (or already does), "not-kept" when it will not,
// "unknown" where the browser has no way to ask. Never fails.
export function askToKeep(storage) {
  if (!storage || typeof storage.persist !== "function") return Promise.resolve("unknown");
  const already = typeof storage.persisted === "function" ? storage.persisted() : Promise.resolve(false);
  return Promise.resolve(already)
    .then(function (kept) { return kept || storage.persist(); })
    .then(function (kept) { return kept ? "kept" : "not-kept"; }, function () { return "unknown"; });
}
