// Runs inside the game's module, before it starts.

// The page fetched the game's content and assets before starting it; they go into the
// in-memory file system, where the game reads them as it does from disk on the desktop.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var files = Module['gameFiles'] || [];
  files.forEach(function (file) {
    var slash = file.path.lastIndexOf('/');
    if (slash > 0) FS.mkdirTree(file.path.slice(0, slash));
    FS.writeFile(file.path, file.bytes);
  });
  Module['gameFiles'] = null;
});

// For the browser tests only: the same JSON as the headless runner's --dump-store and
// --dump-ui. Nothing else of the game is reachable from the page.
window['harborlight'] = Object.freeze({
  'dumpStore': function () { return UTF8ToString(_hl_web_dump_store()); },
  'dumpUi': function () { return UTF8ToString(_hl_web_dump_ui()); },
});
