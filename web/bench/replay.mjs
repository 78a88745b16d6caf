// How long a replay takes: the input of a 12-ring Auto (4,095 moves, about
// ten minutes at the game's pace) played back into a new run, under node
// through the worker's own runner with the paced module, and opened as a
// link in each browser engine, timed from the navigation to the solved
// board on the screen. A benchmark, not a test: it prints and asserts nothing.
// Usage: node bench/replay.mjs [RUNS]   (with the web build made; see lib/builds.mjs)
// TOWERS_BROWSERS picks the engines (WebKitGTK wants xvfb-run).
// The functions handed to evaluate() run in the page.
/* global document */
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { engines, launch } from '../lib/browser.mjs';
import { loadModule, webBuild } from '../lib/builds.mjs';
import { GameLink } from '../site/game/link.js';
import { GameRunner } from '../site/worker/runner.js';

const runs = Number(process.argv[2] ?? '3');
const input = new TextEncoder().encode('12\na\n');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (values) => `median ${median(values).toFixed(2)} s (${values.map((value) => value.toFixed(2)).join(', ')})`;

async function replayInNode(module) {
  const started = performance.now();
  let replayed = null;
  const runner = new GameRunner((message) => {
    if (message.replayed) replayed = performance.now();
  });
  runner.replay(input);
  const done = runner.run(module);
  while (replayed === null) await new Promise((resolve) => setImmediate(resolve));
  runner.end();
  await done;
  return (replayed - started) / 1000;
}

const module = await loadModule('modules/towers.wasm');
const inNode = [];
for (let i = 0; i < runs; i++) inNode.push(await replayInNode(module));
console.log(`node, the runner alone: ${seconds(inNode)}`);

const link = pathToFileURL(join(webBuild, 'site', 'towers.html')).href + GameLink.fragment(input);
const solved = () => Array.from(document.querySelectorAll('.xterm-rows > div'), (row) => row.textContent).some((row) => row.startsWith('distance = 0'));
for (const engine of engines) {
  const browser = await launch(engine);
  const times = [];
  try {
    for (let i = 0; i < runs; i++) {
      const tab = await browser.newTab();
      const started = Date.now();
      await tab.goto(link);
      while (!(await tab.evaluate(solved))) {
        if (Date.now() - started > 120000) throw new Error(`${engine}: no solved board in two minutes`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      times.push((Date.now() - started) / 1000);
      await tab.close();
    }
  } finally {
    await browser.close();
  }
  console.log(`${engine}, a link opened from disk: ${seconds(times)}`);
}
