// What the browser back end of the platform layer (src/platform/web_*.cpp)
// asks of the page: the terminal's output and input, its size, the clock's
// waits and the end of the session.  The state they share lives in
// Module.zv, set up by zorvan_pre.js; the page feeds it keys and sizes.
//
// Only zv_wait_input, zv_yield and zv_sleep hand control back to the page
// (Asyncify unwinds the interpreter's stack and rewinds it when they wake).
// Each of them is entered twice, to sleep and again to wake, so whatever it
// decides is decided inside the handleSleep callback, which runs once.

mergeInto(LibraryManager.library, {
  // Output bytes, UTF-8 and escape sequences, as a terminal takes them.  The
  // bytes are copied: the interpreter's buffer is reused at once.
  zv_write: function (pointer, length) {
    Module.zv.write(HEAPU8.slice(pointer, pointer + length));
  },

  // The next key byte, or -1 when none is waiting.
  zv_next_byte: function () {
    return Module.zv.input.length ? Module.zv.input.shift() : -1;
  },

  // Ctrl-C (while no key wait takes it as a key) and Ctrl-\ set the break;
  // this takes it: 1 when one came since the last call.
  zv_take_break: function () {
    var b = Module.zv.breakPending;
    Module.zv.breakPending = false;
    return b ? 1 : 0;
  },

  // Waits until a key byte is queued, a break comes or `timeout_ms` has gone
  // by (-1: no limit).  While it waits with `ctrl_c_as_key`, Ctrl-C is queued
  // as the byte 3 instead of setting the break.
  zv_wait_input: function (timeout_ms, ctrl_c_as_key) {
    var zv = Module.zv;
    Asyncify.handleSleep(function (wakeUp) {
      if (zv.input.length || zv.breakPending) return wakeUp(0);
      zv.ctrlCAsKey = !!ctrl_c_as_key;
      zv.sleepUntil(wakeUp, timeout_ms, true);
    });
  },

  // Gives the page a turn: it draws what was written and handles the keys,
  // clicks and resizes that came meanwhile.  A message to ourselves comes
  // back sooner than a timer would.
  zv_yield: function () {
    Asyncify.handleSleep(function (wakeUp) {
      Module.zv.afterTurn(function () { Module.zv.resume(wakeUp); });
    });
  },

  // Sleeps, or less when a break comes first.
  zv_sleep: function (ms) {
    var zv = Module.zv;
    Asyncify.handleSleep(function (wakeUp) {
      if (zv.breakPending) return wakeUp(0);
      zv.sleepUntil(wakeUp, ms, false);
    });
  },

  // fsync (SEEK makes the data written so far reach the disk): the file
  // systems here are in memory, so it starts the write-back to IndexedDB
  // and does not wait for it.
  fd_sync: function (fd) {
    Module.zv.filesChanged();
    return 0;
  },

  zv_now: function () {
    return performance.now();
  },

  // The terminal changed size (the browser window did): 1 once after each
  // change, for the editor to lay its screen out again.
  zv_take_window_change: function () {
    var changed = Module.zv.windowChanged;
    Module.zv.windowChanged = false;
    return changed ? 1 : 0;
  },
  // 1 once when a change of size ended a key wait.
  zv_take_resize_wake: function () {
    var woke = Module.zv.resizeWake;
    Module.zv.resizeWake = false;
    return woke ? 1 : 0;
  },

  zv_columns: function () {
    return Module.zv.columns();
  },
  zv_rows: function () {
    return Module.zv.rows();
  },

  // The session is over: the page says so and offers a fresh one.  The
  // file systems named here are the ones zorvan_pre.js sets up.
  zv_session_ended__deps: ['$FS', '$IDBFS', '$MEMFS', '$ENV', '$PATH', '$PATH_FS'],
  zv_session_ended: function (status) {
    Module.zv.ended(status);
  },
});
