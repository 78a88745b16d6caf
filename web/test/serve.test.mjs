// The test server's command line: --help answers with the usage, a mistake
// with what it was and status 2, never a folder served under an option's
// name; and a folder served as a static host serves it.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const serve = fileURLToPath(new URL('../serve.mjs', import.meta.url));

test('the command line: --help, and each mistake said with status 2', () => {
  for (const [args, status, said] of [
    [['--help'], 0, /^usage: node serve\.mjs FOLDER/],
    [['site', '--help'], 0, /^usage:/],
    [['--bogus', 'site'], 2, /Unknown option '--bogus'/],
    [[], 2, /no FOLDER to serve/],
    [['site', '80x'], 2, /not a port number: 80x/],
    [['site', '70000'], 2, /not a port number: 70000/],
    [['site', '1', '2'], 2, /one FOLDER and one PORT at most/],
    [['site', '--max-age', 'soon'], 2, /--max-age wants a number of seconds/],
    [['site', '--max-age'], 2, /argument missing/],
  ]) {
    const run = spawnSync(process.execPath, [serve, ...args], { encoding: 'utf8', timeout: 20000 });
    assert.equal(run.status, status, args.join(' '));
    assert.match(status === 0 ? run.stdout : run.stderr, said, args.join(' '));
  }
});

test('a folder whose name begins with a dash, after --, is served with its types', async () => {
  const folder = mkdtempSync(join(tmpdir(), 'towers-serve-'));
  const named = join(folder, '--help');
  mkdirSync(named);
  writeFileSync(join(named, 'index.html'), '<!doctype html><title>t</title>');
  const server = spawn(process.execPath, [serve, '--max-age', '60', '--', named, '0']);
  try {
    const address = await new Promise((resolve, reject) => {
      let out = '';
      server.stdout.on('data', (data) => {
        out += data;
        const found = /http:\/\/[0-9.:]+\//.exec(out);
        if (found) resolve(found[0]);
      });
      server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
    });
    const response = await fetch(address);
    assert.equal(response.status, 200);
    assert.match(response.headers.get('content-type'), /^text\/html/);
    assert.equal(response.headers.get('cache-control'), 'max-age=60');
  } finally {
    server.kill();
  }
});
