// The service worker of a site folder: the template web/site/sw.js filled
// with the files it keeps for playing offline, each with the SHA-256 of its
// bytes, and a build name made of them all, so that every build fills a
// cache of its own and can tell its own files from another build's.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { KEPT } from './site.mjs';

const template = join(dirname(fileURLToPath(import.meta.url)), '..', 'site', 'sw.js');
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// Writes FOLDER/sw.js for the kept files as they stand in FOLDER.
export function writeServiceWorker(folder) {
  const sums = Object.fromEntries(KEPT.map((name) => [name, sha256(readFileSync(join(folder, name)))]));
  const build = sha256(JSON.stringify(sums)).slice(0, 16);
  let text = readFileSync(template, 'utf8');
  for (const [marker, value] of [
    ['@BUILD@', build],
    ['@FILES@', JSON.stringify(sums)],
  ]) {
    if (text.split(marker).length !== 2) throw new Error(`${template} needs ${marker} exactly once`);
    text = text.replace(marker, () => value);
  }
  writeFileSync(join(folder, 'sw.js'), text);
  // The cache's name is its scope's address, then this.
  return { build };
}
