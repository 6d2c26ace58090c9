// The interpreter's worker: one session.  The page sends one message, what
// the session starts with (the shared buffer, the interpreter's compiled
// code, the stored files, the examples, the program of ?run=); from then on
// the interpreter runs here without coming back to this worker's event loop
// until the session ends, so everything the page sends later comes through
// the shared buffer.
//
// The page also runs one hidden session here (`warmUp`): its program is
// the page's own, its files are in this worker's memory only, and of what
// it says only its end reaches the page.
importScripts('channel.js', 'zorvan.js');

self.onmessage = function (event) {
  var start = event.data;
  self.onmessage = null;
  var post = function (message, transfer) { self.postMessage(message, transfer || []); };
  if (start.warmUp) {
    post = function (message) {
      if (message.type === 'ended' || message.type === 'crashed') self.postMessage({ type: message.type, message: message.message });
    };
  }
  var module = {
    channel: ZorvanChannel.open(start.buffer),
    post: post,
    home: start.home,
    stored: start.stored,
    examples: start.examples,
    files: start.files,
    arguments: start.arguments,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onRuntimeInitialized: function () {
      module.zv.start();
      post({ type: 'ready' });
    },
    onAbort: function (what) {
      post({ type: 'crashed', message: String(what) });
    },
  };
  // The page compiles the interpreter once and hands every session the same
  // module, so the code the browser optimises while one runs serves all.
  if (start.code) {
    module.instantiateWasm = function (imports, received) {
      WebAssembly.instantiate(start.code, imports).then(function (instance) {
        received(instance, start.code);
      }, function (e) {
        post({ type: 'crashed', message: 'the interpreter did not start (' + e + ')' });
      });
      return {};
    };
  }
  createZorvan(module);
};
