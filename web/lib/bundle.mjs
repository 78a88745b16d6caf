// The page's, the worker's and the service worker's scripts are ES modules
// (web/site/): each entry is joined with what it imports into one classic
// script, its names inside a function of its own: a page opened from disk
// runs no module script, a worker started from a blob: URL has no folder to
// import from, and Firefox took no module service worker before 147. A name
// imported that no module exports, or declared twice in one module, fails
// here, not in the player's page.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { buildSync } from 'esbuild';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');

// The script of `entry` (a file of web/site/, or a path), as text. With
// `globalName`, what the entry exports is that global's properties.
export function bundle(entry, { globalName } = {}) {
  const { outputFiles } = buildSync({
    entryPoints: [resolve(web, 'site', entry)],
    bundle: true,
    write: false,
    format: 'iife',
    globalName,
    // The syntax the sources use, as they are: nothing is rewritten.
    target: 'es2022',
    platform: 'browser',
    // The comments naming each module's file say it relative to web/, so
    // the text is the same from any checkout.
    absWorkingDir: web,
    sourcemap: false,
    legalComments: 'none',
    // A module's code is strict; the joined script stays so.
    banner: { js: '"use strict";' },
    logLevel: 'silent',
  });
  return outputFiles[0].text;
}
