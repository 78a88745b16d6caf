// The page's logic scripts (web/site/: the words, the line discipline, the
// link and the session) loaded as the page loads them, classic scripts in
// one context, for node's tests; and the worker's runner with the WASI shim
// and the facts it keeps.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { runInThisContext } from 'node:vm';

import { projectRoot } from './builds.mjs';
import { LOGIC_SCRIPTS } from './scripts.mjs';

const source = (name) => readFileSync(join(projectRoot, 'web', 'site', name), 'utf8');
const scripts = LOGIC_SCRIPTS.map(source);
// In this realm, so that what they return compares with node's own values;
// in a block, so that their names stay out of the global scope.
export const { describePosition, GameLink, LineEditor, LinkWriter, Session, Words } = runInThisContext(
  `{ ${scripts.join('\n')}\n({ describePosition, GameLink, LineEditor, LinkWriter, Session, Words }); }`,
);
export const { GameFacts, GameRunner } = runInThisContext(
  `{ ${['unpack.js', 'wasi.js', 'facts.js', 'runner.js'].map(source).join('\n')}\n({ GameFacts, GameRunner }); }`,
);
export { lastBoard } from './board-text.mjs';
