// The unpaced module under node's WASI against the native unpaced program:
// the same bytes on both streams and the same status for every input the
// tests and the fuzzer keep.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import { loadModule, projectRoot, runModule, runNative } from '../lib/builds.mjs';

const corpus = join(projectRoot, 'fuzz', 'corpus');
const inputs = readdirSync(corpus)
  .sort()
  .map((name) => ({ name, bytes: readFileSync(join(corpus, name)) }));

test('the corpus holds the end-to-end inputs', () => {
  assert.notEqual(inputs.length, 0, `no input in ${corpus}`);
});

test('the module replays every input as the native program plays it', async (t) => {
  const module = await loadModule('towers-unpaced.wasm');
  for (const { name, bytes } of inputs) {
    await t.test(name, async () => {
      const native = runNative('towers-unpaced', bytes);
      const web = await runModule(module, bytes);
      // As text, so that a difference shows as a diff; latin1 keeps every byte.
      assert.equal(web.status, native.status, 'exit status');
      assert.equal(web.out.toString('latin1'), native.out.toString('latin1'), 'standard output');
      assert.equal(web.err.toString('latin1'), native.err.toString('latin1'), 'standard error');
    });
  }
});
