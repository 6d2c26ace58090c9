// The page and the interpreter's worker share one SharedArrayBuffer: the
// keys typed, the break, the terminal's size and the page's mail (files the
// open control copies in) go through it, because the worker, once the
// interpreter runs, never returns to its event loop and so never sees a
// message; it waits with Atomics.wait on the wake counter, which the page
// bumps for anything it puts in.  The worker's way back is postMessage.
//
// Loaded by the page (a script tag) and by the worker (importScripts).
var ZorvanChannel = (function () {
  'use strict';

  // Int32 slots at the start of the buffer.
  var WAKE = 0;            // bumped (and notified) by the page for every change below
  var KEYS_WRITTEN = 1;    // bytes the page has put in the key ring, ever (wraps)
  var KEYS_READ = 2;       // bytes the worker has taken from it
  var BREAK = 3;           // 1: a break (Ctrl-C, Ctrl-\) came
  var CTRL_C_AS_KEY = 4;   // 1 while a key wait takes Ctrl-C as a key (the worker sets it)
  var WINDOW_CHANGED = 5;  // 1 after a resize, until the interpreter takes it
  var RESIZE_WAKE = 6;     // 1 after a resize, until a key wait that it ended takes it
  var COLUMNS = 7;
  var ROWS = 8;
  var MAIL_LENGTH = 9;     // bytes of a mail chunk waiting, 0 when the slot is free
  var MAIL_LAST = 10;      // 1 when that chunk ends its letter
  var RESIZES = 11;        // resizes so far: one during a key wait ends it
  var SLOTS = 16;

  var KEY_RING = 1 << 16;
  var MAIL_SIZE = 1 << 20;
  var KEYS_AT = SLOTS * 4;
  var MAIL_AT = KEYS_AT + KEY_RING;
  var BYTES = MAIL_AT + MAIL_SIZE;

  function views(buffer) {
    return {
      buffer: buffer,
      slots: new Int32Array(buffer, 0, SLOTS),
      keys: new Uint8Array(buffer, KEYS_AT, KEY_RING),
      mail: new Uint8Array(buffer, MAIL_AT, MAIL_SIZE),
    };
  }

  return {
    WAKE: WAKE, KEYS_WRITTEN: KEYS_WRITTEN, KEYS_READ: KEYS_READ, BREAK: BREAK,
    CTRL_C_AS_KEY: CTRL_C_AS_KEY, WINDOW_CHANGED: WINDOW_CHANGED, RESIZE_WAKE: RESIZE_WAKE,
    COLUMNS: COLUMNS, ROWS: ROWS, MAIL_LENGTH: MAIL_LENGTH, MAIL_LAST: MAIL_LAST, RESIZES: RESIZES,
    KEY_RING: KEY_RING, MAIL_SIZE: MAIL_SIZE,

    create: function () {
      return views(new SharedArrayBuffer(BYTES));
    },
    open: views,

    // The page's side: wakes the worker after a change.
    wake: function (c) {
      Atomics.add(c.slots, WAKE, 1);
      Atomics.notify(c.slots, WAKE);
    },

    // Puts key bytes in the ring; returns how many fitted.
    putKeys: function (c, bytes) {
      var s = c.slots;
      var written = Atomics.load(s, KEYS_WRITTEN);
      var free = KEY_RING - ((written - Atomics.load(s, KEYS_READ)) | 0);
      var n = Math.min(free, bytes.length);
      for (var i = 0; i < n; ++i) c.keys[(written + i) & (KEY_RING - 1)] = bytes[i];
      Atomics.store(s, KEYS_WRITTEN, (written + n) | 0);
      return n;
    },

    // The worker's side: the next key byte, or -1.
    takeKey: function (c) {
      var s = c.slots;
      var read = Atomics.load(s, KEYS_READ);
      if (read === Atomics.load(s, KEYS_WRITTEN)) return -1;
      var b = c.keys[read & (KEY_RING - 1)];
      Atomics.store(s, KEYS_READ, (read + 1) | 0);
      return b;
    },
    keysWaiting: function (c) {
      return Atomics.load(c.slots, KEYS_READ) !== Atomics.load(c.slots, KEYS_WRITTEN);
    },
  };
})();
