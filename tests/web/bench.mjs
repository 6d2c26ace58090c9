// Times the benchmark programs (../shared/bench/zorvan/*.bas) in the web page
// (index.html?run=, which prints and records how long the program ran) and
// as the native binary, on the same machine, and prints the medians:
//
//   node tests/web/bench.mjs [--runs 3] [--typed MS] [--no-warm-up] [NAME ...]
//
// --typed MS: the page opens at its prompt, and MS ms after the prompt the
// program is copied in with the open control and RUN is typed, as a user
// would; its time runs from the Enter to the end of the session (QUIT).
// --no-warm-up: the page finds no warm_up.bas and so runs no warm-up.
//
// It needs build-web/site and build/zorvan; it is a measurement, not a test.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as h from './harness.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '../..');
const benches = join(root, '../shared/bench/zorvan');
const args = process.argv.slice(2);
let runs = 3, warmUp = true, typed = -1;
for (;;) {
  if (args[0] === '--runs') runs = Number(args.splice(0, 2)[1]);
  else if (args[0] === '--typed') typed = Number(args.splice(0, 2)[1]);
  else if (args[0] === '--no-warm-up') warmUp = !args.shift();
  else break;
}
const names = args.length ? args : ['fib', 'fileio', 'floatmath', 'gosub', 'loop', 'sort', 'strings'];
const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function native(name) {
  const work = mkdtempSync(join(tmpdir(), 'zbench-'));
  const start = process.hrtime.bigint();
  const out = execFileSync(join(root, 'build/zorvan'), [join(benches, name + '.bas')], { cwd: work, input: '' });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  rmSync(work, { recursive: true, force: true });
  return { ms, out: out.toString().trim().split('\n').pop().trim() };
}

async function inPage(context, url, name) {
  const page = await context.newPage();
  await page.goto(url + '?run=extra/' + name + '.bas');
  await h.isolated(page);
  await page.waitForFunction(() => window.zorvanRunTime !== undefined, null, { timeout: 300000 });
  const ms = await page.evaluate(() => window.zorvanRunTime);
  const lines = (await h.allLines(page)).filter((l) => l.trim());
  await page.close();
  return { ms, out: lines[lines.length - 3].trim() };
}

async function typedInPage(context, url, name) {
  const page = await context.newPage();
  await page.goto(url);
  await h.isolated(page);
  await h.waitForPrompt(page);
  await page.waitForTimeout(typed);
  const text = readFileSync(join(benches, name + '.bas'));
  await page.setInputFiles('#open', { name: name + '.bas', mimeType: 'text/plain', buffer: text });
  await page.waitForFunction((n) => document.getElementById('status').textContent.includes(n), name + '.bas');
  const command = `RUN "${name}"`;
  await h.type(page, command);
  await h.waitForLine(page, (l) => l === '> ' + command);
  const enter = await page.evaluate(() => {
    window.zorvanEndedAt = undefined;
    const at = performance.timeOrigin + performance.now();
    window.zorvan.feed('\r');
    return at;
  });
  await page.waitForFunction(() => window.zorvanEndedAt !== undefined, null, { timeout: 300000 });
  const ms = (await page.evaluate(() => window.zorvanEndedAt)) - enter;
  const lines = (await h.allLines(page)).filter((l) => l.trim());
  await page.close();
  return { ms, out: lines[lines.length - 2].trim() };
}

const { server, url } = await h.serve(join(root, 'build-web/site'), benches);
if (!warmUp) server.missing = new Set(['/warm_up.bas']);
const browser = await h.launch(join(root, 'web/node_modules'));
console.log('program      page   native   page/native');
for (const name of names) {
  const expected = readFileSync(join(benches, name + '.out'), 'latin1').trim();
  const page = [], nat = [];
  for (let i = 0; i < runs; ++i) {
    const p = await (typed >= 0 ? typedInPage : inPage)(browser.context, url, name);
    const n = native(name);
    for (const r of [p, n]) if (r.out !== expected) console.log(`${name}: printed "${r.out}", not "${expected}"`);
    page.push(p.ms);
    nat.push(n.ms);
  }
  const p = median(page), n = median(nat);
  console.log(`${name.padEnd(10)} ${(p / 1000).toFixed(3)}s  ${(n / 1000).toFixed(3)}s   ${(p / n).toFixed(2)}`);
}
await browser.close();
server.close();
