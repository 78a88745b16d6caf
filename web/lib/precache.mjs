// The service worker of a site folder: web/site/sw.js as one script
// (bundle.mjs), filled with the files it keeps for playing offline, each
// with the SHA-256 of its bytes, and a build name made of them all, so that
// every build fills a cache of its own and can tell its own files from
// another build's.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { bundle } from './bundle.mjs';
import { KEPT } from './site.mjs';

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Writes FOLDER/sw.js for the kept files as they stand in FOLDER.
export function writeServiceWorker(folder) {
  const sums = Object.fromEntries(KEPT.map((name) => [name, sha256(readFileSync(join(folder, name)))]));
  const build = sha256(JSON.stringify(sums)).slice(0, 16);
  let text = bundle('sw.js');
  for (const [marker, value] of [
    ['@BUILD@', build],
    // Inside a string literal: escaped as one.
    ['@FILES@', JSON.stringify(JSON.stringify(sums)).slice(1, -1)],
  ]) {
    if (text.split(marker).length !== 2) throw new Error(`sw.js needs ${marker} exactly once`);
    text = text.replace(marker, () => value);
  }
  writeFileSync(join(folder, 'sw.js'), text);
  // The cache's name is its scope's address, then this.
  return { build };
}
