// The clock's pace in WebAssembly next to the native build: one probe source
// (bench/pause_probe.cpp) built both ways, timing pause() itself, the module
// run under node's WASI and in each browser engine through the page's own
// shim; then a whole paced Auto, native and on the page in each engine,
// several times, each page's run next to a native run of its own: on a
// shared machine a single run says little. A benchmark, not a test: it
// prints ratios and asserts nothing.
// Usage: node bench/pace.mjs [CALLS [AUTOS]]   (with both builds made; see lib/builds.mjs)
// CALLS: the probe's timed calls (7); AUTOS: the Autos in each engine (3).
// TOWERS_BROWSERS picks the engines (WebKitGTK wants xvfb-run).
// The functions handed to evaluate() run in the page.
/* global document */
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { join } from 'node:path';

import { engines, launch } from '../lib/browser.mjs';
import { loadModule, nativeBuild, runModule, runNative, webBuild } from '../lib/builds.mjs';
import { bundle } from '../lib/bundle.mjs';

const runs = process.argv[2] ?? '7';
const autoRuns = Number(process.argv[3] ?? '3');
// A browser's clock is coarse (down to a millisecond), so only the longer
// pauses are timed there.
const counts = ['100', '730', '1200'];
const probe = 'towers_pause_probe.wasm';

// Runs in the page: the shim as a script that defines `shim`, the probe as
// base64, its arguments.
async function probeInPage(wasiSource, moduleBase64, args) {
  const { createWasi } = new Function(`${wasiSource}; return shim;`)();
  let out = '';
  // The probe, unlike the game, reads its arguments and a clock.
  const argv = ['towers_pause_probe', ...args].map((arg) => new TextEncoder().encode(`${arg}\0`));
  const extraCalls = ({ view, bytes }) => ({
    args_sizes_get(countPtr, sizePtr) {
      view().setUint32(countPtr, argv.length, true);
      view().setUint32(sizePtr, argv.reduce((sum, arg) => sum + arg.length, 0), true);
      return 0;
    },
    args_get(argvPtr, bufferPtr) {
      let at = bufferPtr;
      argv.forEach((arg, i) => {
        view().setUint32(argvPtr + 4 * i, at, true);
        bytes(at, arg.length).set(arg);
        at += arg.length;
      });
      return 0;
    },
    clock_time_get(_id, _precision, timePtr) {
      view().setBigUint64(timePtr, BigInt(Math.round((performance.timeOrigin + performance.now()) * 1e6)), true);
      return 0;
    },
  });
  const wasi = createWasi({
    extraCalls,
    readInput: () => new Uint8Array(0),
    waitForInput: async () => {},
    writeOutput: (fd, bytes) => {
      out += new TextDecoder().decode(bytes);
    },
  });
  const bytes = Uint8Array.from(atob(moduleBase64), (c) => c.charCodeAt(0));
  const { instance } = await WebAssembly.instantiate(bytes, wasi.imports);
  await wasi.start(instance);
  return out;
}

const native = Object.fromEntries(
  counts.map((count) => [count, Number(runNative('towers_pause_probe', '', [count, runs]).out.toString())]),
);
const results = [];
const node = await loadModule(probe);
for (const count of counts) {
  results.push({ engine: 'node', count, seconds: Number((await runModule(node, '', [count, runs])).out.toString()) });
}

// A whole paced Auto of four rings, timed alike on both sides: from the key
// that starts it to the prompt after it, so both count the same pauses (15
// moves of pause(730), then the next turn's pause(100)). Native on a pipe.
async function nativeAuto() {
  const game = spawn(join(nativeBuild, 'towers'), { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => game.once('exit', resolve));
  let out = '';
  let check = () => {};
  game.stdout.on('data', (data) => {
    out += data.toString('latin1');
    check();
  });
  const prompts = (count) =>
    new Promise((resolve) => {
      check = () => {
        if (out.split('Quit/Level').length - 1 >= count) resolve();
      };
      check();
    });
  game.stdin.write('4\n');
  await prompts(1);
  const started = process.hrtime.bigint();
  game.stdin.write('a\n');
  await prompts(2);
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  game.stdin.end('q\n');
  await exited;
  return seconds;
}
const page = pathToFileURL(join(webBuild, 'site', 'towers.html')).href;
// Waits in the page till a row begins with each of `prefixes`, so that
// the driver's calls (one every few milliseconds otherwise) do not take the
// machine from the game; it gives up after a few seconds, and is asked again.
const rowsShown = (prefixes) =>
  new Promise((resolve) => {
    const since = Date.now();
    const timer = setInterval(() => {
      const rows = Array.from(document.querySelectorAll('.xterm-rows > div'), (row) => row.textContent);
      const found = prefixes.every((prefix) => rows.some((row) => row.startsWith(prefix)));
      if (found || Date.now() - since > 5000) {
        clearInterval(timer);
        resolve(found);
      }
    }, 5);
  });
async function until(tab, prefixes) {
  const deadline = Date.now() + 120000;
  while (!(await tab.evaluate(rowsShown, prefixes))) {
    if (Date.now() > deadline) throw new Error('the page did not get there in two minutes');
  }
}
// A paced Auto on the page, timed as nativeAuto() times the game's.
async function pageAuto(browser) {
  const game = await browser.newTab();
  try {
    await game.goto(page);
    await game.type('4\n');
    await until(game, ['Quit/Level']);
    const start = Date.now();
    await game.type('a\n');
    // The board Auto ends with, and the prompt under it.
    await until(game, ['distance = 0', 'Quit/Level']);
    return (Date.now() - start) / 1000;
  } finally {
    await game.close();
  }
}
const autos = [];

const wasiSource = bundle('worker/wasi.js', { globalName: 'shim' });
const moduleBase64 = readFileSync(join(webBuild, probe)).toString('base64');
for (const engine of engines) {
  const browser = await launch(engine);
  try {
    const tab = await browser.newTab();
    await tab.goto('about:blank');
    for (const count of counts.slice(1)) {
      const out = await tab.evaluate(probeInPage, wasiSource, moduleBase64, [count, runs]);
      results.push({ engine, count, seconds: Number(out) });
    }
    // WebKitWebDriver drives one tab at a time.
    await tab.close();
    for (let run = 0; run < autoRuns; run++) {
      const native = await nativeAuto();
      autos.push({ engine, native, page: await pageAuto(browser) });
    }
  } finally {
    await browser.close();
  }
}

console.log('engine     count   native s   module s   module / native');
for (const { engine, count, seconds } of results) {
  const ratio = seconds / native[count];
  console.log(
    `${engine.padEnd(9)} ${count.padStart(6)}   ${native[count].toFixed(4).padStart(8)}   ${seconds.toFixed(4).padStart(8)}   ${ratio.toFixed(2).padStart(6)}`,
  );
}

const median = (values) => values.toSorted((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`\npaced 4-ring Auto, its key to the prompt after it, ${autoRuns} runs, each next to a native run:`);
console.log('engine      native s (each run)      page s (each run)        page / native (each run)   median   fastest');
for (const engine of engines) {
  const mine = autos.filter((auto) => auto.engine === engine);
  const list = (values) => values.map((value) => value.toFixed(2)).join(' ').padEnd(Math.max(24, 5 * autoRuns));
  const ratios = mine.map(({ native, page: seconds }) => seconds / native);
  // On a shared machine one run in a few is slowed by what else runs: the
  // fastest run of each side is the least disturbed.
  const fastest = (side) => Math.min(...mine.map((auto) => auto[side]));
  console.log(
    `${engine.padEnd(9)}   ${list(mine.map((auto) => auto.native))} ${list(mine.map((auto) => auto.page))} ${list(ratios)}   ${median(ratios).toFixed(2).padEnd(6)}   ${(fastest('page') / fastest('native')).toFixed(2)}`,
  );
}
