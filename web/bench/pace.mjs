// The clock's pace in the WebAssembly module under node next to the native
// build: the same probe source, the same counts, timed by the probe itself.
// Usage: node bench/pace.mjs [RUNS]   (with both builds made; see lib/builds.mjs)
import { loadModule, runModule, runNative } from '../lib/builds.mjs';

const runs = process.argv[2] ?? '7';
const module = await loadModule('towers_pause_probe.wasm');
console.log('count   native s   module s   module / native');
for (const count of ['100', '730', '1200']) {
  const native = Number(runNative('towers_pause_probe', '', [count, runs]).out.toString());
  const web = Number((await runModule(module, '', [count, runs])).out.toString());
  console.log(`${count.padStart(5)}   ${native.toFixed(4).padStart(8)}   ${web.toFixed(4).padStart(8)}   ${(web / native).toFixed(2).padStart(6)}`);
}
