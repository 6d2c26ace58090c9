// The web page in Debian's chromium: the interpreter's prompt in the page's
// terminal, typed on the keyboard, with its files in IndexedDB across
// reloads.  Run by tests/web/run with the built site's folder in ZORVAN_SITE.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';
import * as h from './harness.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.ZORVAN_SITE || join(here, '../../build-web/site');
const nodeModules = process.env.ZORVAN_NODE_MODULES || join(here, '../../web/node_modules');

let server, url, browser;
before(async () => {
  ({ server, url } = await h.serve(site));
  browser = await h.launch(nodeModules);
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A page at its first prompt; the test fails if the page reported an error.
async function session(t) {
  const { page, errors } = await h.openSite(browser.context, url);
  t.after(async () => {
    await page.close();
    assert.deepEqual(errors, [], 'the page reported errors');
  });
  await h.waitForPrompt(page);
  return page;
}

test('the banner, then the prompt; PRINT 2+2 gives 4', async (t) => {
  const page = await session(t);
  const lines = await h.allLines(page);
  assert.equal(lines[0], 'DOS Zorvan Ver 5.05.02 Beta 3');
  assert.equal(lines[3], '>');
  assert.deepEqual(await h.run(page, 'PRINT 2+2'), [' 4']);
  assert.equal(await page.title(), 'Zorvan - Untitled');
});

test('INPUT takes the answers typed to its prompts', async (t) => {
  const page = await session(t);
  await h.enter(page, 'INPUT "Your name"; N$: INPUT "Age"; A: PRINT N$; " is"; A');
  await h.waitForLine(page, /^Your name\?$/);
  await h.enter(page, 'Ann');
  await h.waitForLine(page, /^Age\?$/);
  await h.enter(page, '42');
  await h.waitForLine(page, /^Ann is 42$/);
  await h.waitForPrompt(page);
});

test('COLOUR colours the text printed after it in the terminal', async (t) => {
  const page = await session(t);
  await h.run(page, 'COLOUR 14, 1: PRINT "yellow": COLOUR 7, 0: PRINT "grey"');
  const cells = await page.evaluate(() => {
    const b = window.term.buffer.active;
    const look = (text) => {
      for (let y = b.length - 1; y >= 0; --y) {
        const line = b.getLine(y);
        if (line.translateToString(true) === text) {
          const c = line.getCell(0);
          return { fg: c.getFgColor(), bg: c.getBgColor(), palette: c.isFgPalette() && c.isBgPalette() };
        }
      }
      return null;
    };
    return { yellow: look('yellow'), grey: look('grey') };
  });
  // Bright yellow on blue, then light grey on black, as palette colours.
  assert.deepEqual(cells.yellow, { fg: 11, bg: 4, palette: true });
  assert.deepEqual(cells.grey, { fg: 7, bg: 0, palette: true });
});

test('Ctrl-C stops a running DO: LOOP and the prompt is back within a second', async (t) => {
  const page = await session(t);
  await h.enter(page, 'N = 0: DO: N = N + 1: LOOP');
  const { found } = await h.waitForLine(page, (l) => l === '> N = 0: DO: N = N + 1: LOOP');
  await page.waitForTimeout(500);
  const start = Date.now();
  await page.keyboard.press('Control+C');
  await h.waitForPrompt(page, 3000, found);
  const took = Date.now() - start;
  assert.ok(took < 1000, `the prompt came back after ${took} ms`);
  // The loop did run meanwhile, and its variable is still there.
  assert.deepEqual(await h.run(page, 'PRINT N > 1000'), [' 1']);
});

test('a running program shows its output as it prints, and INKEY$ takes a key', async (t) => {
  const page = await session(t);
  await h.enter(page, 'FOR I = 1 TO 3: PRINT "tick"; I: PAUSE 300: NEXT I: DO: K$ = INKEY$: LOOP UNTIL K$ <> "": PRINT "key"; ASC(K$)');
  const { lines } = await h.waitForLine(page, /^tick 1$/);
  assert.ok(!lines.includes('tick 3'), 'all the output came at once');
  await h.waitForLine(page, /^tick 3$/);
  await page.waitForTimeout(100);
  await h.type(page, 'q');
  await h.waitForLine(page, /^key 113$/);
  await h.waitForPrompt(page);
});

test('SAVE, a reload of the page, LOAD and LIST give the program back; the open and download controls', async (t) => {
  const page = await session(t);
  const text = 'PRINT "from the open control"\r\nFOR I = 1 TO 2: PRINT I * 21: NEXT I\r\n';
  await page.setInputFiles('#open', { name: 'opened.bas', mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('opened.bas'));
  assert.deepEqual(await h.run(page, 'LOAD "opened": SAVE "t"'), []);
  assert.equal(await page.title(), 'Zorvan - t.bas');

  await h.reload(page);
  assert.deepEqual(await h.run(page, 'LOAD "t"'), []);
  const listing = ['Print "from the open control"', 'For I = 1 To 2: Print I * 21: Next I'];
  assert.deepEqual(await h.run(page, 'LIST'), listing);
  assert.deepEqual(await h.run(page, 'RUN'), ['from the open control', ' 21', ' 42']);

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(() => {
      const chooser = document.getElementById('files');
      chooser.dispatchEvent(new Event('focus'));
      chooser.value = 't.bas';
      document.getElementById('download').click();
    }),
  ]);
  assert.equal(download.suggestedFilename(), 't.bas');
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  assert.equal(Buffer.concat(chunks).toString(), listing.join('\r\n') + '\r\n');
});

test('data files a program writes, and KILL, NAME and MKDIR, survive a reload', async (t) => {
  const page = await session(t);
  await h.run(page, 'OPEN "kept.txt" FOR OUTPUT AS #1: PRINT #1, "written before"; 7: CLOSE #1');
  await h.run(page, 'OPEN "gone.txt" FOR OUTPUT AS #1: CLOSE #1: KILL "gone.txt"');
  await h.run(page, 'OPEN "old.txt" FOR OUTPUT AS #1: CLOSE #1: NAME "old.txt" AS "new.txt": MKDIR "box"');
  await h.reload(page);
  assert.deepEqual(await h.run(page, 'OPEN "kept.txt" FOR INPUT AS #1: LINE INPUT #1, L$: CLOSE #1: PRINT L$'),
                   ['written before 7']);
  const listing = (await h.run(page, 'FILES "*.txt"')).join('\n');
  assert.match(listing, /kept\.txt/);
  assert.match(listing, /new\.txt/);
  assert.doesNotMatch(listing, /gone\.txt|old\.txt/);
  assert.deepEqual(await h.run(page, 'CHDIR "box": PRINT CWD$: CHDIR ".."'), ['/home/zorvan/box']);
});

test('RUN "examples/hanoi" prints its moves; the examples cannot be changed', async (t) => {
  const page = await session(t);
  const moves = await h.run(page, 'RUN "examples/hanoi"');
  assert.equal(moves[0], 'Move disc 1 from A to C');
  assert.equal(moves.at(-1), ' 7 moves');
  for (const command of ['KILL "examples/hello.bas"', 'OPEN "examples/hello.bas" FOR APPEND AS #1']) {
    assert.deepEqual(await h.run(page, command), ['Error: Permission denied'], command);
  }
  assert.deepEqual(await h.run(page, 'SAVE "examples/mine"'), ['Error: Cannot write to examples/mine.bas']);
});

test('what a browser cannot do is not available', async (t) => {
  const page = await session(t);
  for (const command of ['SYSTEM "ls"', 'WEDIT', 'OPEN "COM1:" AS #1']) {
    assert.deepEqual(await h.run(page, command), ['Error: Not available in this version'], command);
  }
});

test('Up recalls a line typed before the reload: the history is kept', async (t) => {
  const page = await session(t);
  await h.run(page, 'PRINT "typed before the reload"');
  await h.reload(page);
  await page.keyboard.press('ArrowUp');
  await h.waitForLine(page, (l) => l === '> PRINT "typed before the reload"');
  await page.keyboard.press('Enter');
  await h.waitForLine(page, (l) => l === 'typed before the reload');
});

test('QUIT ends the session; a key starts a fresh one', async (t) => {
  const page = await session(t);
  await h.enter(page, 'A = 5: QUIT');
  await h.waitForLine(page, 'Session ended. Press any key to start a new session.');
  await h.type(page, 'x');
  await h.waitForPrompt(page);
  assert.deepEqual(await h.run(page, 'PRINT A; 2 + 3'), [' 0 5']);
});

test('code page 437 on the screen, the title, and the window size of the terminal', async (t) => {
  const page = await session(t);
  assert.deepEqual(await h.run(page, 'PRINT CHR$(201); CHR$(205); CHR$(187); CHR$(130): SETTITLE "Boxes"'), ['╔═╗é']);
  assert.equal(await page.title(), 'Boxes');

  await page.setViewportSize({ width: 640, height: 480 });
  await page.waitForFunction(() => window.term.cols < 80);
  const [cols, rows] = await page.evaluate(() => [window.term.cols, window.term.rows]);
  assert.deepEqual(await h.run(page, 'PRINT ZV.HRes; ZV.VRes'), [` ${cols - 1} ${rows - 1}`]);
});

test('LIST pages a long program to the terminal window and goes on at a key', async (t) => {
  const page = await session(t);
  const text = Array.from({ length: 80 }, (_, i) => `PRINT "line ${i + 1}"`).join('\r\n') + '\r\n';
  await page.setInputFiles('#open', { name: 'long.bas', mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('long.bas'));
  await h.run(page, 'LOAD "long"');
  await h.enter(page, 'LIST');
  const { lines } = await h.waitForLine(page, (l) => l === 'PRESS ANY KEY ...');
  assert.ok(!lines.includes('Print "line 80"'), 'the listing did not stop at the window edge');
  for (let pages = 0; !(await h.allLines(page)).includes('Print "line 80"'); ++pages) {
    assert.ok(pages < 10, 'the listing never ended');
    await h.type(page, ' ');
    await page.waitForTimeout(150);
  }
  await h.waitForPrompt(page);
});

test('EDIT shows the full-screen editor; F1 saves, and the save survives a reload; a resize lays it out again', async (t) => {
  const page = await session(t);
  await page.setInputFiles('#open', { name: 'edit.bas', mimeType: 'text/plain', buffer: Buffer.from('PRINT "before"\r\n') });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('edit.bas'));
  await h.run(page, 'LOAD "edit"');
  await h.enter(page, 'EDIT');
  const statusRow = async () => {
    const lines = await h.screen(page);
    return lines.findIndex((l) => l.startsWith('ESC:Exit'));
  };
  for (let i = 0; (await statusRow()) < 0; ++i) {
    assert.ok(i < 250, 'no editor screen');
    await page.waitForTimeout(20);
  }
  assert.equal((await h.screen(page))[0], 'Print "before"');
  // The status row keeps its place above the bottom of the window.
  const below = (await page.evaluate(() => window.term.rows)) - (await statusRow());

  await page.setViewportSize({ width: 700, height: 400 });
  await page.waitForFunction(() => window.term.rows < 25);
  const rows = await page.evaluate(() => window.term.rows);
  for (let i = 0; (await statusRow()) !== rows - below; ++i) {
    assert.ok(i < 100, `the status row is not on row ${rows - below} after the resize`);
    await page.waitForTimeout(20);
  }

  await page.keyboard.press('End');
  await page.keyboard.type(': PRINT "added"');
  await page.keyboard.press('F1');
  await h.waitForPrompt(page);
  assert.deepEqual(await h.run(page, 'LIST'), ['Print "before": Print "added"']);
  await h.reload(page);
  await h.run(page, 'LOAD "edit"');
  assert.deepEqual(await h.run(page, 'LIST'), ['Print "before": Print "added"']);
});

test('the function keys reach the interpreter, not the browser: F5 at the prompt types WEDIT', async (t) => {
  const page = await session(t);
  await page.evaluate(() => { window.notReloaded = true; });
  await page.keyboard.press('F5');
  await h.waitForLine(page, (l) => l === 'Error: Not available in this version');
  assert.equal(await page.evaluate(() => window.notReloaded), true);
});

test('a FUNCTION that calls itself without end reports Not enough memory, and the session goes on', async (t) => {
  const page = await session(t);
  const text = 'FUNCTION D(N)\r\n  IF N = 0 THEN D = 0 ELSE D = 1 + D(N - 1)\r\nEND FUNCTION\r\n';
  await page.setInputFiles('#open', { name: 'deep.bas', mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('deep.bas'));
  await h.run(page, 'LOAD "deep"');
  assert.deepEqual(await h.run(page, 'PRINT D(100)'), [' 100']);
  assert.deepEqual((await h.run(page, 'PRINT D(100000)')).at(-1), 'Error: Not enough memory');
  assert.deepEqual(await h.run(page, 'PRINT D(7)'), [' 7']);
});

// In the browser the statement loop is left and entered again every few
// thousand statements: across those seams no statement may be lost or run
// twice, in the main loop, inside a FUNCTION's long loop, or next to an
// error the program ignores.
test('a long program runs every statement once, with errors ignored and a FUNCTION looping long', async (t) => {
  const page = await session(t);
  const text = [
    'FUNCTION Inner(K)', '  T = 0', '  FOR J = 1 TO K: T = T + 1: NEXT J', '  Inner = T', 'END FUNCTION',
    'ON ERROR IGNORE', 'FOR I = 1 TO 20000', '  N = N + 1', '  IF I MOD 997 = 0 THEN X = 1 / 0: E = E + 1',
    '  GOSUB Add', 'NEXT I', 'PRINT N; E; G; Inner(9000)', 'END', 'Add:', '  G = G + 1', 'RETURN', '',
  ].join('\r\n');
  await page.setInputFiles('#open', { name: 'spells.bas', mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('spells.bas'));
  assert.deepEqual(await h.run(page, 'RUN "spells"'), [' 20000 20 20000 9000']);
});

test('a second page of the site waits until the first is closed, so neither undoes the other\'s files', async (t) => {
  const first = await session(t);
  const { page: second, errors } = await h.openSite(browser.context, url);
  t.after(async () => {
    await second.close();
    assert.deepEqual(errors, []);
  });
  await second.waitForFunction(() => document.getElementById('status').textContent.includes('open in another tab'));
  assert.deepEqual((await h.allLines(second)).filter((l) => l !== ''), []);
  await h.run(first, 'OPEN "shared.txt" FOR OUTPUT AS #1: PRINT #1, "from the first": CLOSE #1');
  await first.evaluate(() => window.zorvan.zvFilesStored());
  await first.close();
  await h.waitForPrompt(second);
  assert.deepEqual(await h.run(second, 'OPEN "shared.txt" FOR INPUT AS #1: LINE INPUT #1, L$: CLOSE #1: PRINT L$'),
                   ['from the first']);
});

test('files kept by the page before (IndexedDB entries in the same form) are there after a reload', async (t) => {
  const page = await session(t);
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/home/zorvan', 21);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const transaction = open.result.transaction('FILE_DATA', 'readwrite');
      const store = transaction.objectStore('FILE_DATA');
      const when = new Date(2026, 0, 2, 3, 4, 5);
      store.put({ timestamp: when, mode: 0o40755 }, '/home/zorvan/older');
      store.put({ timestamp: when, mode: 0o100644, contents: new TextEncoder().encode('PRINT "kept before"\r\n') },
                '/home/zorvan/older/kept.bas');
      transaction.oncomplete = () => { open.result.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }));
  await h.reload(page);
  assert.deepEqual(await h.run(page, 'RUN "older/kept"'), ['kept before']);
  // A change to them is stored too: the file goes, its folder stays.
  await h.run(page, 'KILL "older/kept.bas"');
  await h.reload(page);
  assert.deepEqual(await h.run(page, 'RUN "older/kept"'), ['Error: No such file or directory']);
  assert.deepEqual(await h.run(page, 'CHDIR "older": PRINT CWD$: CHDIR ".."'), ['/home/zorvan/older']);
});

test('a file opened while a program runs reaches it at its next turn, whole, however large', async (t) => {
  const page = await session(t);
  await h.enter(page, 'DO: LOOP');
  await h.waitForLine(page, (l) => l === '> DO: LOOP');
  // Larger than the mail slot the page hands files over in, and not a
  // multiple of it.
  const big = Buffer.alloc(2_500_003);
  for (let i = 0; i < big.length; ++i) big[i] = 32 + ((i * 7 + (i >> 10)) % 95);
  await page.setInputFiles('#open', { name: 'big.txt', mimeType: 'text/plain', buffer: big });
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('big.txt'));
  await page.keyboard.press('Control+C');
  await h.waitForPrompt(page);
  assert.deepEqual(await h.run(page, 'OPEN "big.txt" FOR INPUT AS #1: PRINT LOF(1): CLOSE #1'), [' 2500003']);

  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(() => {
      const chooser = document.getElementById('files');
      chooser.dispatchEvent(new Event('focus'));
      chooser.value = 'big.txt';
      document.getElementById('download').click();
    }),
  ]);
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  assert.ok(Buffer.concat(chunks).equals(big), 'the file came back changed');
});

test('keys pasted faster than a program takes them all arrive, in order', async (t) => {
  const page = await session(t);
  // More than the key ring between the page and the interpreter holds.
  const count = 100_000;
  await h.enter(page, `S = 0: FOR N = 1 TO ${count}: DO: K$ = INKEY$: LOOP UNTIL K$ <> "": S = (S * 3 + ASC(K$)) MOD 1000003: NEXT N: PRINT "got"; S`);
  await h.waitForLine(page, (l) => l.startsWith('> S = 0'));
  const text = Array.from({ length: count }, (_, i) => String.fromCharCode(97 + ((i * 7 + (i >> 5)) % 26))).join('');
  let sum = 0;
  for (const c of text) sum = (sum * 3 + c.charCodeAt(0)) % 1000003;
  await page.evaluate((text) => window.term.paste(text), text);
  await h.waitForLine(page, (l) => l === `got ${sum}`, 30000);
  await h.waitForPrompt(page);
});

test('cross-origin isolation comes from the site\'s service worker, or from a server that sends the headers', async (t) => {
  const page = await session(t);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller?.scriptURL.endsWith('/isolation.js')), true);

  const isolating = await h.serve(site, null, { isolating: true });
  t.after(() => isolating.server.close());
  const { page: other, errors } = await h.openSite(browser.context, isolating.url);
  t.after(async () => {
    await other.close();
    assert.deepEqual(errors, []);
  });
  assert.equal(await other.evaluate(() => navigator.serviceWorker.controller), null);
  await h.waitForPrompt(other);
  assert.deepEqual(await h.run(other, 'PRINT 2+2'), [' 4']);
});

test('without IndexedDB (a private mode) the page still runs, with files for the session', async (t) => {
  const page = await browser.context.newPage();
  t.after(() => page.close());
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.addInitScript(() => { indexedDB.open = () => { throw new Error('no IndexedDB here'); }; });
  await page.goto(url);
  await h.isolated(page);
  await h.waitForPrompt(page);
  await h.run(page, 'OPEN "x.txt" FOR OUTPUT AS #1: PRINT #1, "for now": CLOSE #1');
  assert.deepEqual(await h.run(page, 'OPEN "x.txt" FOR INPUT AS #1: LINE INPUT #1, L$: CLOSE #1: PRINT L$'), ['for now']);
  await page.evaluate(() => window.zorvan.zvFilesStored());
  assert.equal(errors.length, 1);
  assert.match(errors[0], /stored files not loaded/);
});

// What IndexedDB holds for the working directory: path, time and size of
// every entry.
function storedEntries(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/home/zorvan', 21);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const entries = [];
      const request = open.result.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) {
          open.result.close();
          return resolve(entries);
        }
        entries.push([cursor.key, cursor.value.timestamp.getTime(), cursor.value.contents?.length ?? -1]);
        cursor.continue();
      };
      request.onerror = () => reject(request.error);
    };
  }));
}

const warmUpState = (page) => page.evaluate(() => window.zorvanWarmUp.state);

test('the warm-up beside the first session ends by itself and leaves the screen, the files and the history alone', async (t) => {
  const page = await session(t);
  assert.match(await warmUpState(page), /^(starting|running)$/);
  // The files earlier tests stored, if any, are the user's.
  const stored = await storedEntries(page);
  const screen = await h.allLines(page);
  await page.waitForFunction(() => window.zorvanWarmUp.state !== 'starting' && window.zorvanWarmUp.state !== 'running',
                             null, { timeout: 8000 });
  assert.equal(await warmUpState(page), 'ended');
  await page.waitForTimeout(100);
  assert.deepEqual(await h.allLines(page), screen);
  assert.equal(await page.title(), 'Zorvan - Untitled');
  // Its program wrote and removed a file of its own and ended with QUIT,
  // which writes the history: none of it reached the page's store.
  await page.evaluate(() => window.zorvan.zvFilesStored());
  assert.deepEqual(await storedEntries(page), stored);
  assert.deepEqual(await h.run(page, 'PRINT 6 * 7'), [' 42']);
  assert.doesNotMatch((await h.run(page, 'FILES')).join('\n'), /warm/i);
  await page.keyboard.press('ArrowUp');
  await h.waitForLine(page, (l) => l === '> PRINT 6 * 7');
});

test('the warm-up stops when the user may start a program: at the first key, or with ?run=', async (t) => {
  const run = await browser.context.newPage();
  await run.goto(url + '?run=examples/hello.bas');
  await h.isolated(run);
  await h.waitForLine(run, 'Hello from Zorvan');
  assert.equal(await warmUpState(run), 'stopped');
  await run.close();

  // The session's prompt is there while it runs, and takes a key at once.
  const page = await session(t);
  assert.match(await warmUpState(page), /^(starting|running)$/);
  await h.type(page, 'P');
  await h.waitForLine(page, (l) => l === '> P');
  assert.equal(await warmUpState(page), 'stopped');
  await h.enter(page, 'RINT 2+2');
  await h.waitForLine(page, (l) => l === ' 4');
  await h.waitForPrompt(page);
});
