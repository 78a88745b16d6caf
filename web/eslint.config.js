// ESLint's recommended rules for the page's own JavaScript: the page and its
// worker run in a browser, the server, tests and benchmark under node.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['node_modules/'] },
  js.configs.recommended,
  {
    files: ['site/**/*.js'],
    languageOptions: {
      // Classic scripts: the page inlines them, and a page opened from disk
      // runs no module script.
      sourceType: 'script',
      globals: { ...globals.browser, ...globals.worker, Terminal: 'readonly' },
    },
  },
  {
    files: ['**/*.mjs', 'eslint.config.js'],
    languageOptions: { globals: globals.node },
  },
];
