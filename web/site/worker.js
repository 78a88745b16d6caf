// Runs the game's module off the page's main thread, so that its pauses never
// freeze the page. towers.html holds it as text and starts it from a blob:
// URL, so that it runs from a page opened from disk too.
//
// From the page: {kind: 'start', module} (a compiled WebAssembly.Module),
// {kind: 'start', url} (the module gzip-compressed, beside the page) or
// {kind: 'start', base64} (the same bytes in base64, inside it), each with
// `replay` (input already played, replayed before anything else) and `end`
// (the input ends after it); then {kind: 'input', bytes} for each line,
// {kind: 'end'} at the end of the input and {kind: 'cut'} to cut a long
// replay short, in any order with the start: what comes before the module
// runs waits for it. To the page: {kind: 'compiled', module} once, for the
// next run, then what GameRunner posts.
import { GameRunner } from './worker/runner.js';
import { unknownKind } from './shared/types.js';
import { unpack, unpackBytes } from './shared/unpack.js';

/** @typedef {import('./shared/types.js').ToWorker} ToWorker */

const runner = new GameRunner((message, transfer) => self.postMessage(message, transfer));

const MAGIC = [0x00, 0x61, 0x73, 0x6d];

// The module's bytes, from the page or its host. A host that sends the
// packed file with Content-Encoding: gzip has it arrive unpacked already.
async function moduleBytes(data) {
  if (data.base64 !== undefined) return unpack(data.base64);
  const response = await fetch(data.url);
  if (!response.ok) throw new Error(`${data.url}: HTTP ${response.status}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  return MAGIC.every((byte, i) => bytes[i] === byte) ? bytes : unpackBytes(bytes);
}

async function compile(data) {
  if (data.module) return data.module;
  const module = await WebAssembly.compile(await moduleBytes(data));
  // A browser that cannot hand a module over compiles it again next time.
  try {
    self.postMessage({ kind: 'compiled', module });
  } catch {
    // Nothing lost but time.
  }
  return module;
}

async function start(data) {
  let module;
  try {
    module = await compile(data);
  } catch (error) {
    self.postMessage({ kind: 'failed', reason: 'failedLoad', error: String(error) });
    return;
  }
  await runner.run(module);
}

/** @param {MessageEvent<ToWorker>} message */
self.onmessage = ({ data }) => {
  switch (data.kind) {
    case 'start':
      // The replay is in place before the game reads its first byte.
      runner.replay(data.replay ?? new Uint8Array(0), { end: data.end === true });
      start(data);
      break;
    case 'input':
      runner.give(data.bytes);
      break;
    case 'end':
      runner.end();
      break;
    case 'cut':
      runner.cutReplay();
      break;
    default:
      unknownKind(/** @type {{kind: string}} */ (data).kind, 'the worker');
  }
};
