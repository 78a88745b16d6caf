// ESLint's recommended rules for the page's own JavaScript, and the shape of
// site/ as a check. The entries (page.js, worker.js, sw.js) stand at the top;
// under them each folder is one end of the page:
// - worker/: the game's run in its worker (the runner, the facts its reports
//   tell, the WASI host);
// - game/, language/, keeping/ and shared/bytes.js: the rules, pure: they
//   read no global of a platform (only what the page, the worker and node
//   all have) and import only each other, so that node's tests reach them
//   whole;
// - rooms/: what touches the page's document, imported by page.js alone;
// - shared/: what both sides use.
// The server, tests and benchmarks run under node.
import js from '@eslint/js';
import globals from 'globals';

const pageAndWorker = Object.fromEntries(Object.entries(globals.browser).filter(([name]) => name in globals.worker));
// What every place the modules run has beside the language itself.
const everywhere = Object.fromEntries(['atob', 'btoa', 'TextDecoder', 'TextEncoder', 'URL', 'structuredClone'].map((name) => [name, 'readonly']));
const pure = ['site/game/**/*.js', 'site/language/**/*.js', 'site/keeping/**/*.js', 'site/shared/bytes.js', 'site/shared/ids.js', 'site/shared/types.js'];
const notPure = (group) => ({ group, message: 'a rule module imports only the other rule modules' });
const roomsOnlyFromPage = { group: ['**/rooms/*'], message: 'only page.js wires the rooms that touch the document' };

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  { files: ['site/**/*.js'], languageOptions: { sourceType: 'module' } },
  { files: ['site/page.js', 'site/rooms/**/*.js'], languageOptions: { globals: globals.browser } },
  { files: ['site/worker.js', 'site/worker/**/*.js'], languageOptions: { globals: globals.worker } },
  { files: ['site/shared/unpack.js'], languageOptions: { globals: pageAndWorker } },
  { files: ['site/sw.js'], languageOptions: { globals: globals.serviceworker } },
  { files: pure, languageOptions: { globals: everywhere } },
  {
    files: pure,
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: [notPure(['**/rooms/*', '**/worker/*', '**/shared/unpack.js', '**/page.js', '**/worker.js', '**/sw.js'])] },
      ],
    },
  },
  {
    files: ['site/**/*.js'],
    ignores: ['site/page.js', ...pure],
    rules: { 'no-restricted-imports': ['error', { patterns: [roomsOnlyFromPage] }] },
  },
  // xterm.js, a classic script of its own that parts.js loads, defines Terminal.
  { files: ['site/rooms/terminal.js'], languageOptions: { globals: { Terminal: 'readonly' } } },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: { globals: globals.node },
  },
];
