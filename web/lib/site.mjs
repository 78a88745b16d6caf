// The site's files (lib/site.json, which CMake reads too) and the types a
// host sends them with.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const site = JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), 'site.json'), 'utf8'));
export const SITE_FILES = site.files;
export const KEPT = site.kept;

// Content types by file extension, as static hosts send them: a packed
// module (.gz) as bytes, since many hosts neither know nor compress .wasm.
export const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.gz': 'application/gzip',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.map': 'application/json',
  '.webmanifest': 'application/manifest+json',
};
