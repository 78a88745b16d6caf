// Builds the site folder from the same sources, two pages of one game:
// - index.html, small, for a host: its scripts, the worker, the packed
//   module and the terminal's script and style are files beside it
//   (lib/site.json lists them), with the manifest, the icon and the service
//   worker (lib/precache.mjs) that an installed, offline page needs;
// - towers.html, self-contained (the terminal, the scripts and the module
//   inside it), for opening from disk and for sending as a file.
// The page's and the worker's scripts are each one script joined from
// their modules (lib/bundle.mjs). Each page carries a Content-Security-Policy
// of its own, made here: every script by 'self' or by the hash of its text.
// Usage: node assemble.mjs MODULE ICON XTERM_DIR OUT_DIR
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { bundle } from './lib/bundle.mjs';
import { tables } from './lib/po.mjs';
import { Language } from './site/language/language.js';
import { writeServiceWorker } from './lib/precache.mjs';
import { SITE_FILES } from './lib/site.mjs';
import { MESSAGES } from './site/language/messages.js';
import { parts } from './site/rooms/translate.js';

const [modulePath, iconPath, xtermDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node assemble.mjs MODULE ICON XTERM_DIR OUT_DIR');
  process.exit(2);
}
const sources = join(dirname(fileURLToPath(import.meta.url)), 'site');
const source = (name) => readFileSync(join(sources, name), 'utf8');
const fail = (message) => {
  console.error(`assemble.mjs: ${message}`);
  process.exit(1);
};

// Text inside a <script> or <style> element ends at the first "</script" or
// "</style"; "<!--" changes how the rest is read. None may occur in it.
function inline(text, what) {
  for (const hazard of ['</script', '</style', '<!--']) {
    if (text.toLowerCase().includes(hazard)) fail(`${what} holds "${hazard}" and cannot stand inside the page`);
  }
  return text;
}

// An entry of site/ joined with its modules; what esbuild finds wrong
// (a name no module exports, one declared twice) fails the build.
function joined(entry) {
  try {
    return bundle(entry);
  } catch (error) {
    fail(`${entry} and its modules do not join: ${error.message}`);
  }
}

// Replaces each @NAME@ of the template, each exactly once.
function fill(template, values) {
  let text = template;
  for (const [name, value] of Object.entries(values)) {
    const marker = `@${name}@`;
    if (text.split(marker).length !== 2) fail(`the template needs ${marker} exactly once`);
    text = text.replace(marker, () => value);
  }
  return text;
}

// The template's words in English (site/rooms/translate.js puts another
// language's in their place): each data-t element's text, around its
// data-slot children, and each data-t-label's and data-t-content's attribute.
const escaped = (text) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;').replaceAll('"', '&quot;');
const inTheTemplate = new Language();
function english(name, values = {}) {
  if (typeof MESSAGES[name] !== 'string') fail(`index.html names "${name}", which is no message of site/language/messages.js`);
  return inTheTemplate.say(name, values);
}
function inEnglish(template) {
  const dataOf = (attributes) => Object.fromEntries([...attributes.matchAll(/\bdata-(\w+)="([^"]*)"/g)].map((m) => [m[1], m[2]]));
  return template
    .replace(/<(\w+)\b([^>]*\bdata-t="(\w+)"[^>]*)>([\s\S]*?)<\/\1>/g, (whole, tag, attributes, name, inner) => {
      const slots = Object.fromEntries([...inner.matchAll(/<(\w+)\b[^>]*\bdata-slot="(\w+)"[^>]*>[\s\S]*?<\/\1>/g)].map((m) => [m[2], m[0]]));
      const text = parts(english(name, dataOf(attributes)))
        .map((piece, i) => (i % 2 === 1 ? (slots[piece] ?? fail(`index.html's "${name}" has no data-slot="${piece}"`)) : escaped(piece)))
        .join('');
      return `<${tag}${attributes}>${text}</${tag}>`;
    })
    .replace(/\bdata-t-label="(\w+)"/g, (whole, name) => `${whole} aria-label="${escaped(english(name))}"`)
    .replace(/\bdata-t-content="(\w+)"/g, (whole, name) => `${whole} content="${escaped(english(name))}"`);
}

// Every other language's messages, checked: a catalogue that lacks one, or
// whose placeholders differ from English's, fails the build.
const languages = (() => {
  const { tables: compiled, problems } = tables();
  const said = Object.entries(problems).flatMap(([tag, list]) => list.map((problem) => `${tag}: ${problem}`));
  if (said.length > 0) fail(`the translations in po/ are not complete (node lib/check-po.mjs says which):\n  ${said.join('\n  ')}`);
  // As JSON inside a <script> element: no "<" can end it.
  return JSON.stringify(compiled).replaceAll('<', '\\u003c');
})();

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// Nothing but what the page names: no plug-ins, no <base>, no form posts.
const policy = (sources) =>
  ["default-src 'none'", ...sources, "object-src 'none'", "base-uri 'none'", "form-action 'none'"].join('; ');

const icon = readFileSync(iconPath);
const pageCss = inline(source('page.css'), 'page.css');
const pageJs = inline(joined('page.js'), "the page's script");
const workerJs = inline(joined('worker.js'), "the worker's script");
const xtermJs = readFileSync(join(xtermDir, 'lib', 'xterm.js'), 'utf8');
const xtermCss = readFileSync(join(xtermDir, 'css', 'xterm.css'), 'utf8');
// gzip writes no name or time.
const pack = (bytes) => gzipSync(bytes, { level: 9 });
const packedModule = pack(readFileSync(modulePath));
const template = inEnglish(source('index.html'));

// An icon of no bytes in the head, so that no browser asks the host for
// /favicon.ico; the page sets its own once the first screen is up (an SVG
// image costs a phone a noticeable moment to set up).
const ICON_PLACEHOLDER = '  <link rel="icon" href="data:,">';

// The site's page: its parts are files, fetched in parallel (the terminal's
// only when it starts). The terminal sets styles of its own, inline.
const site = fill(template, {
  PAGE_KIND: 'site',
  POLICY: policy([
    "script-src 'self' 'wasm-unsafe-eval'",
    "worker-src 'self'",
    "connect-src 'self'",
    "style-src 'self' 'unsafe-inline'",
    "img-src 'self' data:",
    "manifest-src 'self'",
  ]),
  PAGE_CSS: pageCss,
  HEAD: [ICON_PLACEHOLDER, '  <script src="page.js" defer></script>'].join('\n'),
  LANGUAGES: languages,
  BODY_END: '',
});

// The self-contained page: the worker runs from a blob: URL, and a blob:
// worker keeps the page's policy, so the module's compiling is allowed
// here too. The terminal's script, unpacked, is run by its hash.
const file = fill(template, {
  PAGE_KIND: 'file',
  POLICY: policy([
    `script-src ${hash(pageJs)} ${hash(xtermJs)} 'wasm-unsafe-eval'`,
    'worker-src blob:',
    "style-src 'unsafe-inline'",
    "img-src data: 'self'",
  ]),
  PAGE_CSS: pageCss,
  HEAD: [ICON_PLACEHOLDER, `  <style>${inline(xtermCss, 'xterm.css')}</style>`].join('\n'),
  LANGUAGES: languages,
  BODY_END: [
    `  <script type="text/plain" id="worker-source">${workerJs}</script>`,
    `  <script type="text/plain" id="icon">data:image/svg+xml;base64,${icon.toString('base64')}</script>`,
    `  <script type="application/octet-stream" id="module">${packedModule.toString('base64')}</script>`,
    `  <script type="application/octet-stream" id="terminal-source">${pack(Buffer.from(xtermJs, 'utf8')).toString('base64')}</script>`,
    `  <script>${pageJs}</script>`,
  ].join('\n'),
});

mkdirSync(outDir, { recursive: true });
const files = {
  'index.html': site,
  'towers.html': file,
  'page.js': pageJs,
  'worker.js': workerJs,
  'towers.wasm.gz': packedModule,
  'xterm.js': xtermJs,
  'xterm.css': xtermCss,
  'manifest.webmanifest': source('manifest.webmanifest'),
  'towers.svg': icon,
};
const written = [...Object.keys(files), 'sw.js'];
if (written.sort().join() !== [...SITE_FILES].sort().join()) fail(`lib/site.json lists ${SITE_FILES}, the build writes ${written}`);
for (const [name, bytes] of Object.entries(files)) writeFileSync(join(outDir, name), bytes);
writeServiceWorker(outDir);
