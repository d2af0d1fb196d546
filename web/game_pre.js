// Runs inside the game's module, before it starts.

// The page fetches the game's content and assets while the game itself loads; they go into
// the in-memory file system, where the game reads them as it does from disk on the desktop,
// and the game starts once they are all there. A file that fails to arrive is the page's to
// report: the game then never starts.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  addRunDependency('harborlight-files');
  Promise.resolve(Module['gameFiles']).then(function (files) {
    files.forEach(function (file) {
      var slash = file.path.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree(file.path.slice(0, slash));
      FS.writeFile(file.path, file.bytes);
    });
    Module['gameFiles'] = null;
    removeRunDependency('harborlight-files');
  }, function () {});
});

// For the browser tests only: the same JSON as the headless runner's --dump-store and
// --dump-ui, and the count of frames drawn (for what each screen costs). Nothing else of the
// game is reachable from the page.
window['harborlight'] = Object.freeze({
  'dumpStore': function () { return UTF8ToString(_hl_web_dump_store()); },
  'dumpUi': function () { return UTF8ToString(_hl_web_dump_ui()); },
  'framesDrawn': function () { return _hl_web_frames_drawn(); },
});
