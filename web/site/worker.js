// Runs the game's module off the page's main thread, so that its pauses never
// freeze the page. Built into the page after wasi.js (createWasi), and started
// from a blob: URL, so that it runs from a page opened from disk too.
//
// From the page: {kind: 'start', base64} with the module (gzip-compressed,
// in base64), then {kind: 'input',
// bytes} for each line and {kind: 'end'} at the end of the input. To the
// page: {kind: 'output', fd, bytes}, then {kind: 'exit', status} or
// {kind: 'failed', reason}.
/* global createWasi, unpack */

const pending = [];
let ended = false;
let inputCame = null;

function readInput(max) {
  if (pending.length === 0) return ended ? new Uint8Array(0) : null;
  const first = pending[0];
  if (first.length <= max) return pending.shift();
  pending[0] = first.subarray(max);
  return first.subarray(0, max);
}

function waitForInput() {
  return new Promise((resolve) => {
    inputCame = resolve;
  });
}

function received() {
  if (inputCame === null) return;
  const resolve = inputCame;
  inputCame = null;
  resolve();
}

async function run(base64) {
  const wasi = createWasi({
    readInput,
    waitForInput,
    writeOutput: (fd, output) => self.postMessage({ kind: 'output', fd, bytes: output }, [output.buffer]),
  });
  let instance;
  try {
    instance = (await WebAssembly.instantiate(await unpack(base64), wasi.imports)).instance;
  } catch (error) {
    self.postMessage({ kind: 'failed', reason: `the game could not be loaded (${error})` });
    return;
  }
  try {
    self.postMessage({ kind: 'exit', status: await wasi.start(instance) });
  } catch (error) {
    self.postMessage({ kind: 'failed', reason: `the game stopped with an error (${error})` });
  }
}

// Keys typed while the module still loads wait in `pending`.
self.onmessage = ({ data }) => {
  if (data.kind === 'start') {
    run(data.base64);
  } else if (data.kind === 'input') {
    // An empty chunk would read as the end of the input: only {kind: 'end'} may.
    if (data.bytes.length === 0) return;
    pending.push(data.bytes);
    received();
  } else if (data.kind === 'end') {
    ended = true;
    received();
  }
};
