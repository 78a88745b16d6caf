// The records and what the page keeps in the browser, checked with tables
// under node: a solve counts once, the player's own solves from the start
// make the bests, and nothing kept that no longer reads as records, and no
// storage that refuses, costs more than the keeping.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { Keeping } from '../site/keeping/storage.js';
import { Records } from '../site/keeping/records.js';

const solve = (fields) => ({ id: 'a', rings: 2, mine: 3, theGame: 0, fewest: 3, fromStart: true, ms: 9000, ...fields });

test('a solve counts once; the bests are of the player\'s own solves from all rings on peg 1', () => {
  const records = new Records(null);
  const cases = [
    // the solve, what it returns, the row for its count after it
    [solve({ mine: 5 }), { counted: true, newBest: false }, { solved: 1, own: 1, fewestMoves: 5, bestMs: 9000, perfect: 0 }],
    // The same game again (a reload, Undo, Redo, a replay): not counted.
    [solve({ mine: 3 }), { counted: false, newBest: false }, { solved: 1, own: 1, fewestMoves: 5, bestMs: 9000, perfect: 0 }],
    // Fewer moves alone, then less time alone: each a new best.
    [solve({ id: 'b', mine: 3, ms: 12000 }), { counted: true, newBest: true }, { solved: 2, own: 2, fewestMoves: 3, bestMs: 9000, perfect: 1 }],
    [solve({ id: 'c', mine: 5, ms: 4000 }), { counted: true, newBest: true }, { solved: 3, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    [solve({ id: 'd', mine: 7, ms: 5000 }), { counted: true, newBest: false }, { solved: 4, own: 4, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // Step or Auto helped, or the position was dealt: solved, no best.
    [solve({ id: 'e', mine: 1, theGame: 2, ms: 10 }), { counted: true, newBest: false }, { solved: 5, own: 4, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    [solve({ id: 'f', mine: 1, fewest: 1, fromStart: false, ms: 10 }), { counted: true, newBest: false }, { solved: 6, own: 4, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
  ];
  for (const [made, said, row] of cases) {
    assert.deepEqual(records.solve(made), said, JSON.stringify(made));
    assert.deepEqual(records.rows(), [{ rings: 2, ...row }], JSON.stringify(made));
  }
  records.solve(solve({ id: 'g', rings: 1, mine: 1, fewest: 1, ms: 500 }));
  assert.deepEqual(
    records.rows().map(({ rings }) => rings),
    [1, 2],
  );
  // Kept and read back, the same records; a game counted stays counted.
  const again = new Records(JSON.parse(JSON.stringify(records)));
  assert.deepEqual(again.rows(), records.rows());
  assert.equal(again.solve(solve({ id: 'b' })).counted, false);
});

test('records kept in another shape, or none, read as none', () => {
  for (const kept of [null, undefined, 3, 'x', [], {}, { version: 2, rings: {}, counted: [] }, { version: 1, rings: null, counted: [] }]) {
    assert.deepEqual(new Records(kept).rows(), [], JSON.stringify(kept));
  }
});

test('keeping: keys carry the scope; a storage that refuses or holds no JSON costs nothing', () => {
  const store = new Map();
  const storage = {
    getItem: (key) => store.get(key) ?? null,
    setItem: (key, value) => store.set(key, value),
    removeItem: (key) => store.delete(key),
  };
  const one = new Keeping(storage, '/one/');
  const two = new Keeping(storage, '/two/');
  assert.equal(one.set('game', { fragment: '#play=Mwo' }), true);
  assert.deepEqual(one.get('game'), { fragment: '#play=Mwo' });
  assert.equal(two.get('game'), null);
  store.set('towers:/two/:game', '{not json');
  assert.equal(two.get('game'), null);
  one.remove('game');
  assert.equal(one.get('game'), null);
  const refusing = new Keeping(
    {
      getItem: () => {
        throw new Error('SecurityError');
      },
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
      removeItem: () => {
        throw new Error('SecurityError');
      },
    },
    '/',
  );
  assert.equal(refusing.get('game'), null);
  assert.equal(refusing.set('game', 1), false);
  refusing.remove('game');
  assert.equal(new Keeping(null, '/').set('game', 1), false);
  for (const [href, scope] of [
    ['https://example.org/games/towers/index.html#play=Mwo', '/games/towers/'],
    ['https://example.org/games/towers/', '/games/towers/'],
    ['file:///home/jo/towers.html', '/home/jo/towers.html'],
  ]) {
    assert.equal(Keeping.scopeOf(new URL(href)), scope, href);
  }
});

test('the kept game: resumed on a plain visit, dropped with a sentence when it reads as none, its clock paused while hidden', async () => {
  const { KeptGame } = await import('../site/keeping/kept-game.js');
  const store = new Map();
  const keeping = new Keeping({ getItem: (key) => store.get(key) ?? null, setItem: (key, value) => store.set(key, value), removeItem: (key) => store.delete(key) }, '/');
  let now = 0;
  const kept = new KeptGame(keeping, { now: () => now });
  assert.equal(kept.resume(), null);
  kept.played();
  now = 5000;
  kept.visible(false);
  now = 65000;
  kept.visible(true);
  now = 66000;
  kept.keep('#play=Mwo');
  // A later visit: the same game, the same id, its clock where it stood.
  const again = new KeptGame(keeping, { now: () => now });
  assert.deepEqual(again.resume(), { input: Uint8Array.from([0x33, 0x0a]) });
  assert.equal(again.id, kept.id);
  assert.equal(again.elapsed(), 6000);
  // An address's game resumes only if it is the kept one (a reload).
  assert.equal(new KeptGame(keeping).resume('#play=NAo'), null);
  assert.deepEqual(new KeptGame(keeping).resume('#play=Mwo'), { input: Uint8Array.from([0x33, 0x0a]) });
  again.played();
  now = 70000;
  assert.equal(again.solved(), 10000);
  assert.equal(again.elapsed(), 0);
  again.forget();
  assert.equal(new KeptGame(keeping).resume(), null);
  assert.notEqual(again.id, kept.id);
  for (const stored of ['{"fragment":"#play=@@","id":"x"}', '{"fragment":"#other","id":"x"}', '{"id":"x"}', '{"fragment":"#play=Mwo"}', '7']) {
    store.set('towers:/:game', stored);
    assert.deepEqual(new KeptGame(keeping).resume()?.error, { name: 'keptUnreadable' }, stored);
    assert.equal(store.has('towers:/:game'), false, stored);
  }
});
