// ESLint's recommended rules for the page's own JavaScript: the page and its
// worker run in a browser, the server, tests and benchmark under node.
import js from '@eslint/js';
import globals from 'globals';

// The site's ES modules import what they use: the only globals each may
// read are those of where it runs (the page, the worker, both, the service
// worker).
const workerModules = ['site/worker.js', 'site/runner.js', 'site/facts.js', 'site/wasi.js'];
const shared = ['site/unpack.js'];
const serviceWorker = ['site/sw.js'];
const pageAndWorker = Object.fromEntries(Object.entries(globals.browser).filter(([name]) => name in globals.worker));

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  { files: ['site/**/*.js'], languageOptions: { sourceType: 'module' } },
  {
    files: ['site/**/*.js'],
    ignores: [...workerModules, ...shared, ...serviceWorker],
    languageOptions: { globals: globals.browser },
  },
  { files: workerModules, languageOptions: { globals: globals.worker } },
  { files: shared, languageOptions: { globals: pageAndWorker } },
  { files: serviceWorker, languageOptions: { globals: globals.serviceworker } },
  // xterm.js, a classic script of its own that resources.js loads, defines Terminal.
  { files: ['site/terminal.js'], languageOptions: { globals: { Terminal: 'readonly' } } },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: { globals: globals.node },
  },
];
