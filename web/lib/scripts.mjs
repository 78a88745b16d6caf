// The page's classic scripts (web/site/), in the order they are joined: the
// build puts each list into the page, and node's tests load the logic.
export const LOGIC_SCRIPTS = ['words.js', 'line.js', 'link.js', 'session.js'];
export const PAGE_SCRIPTS = [
  'unpack.js',
  ...LOGIC_SCRIPTS,
  'picture.js',
  'resources.js',
  'terminal.js',
  'sound.js',
  'offline.js',
  'page.js',
];
export const WORKER_SCRIPTS = ['unpack.js', 'wasi.js', 'facts.js', 'runner.js', 'worker.js'];
