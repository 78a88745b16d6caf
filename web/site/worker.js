// Runs the game's module off the page's main thread, so that its pauses and
// its blocking reads never freeze the page.
import { InputReader } from './stdin.js';
import { createWasi } from './wasi.js';

self.onmessage = ({ data: { module, channel } }) => {
  const input = new InputReader(channel);
  const wasi = createWasi({
    readInput: (max) => input.read(max),
    writeOutput: (fd, bytes) => self.postMessage({ kind: 'output', fd, bytes }, [bytes.buffer]),
  });
  let status;
  try {
    status = wasi.start(new WebAssembly.Instance(module, wasi.imports));
  } catch (error) {
    self.postMessage({ kind: 'failed', reason: String(error) });
    return;
  }
  self.postMessage({ kind: 'exit', status });
};
