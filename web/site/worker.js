// Runs the game's module off the page's main thread, so that its pauses never
// freeze the page. Built into the page after unpack.js, wasi.js and
// runner.js, and started from a blob: URL, so that it runs from a page opened
// from disk too.
//
// From the page: {kind: 'start', module} (a compiled WebAssembly.Module) or
// {kind: 'start', base64} (the module gzip-compressed, in base64), then
// {kind: 'replay', bytes} with input already played, {kind: 'input', bytes}
// for each line and {kind: 'end'} at the end of the input, in any order
// with the start: what comes before the module runs waits for it. To the
// page: {kind: 'compiled', module} once, for the next run, then what
// GameRunner posts.
/* global GameRunner, unpack */

const runner = new GameRunner((message, transfer) => self.postMessage(message, transfer));

async function compile(data) {
  if (data.module) return data.module;
  const module = await WebAssembly.compile(await unpack(data.base64));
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
    self.postMessage({ kind: 'failed', reason: `the game could not be loaded (${error})` });
    return;
  }
  await runner.run(module);
}

self.onmessage = ({ data }) => {
  if (data.kind === 'start') start(data);
  else if (data.kind === 'replay') runner.replay(data.bytes);
  else if (data.kind === 'input') runner.give(data.bytes);
  else if (data.kind === 'end') runner.end();
};
