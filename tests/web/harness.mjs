// What the browser tests share: a static server for the built site on a free
// port of the loopback address, Debian's chromium driven by playwright-core,
// and ways to type into the page's terminal and read its screen from the
// terminal's buffer (window.term), not from pixels.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm } from 'node:fs/promises';
import { join, extname, normalize } from 'node:path';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.json': 'application/json', '.bas': 'text/plain',
};

// Serves `root` and, under /extra/, the folder `extra` (the benchmarks), as
// a plain static server does; with `isolating`, with the headers that make
// a page cross-origin isolated, as a server set up for it would.
// The paths in `server.missing` are not found.
export function serve(root, extra, { isolating = false } = {}) {
  const server = createServer(async (req, res) => {
    let path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    let base = root;
    if (extra && path.startsWith('/extra/')) {
      base = extra;
      path = path.slice('/extra'.length);
    }
    if (server.missing?.has(path)) {
      res.writeHead(404).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = join(base, normalize(path));
    if (!file.startsWith(base)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
      if (isolating) {
        headers['Cross-Origin-Opener-Policy'] = 'same-origin';
        headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      }
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

export async function launch(nodeModules) {
  const { chromium } = require(join(nodeModules, 'playwright-core'));
  const profile = await mkdtemp(join(tmpdir(), 'zorvan-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.ZORVAN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    viewport: { width: 1000, height: 700 },
  });
  return {
    context,
    async close() {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// The terminal's screen as lines of text (the visible part of its buffer).
export async function screen(page) {
  return page.evaluate(() => {
    const b = window.term.buffer.active;
    const lines = [];
    for (let y = 0; y < window.term.rows; ++y) {
      const line = b.getLine(b.viewportY + y);
      lines.push(line ? line.translateToString(true).trimEnd() : '');
    }
    return lines;
  });
}

// Every line of the buffer, scrolled off or not, a line the terminal wrapped
// joined up again, trailing spaces dropped.
export async function allLines(page) {
  return page.evaluate(() => {
    const b = window.term.buffer.active;
    const lines = [];
    for (let y = 0; y < b.length; ++y) {
      const line = b.getLine(y);
      const text = line.translateToString(true);
      if (line.isWrapped && lines.length) lines[lines.length - 1] += text;
      else lines.push(text);
    }
    return lines.map((l) => l.trimEnd());
  });
}

export async function waitForLine(page, test, timeout = 10000) {
  const start = Date.now();
  const match = typeof test === 'function' ? test : typeof test === 'string' ? (l) => l.includes(test) : (l) => test.test(l);
  for (;;) {
    const lines = await allLines(page);
    const found = lines.findLastIndex(match);
    if (found >= 0) return { lines, found };
    if (Date.now() - start > timeout) {
      throw new Error(`no line matching ${test} within ${timeout} ms; the screen:\n${lines.join('\n').trimEnd()}`);
    }
    await page.waitForTimeout(25);
  }
}

// Types on the keyboard into the terminal; "\r" presses Enter.
export async function type(page, text) {
  await page.evaluate(() => window.term.focus());
  for (const part of text.split(/(\r)/)) {
    if (part === '\r') await page.keyboard.press('Enter');
    else if (part) await page.keyboard.type(part);
  }
}

// Types a line and presses Enter.
export async function enter(page, line) {
  await type(page, line + '\r');
}

// The prompt is on the last line that has text, with nothing typed after it
// (and, with `below`, further down than that line).
export async function waitForPrompt(page, timeout = 10000, below = -1) {
  const start = Date.now();
  for (;;) {
    const lines = await allLines(page);
    let last = lines.length - 1;
    while (last >= 0 && lines[last] === '') --last;
    if (last > below && lines[last] === '>') return lines;
    if (Date.now() - start > timeout) {
      throw new Error(`no prompt within ${timeout} ms; the screen:\n${lines.join('\n').trimEnd()}`);
    }
    await page.waitForTimeout(20);
  }
}

// Types a command at the prompt, waits for its echo, presses Enter and waits
// for the next prompt.  Returns the lines printed in between.
export async function run(page, command, timeout = 10000) {
  await type(page, command);
  const echo = '> ' + command;
  const { found } = await waitForLine(page, (l) => l === echo, timeout);
  await page.keyboard.press('Enter');
  const lines = await waitForPrompt(page, timeout, found);
  let last = lines.length - 1;
  while (lines[last] === '') --last;
  return lines.slice(found + 1, last);
}

// A fresh page with the site, its prompt shown; `errors` collects what the
// page reports as errors.
export async function openSite(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  await isolated(page);
  return { page, errors };
}

// The page's first visit registers its service worker and loads itself
// again through it, cross-origin isolated: waits for that.
export async function isolated(page, timeout = 10000) {
  const start = Date.now();
  for (;;) {
    try {
      if (await page.evaluate(() => window.crossOriginIsolated && document.readyState === 'complete')) return;
    } catch {
      // The page was loading itself again.
    }
    if (Date.now() - start > timeout) throw new Error(`the page was not cross-origin isolated within ${timeout} ms`);
    await page.waitForTimeout(25);
  }
}

// Reloads the page and waits for the new session's prompt, once every file
// change is in IndexedDB.
export async function reload(page) {
  await page.evaluate(() => window.zorvan.zvFilesStored());
  await page.reload();
  await waitForPrompt(page);
}

// The lines after the last one that holds `marker` (the echo of a command).
export function after(lines, marker) {
  const i = lines.map((l) => l.includes(marker)).lastIndexOf(true);
  return i < 0 ? [] : lines.slice(i + 1);
}
