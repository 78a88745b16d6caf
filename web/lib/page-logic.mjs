// The page's logic scripts (web/site/board.js, words.js, line.js, link.js) loaded as
// the page loads them, classic scripts in one context, for node's tests.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { runInThisContext } from 'node:vm';

import { projectRoot } from './builds.mjs';

const scripts = ['board.js', 'words.js', 'line.js', 'link.js'].map((name) =>
  readFileSync(join(projectRoot, 'web', 'site', name), 'utf8'),
);
// In this realm, so that what they return compares with node's own values;
// in a block, so that their names stay out of the global scope.
export const { BoardReader, describePosition, GameLink, LineEditor } = runInThisContext(
  `{ ${scripts.join('\n')}\n({ BoardReader, describePosition, GameLink, LineEditor }); }`,
);

// The position of the last board in `text` (the game's standard output).
export function lastBoard(text) {
  return new BoardReader()
    .read(text)
    .filter((event) => event.kind === 'board')
    .at(-1);
}
