// The unpaced module under node's WASI against the native unpaced program:
// the same bytes on both streams and the same status for every input the
// tests and the fuzzer keep.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { loadModule, projectRoot, runModule, runModuleSuspending, runNative } from '../lib/builds.mjs';

const corpus = join(projectRoot, 'fuzz', 'corpus');
const inputs = readdirSync(corpus)
  .sort()
  .map((name) => ({ name, bytes: readFileSync(join(corpus, name)) }));

test('the corpus holds the end-to-end inputs', () => {
  assert.notEqual(inputs.length, 0, `no input in ${corpus}`);
});

// The page's shim reports a terminal, so the game clears it before every
// board; the native program, on a pipe, does not.
const withoutClearing = (text) => text.replaceAll('\x1b[H\x1b[2J', '');

// Twice for each input: under node's WASI, whose reads never wait, and under
// the page's own shim, which suspends the module at every read until a few
// more bytes have come.
test('the module replays every input as the native program plays it', async (t) => {
  const module = await loadModule('modules/towers-unpaced.wasm');
  for (const { name, bytes } of inputs) {
    await t.test(name, async () => {
      const native = runNative('towers-unpaced', bytes);
      for (const [how, web, out] of [
        ['node WASI', await runModule(module, bytes), (text) => text],
        ['suspending shim', await runModuleSuspending(module, bytes), withoutClearing],
      ]) {
        // As text, so that a difference shows as a diff; latin1 keeps every byte.
        assert.equal(web.status, native.status, `${how}: exit status`);
        assert.equal(out(web.out.toString('latin1')), native.out.toString('latin1'), `${how}: standard output`);
        assert.equal(web.err.toString('latin1'), native.err.toString('latin1'), `${how}: standard error`);
      }
    });
  }
});

test('a read that has to wait suspends the module and resumes it', async () => {
  const module = await loadModule('modules/towers-unpaced.wasm');
  const keys = Buffer.from('3\n13\nsss\nq');
  const run = await runModuleSuspending(module, keys, { chunk: 1 });
  assert.equal(withoutClearing(run.out.toString('latin1')), runNative('towers-unpaced', keys).out.toString('latin1'));
  // One byte at a time: every read waits once.
  assert.equal(run.suspensions, keys.length);
});

// The module's C library flushes nothing by itself before a read (wasi-libc
// has no line buffering tied to input), so the game must: when it first
// waits, the ring-count prompt is out, whole.
test('the module waits for its first key with the ring-count prompt written', async () => {
  const module = await loadModule('modules/towers-unpaced.wasm');
  const run = await runModuleSuspending(module, Buffer.from('q'), { chunk: 1 });
  assert.equal(run.atFirstWait?.toString('latin1'), '\nnumber of rings (1..12): ');
});
