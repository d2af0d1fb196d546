// Runs inside the game's module, before it starts: the save store's disk in the browser.
//
// The store's items live in IndexedDB, whose committed transactions reach the disk at once
// (strict durability), where Chromium holds back the disk write of localStorage for a page that
// writes often, and a phone may end a browser in the background without a word. The game
// keeps every value in memory; here the changes it hands over are gathered for a moment and
// written as one transaction, so a browser killed at any time keeps whole write groups only,
// and the disk has them a fraction of a second after they were made.
//
// Before the game starts, the items are read into `Module.hlSaves.items`; where IndexedDB
// cannot be opened, `items` stays null and the game falls back on localStorage.
Module['hlSaves'] = (function () {
  var DATABASE = 'harborlight';
  var ITEMS = 'items';
  // How long changes gather before they are written: a lock pays every frame.
  var GATHER_MS = 150;
  // How soon a write the browser refused is tried again without a new change.
  var RETRY_MS = 2000;
  // How long opening may take before the game goes on without it (a browser that never
  // answers, as some private windows do).
  var OPEN_MS = 4000;

  var saves = {
    items: null,        // [name, text] pairs as stored, or null: no IndexedDB
    openError: '',      // why IndexedDB could not be used
    full: false,        // the probe write at start was refused for want of room
    error: '',          // the last refused write's reason
    db: null,
    staged: new Map(),  // name -> text, or null to delete, not yet in a transaction
    clearAll: false,    // the staged changes start by deleting every item
    busy: false,        // a transaction is under way
    timer: 0,
    failing: false,
    onState: null,      // told (failing) when writes start or stop failing
  };

  function reason(error) {
    if (!error) return 'unknown error';
    return (error.name || 'Error') + (error.message ? ': ' + error.message : '');
  }

  function isFull(error) {
    return !!error && (error.name === 'QuotaExceededError' || error.name === 'NS_ERROR_DOM_QUOTA_REACHED');
  }

  saves.open = function () {
    return new Promise(function (resolve) {
      var settled = false;
      function finish(error) {
        if (settled) return;
        settled = true;
        if (error) {
          saves.openError = reason(error);
          saves.items = null;
          if (saves.db) saves.db.close();
          saves.db = null;
        }
        resolve();
      }
      setTimeout(function () { finish({ name: 'TimeoutError', message: 'IndexedDB did not answer' }); }, OPEN_MS);
      var request;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw { name: 'NotFoundError', message: 'the browser has no IndexedDB' };
        request = indexedDB.open(DATABASE, 1);
      } catch (error) {
        finish(error);
        return;
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(ITEMS); };
      request.onerror = function () { finish(request.error); };
      request.onblocked = function () { finish({ name: 'BlockedError', message: 'another page holds an older store open' }); };
      request.onsuccess = function () {
        var db = request.result;
        if (settled) {
          db.close();
          return;
        }
        saves.db = db;
        db.onversionchange = function () { db.close(); };
        // A write first, as the game's first save would be: a full disk is known at once.
        var probe;
        try {
          probe = db.transaction(ITEMS, 'readwrite');
          probe.objectStore(ITEMS).put('1', '%probe');
        } catch (error) {
          if (!isFull(error)) {
            finish(error);
            return;
          }
          saves.full = true;
          saves.error = reason(error);
          read();
          return;
        }
        probe.onabort = function () {
          if (!isFull(probe.error)) {
            finish(probe.error);
            return;
          }
          saves.full = true;
          saves.error = reason(probe.error);
          read();
        };
        probe.oncomplete = read;
        function read() {
          try {
            var tx = db.transaction(ITEMS, 'readonly');
            var store = tx.objectStore(ITEMS);
            var keys = store.getAllKeys();
            var values = store.getAll();
            tx.oncomplete = function () {
              var items = [];
              for (var i = 0; i < keys.result.length; ++i) {
                if (typeof keys.result[i] === 'string' && keys.result[i] !== '%probe') items.push([keys.result[i], values.result[i]]);
              }
              saves.items = items;
              finish(null);
            };
            tx.onabort = function () { finish(tx.error); };
          } catch (error) {
            finish(error);
          }
        }
      };
    });
  };

  saves.stage = function (name, text) { saves.staged.set(name, text); };

  saves.stageClear = function () {
    saves.staged = new Map();
    saves.clearAll = true;
  };

  // Writes what is staged soon, or at once (`now`: the page is going away).
  saves.commit = function (now) {
    if (saves.busy) return;
    if (now) {
      clearTimeout(saves.timer);
      write();
    } else if (!saves.timer) {
      saves.timer = setTimeout(write, GATHER_MS);
    }
  };

  function dropLocalStorage() {
    try {
      var storage = globalThis.localStorage;
      var doomed = [];
      for (var i = 0; i < storage.length; ++i) {
        var name = storage.key(i);
        if (name !== null && name.startsWith('harborlight:')) doomed.push(name);
      }
      doomed.forEach(function (name) { storage.removeItem(name); });
    } catch (error) {
      console.warn('Save store: the old copy in localStorage could not be removed (' + reason(error) + ')');
    }
  }

  function write() {
    saves.timer = 0;
    if (saves.busy || !saves.db || (!saves.clearAll && saves.staged.size === 0)) return;
    var batch = saves.staged;
    var clear = saves.clearAll;
    saves.staged = new Map();
    saves.clearAll = false;
    saves.busy = true;
    var ended = false;
    function failed(error) {
      if (ended) return;
      ended = true;
      saves.busy = false;
      // The batch waits again, under what was changed since.
      if (!saves.clearAll) {
        var merged = new Map(batch);
        saves.staged.forEach(function (text, name) { merged.set(name, text); });
        saves.staged = merged;
        saves.clearAll = clear;
      }
      var first = !saves.failing;
      saves.failing = true;
      saves.error = (isFull(error) ? 'it is full: ' : '') + reason(error);
      if (first && saves.onState) saves.onState(true);
      if (!saves.timer) saves.timer = setTimeout(write, RETRY_MS);
    }
    var tx = null;
    try {
      tx = saves.db.transaction(ITEMS, 'readwrite', { durability: 'strict' });
      var store = tx.objectStore(ITEMS);
      if (clear) store.clear();
      batch.forEach(function (text, name) {
        if (text === null) store.delete(name);
        else store.put(text, name);
      });
      tx.oncomplete = function () {
        if (ended) return;
        ended = true;
        saves.busy = false;
        if (saves.failing) {
          saves.failing = false;
          if (saves.onState) saves.onState(false);
        }
        // The items moved over from localStorage are safe here now: the old copies go.
        if (batch.has('%moved')) dropLocalStorage();
        if (saves.clearAll || saves.staged.size > 0) saves.commit(false);
      };
      tx.onabort = function () { failed(tx.error); };
    } catch (error) {
      // Nothing of a batch cut short may land: the transaction goes back whole.
      try {
        if (tx) tx.abort();
      } catch (ignored) {
        // Already ended.
      }
      failed(error);
    }
  }

  return saves;
})();

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  addRunDependency('harborlight-saves');
  Module['hlSaves'].open().then(function () { removeRunDependency('harborlight-saves'); });
});
