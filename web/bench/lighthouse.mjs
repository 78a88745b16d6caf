// Lighthouse's mobile run (a slow 4G link and a CPU four times slower,
// simulated) on the site, served brotli-compressed from copies made once, as
// a plain static host serves it. Prints each run and the medians. A
// benchmark, not a test: it asserts nothing, and its figures swing with the
// machine's load (measure on a quiet one).
// Usage: node bench/lighthouse.mjs [RUNS] [--desktop] [--details]   (with the web build made)
// --details also prints where the main thread's time went in each run.
import { readFileSync, readdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { webBuild } from '../lib/builds.mjs';
import { MIME_TYPES } from '../lib/site.mjs';

const args = process.argv.slice(2);
const desktop = args.includes('--desktop');
const details = args.includes('--details');
const runs = Number(args.find((arg) => /^\d+$/.test(arg)) ?? 5);
const site = join(webBuild, 'site');

// Every file of the site, plain and compressed, kept in memory.
const files = new Map(
  readdirSync(site).map((name) => {
    const plain = readFileSync(join(site, name));
    const compressed = brotliCompressSync(plain, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } });
    return [`/${name}`, { plain, compressed, type: MIME_TYPES[extname(name)] ?? 'application/octet-stream' }];
  }),
);
files.set('/', files.get('/index.html'));

const server = createServer((request, response) => {
  const file = files.get(new URL(request.url, 'http://localhost').pathname);
  if (!file) {
    response.writeHead(404).end();
    return;
  }
  const brotli = /\bbr\b/.test(request.headers['accept-encoding'] ?? '');
  response.writeHead(200, {
    'Content-Type': file.type,
    'Cache-Control': 'no-cache',
    Vary: 'Accept-Encoding',
    ...(brotli ? { 'Content-Encoding': 'br' } : {}),
  });
  response.end(brotli ? file.compressed : file.plain);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;

const chromeFlags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking'];
if (process.getuid?.() === 0) chromeFlags.push('--no-sandbox');

const measures = [
  ['performance', (lhr) => lhr.categories.performance.score * 100, ''],
  ['accessibility', (lhr) => lhr.categories.accessibility.score * 100, ''],
  ['best practices', (lhr) => lhr.categories['best-practices'].score * 100, ''],
  ['SEO', (lhr) => lhr.categories.seo.score * 100, ''],
  ['first paint', (lhr) => lhr.audits['first-contentful-paint'].numericValue, 'ms'],
  ['largest paint', (lhr) => lhr.audits['largest-contentful-paint'].numericValue, 'ms'],
  ['Speed Index', (lhr) => lhr.audits['speed-index'].numericValue, 'ms'],
  ['Total Blocking Time', (lhr) => lhr.audits['total-blocking-time'].numericValue, 'ms'],
  ['main-thread work', (lhr) => lhr.audits['mainthread-work-breakdown'].numericValue, 'ms'],
];
const results = [];
console.log(`Lighthouse ${desktop ? 'desktop' : 'mobile'} on ${url}, ${runs} runs, brotli`);
try {
  for (let run = 1; run <= runs; run++) {
    const chrome = await chromeLauncher.launch({ chromePath: process.env.CHROME_PATH ?? '/usr/bin/chromium', chromeFlags });
    try {
      const config = desktop ? (await import('lighthouse/core/config/desktop-config.js')).default : undefined;
      const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, config);
      const values = measures.map(([, read]) => read(lhr));
      results.push(values);
      console.log(`run ${run}: ${measures.map(([name, , unit], i) => `${name} ${Math.round(values[i])}${unit}`).join(', ')}`);
      if (details) {
        const items = (id) => lhr.audits[id].details?.items ?? [];
        for (const task of items('long-tasks')) console.log(`  long task at ${Math.round(task.startTime)} ms: ${Math.round(task.duration)} ms (${task.url})`);
        for (const work of items('mainthread-work-breakdown')) console.log(`  ${work.groupLabel}: ${Math.round(work.duration)} ms`);
        for (const script of items('bootup-time')) console.log(`  script ${script.url}: ${Math.round(script.scripting)} ms running, ${Math.round(script.scriptParseCompile)} ms compiling`);
      }
    } finally {
      await chrome.kill();
    }
  }
} finally {
  server.close();
}
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
console.log('\nmedians:');
measures.forEach(([name, , unit], i) => {
  const all = results.map((values) => values[i]);
  console.log(`  ${name.padEnd(20)} ${String(Math.round(median(all))).padStart(6)}${unit}   (${Math.round(Math.min(...all))} to ${Math.round(Math.max(...all))})`);
});
