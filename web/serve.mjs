// Serves a folder on 127.0.0.1 as a plain static host does, with no header
// that the page needs. By default every response must be checked again
// (no-cache), which suits working on the page; `--max-age SECONDS` lets
// browsers keep files for that long without asking, as many hosts do.
// `--redirect-index` sends a request for a folder's index.html to the folder
// itself, as hosts with "pretty" addresses do. `--gzip-encoding` sends a
// packed file (NAME.gz) as NAME with Content-Encoding: gzip, as some hosts
// do, so that the browser unpacks it on arrival. FOLDER may be a symbolic
// link: pointed elsewhere, it switches the host to another build at once, as
// hosts deploy.
// Usage: node serve.mjs FOLDER [PORT] [--max-age SECONDS] [--redirect-index] [--gzip-encoding]
// (PORT 0 picks a free one; `--` before a FOLDER whose name begins with a dash)
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { pipeline } from 'node:stream';
import { extname, join, resolve, sep } from 'node:path';
import { parseArgs } from 'node:util';

import { MIME_TYPES } from './lib/site.mjs';

const usage = `usage: node serve.mjs FOLDER [PORT] [--max-age SECONDS] [--redirect-index] [--gzip-encoding]
Serves FOLDER on http://127.0.0.1:PORT/ (default 8080; 0 picks a free port) as a plain static host does.
  --max-age SECONDS  lets browsers keep files that long without asking (default: check every time)
  --redirect-index   sends a request for a folder's index.html to the folder itself
  --gzip-encoding    sends NAME.gz as NAME with Content-Encoding: gzip
  --help             shows this and serves nothing`;

// A mistake in the command line: what it was, the usage, and status 2.
function misused(message) {
  console.error(`serve.mjs: ${message}\n${usage}`);
  process.exit(2);
}

let parsed;
try {
  parsed = parseArgs({
    allowPositionals: true,
    options: {
      'max-age': { type: 'string' },
      'redirect-index': { type: 'boolean', default: false },
      'gzip-encoding': { type: 'boolean', default: false },
      help: { type: 'boolean', default: false },
    },
  });
} catch (error) {
  misused(error.message);
}
const { values, positionals } = parsed;
if (values.help) {
  console.log(usage);
  process.exit(0);
}
const redirectIndex = values['redirect-index'];
const gzipEncoding = values['gzip-encoding'];
let caching = 'no-cache';
if (values['max-age'] !== undefined) {
  if (!/^\d+$/.test(values['max-age'])) misused(`--max-age wants a number of seconds, not ${JSON.stringify(values['max-age'])}`);
  caching = `max-age=${values['max-age']}`;
}
const [folderArgument, portArgument = '8080'] = positionals;
if (!folderArgument) misused('no FOLDER to serve');
if (positionals.length > 2) misused(`one FOLDER and one PORT at most, not ${positionals.join(' ')}`);
const root = resolve(folderArgument);
const port = Number(portArgument);
if (!/^\d+$/.test(portArgument) || port > 65535) misused(`not a port number: ${portArgument}`);

// The file a request names, or null when it names none inside the folder.
function fileFor(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  let file = resolve(root, '.' + path);
  if (file !== root && !file.startsWith(root + sep)) return null;
  try {
    if (statSync(file).isDirectory()) file = join(file, 'index.html');
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

const server = createServer((request, response) => {
  response.setHeader('X-Content-Type-Options', 'nosniff');
  response.setHeader('Cache-Control', caching);
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const { pathname } = new URL(request.url, 'http://localhost');
  if (redirectIndex && pathname.endsWith('/index.html')) {
    response.writeHead(301, { Location: pathname.slice(0, -'index.html'.length) }).end();
    return;
  }
  const file = fileFor(request.url);
  if (file === null) {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
    return;
  }
  const unpacked = file.slice(0, -'.gz'.length);
  if (gzipEncoding && file.endsWith('.gz')) {
    response.writeHead(200, { 'Content-Type': MIME_TYPES[extname(unpacked)] ?? 'application/octet-stream', 'Content-Encoding': 'gzip' });
  } else {
    response.writeHead(200, { 'Content-Type': MIME_TYPES[extname(file)] ?? 'application/octet-stream' });
  }
  if (request.method === 'HEAD') response.end();
  else {
    // pipeline closes both ends whatever fails; a client that left early is
    // no error of ours.
    pipeline(createReadStream(file), response, (error) => {
      if (error && error.code !== 'ERR_STREAM_PREMATURE_CLOSE') console.error(`serve.mjs: ${file}: ${error.message}`);
    });
  }
});

server.listen(port, '127.0.0.1', () => {
  console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
