// The slot files in the browser's storage (IndexedDB), one record a file,
// shared by every tab and window of the page's address. Each write is one
// transaction holding one whole file, so a crash leaves the old file or the
// new one, never a part; only the file that changed is written, and a tab
// reads a file when it needs it, so no tab pushes its older copies over
// what another tab stored. Other tabs hear of a change on a
// BroadcastChannel and through the storage event (where one does not
// reach, the other does).
//
// The records are the ones emscripten's IDBFS kept (database named after
// the folder, key the file's path, {timestamp, mode, contents}), so the
// lines saved by earlier versions of the page are still there.
export const KfSlotStore = (function () {
  const DB_VERSION = 21, STORE = "FILE_DATA";
  const FILE_MODE = 33188;  // a regular file, rw-r--r--
  // A browser that neither stores nor refuses must not hang the program.
  const TIMEOUT_MS = 8000;
  const NOTE_KEY = "kernflug-slot-changed";

  function once(done) {
    let called = false;
    return function () {
      if (called) return;
      called = true;
      done.apply(null, arguments);
    };
  }

  function withTimeout(done, onTimeout) {
    const timer = setTimeout(function () { if (onTimeout) onTimeout(); done(); }, TIMEOUT_MS);
    return once(function () { clearTimeout(timer); done.apply(null, arguments); });
  }

  function openDb(name, done) {
    let late = false;
    done = withTimeout(once(done), function () { late = true; });
    let request;
    try { request = indexedDB.open(name, DB_VERSION); }
    catch (e) { done(null); return; }
    request.onupgradeneeded = function () {
      const db = request.result, tx = request.transaction;
      const files = db.objectStoreNames.contains(STORE) ? tx.objectStore(STORE) : db.createObjectStore(STORE);
      if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onsuccess = function () {
      if (late) request.result.close();
      else done(request.result);
    };
    request.onerror = function (ev) { ev.preventDefault(); done(null); };
    request.onblocked = function () { done(null); };
  }

  // folder: the program's folder, which names the database and begins
  // every key. done(store) once it is open, done(null) when the browser
  // refuses the storage.
  function open(folder, done) {
    let db = null;
    let opening = null;  // who waits for the database while it opens
    const listeners = [];
    let channel = null;

    function key(name) { return folder + "/" + name; }

    function withDb(then) {
      if (db) { then(db); return; }
      if (opening) { opening.push(then); return; }
      opening = [then];
      openDb(folder, function (opened) {
        if (opened) {
          db = opened;
          // Another page that wants a newer database, or the browser
          // clearing the site's data: let go, and open again when needed.
          db.onversionchange = db.onclose = function () { if (db === opened) { opened.close(); db = null; } };
        }
        const waiting = opening;
        opening = null;
        waiting.forEach(function (f) { f(opened); });
      });
    }

    function transaction(mode, done) {
      withDb(function (d) {
        if (!d) { done(null); return; }
        try {
          done(d.transaction(STORE, mode, { durability: "strict" }));
        } catch (e) {
          db = null;
          done(null);
        }
      });
    }

    // done(bytes or null, ok): null with ok when the file is not there.
    function read(name, done) {
      done = withTimeout(once(done));
      transaction("readonly", function (tx) {
        if (!tx) { done(null, false); return; }
        const request = tx.objectStore(STORE).get(key(name));
        request.onsuccess = function () {
          const r = request.result;
          done(r && r.contents ? new Uint8Array(r.contents) : null, true);
        };
        tx.onabort = tx.onerror = function () { done(null, false); };
      });
    }

    // done([{name, bytes}]) with every file of the folder, by name; an
    // empty list when the storage cannot be read.
    function readAll(done) {
      done = withTimeout(once(done));
      transaction("readonly", function (tx) {
        if (!tx) { done([]); return; }
        const found = [], prefix = key("");
        const cursor = tx.objectStore(STORE).openCursor();
        cursor.onsuccess = function () {
          const c = cursor.result;
          if (!c) { done(found.sort(function (a, b) { return a.name < b.name ? -1 : 1; })); return; }
          const k = String(c.key);
          if (k.indexOf(prefix) === 0 && c.value && c.value.contents)
            found.push({ name: k.slice(prefix.length), bytes: new Uint8Array(c.value.contents) });
          c.continue();
        };
        tx.onabort = tx.onerror = function () { done([]); };
      });
    }

    // done(ok) once the browser has stored the whole file or refused it.
    // Chromium reports a full quota as an aborted transaction, others as
    // an error: either is a failure.
    function write(name, bytes, done) {
      let tx = null;
      done = withTimeout(once(done), function () { try { if (tx) tx.abort(); } catch (e) {} });
      transaction("readwrite", function (t) {
        tx = t;
        if (!tx) { done(false); return; }
        try {
          tx.objectStore(STORE).put({ timestamp: new Date(), mode: FILE_MODE, contents: new Uint8Array(bytes) },
                                    key(name));
        } catch (e) {
          done(false);
          try { tx.abort(); } catch (e2) {}
          return;
        }
        tx.oncomplete = function () { tell(name); done(true); };
        tx.onabort = tx.onerror = function () { done(false); };
      });
    }

    function tell(name) {
      if (channel) channel.postMessage({ changed: name });
      try { localStorage.setItem(NOTE_KEY, name + " " + Date.now() + " " + Math.random()); } catch (e) {}
    }

    function heard(name) {
      if (typeof name !== "string") return;
      listeners.forEach(function (f) { f(name); });
    }

    if (typeof BroadcastChannel === "function") {
      try {
        channel = new BroadcastChannel("kernflug-slots:" + folder);
        channel.onmessage = function (ev) { heard(ev.data && ev.data.changed); };
      } catch (e) { channel = null; }
    }
    window.addEventListener("storage", function (ev) {
      if (ev.key === NOTE_KEY && ev.newValue) heard(ev.newValue.split(" ")[0]);
    });

    withDb(function (d) {
      if (!d) { done(null); return; }
      done({
        read: read,
        readAll: readAll,
        write: write,
        // f(name) when another tab or window has stored a file.
        onChange: function (f) { listeners.push(f); },
      });
    });
  }

  // done(false) when the browser says it holds no storage for the folder
  // yet, so that a reader need not make it by opening it; done(true) where
  // it cannot say.
  function exists(folder, done) {
    if (!window.indexedDB) { done(false); return; }
    if (!indexedDB.databases) { done(true); return; }
    indexedDB.databases().then(function (list) {
      done(list.some(function (d) { return d.name === folder; }));
    }, function () { done(true); });
  }

  return { open: open, exists: exists };
})();
