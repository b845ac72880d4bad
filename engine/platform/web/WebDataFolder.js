// The persistent data folder of the browser build: /data, kept in the browser's IndexedDB.
// Its contents are read back before main runs (the program waits for them), and
// Module.wordraceSyncData writes the folder back; the engine asks for that after every write.
// Writes that arrive while one is on its way are folded into one more pass after it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('wordrace-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('[warning] The saved data could not be read back: ' + error);
    removeRunDependency('wordrace-data');
  });
});

(function () {
  var writing = false;
  var again = false;
  function write() {
    writing = true;
    again = false;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.error('[error] The data folder could not be saved: ' + error);
      if (again) write();
      else if (Module['onDataSaved']) Module['onDataSaved']();
    });
  }
  Module['wordraceSyncData'] = function () {
    if (writing) again = true;
    else write();
  };
})();
