// The worker's WASI host (site/worker/wasi.js) on a module made here in
// JavaScript: its `_start` makes the calls a C library would, on a memory
// of its own, so each answer, and what lands in memory, can be read off
// directly, and Asyncify's exports are played by hand. The game's own
// module runs on it in replay.test.mjs.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { createWasi } from '../site/worker/wasi.js';

const ESUCCESS = 0;
const EAGAIN = 6;
const EBADF = 8;
const ENOSYS = 52;
const ESPIPE = 70;

// A host on `input` (given whole at the first read, then its end), and a
// module whose `_start` is `body(calls, memory)`; resolves to the exit
// status and what was written, by stream.
async function host(body, { input = null, extraCalls } = {}) {
  const written = { 1: [], 2: [] };
  let given = false;
  const wasi = createWasi({
    readInput: (max) => {
      if (input === null) return null;
      const part = given ? new Uint8Array(0) : input.subarray(0, max);
      given = true;
      return part;
    },
    waitForInput: async () => {},
    writeOutput: (fd, bytes) => written[fd].push(Buffer.from(bytes).toString('latin1')),
    extraCalls,
  });
  const memory = new WebAssembly.Memory({ initial: 1 });
  const calls = wasi.imports.wasi_snapshot_preview1;
  const status = await wasi.start({ exports: { memory, _start: () => body(calls, new DataView(memory.buffer)) } });
  return { status, written };
}

// iovecs at 0: {ptr, len} pairs, 8 bytes each.
function iovecs(memory, list) {
  list.forEach(([ptr, len], i) => {
    memory.setUint32(8 * i, ptr, true);
    memory.setUint32(8 * i + 4, len, true);
  });
}

test('writes go out by stream, each buffer in order, empty ones skipped, and the total is told', async () => {
  const text = (memory, at, value) => [...value].forEach((c, i) => memory.setUint8(at + i, c.charCodeAt(0)));
  const answers = [];
  const { status, written } = await host((calls, memory) => {
    text(memory, 100, 'Peg');
    text(memory, 200, ' 1\n');
    iovecs(memory, [
      [100, 3],
      [150, 0],
      [200, 3],
    ]);
    answers.push(calls.fd_write(1, 0, 3, 400), memory.getUint32(400, true));
    answers.push(calls.fd_write(2, 0, 1, 400), memory.getUint32(400, true));
    for (const fd of [0, 3]) answers.push(calls.fd_write(fd, 0, 1, 400));
  });
  assert.equal(status, 0);
  assert.deepEqual(written, { 1: ['Peg', ' 1\n'], 2: ['Peg'] });
  assert.deepEqual(answers, [ESUCCESS, 6, ESUCCESS, 3, EBADF, EBADF]);
});

test('a read fills the buffers in turn with what there is, and tells how much; none without Asyncify is EAGAIN', async () => {
  const seen = [];
  await host(
    (calls, memory) => {
      iovecs(memory, [
        [100, 2],
        [200, 0],
        [300, 4],
      ]);
      seen.push(calls.fd_read(0, 0, 3, 400), memory.getUint32(400, true));
      seen.push(String.fromCharCode(...new Uint8Array(memory.buffer, 100, 2), ...new Uint8Array(memory.buffer, 300, 2)));
      // The end of the input: nothing read.
      seen.push(calls.fd_read(0, 0, 3, 400), memory.getUint32(400, true));
      seen.push(calls.fd_read(1, 0, 3, 400));
    },
    { input: Uint8Array.from('3\n13', (c) => c.charCodeAt(0)) },
  );
  assert.deepEqual(seen, [ESUCCESS, 4, '3\n13', ESUCCESS, 0, EBADF]);
  const waiting = [];
  await host((calls, memory) => {
    iovecs(memory, [[100, 8]]);
    waiting.push(calls.fd_read(0, 0, 1, 400));
  });
  assert.deepEqual(waiting, [EAGAIN]);
});

test('the streams are terminals, the environment empty, seeking refused, any other call unsupported, exit a status', async () => {
  const seen = [];
  const { status } = await host((calls, memory) => {
    memory.setUint32(0, 99, true);
    memory.setUint32(4, 99, true);
    seen.push(calls.environ_sizes_get(0, 4), memory.getUint32(0, true), memory.getUint32(4, true), calls.environ_get(0, 0));
    for (const fd of [0, 1, 2]) {
      for (let i = 0; i < 24; i++) memory.setUint8(100 + i, 0xff);
      seen.push(calls.fd_fdstat_get(fd, 100), memory.getUint8(100), memory.getUint8(101), memory.getBigUint64(108, true), memory.getBigUint64(116, true));
    }
    seen.push(calls.fd_fdstat_get(3, 100), calls.fd_seek(1, 0n, 0, 0), calls.fd_close(1), calls.path_open(), calls.clock_time_get());
    calls.proc_exit(3);
    seen.push('after exit');
  });
  assert.equal(status, 3);
  // The character device's filetype, and the rights to read and write alone.
  const terminal = [ESUCCESS, 2, 0, 0b1000010n, 0n];
  assert.deepEqual(seen, [ESUCCESS, 0, 0, ESUCCESS, ...terminal, ...terminal, ...terminal, EBADF, ESPIPE, ESUCCESS, ENOSYS, ENOSYS]);
});

test('a host that runs another module adds its calls; an error of the module is not an exit', async () => {
  const { status } = await host((calls) => assert.equal(calls.random_get(), 'made'), { extraCalls: ({ view, bytes }) => ({ random_get: () => (view && bytes ? 'made' : 'none') }) });
  assert.equal(status, 0);
  await assert.rejects(
    host(() => {
      throw new RangeError('out of bounds');
    }),
    RangeError,
  );
});

// A module as Asyncify instruments it: `_start` reads until the end of the
// input, unwinding when a read suspends it and, called again, rewinding
// through the same read, which then delivers.
function suspendingModule(memory, log) {
  let state = 0;
  let unwoundAt = null;
  const read = [];
  const exports = {
    memory,
    asyncify_get_state: () => state,
    asyncify_start_unwind: (at) => {
      log.push(`unwind ${at}`);
      unwoundAt = at;
      state = 1;
    },
    asyncify_stop_unwind: () => {
      log.push('stop unwind');
      state = 0;
    },
    asyncify_start_rewind: (at) => {
      log.push(`rewind ${at === unwoundAt}`);
      state = 2;
    },
    asyncify_stop_rewind: () => {
      log.push('stop rewind');
      state = 0;
    },
  };
  return { exports, read, start: (calls) => {
    const view = new DataView(memory.buffer);
    for (;;) {
      iovecs(view, [[100, 2]]);
      calls.fd_read(0, 0, 1, 400);
      // Unwinding: return all the way out.
      if (state === 1) return;
      const n = view.getUint32(400, true);
      if (n === 0) return;
      read.push(String.fromCharCode(...new Uint8Array(memory.buffer, 100, n)));
    }
  } };
}

test('with Asyncify a read that finds nothing suspends the module, which resumes through the same read once input comes', async () => {
  // The input as it comes: a line, a wait, a line, a wait, the end.
  const chunks = ['3\n', 'wait', '13\n', 'wait'];
  const log = [];
  const wasi = createWasi({
    readInput: (max) => {
      if (chunks[0] === 'wait') return null;
      const chunk = chunks.shift() ?? '';
      if (chunk.length > max) chunks.unshift(chunk.slice(max));
      return Uint8Array.from(chunk.slice(0, max), (c) => c.charCodeAt(0));
    },
    waitForInput: async () => {
      log.push('wait');
      chunks.shift();
    },
    writeOutput: () => {},
  });
  const memory = new WebAssembly.Memory({ initial: 1 });
  const module = suspendingModule(memory, log);
  module.exports._start = () => module.start(wasi.imports.wasi_snapshot_preview1);
  assert.equal(await wasi.start({ exports: module.exports }), 0);
  assert.deepEqual(module.read, ['3\n', '13', '\n']);
  // The stack is saved in a page of its own past the module's memory, its
  // first two words bounding the rest.
  const view = new DataView(memory.buffer);
  assert.equal(memory.buffer.byteLength, 2 * 65536);
  assert.deepEqual([view.getUint32(65536, true), view.getUint32(65540, true)], [65536 + 8, 2 * 65536]);
  const cycle = ['unwind 65536', 'stop unwind', 'wait', 'rewind true', 'stop rewind'];
  assert.deepEqual(log, [...cycle, ...cycle]);
});
