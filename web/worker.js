// The interpreter's worker: one session.  The page sends one message, what
// the session starts with (the shared buffer, the stored files, the
// examples, the program of ?run=); from then on the interpreter runs here
// without coming back to this worker's event loop until the session ends,
// so everything the page sends later comes through the shared buffer.
importScripts('channel.js', 'zorvan.js');

self.onmessage = function (event) {
  var start = event.data;
  self.onmessage = null;
  var module = {
    channel: ZorvanChannel.open(start.buffer),
    post: function (message, transfer) { self.postMessage(message, transfer || []); },
    stored: start.stored,
    examples: start.examples,
    files: start.files,
    arguments: start.arguments,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onRuntimeInitialized: function () {
      module.zv.start();
      self.postMessage({ type: 'ready' });
    },
    onAbort: function (what) {
      self.postMessage({ type: 'crashed', message: String(what) });
    },
  };
  createZorvan(module);
};
