// Runs inside the interpreter's module before it starts: the console state
// the platform layer's imports share with the page (Module.zv), and the file
// system: the working directory is kept in IndexedDB, loaded before the
// banner and written back after every change; the bundled examples sit in a
// read-only folder inside it and are never stored.
//
// The page passes in: term (an xterm.js Terminal), examples (name -> bytes),
// files (path -> bytes, written before the start, outside the working
// directory), home (the working directory), onSessionEnded(status),
// onSynced().

var ZV_HOME = Module['home'] || '/home/zorvan';
var ZV_EXAMPLES = ZV_HOME + '/examples';

Module['zv'] = (function () {
  var encoder = new TextEncoder();
  var channel = new MessageChannel();
  var turns = [];
  channel.port1.onmessage = function () {
    var f = turns.shift();
    if (f) f();
  };

  var zv = {
    input: [],
    breakPending: false,
    ctrlCAsKey: false,
    // The wait in progress: {wakeUp, timer, onKey}.
    sleeper: null,

    write: function (bytes) {
      if (Module['term']) Module['term'].write(bytes);
    },

    // Keys typed in the terminal, as its onData gives them (a string).
    // Ctrl-C is the break unless a key wait takes it as a key; Ctrl-\ is
    // always the break (our Ctrl-Break).
    feed: function (text) {
      for (var i = 0; i < text.length; ++i) {
        var c = text.charCodeAt(i);
        if ((c === 3 && !zv.ctrlCAsKey) || c === 0x1c) {
          zv.breakPending = true;
          continue;
        }
        var end = i + 1;
        if (c >= 0xd800 && c < 0xdc00 && end < text.length) ++end;
        var bytes = encoder.encode(text.slice(i, end));
        for (var k = 0; k < bytes.length; ++k) zv.input.push(bytes[k]);
        i = end - 1;
      }
      var s = zv.sleeper;
      if (s && (zv.breakPending || (s.onKey && zv.input.length))) zv.wake();
    },

    // The page's terminal changed size: like SIGWINCH, it ends a key wait.
    windowChanged: false,
    resizeWake: false,
    resized: function () {
      zv.windowChanged = zv.resizeWake = true;
      var s = zv.sleeper;
      if (s && s.onKey) zv.wake();
    },

    sleepUntil: function (wakeUp, ms, onKey) {
      var s = { wakeUp: wakeUp, timer: null, onKey: onKey };
      if (ms >= 0) s.timer = setTimeout(zv.wake, ms);
      zv.sleeper = s;
    },

    wake: function () {
      var s = zv.sleeper;
      if (!s) return;
      zv.sleeper = null;
      zv.ctrlCAsKey = false;
      if (s.timer !== null) clearTimeout(s.timer);
      zv.resume(s.wakeUp);
    },

    afterTurn: function (f) {
      turns.push(f);
      channel.port2.postMessage(0);
    },

    // Carries on the interpreter.  The end of the session (QUIT) leaves it
    // by an exception of the runtime's own, which is no error here; any
    // other (the browser's stack overflowing, say) ends the session.
    resume: function (wakeUp) {
      try {
        wakeUp(0);
      } catch (e) {
        if (!(e instanceof ExitStatus) && e !== 'unwind') zv.crashed(e);
      }
    },

    crashed: function (e) {
      console.error('Zorvan stopped:', e);
      if (Module['onCrash']) zv.afterTurn(function () { Module['onCrash'](e); });
    },

    columns: function () {
      return Module['term'] ? Module['term'].cols : 80;
    },
    rows: function () {
      return Module['term'] ? Module['term'].rows : 25;
    },

    filesChanged: function () {
      zvSyncFiles();
    },

    ended: function (status) {
      if (Module['onSessionEnded']) zv.afterTurn(function () { Module['onSessionEnded'](status); });
    },
  };
  return zv;
})();

// What escapes the interpreter before its first wait comes here.
Module['quit'] = function (status, thrown) {
  if (thrown instanceof ExitStatus) throw thrown;
  Module['zv'].crashed(thrown);
};

Module['zvFeed'] = function (text) {
  Module['zv'].feed(text);
};
Module['zvResized'] = function () {
  Module['zv'].resized();
};

// The page's open control writes a file into the working directory.
Module['zvStoreFile'] = function (name, bytes) {
  FS.writeFile(ZV_HOME + '/' + name, bytes);
  zvSyncFiles();
};

// The page's download control: the plain files of the working directory.
Module['zvListFiles'] = function () {
  return FS.readdir(ZV_HOME).filter(function (name) {
    return name !== '.' && name !== '..' && FS.isFile(FS.stat(ZV_HOME + '/' + name).mode);
  }).sort();
};
Module['zvReadFile'] = function (name) {
  return FS.readFile(ZV_HOME + '/' + name);
};

// --- Files ---------------------------------------------------------------

var zvSync = { busy: false, again: false, waiting: [] };

// Writes the working directory back to IndexedDB.  The write starts once
// the interpreter waits (so a file written and renamed in one go is seen
// renamed), and a change made while a write is under way is followed by one
// more write; a write that failed because the files changed under it is
// simply repeated.
function zvSyncFiles() {
  if (zvSync.busy) {
    zvSync.again = true;
    return;
  }
  zvSync.busy = true;
  setTimeout(function write() {
    FS.syncfs(false, function (err) {
      if (zvSync.again) {
        zvSync.again = false;
        setTimeout(write, 0);
        return;
      }
      zvSync.busy = false;
      if (err) console.error('Zorvan: files not stored', err);
      var w = zvSync.waiting;
      zvSync.waiting = [];
      w.forEach(function (f) { f(); });
      if (Module['onSynced']) Module['onSynced']();
    });
  }, 0);
}

// Resolves once every change so far is in IndexedDB.
Module['zvFilesStored'] = function () {
  return new Promise(function (resolve) {
    if (!zvSync.busy) return resolve();
    zvSync.waiting.push(resolve);
  });
};

function zvInWorkingDirectory(path) {
  try {
    path = PATH_FS.resolve(path);
  } catch (e) {
    return false;
  }
  return (path === ZV_HOME || path.indexOf(ZV_HOME + '/') === 0) &&
         path !== ZV_EXAMPLES && path.indexOf(ZV_EXAMPLES + '/') !== 0;
}

// Every call that changes a file or a directory is followed by a write-back:
// the close of a file opened for writing (SAVE, CLOSE, the editor's save),
// unlink (KILL), rename (NAME), mkdir, rmdir.
function zvWatchChanges() {
  function after(name, touches) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      if (touches.apply(null, arguments)) zvSyncFiles();
      return result;
    };
  }
  var O_ACCMODE = 3;
  after('close', function (stream) {
    return (stream.flags & O_ACCMODE) !== 0 && stream.path && zvInWorkingDirectory(stream.path);
  });
  after('unlink', zvInWorkingDirectory);
  after('rmdir', zvInWorkingDirectory);
  after('mkdir', zvInWorkingDirectory);
  after('rename', function (from, to) { return zvInWorkingDirectory(from) || zvInWorkingDirectory(to); });
  after('truncate', function (path) { return typeof path === 'string' && zvInWorkingDirectory(path); });
}

// The examples folder is a file system of its own inside the working
// directory; IndexedDB never sees it.
function zvKeepExamplesOut() {
  var original = IDBFS.getLocalSet;
  IDBFS.getLocalSet = function (mount, callback) {
    original(mount, function (err, set) {
      if (set) {
        Object.keys(set.entries).forEach(function (path) {
          if (path === ZV_EXAMPLES || path.indexOf(ZV_EXAMPLES + '/') === 0) delete set.entries[path];
        });
      }
      callback(err, set);
    });
  };
}

function zvMakeExamples() {
  var examples = Module['examples'] || {};
  FS.mkdir(ZV_EXAMPLES);
  FS.mount(MEMFS, {}, ZV_EXAMPLES);
  Object.keys(examples).forEach(function (name) {
    var path = ZV_EXAMPLES + '/' + name;
    FS.writeFile(path, examples[name]);
    FS.chmod(path, 292 /* 0444 */);
  });
  FS.chmod(ZV_EXAMPLES, 365 /* 0555 */);
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdirTree(ZV_HOME);
  FS.mount(IDBFS, {}, ZV_HOME);
  ENV['HOME'] = ZV_HOME;
  zvKeepExamplesOut();
  addRunDependency('zorvan-files');
  FS.syncfs(true, function (err) {
    if (err) console.error('Zorvan: stored files not loaded', err);
    zvMakeExamples();
    var files = Module['files'] || {};
    Object.keys(files).forEach(function (path) {
      FS.mkdirTree(PATH.dirname(path));
      FS.writeFile(path, files[path]);
    });
    FS.chdir(ZV_HOME);
    zvWatchChanges();
    removeRunDependency('zorvan-files');
  });
});
