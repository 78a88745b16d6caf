// Where the page's parts come from. The site (index.html on a host) has
// them as files beside it, fetched by relative address; towers.html holds
// them inside itself (the worker's script as text, the module and the
// terminal's script gzip-compressed, as base64), so that the one file plays
// from disk and can be sent as a file.
import { unpack } from '../shared/unpack.js';

export const pageParts = (() => {
  const inside = (id) => document.getElementById(id)?.textContent.trim() ?? '';
  // Adds an element to the head; resolves once it has loaded.
  const load = (element) =>
    new Promise(/** @param {(value?: unknown) => void} loaded @param {(error: Error) => void} failed */ (loaded, failed) => {
      element.addEventListener('load', () => loaded());
      element.addEventListener('error', () => failed(new Error(`${element.src || element.href} did not load`)));
      document.head.append(element);
    });

  if (document.documentElement.dataset.page === 'site') {
    return {
      // Files need a host: from disk a browser refuses to fetch them.
      playable: location.protocol === 'http:' || location.protocol === 'https:',
      served: true,
      worker: () => new Worker('worker.js'),
      module: () => ({ url: new URL('towers.wasm.gz', location.href).href }),
      icon: 'towers.svg',
      async terminal() {
        const style = Object.assign(document.createElement('link'), { rel: 'stylesheet', href: 'xterm.css' });
        const script = Object.assign(document.createElement('script'), { src: 'xterm.js' });
        await Promise.all([load(style), load(script)]);
      },
    };
  }
  let workerUrl = null;
  return {
    playable: true,
    served: false,
    worker() {
      workerUrl ??= URL.createObjectURL(new Blob([inside('worker-source')], { type: 'text/javascript' }));
      return new Worker(workerUrl);
    },
    // Decoded and unpacked in the worker, off the page's main thread.
    module: () => ({ base64: inside('module') }),
    icon: inside('icon'),
    async terminal() {
      const script = document.createElement('script');
      script.textContent = new TextDecoder().decode(await unpack(inside('terminal-source')));
      document.head.append(script);
    },
  };
})();
