// The page around the interpreter: the terminal (kept as window.term, so a
// test reads the screen from its buffer), the open and download controls,
// and the sessions.  QUIT ends a session; a key then starts a fresh one with
// the same files.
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
    if (session && session.zvResized) session.zvResized();
  });

  var params = new URLSearchParams(location.search);
  var status = document.getElementById('status');
  var session = null;      // the running interpreter, or null between sessions
  var examples = null;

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

  var starting = false;
  function startSession() {
    starting = true;
    say('');
    window.zorvanReady = false;
    return Promise.all([loadExamples(), loadRunFile()]).then(function (loaded) {
      var run = loaded[1];
      var files = {};
      var args = [];
      if (run) {
        files[run.path] = run.bytes;
        args.push(run.path);
      }
      var started = 0;
      var module = {
        term: term,
        examples: loaded[0],
        files: files,
        arguments: args,
        print: function (text) { console.log(text); },
        printErr: function (text) { console.error(text); },
        preRun: [],
        onRuntimeInitialized: function () {
          started = performance.now();
          window.zorvanReady = true;
        },
        onSessionEnded: function (code) {
          var ms = performance.now() - started;
          if (run) {
            window.zorvanRunTime = ms;
            term.write('\r\nRan for ' + ms.toFixed(0) + ' ms\r\n');
          }
          endSession('Session ended.');
        },
        onAbort: function (what) {
          endSession('Zorvan stopped: ' + what);
        },
        onCrash: function (e) {
          endSession('Zorvan stopped: ' + (e && e.message ? e.message : e) + '.');
        },
      };
      session = module;
      window.zorvan = module;
      starting = false;
      return createZorvan(module);
    }).catch(function (e) {
      starting = false;
      endSession('Zorvan could not start: ' + e);
    });
  }

  function endSession(why) {
    session = null;
    term.write('\x1b[0m\x1b[?25h\r\n' + why + ' Press any key to start a new session.\r\n');
  }

  term.onData(function (data) {
    if (session) {
      if (session.zvFeed) session.zvFeed(data);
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
    if (!file || !session || !session.zvStoreFile) return;
    file.arrayBuffer().then(function (buffer) {
      session.zvStoreFile(file.name, new Uint8Array(buffer));
      say('Copied ' + file.name + ' into the working directory.');
      listFiles();
      term.focus();
    });
  });

  // Download: a file of the working directory to the user's computer.
  var chooser = document.getElementById('files');
  function listFiles() {
    if (!session || !session.zvListFiles) return;
    var chosen = chooser.value;
    chooser.textContent = '';
    session.zvListFiles().forEach(function (name) {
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
    if (!name || !session) return say('No file chosen.');
    var blob = new Blob([session.zvReadFile(name)], { type: 'application/octet-stream' });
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

  whenFilesAreOurs(startSession);
})();
