// Where the tests and the benchmark find the native build and the
// WebAssembly build: TOWERS_NATIVE_BUILD and TOWERS_WEB_BUILD, or the README's
// folders beside web/.
import { spawnSync } from 'node:child_process';
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

import { createWasi } from '../site/worker/wasi.js';

export const projectRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const nativeBuild = resolve(process.env.TOWERS_NATIVE_BUILD ?? join(projectRoot, 'build'));
export const webBuild = resolve(process.env.TOWERS_WEB_BUILD ?? join(projectRoot, 'build-web'));

// A native program run with `input` on a pipe: its two streams and status.
export function runNative(program, input, args = []) {
  const run = spawnSync(join(nativeBuild, program), args, { input, maxBuffer: 1 << 28 });
  return { out: run.stdout, err: run.stderr, status: run.status };
}

// A module of the web build by its path there: `modules/` holds the two
// instrumented for suspended reads (the page runs `modules/towers.wasm`).
export async function loadModule(name) {
  return WebAssembly.compile(await readFile(join(webBuild, name)));
}

// What the game's module asks of its host besides WASI, answered by a host
// that lets every pause pass and hears no report (runner.js answers them
// for the page).
export const quietHost = Object.fromEntries(
  ['pace', 'board', 'prompt', 'ring_count', 'command', 'moved', 'refused', 'bell', 'end'].map((name) => [name, () => 0]),
);

// A module run under node's own WASI, with its standard streams on files
// (so, as for a native program on a pipe, no console clearing).
export async function runModule(module, input, args = []) {
  const folder = mkdtempSync(join(tmpdir(), 'towers-wasi-'));
  const fds = [];
  try {
    const paths = ['in', 'out', 'err'].map((name) => join(folder, name));
    writeFileSync(paths[0], input);
    fds.push(openSync(paths[0], 'r'), openSync(paths[1], 'w'), openSync(paths[2], 'w'));
    const wasi = new WASI({
      version: 'preview1',
      args: ['towers', ...args],
      env: {},
      stdin: fds[0],
      stdout: fds[1],
      stderr: fds[2],
      returnOnExit: true,
    });
    const instance = await WebAssembly.instantiate(module, { ...wasi.getImportObject(), towers: quietHost });
    const status = wasi.start(instance);
    return { out: readFileSync(paths[1]), err: readFileSync(paths[2]), status };
  } finally {
    for (const fd of fds) closeSync(fd);
    rmSync(folder, { recursive: true, force: true });
  }
}

// A module run under the page's own WASI shim (web/site/worker/wasi.js), its
// input handed over `chunk` bytes at a time and only after each read has
// found nothing and suspended the module, as a player's lines arrive.
// `atFirstWait` is the standard output written by the time the module first
// waited for input.
export async function runModuleSuspending(module, input, { chunk = 3 } = {}) {
  let offset = 0;
  const output = { 1: [], 2: [] };
  let suspensions = 0;
  let available = 0;
  let atFirstWait = null;
  const wasi = createWasi({
    readInput(max) {
      if (offset === input.length) return new Uint8Array(0);
      if (available === 0) return null;
      const n = Math.min(max, available);
      const bytes = new Uint8Array(input.subarray(offset, offset + n));
      offset += n;
      available -= n;
      return bytes;
    },
    async waitForInput() {
      suspensions += 1;
      atFirstWait ??= Buffer.concat(output[1]);
      await new Promise((resolve) => setImmediate(resolve));
      available = Math.min(chunk, input.length - offset);
    },
    writeOutput(fd, bytes) {
      output[fd].push(bytes);
    },
  });
  const instance = await WebAssembly.instantiate(module, { ...wasi.imports, towers: quietHost });
  const status = await wasi.start(instance);
  return { out: Buffer.concat(output[1]), err: Buffer.concat(output[2]), status, suspensions, atFirstWait };
}
