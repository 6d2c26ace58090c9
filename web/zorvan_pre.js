// Runs inside the interpreter's module, in its worker, before it starts:
// the console state the platform layer's imports share (Module.zv), and the
// file system.  The working directory is in memory here; the page keeps it
// in IndexedDB.  It hands in what was stored before the module starts (so
// the files are there before the banner), and every change goes back to it
// as soon as the interpreter next writes, waits or takes its turn, whichever
// comes first.  The bundled examples sit in a read-only folder inside the
// working directory and are never stored.
//
// The worker (worker.js) passes in: channel (ZorvanChannel views of the
// buffer shared with the page), post(message, transfer) to the page, stored
// ([path, entry] as the page's store keeps them), examples (name -> bytes),
// files (path -> bytes, written before the start, outside the working
// directory), home (the working directory).

var ZV_HOME = Module['home'] || '/home/zorvan';
var ZV_EXAMPLES = ZV_HOME + '/examples';

Module['zv'] = (function () {
  var C = ZorvanChannel;
  var channel = Module['channel'];
  var slots = channel.slots;
  var post = Module['post'];
  var started = 0;

  // The letter being put together from the page's mail chunks.
  var letter = [];

  var zv = {
    channel: channel,

    start: function () {
      started = performance.now();
    },

    write: function (bytes) {
      if (files.dirty) storeChanges();
      post({ type: 'output', bytes: bytes }, [bytes.buffer]);
    },

    nextByte: function () {
      return C.takeKey(channel);
    },

    takeFlag: function (slot) {
      return Atomics.exchange(slots, slot, 0);
    },

    // Blocks until `ms` have gone by (-1: no limit) or a break comes; with
    // `onKey`, also until a key byte is there or the terminal changes size.
    wait: function (ms, onKey, ctrlCAsKey) {
      var end = ms < 0 ? Infinity : performance.now() + ms;
      var resizes = Atomics.load(slots, C.RESIZES);
      if (onKey) Atomics.store(slots, C.CTRL_C_AS_KEY, ctrlCAsKey ? 1 : 0);
      for (;;) {
        var seen = Atomics.load(slots, C.WAKE);
        zv.settle();
        if (Atomics.load(slots, C.BREAK)) break;
        if (onKey && (C.keysWaiting(channel) || Atomics.load(slots, C.RESIZES) !== resizes)) break;
        var left = end - performance.now();
        if (left <= 0) break;
        Atomics.wait(slots, C.WAKE, seen, left === Infinity ? undefined : left);
      }
      if (onKey) Atomics.store(slots, C.CTRL_C_AS_KEY, 0);
    },

    // What the page is owed or has sent: the changed files go to it, its
    // mail is read.
    settle: function () {
      if (files.dirty) storeChanges();
      if (Atomics.load(slots, C.MAIL_LENGTH)) takeMail();
    },

    // A file or directory changed (`path`, absolute, or null when which is
    // not known).
    filesChanged: function (path) {
      files.dirty = true;
      if (path) files.touched.add(path);
      else files.all = true;
    },

    ended: function (status) {
      if (files.dirty) storeChanges();
      // `at` is the time of day in ms, as the page's clock has it too.
      post({ type: 'ended', status: status, ms: performance.now() - started, at: performance.timeOrigin + performance.now() });
    },
  };

  // One chunk of the page's mail; a letter is done with its last chunk.
  function takeMail() {
    var n = Atomics.load(slots, C.MAIL_LENGTH);
    letter.push(channel.mail.slice(0, n));
    var last = Atomics.load(slots, C.MAIL_LAST);
    Atomics.store(slots, C.MAIL_LENGTH, 0);
    post({ type: 'mail taken' });
    if (!last) return;
    var size = letter.reduce(function (sum, part) { return sum + part.length; }, 0);
    var whole = new Uint8Array(size);
    for (var i = 0, at = 0; i < letter.length; at += letter[i].length, ++i) whole.set(letter[i], at);
    letter = [];
    var headerLength = new DataView(whole.buffer).getUint32(0, true);
    var header = JSON.parse(new TextDecoder().decode(whole.subarray(4, 4 + headerLength)));
    var body = whole.subarray(4 + headerLength);
    if (header.type === 'store') storeFile(header.name, body);
  }

  // The open control: a file copied into the working directory.
  function storeFile(name, bytes) {
    var path = ZV_HOME + '/' + name;
    try {
      FS.writeFile(path, bytes);
    } catch (e) {
      post({ type: 'stored', name: name, error: String(e) });
      return;
    }
    zv.filesChanged(path);
    storeChanges();
    post({ type: 'stored', name: name });
  }

  return zv;
})();

// What escapes the interpreter ends the session, except the end of the
// session itself (QUIT leaves by an exception of the runtime's own).
Module['quit'] = function (status, thrown) {
  if (thrown instanceof ExitStatus) throw thrown;
  console.error('Zorvan stopped:', thrown);
  Module['post']({ type: 'crashed', message: String(thrown && thrown.message ? thrown.message : thrown) });
};

// --- Files ---------------------------------------------------------------

// What the page has stored: path -> modification time in ms.  `touched`
// names what changed since, in case a change kept the time (two writes in
// one millisecond); `all` sends everything again (a directory renamed, a
// sync whose file is unknown).
var files = { dirty: false, all: false, touched: new Set(), stored: new Map() };

function zvIsStored(path) {
  return (path === ZV_HOME || path.indexOf(ZV_HOME + '/') === 0) &&
         path !== ZV_EXAMPLES && path.indexOf(ZV_EXAMPLES + '/') !== 0;
}

function zvAbsolute(path) {
  try {
    return PATH_FS.resolve(path);
  } catch (e) {
    return null;
  }
}

// Walks the working directory and sends the page every entry that is new
// or changed and the paths of those that are gone, in the form its store
// keeps them: {timestamp, mode} for a directory, with contents for a file.
function storeChanges() {
  var now = new Map();
  var put = [];
  var check = [ZV_HOME];
  while (check.length) {
    var dir = check.pop();
    FS.readdir(dir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = dir + '/' + name;
      if (path === ZV_EXAMPLES) return;
      var stat = FS.stat(path);
      var time = stat.mtime.getTime();
      now.set(path, time);
      var changed = files.all || files.stored.get(path) !== time || files.touched.has(path);
      if (FS.isDir(stat.mode)) {
        check.push(path);
        if (changed) put.push([path, { timestamp: stat.mtime, mode: stat.mode }]);
      } else if (FS.isFile(stat.mode) && changed) {
        put.push([path, { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }]);
      }
    });
  }
  var remove = [];
  files.stored.forEach(function (time, path) {
    if (!now.has(path)) remove.push(path);
  });
  files.stored = now;
  files.dirty = files.all = false;
  files.touched.clear();
  if (put.length || remove.length) {
    Module['post']({ type: 'files', put: put, remove: remove },
                   put.filter(function (e) { return e[1].contents; }).map(function (e) { return e[1].contents.buffer; }));
  }
}

// Every call that changes a file or a directory marks the files changed:
// the close of a file opened for writing (SAVE, CLOSE, the editor's save),
// unlink (KILL), rename (NAME), mkdir, rmdir, truncate.
function zvWatchChanges() {
  function after(name, changed) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      changed.apply(null, arguments);
      return result;
    };
  }
  function path(p) {
    if (typeof p !== 'string') return;
    var absolute = zvAbsolute(p);
    if (absolute && zvIsStored(absolute)) Module['zv'].filesChanged(absolute);
  }
  var O_ACCMODE = 3;
  after('close', function (stream) {
    if ((stream.flags & O_ACCMODE) !== 0 && stream.path) path(stream.path);
  });
  after('unlink', path);
  after('rmdir', path);
  after('mkdir', path);
  after('truncate', path);
  after('rename', function (from, to) {
    var a = zvAbsolute(from), b = zvAbsolute(to);
    if ((a && zvIsStored(a)) || (b && zvIsStored(b))) Module['zv'].filesChanged(null);
  });
}

// The stored files, as the page read them, before anything else.
function zvLoadStored() {
  var stored = (Module['stored'] || []).slice().sort(function (a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0; });
  stored.forEach(function (e) {
    var path = e[0], entry = e[1];
    if (!zvIsStored(path)) return;
    try {
      if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
      else FS.writeFile(path, entry.contents);
      FS.chmod(path, entry.mode);
      FS.utime(path, entry.timestamp, entry.timestamp);
      files.stored.set(path, FS.stat(path).mtime.getTime());
    } catch (err) {
      console.error('Zorvan: stored file not loaded', path, err);
    }
  });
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
  ENV['HOME'] = ZV_HOME;
  zvLoadStored();
  zvMakeExamples();
  var run = Module['files'] || {};
  Object.keys(run).forEach(function (path) {
    FS.mkdirTree(PATH.dirname(path));
    FS.writeFile(path, run[path]);
  });
  FS.chdir(ZV_HOME);
  zvWatchChanges();
});
