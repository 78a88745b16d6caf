// Builds the site: one self-contained index.html (the terminal, the page's
// script, the worker's script and the module, all inside it), and beside it
// what an installed, offline page needs: the manifest, the icon and the
// service worker (lib/precache.mjs).
// Usage: node assemble.mjs MODULE ICON XTERM_DIR OUT_DIR
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { writeServiceWorker } from './lib/precache.mjs';
import { PAGE_SCRIPTS, WORKER_SCRIPTS } from './lib/scripts.mjs';

const [modulePath, iconPath, xtermDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node assemble.mjs MODULE ICON XTERM_DIR OUT_DIR');
  process.exit(2);
}
const sources = join(dirname(fileURLToPath(import.meta.url)), 'site');
const source = (name) => readFileSync(join(sources, name), 'utf8');

// Text inside a <script> or <style> element ends at the first "</script" or
// "</style"; "<!--" changes how the rest is read. None may occur in it.
function inline(text, what) {
  for (const hazard of ['</script', '</style', '<!--']) {
    if (text.toLowerCase().includes(hazard)) {
      console.error(`assemble.mjs: ${what} holds "${hazard}" and cannot stand inside the page`);
      process.exit(1);
    }
  }
  return text;
}

// Replaces each @NAME@ of the template, each exactly once.
function fill(template, values) {
  let text = template;
  for (const [name, value] of Object.entries(values)) {
    const marker = `@${name}@`;
    if (text.split(marker).length !== 2) {
      console.error(`assemble.mjs: the template needs ${marker} exactly once`);
      process.exit(1);
    }
    text = text.replace(marker, () => value);
  }
  return text;
}

const icon = readFileSync(iconPath);
const page = fill(source('index.html'), {
  ICON_BASE64: icon.toString('base64'),
  XTERM_CSS: inline(readFileSync(join(xtermDir, 'css', 'xterm.css'), 'utf8'), 'xterm.css'),
  PAGE_CSS: inline(source('page.css'), 'page.css'),
  WORKER_JS: inline(WORKER_SCRIPTS.map(source).join('\n'), 'the worker'),
  // Unpacked by the worker (DecompressionStream); gzip writes no name or time.
  MODULE_BASE64: gzipSync(readFileSync(modulePath), { level: 9 }).toString('base64'),
  // Unpacked by the page when the terminal starts: half the page's bytes,
  // which the browser would otherwise decode and parse before the first paint.
  XTERM_JS: gzipSync(readFileSync(join(xtermDir, 'lib', 'xterm.js')), { level: 9 }).toString('base64'),
  PAGE_JS: inline(PAGE_SCRIPTS.map(source).join('\n'), "the page's scripts"),
});

mkdirSync(outDir, { recursive: true });
writeFileSync(join(outDir, 'index.html'), page);
writeFileSync(join(outDir, 'manifest.webmanifest'), source('manifest.webmanifest'));
writeFileSync(join(outDir, 'towers.svg'), icon);
writeServiceWorker(outDir);
