// What the browser back end of the platform layer (src/platform/web_*.cpp)
// asks of the page.  The interpreter runs in a worker of its own; the state
// these imports share lives in Module.zv (zorvan_pre.js), which reads the
// keys, the break and the terminal's size from the buffer it shares with the
// page (channel.js) and posts the output to the page.
//
// The waits (zv_wait_input, zv_sleep) block the worker with Atomics.wait:
// the page wakes it when a key, a break, a resize or mail comes.  Every
// wait, turn and write first hands the page what changed in the files.

mergeInto(LibraryManager.library, {
  // Output bytes, UTF-8 and escape sequences, as a terminal takes them.  The
  // bytes are copied: the interpreter's buffer is reused at once.
  zv_write: function (pointer, length) {
    Module.zv.write(HEAPU8.slice(pointer, pointer + length));
  },

  // The next key byte, or -1 when none is waiting.
  zv_next_byte: function () {
    return Module.zv.nextByte();
  },

  // Ctrl-C (while no key wait takes it as a key) and Ctrl-\ set the break;
  // this takes it: 1 when one came since the last call.
  zv_take_break: function () {
    return Module.zv.takeFlag(ZorvanChannel.BREAK);
  },

  // Waits until a key byte is queued, a break or a resize comes, or
  // `timeout_ms` has gone by (-1: no limit).  While it waits with
  // `ctrl_c_as_key`, Ctrl-C comes as the byte 3 instead of the break.
  zv_wait_input: function (timeout_ms, ctrl_c_as_key) {
    Module.zv.wait(timeout_ms, true, ctrl_c_as_key);
  },

  // A running program's turn (every 20 ms or so): the page is not waiting
  // for it any more, but files that changed and mail that came are seen to.
  zv_yield: function () {
    Module.zv.settle();
  },

  // Sleeps, or less when a break comes first.
  zv_sleep: function (ms) {
    Module.zv.wait(ms, false, 0);
  },

  // fsync (SEEK makes the data written so far reach the disk): the file
  // systems here are in memory; the page stores what changed.
  fd_sync__deps: ['$FS', '$PATH_FS'],
  fd_sync: function (fd) {
    var stream = FS.getStream(fd);
    Module.zv.filesChanged(stream && stream.path ? PATH_FS.resolve(stream.path) : null);
    return 0;
  },

  zv_now: function () {
    return performance.now();
  },

  // The terminal changed size (the browser window did): 1 once after each
  // change, for the editor to lay its screen out again.
  zv_take_window_change: function () {
    return Module.zv.takeFlag(ZorvanChannel.WINDOW_CHANGED);
  },
  // 1 once when a change of size ended a key wait.
  zv_take_resize_wake: function () {
    return Module.zv.takeFlag(ZorvanChannel.RESIZE_WAKE);
  },

  zv_columns: function () {
    return Atomics.load(Module.zv.channel.slots, ZorvanChannel.COLUMNS);
  },
  zv_rows: function () {
    return Atomics.load(Module.zv.channel.slots, ZorvanChannel.ROWS);
  },

  // The session is over: the page says so and offers a fresh one.
  zv_session_ended__deps: ['$FS', '$MEMFS', '$ENV', '$PATH', '$PATH_FS'],
  zv_session_ended: function (status) {
    Module.zv.ended(status);
  },
});
