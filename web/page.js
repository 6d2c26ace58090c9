// The page around the interpreter: the terminal (kept as window.term, so a
// test reads the screen from its buffer), the open and download controls,
// and the sessions.  QUIT ends a session; a key then starts a fresh one with
// the same files.
//
// The interpreter runs in a worker of its own (worker.js) and shares a
// buffer with the page (channel.js); the files are kept in IndexedDB by the
// page, which hands them to each session and stores what it changes.
//
// ?run=PATH fetches the program at PATH (relative to the page), runs it as
// the start-up program and, when it ends, prints how long it ran: the
// benchmark programs are timed this way.
(function () {
  'use strict';

  var term = new Terminal({
    cursorBlink: true,
    scrollback: 2000,
    fontFamily: 'DejaVu Sans Mono, Menlo, Consolas, monospace',
    fontSize: 15,
  });
  var fit = new FitAddon.FitAddon();
  term.loadAddon(fit);
  term.open(document.getElementById('terminal'));
  fit.fit();
  term.focus();
  window.term = term;
  window.addEventListener('resize', function () { fit.fit(); });
  term.onTitleChange(function (title) { document.title = title; });
  term.onResize(function () {
    if (session) session.resized();
  });

  var params = new URLSearchParams(location.search);
  var status = document.getElementById('status');
  var session = null;      // the running interpreter, or null between sessions
  var examples = null;
  var HOME = '/home/zorvan';

  function say(text) {
    status.textContent = text;
  }

  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (b) { return new Uint8Array(b); });
  }

  function loadExamples() {
    if (examples) return Promise.resolve(examples);
    return fetch('examples/list.json').then(function (r) { return r.json(); }).then(function (names) {
      return Promise.all(names.map(function (n) { return fetchBytes('examples/' + n); })).then(function (all) {
        examples = {};
        names.forEach(function (n, i) { examples[n] = all[i]; });
        return examples;
      });
    });
  }

  // The program of ?run=, in a folder of its own outside the working
  // directory.
  function loadRunFile() {
    var path = params.get('run');
    if (!path) return Promise.resolve(null);
    return fetchBytes(path).then(function (bytes) {
      return { path: '/run/' + path.split('/').pop(), bytes: bytes };
    });
  }

  // --- The files, in IndexedDB ---------------------------------------------
  //
  // One database named after the working directory, one entry per file or
  // directory under its path: {timestamp, mode} and, for a file, contents.
  // The interpreter's worker gets them all before it starts and sends back
  // what changed; `mirror` is what is stored, for the download control.
  var files = {
    db: null,
    mirror: new Map(),
    writing: 0,
    waiting: [],

    open: function () {
      if (files.db) return Promise.resolve(files.db);
      return new Promise(function (resolve, reject) {
        var request = indexedDB.open(HOME, 21);
        request.onupgradeneeded = function () {
          var db = request.result;
          var store = db.objectStoreNames.contains('FILE_DATA')
            ? request.transaction.objectStore('FILE_DATA') : db.createObjectStore('FILE_DATA');
          if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
        };
        request.onsuccess = function () { resolve(files.db = request.result); };
        request.onerror = function () { reject(request.error); };
      });
    },

    // Every stored entry, as [path, entry].  A browser that keeps no
    // IndexedDB for the page (some private modes) still gets a session,
    // with files that last as long as it.
    load: function () {
      return files.open().catch(function (e) {
        console.error('Zorvan: stored files not loaded', e);
        return null;
      }).then(function (db) {
        if (!db) return [];
        return new Promise(function (resolve, reject) {
          var all = [];
          var request = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
          request.onsuccess = function () {
            var cursor = request.result;
            if (!cursor) {
              files.mirror = new Map(all);
              return resolve(all);
            }
            all.push([cursor.key, cursor.value]);
            cursor.continue();
          };
          request.onerror = function () { reject(request.error); };
        });
      });
    },

    // What the worker says changed, in one transaction; transactions on the
    // store run in the order they are made, so the last change wins.
    change: function (put, remove) {
      put.forEach(function (e) { files.mirror.set(e[0], e[1]); });
      remove.forEach(function (path) { files.mirror.delete(path); });
      if (!files.db) return;
      ++files.writing;
      files.open().then(function (db) {
        var transaction = db.transaction('FILE_DATA', 'readwrite');
        var store = transaction.objectStore('FILE_DATA');
        put.forEach(function (e) { store.put(e[1], e[0]); });
        remove.forEach(function (path) { store.delete(path); });
        transaction.oncomplete = function () { files.written(); };
        transaction.onerror = transaction.onabort = function () {
          console.error('Zorvan: files not stored', transaction.error);
          files.written();
        };
      }, function (e) {
        console.error('Zorvan: files not stored', e);
        files.written();
      });
    },

    written: function () {
      if (--files.writing) return;
      var w = files.waiting;
      files.waiting = [];
      w.forEach(function (f) { f(); });
    },

    // Resolves once every change the worker has sent is in IndexedDB.
    stored: function () {
      return new Promise(function (resolve) {
        if (!files.writing) return resolve();
        files.waiting.push(resolve);
      });
    },

    // The plain files of the working directory, by name.
    names: function () {
      var names = [];
      files.mirror.forEach(function (entry, path) {
        var name = path.slice(HOME.length + 1);
        if (path.indexOf(HOME + '/') === 0 && name.indexOf('/') < 0 && (entry.mode & 0xF000) === 0x8000) names.push(name);
      });
      return names.sort();
    },
    read: function (name) {
      var entry = files.mirror.get(HOME + '/' + name);
      return entry && entry.contents ? entry.contents : new Uint8Array(0);
    },
  };

  // --- Sessions ----------------------------------------------------------

  var encoder = new TextEncoder();

  // A session: the interpreter's worker and the buffer shared with it
  // (channel.js), the keys that did not fit in its ring yet and the mail
  // (files for the working directory) not yet handed over.
  function Session(run) {
    var s = this;
    s.run = run;
    s.channel = ZorvanChannel.create();
    s.keys = [];
    s.letters = [];
    s.sending = null;
    s.ended = false;
    s.worker = new Worker('worker.js');
    s.worker.onmessage = function (event) { s.receive(event.data); };
    s.worker.onerror = function (event) {
      event.preventDefault();
      s.end('Zorvan stopped: ' + event.message + '.');
    };
    s.sized();
  }

  Session.prototype.receive = function (m) {
    if (this.ended) return;
    switch (m.type) {
      case 'output':
        // The warm-up waits for the banner, so as not to hold it up.
        if (!warm.state) compiled().then(warm.start);
        term.write(m.bytes);
        break;
      case 'files': files.change(m.put, m.remove); break;
      case 'mail taken': this.sendMail(); break;
      case 'stored':
        if (m.error) say('Could not copy ' + m.name + ': ' + m.error);
        else say('Copied ' + m.name + ' into the working directory.');
        listFiles();
        break;
      case 'ready': window.zorvanReady = true; break;
      case 'ended':
        window.zorvanEndedAt = m.at;
        if (this.run) {
          window.zorvanRunTime = m.ms;
          term.write('\r\nRan for ' + m.ms.toFixed(0) + ' ms\r\n');
        }
        this.end('Session ended.');
        break;
      case 'crashed': this.end('Zorvan stopped: ' + m.message + '.'); break;
    }
  };

  Session.prototype.end = function (why) {
    if (this.ended) return;
    this.ended = true;
    this.worker.terminate();
    if (session === this) session = null;
    term.write('\x1b[0m\x1b[?25h\r\n' + why + ' Press any key to start a new session.\r\n');
  };

  // Keys typed in the terminal, as its onData gives them (a string).
  // Ctrl-C is the break unless a key wait takes it as a key; Ctrl-\ is
  // always the break (our Ctrl-Break).
  Session.prototype.feed = function (text) {
    var c = this.channel;
    warm.stop();
    for (var i = 0; i < text.length; ++i) {
      var code = text.charCodeAt(i);
      if ((code === 3 && !Atomics.load(c.slots, ZorvanChannel.CTRL_C_AS_KEY)) || code === 0x1c) {
        Atomics.store(c.slots, ZorvanChannel.BREAK, 1);
        continue;
      }
      var end = i + 1;
      if (code >= 0xd800 && code < 0xdc00 && end < text.length) ++end;
      var bytes = encoder.encode(text.slice(i, end));
      for (var k = 0; k < bytes.length; ++k) this.keys.push(bytes[k]);
      i = end - 1;
    }
    this.sendKeys();
  };

  // A ring that is full (a long paste while a program runs) takes the rest
  // as it empties.
  Session.prototype.sendKeys = function () {
    var s = this;
    if (s.keys.length) s.keys.splice(0, ZorvanChannel.putKeys(s.channel, s.keys));
    ZorvanChannel.wake(s.channel);
    if (s.keys.length && !s.ended) setTimeout(function () { s.sendKeys(); }, 10);
  };

  // The terminal's size; a change ends a key wait, as SIGWINCH does.
  Session.prototype.sized = function () {
    var slots = this.channel.slots;
    Atomics.store(slots, ZorvanChannel.COLUMNS, term.cols);
    Atomics.store(slots, ZorvanChannel.ROWS, term.rows);
  };
  Session.prototype.resized = function () {
    var slots = this.channel.slots;
    this.sized();
    Atomics.store(slots, ZorvanChannel.WINDOW_CHANGED, 1);
    Atomics.store(slots, ZorvanChannel.RESIZE_WAKE, 1);
    Atomics.add(slots, ZorvanChannel.RESIZES, 1);
    ZorvanChannel.wake(this.channel);
  };

  // A file for the working directory: a letter of a small JSON header and
  // the bytes, handed over in chunks the size of the mail slot.
  Session.prototype.storeFile = function (name, bytes) {
    var header = encoder.encode(JSON.stringify({ type: 'store', name: name }));
    var letter = new Uint8Array(4 + header.length + bytes.length);
    new DataView(letter.buffer).setUint32(0, header.length, true);
    letter.set(header, 4);
    letter.set(bytes, 4 + header.length);
    this.letters.push(letter);
    this.sendMail();
  };
  Session.prototype.sendMail = function () {
    var c = this.channel;
    if (Atomics.load(c.slots, ZorvanChannel.MAIL_LENGTH)) return;
    if (!this.sending) {
      if (!this.letters.length) return;
      this.sending = { letter: this.letters.shift(), at: 0 };
    }
    var letter = this.sending.letter, at = this.sending.at;
    var n = Math.min(ZorvanChannel.MAIL_SIZE, letter.length - at);
    c.mail.set(letter.subarray(at, at + n));
    var last = at + n === letter.length;
    this.sending = last ? null : { letter: letter, at: at + n };
    Atomics.store(c.slots, ZorvanChannel.MAIL_LAST, last ? 1 : 0);
    Atomics.store(c.slots, ZorvanChannel.MAIL_LENGTH, n);
    ZorvanChannel.wake(c);
  };

  // What tests and the controls ask of the session.
  Session.prototype.zvFilesStored = function () { return files.stored(); };

  // --- The interpreter's code ------------------------------------------------
  //
  // Compiled once for the page and handed to every worker: the browser
  // keeps its code per module, so what it has optimised while one session
  // ran (or while the warm-up below ran) is there for the next at once.
  // Should the page not compile it, each worker fetches its own.
  var code = null;
  function compiled() {
    if (!code) {
      code = WebAssembly.compileStreaming(fetch('zorvan.wasm')).catch(function () {
        return fetchBytes('zorvan.wasm').then(function (bytes) { return WebAssembly.compile(bytes); });
      }).catch(function (e) {
        console.warn('Zorvan: the interpreter is compiled in its worker (' + e + ')');
        return null;
      });
    }
    return code;
  }

  var starting = false;
  function startSession() {
    starting = true;
    say('');
    window.zorvanReady = false;
    return Promise.all([loadExamples(), loadRunFile(), files.stored().then(files.load), compiled()]).then(function (loaded) {
      var run = loaded[1];
      var start = { stored: loaded[2], examples: loaded[0], files: {}, arguments: [], code: loaded[3] };
      if (run) {
        start.files[run.path] = run.bytes;
        start.arguments.push(run.path);
      }
      if (run) warm.stop();
      var s = new Session(run);
      start.buffer = s.channel.buffer;
      s.worker.postMessage(start);
      session = s;
      window.zorvan = s;
      starting = false;
    }).catch(function (e) {
      starting = false;
      say('Zorvan could not start: ' + e);
      term.write('\r\nZorvan could not start: ' + e + ' Press any key to try again.\r\n');
    });
  }

  // The warm-up: once per page, once the first session has shown its
  // banner, a hidden session of its own runs warm_up.bas (the interpreter's common paths,
  // for half a second of run time) from the same compiled module, so that
  // the browser has optimised the code a program runs most by the time the
  // user runs one.  It has its own buffer, memory and files: nothing it
  // prints is shown, nothing it writes is stored, no key reaches it.  It
  // ends by itself (or is stopped after a few seconds should it not), and
  // it is stopped as soon as the user may start a program (a session of
  // ?run=, the first key typed): beside a running program, the code it has
  // the browser optimise slows that program down instead.
  //
  // `state` (window.zorvanWarmUp.state): '' before it starts, 'starting',
  // 'running', then 'ended' (it ran to its end), 'stopped' or 'failed'.
  var WARM_UP_LIMIT_MS = 5000;
  var warm = {
    state: '',
    worker: null,
    limit: 0,

    start: function (code) {
      if (warm.state || !code) return;
      warm.state = 'starting';
      fetchBytes('warm_up.bas').then(function (bytes) {
        if (warm.state !== 'starting') return;
        warm.state = 'running';
        var channel = ZorvanChannel.create();
        Atomics.store(channel.slots, ZorvanChannel.COLUMNS, 80);
        Atomics.store(channel.slots, ZorvanChannel.ROWS, 25);
        var worker = warm.worker = new Worker('worker.js');
        warm.limit = setTimeout(warm.stop, WARM_UP_LIMIT_MS);
        worker.onmessage = function (event) {
          if (event.data.type === 'ended') warm.end('ended');
          if (event.data.type === 'crashed') warm.fail(event.data.message);
        };
        worker.onerror = function (event) {
          event.preventDefault();
          warm.fail(event.message);
        };
        var path = '/warm/warm_up.bas';
        var files = {};
        files[path] = bytes;
        worker.postMessage({ warmUp: true, code: code, buffer: channel.buffer, home: '/warm', stored: [],
                             examples: {}, files: files, arguments: [path] });
      }).catch(function (e) {
        warm.fail(e);
      });
    },

    // Without it the page only runs slower at first.
    fail: function (why) {
      if (warm.state !== 'starting' && warm.state !== 'running') return;
      console.warn('Zorvan: no warm-up (' + why + ')');
      warm.end('failed');
    },

    // Once stopped, it does not start again.
    stop: function () {
      warm.end('stopped');
    },

    end: function (how) {
      if (warm.state === 'ended' || warm.state === 'stopped' || warm.state === 'failed') return;
      warm.state = how;
      clearTimeout(warm.limit);
      if (warm.worker) warm.worker.terminate();
      warm.worker = null;
    },
  };
  window.zorvanWarmUp = warm;

  term.onData(function (data) {
    if (session) {
      session.feed(data);
      return;
    }
    if (starting) return;
    term.reset();
    startSession();
  });

  // Open: a file from the user's computer into the working directory.
  document.getElementById('open').addEventListener('change', function (event) {
    var file = event.target.files[0];
    event.target.value = '';
    if (!file || !session) return;
    file.arrayBuffer().then(function (buffer) {
      if (session) session.storeFile(file.name, new Uint8Array(buffer));
      term.focus();
    });
  });

  // Download: a file of the working directory to the user's computer.
  var chooser = document.getElementById('files');
  function listFiles() {
    var chosen = chooser.value;
    chooser.textContent = '';
    files.names().forEach(function (name) {
      var option = document.createElement('option');
      option.value = option.textContent = name;
      chooser.appendChild(option);
    });
    if (chosen) chooser.value = chosen;
  }
  chooser.addEventListener('focus', listFiles);
  chooser.addEventListener('mousedown', listFiles);
  document.getElementById('download').addEventListener('click', function () {
    listFiles();
    var name = chooser.value;
    if (!name) return say('No file chosen.');
    var blob = new Blob([files.read(name)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
    term.focus();
  });

  // Two pages writing the same files back would each put their own copy in
  // IndexedDB and undo the other's changes, so one page at a time holds the
  // files; another waits, and says so, until that one is closed.
  function whenFilesAreOurs(start) {
    if (!navigator.locks) return start();
    var ours = false;
    var notice = setTimeout(function () {
      if (!ours) say('Zorvan is open in another tab or window of this browser; it starts here when that one is closed.');
    }, 1000);
    navigator.locks.request('zorvan-files', function () {
      ours = true;
      clearTimeout(notice);
      start();
      return new Promise(function () {});  // held for as long as the page is open
    });
  }

  // The interpreter's worker shares memory with the page, which a browser
  // allows only to a cross-origin isolated page.  A server that sends the
  // headers for it makes it so; any other gets them from our service worker
  // (isolation.js): the first visit registers it and loads the page again
  // through it.
  function whenIsolated(start) {
    var RELOADED = 'zorvan-isolating';
    if (window.crossOriginIsolated) {
      sessionStorage.removeItem(RELOADED);
      return start();
    }
    function cannot(why) {
      sessionStorage.removeItem(RELOADED);
      term.write('Zorvan cannot run here: ' + why + '\r\n');
      say('Zorvan needs the page served from https:// or localhost, or with the headers ' +
          'Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp.');
    }
    if (!('serviceWorker' in navigator)) return cannot('this page cannot be isolated (no service workers).');
    if (sessionStorage.getItem(RELOADED)) return cannot('the page was not isolated after loading it again.');
    navigator.serviceWorker.register('isolation.js').then(function () {
      return navigator.serviceWorker.ready;
    }).then(function () {
      sessionStorage.setItem(RELOADED, '1');
      location.reload();
    }, function (e) {
      cannot('the service worker did not start (' + e + ').');
    });
  }

  whenIsolated(function () { whenFilesAreOurs(startSession); });
})();
