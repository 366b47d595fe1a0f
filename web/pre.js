// The page side of the web build, run before the game's module starts (emcc --pre-js).
//
// [SECTION] The save folder: /data lives in memory and is copied to IndexedDB (emscripten's IDBFS).
//   Before main runs it is filled from IndexedDB. After every durable write the game calls
//   sudsSyncData(); one copy runs at a time, in one IndexedDB transaction, so a page reloaded or
//   killed mid-copy finds the files of before the write or those of after it, never a mix.
// [SECTION] Save file in and out: the settings card's "Download save" and "Load save from file".
// [SECTION] What the browser tests read (sudsState, sudsAutoplay, sudsSynced).
Module['preRun'] = [].concat(Module['preRun'] || []);

(function () {
  'use strict';
  var dataDir = '/data';
  var saveFile = dataDir + '/localData.txt';

  // [SECTION] The save folder
  var copying = false;
  var again = false;
  var waiting = [];

  function copyToStorage() {
    if (copying) {
      again = true;  // the running copy may have missed the newest write: copy once more after it
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('save: not copied to the browser storage: ' + err);
      if (again) {
        again = false;
        copyToStorage();
        return;
      }
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(); });
    });
  }
  Module['sudsSyncData'] = copyToStorage;
  // Resolves once every write so far is in IndexedDB.
  Module['sudsSynced'] = function () {
    if (!copying) return Promise.resolve();
    return new Promise(function (resolve) { waiting.push(resolve); });
  };

  Module['preRun'].push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('suds-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('save: the browser storage could not be read: ' + err);
      removeRunDependency('suds-data');
    });
  });

  // A hidden tab may be closed without notice: the record is written as a closing game writes it.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && runtimeInitialized && Module['_suds_page_hidden']) Module['_suds_page_hidden']();
  });

  // [SECTION] Save file in and out
  Module['sudsDownloadSave'] = function () {
    if (!FS.analyzePath(saveFile).exists) return;
    var blob = new Blob([FS.readFile(saveFile)], { type: 'application/octet-stream' });
    var url = URL.createObjectURL(blob);
    var a = document.createElement('a');
    a.href = url;
    a.download = 'localData.txt';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  };

  // [in] bytes: Uint8Array of a save file. Resolves true when it was kept (the page then reloads).
  Module['sudsImportSave'] = function (bytes) {
    var p = Module['_malloc'](bytes.length);
    HEAPU8.set(bytes, p);
    var kept = Module['_suds_import_save'](p, bytes.length);
    Module['_free'](p);
    if (!kept) return Promise.resolve(false);
    return Module['sudsSynced']().then(function () {
      location.reload();
      return true;
    });
  };

  Module['sudsPickSaveFile'] = function () {
    var input = document.createElement('input');
    input.type = 'file';
    input.onchange = function () {
      var file = input.files && input.files[0];
      if (!file) return;
      file.arrayBuffer().then(function (buffer) {
        return Module['sudsImportSave'](new Uint8Array(buffer));
      }).then(function (kept) {
        if (!kept) alert('That file is not a Suds Shop save. Nothing was changed.');
      });
    };
    input.click();
  };

  // [SECTION] What the browser tests read
  Module['sudsState'] = function () {
    return JSON.parse(Module['ccall']('suds_test_state', 'string', [], []));
  };
  Module['sudsAutoplay'] = function (seconds) {
    return JSON.parse(Module['ccall']('suds_test_autoplay', 'string', ['number'], [seconds]));
  };
})();
