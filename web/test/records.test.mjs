// The records and what the page keeps in the browser, checked with tables
// under node: a puzzle's solve counts once, the player's own solves from
// the start make the bests, the clock, the games kept and which one a
// visit opens; nothing kept that no longer reads as it should, and no
// storage that refuses, costs more than the keeping.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { SolveClock } from '../site/keeping/clock.js';
import { KeptGames } from '../site/keeping/kept-game.js';
import { Records } from '../site/keeping/records.js';
import { Keeping } from '../site/keeping/storage.js';
import { FILE_LIMIT, newGame, openingOf, openingOfFile } from '../site/keeping/visit.js';

const solve = (fields) => ({ key: 'a', rings: 2, mine: 3, theGame: 0, fewest: 3, fromStart: true, ms: 9000, ...fields });

test('a puzzle counts once; the bests are of the player\'s own solves from all rings on peg 1', () => {
  const records = new Records(null);
  const cases = [
    // the solve, what it returns, the row for its count after it
    [solve({}), { counted: true, newBest: false }, { solved: 1, own: 1, fewestMoves: 3, bestMs: 9000, perfect: 1 }],
    // The same puzzle again (a reload, Undo, Redo, a replay): not counted.
    [solve({ mine: 2 }), { counted: false, newBest: false }, { solved: 1, own: 1, fewestMoves: 3, bestMs: 9000, perfect: 1 }],
    // Less time alone, fewer moves alone: each a new best.
    [solve({ key: 'b', mine: 5, ms: 4000 }), { counted: true, newBest: true }, { solved: 2, own: 2, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    [solve({ key: 'c', rings: 3, mine: 9, fewest: 7, ms: 9000 }), { counted: true, newBest: false }, { solved: 1, own: 1, fewestMoves: 9, bestMs: 9000, perfect: 0 }],
    [solve({ key: 'd', rings: 3, mine: 8, fewest: 7, ms: 20000 }), { counted: true, newBest: true }, { solved: 2, own: 2, fewestMoves: 8, bestMs: 9000, perfect: 0 }],
    [solve({ key: 'e', mine: 7, ms: 5000 }), { counted: true, newBest: false }, { solved: 3, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // Step or Auto helped, even once, or the position was dealt: solved, no best.
    [solve({ key: 'f', mine: 1, theGame: 1, ms: 10 }), { counted: true, newBest: false }, { solved: 4, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    [solve({ key: 'g', mine: 1, fewest: 1, fromStart: false, ms: 10 }), { counted: true, newBest: false }, { solved: 5, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // A hint shown in the puzzle is help too.
    [solve({ key: 'i', mine: 1, hinted: true, ms: 10 }), { counted: true, newBest: false }, { solved: 6, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // A solve the clock did not time: its moves count, it sets no time.
    [solve({ key: 'h', mine: 3, ms: null }), { counted: true, newBest: false }, { solved: 7, own: 4, fewestMoves: 3, bestMs: 4000, perfect: 2 }],
  ];
  for (const [made, said, row] of cases) {
    assert.deepEqual(records.solve(made), said, JSON.stringify(made));
    assert.deepEqual(records.rows().find(({ rings }) => rings === made.rings), { rings: made.rings, ...row }, JSON.stringify(made));
  }
  assert.deepEqual(
    records.rows().map(({ rings }) => rings),
    [2, 3],
  );
  // Kept and read back, the same records; a puzzle counted stays counted.
  const again = new Records(JSON.parse(JSON.stringify(records)));
  assert.deepEqual(again.rows(), records.rows());
  assert.equal(again.solve(solve({ key: 'b' })).counted, false);
});

test("a puzzle's key: the game and the input that led to it", () => {
  const input = new TextEncoder().encode('3\n13\ni\n13\n');
  const key = Records.puzzleKey('g1', input, 2);
  assert.equal(Records.puzzleKey('g1', input.slice(0, 5), 2), key, 'what came after the puzzle began does not matter');
  for (const [id, other, at] of [
    ['g2', input, 2],
    ['g1', input, 7],
    ['g1', new TextEncoder().encode('4\n'), 2],
  ]) {
    assert.notEqual(Records.puzzleKey(id, other, at), key, `${id} ${at}`);
  }
});

// A storage as the browser's: one for the site, shared by its tabs.
function sharedStorage() {
  const store = new Map();
  return {
    store,
    getItem: (key) => store.get(key) ?? null,
    setItem: (key, value) => store.set(key, String(value)),
    removeItem: (key) => store.delete(key),
  };
}

test('records kept: only puzzles the player began count, and two tabs add to the same records', () => {
  const storage = sharedStorage();
  const [one, two] = [new Keeping(storage, '/'), new Keeping(storage, '/')];
  // Tab one read the records before tab two solved anything.
  Records.read(one);
  for (const [keeping, made, counted] of [
    [one, solve({ key: 'x', rings: 2, at: 2, theirs: 0 }), true],
    [two, solve({ key: 'y', rings: 1, at: 2, theirs: 0 }), true],
    // Begun in a link's input: theirs, not the player's.
    [one, solve({ key: 'z', rings: 4, at: 2, theirs: 8 }), false],
    [one, solve({ key: 'w', rings: 4, at: 8, theirs: 8 }), false],
    [one, solve({ key: 'v', rings: 4, at: 9, theirs: 8 }), true],
  ]) {
    assert.equal(Records.keep(keeping, made).counted, counted, JSON.stringify(made));
  }
  assert.deepEqual(
    Records.read(one)
      .rows()
      .map(({ rings, solved }) => [rings, solved]),
    [
      [1, 1],
      [2, 1],
      [4, 1],
    ],
  );
});

test('the clock: from the first line of a puzzle to its solve, standing still while hidden, kept over a reload', () => {
  let now = 0;
  const clock = new SolveClock(null, { now: () => now });
  const steps = [
    // what happens, then the time it shows
    [() => clock.visible(false), 0],
    [() => clock.visible(true), 0],
    [() => (now = 5000), 0],
    // At the ring-count prompt no puzzle runs.
    [() => clock.played(null), 0],
    [() => clock.played(2), 0],
    [() => (now = 8000), 3000],
    [() => clock.played(2), 3000],
    [() => clock.visible(false), 3000],
    [() => (now = 60000), 3000],
    [() => clock.visible(true), 3000],
    [() => (now = 61000), 4000],
  ];
  for (const [step, ms] of steps) {
    step();
    assert.equal(clock.elapsed(), ms, `${step} at ${now}`);
  }
  // Hidden (a reload), then read back where it stood: it runs on at once.
  clock.visible(false);
  now = 90000;
  const reloaded = new SolveClock(JSON.parse(JSON.stringify(clock)), { now: () => now });
  now = 91000;
  assert.equal(reloaded.elapsed(), 5000);
  assert.equal(reloaded.solved(2), 5000);
  assert.equal(reloaded.elapsed(), 0);
  // A line of another puzzle (after Init, Reset or a ring count) starts afresh.
  clock.visible(true);
  now = 95000;
  clock.played(14);
  now = 96000;
  assert.equal(clock.elapsed(), 1000);
  // A puzzle it did not time has no time.
  assert.equal(clock.solved(20), null);
  for (const kept of [null, 7, { ms: -1, puzzle: 2 }, { ms: 'x' }, { ms: 5, puzzle: 'x' }]) {
    assert.equal(new SolveClock(kept, { now: () => now }).elapsed(), 0, JSON.stringify(kept));
  }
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

const bytes = (text) => new TextEncoder().encode(text);
const game = (input, fields = {}) => ({ input: bytes(input), theirs: 0, mine: true, ...fields });

// A browser's tab: the site's storage, shared, and the tab's own.
function tab(storage, now = () => 0) {
  let ids = 0;
  const name = Math.random().toString(36).slice(2);
  return new KeptGames(new Keeping(storage, '/'), new Keeping(sharedStorage(), '/'), { now, newId: () => `${name}-${(ids += 1)}` });
}

test('the kept games: the player\'s own kept on every change, nothing kept forgets, two tabs keep their own', () => {
  const storage = sharedStorage();
  const one = tab(storage);
  assert.deepEqual(one.list(), { games: [], dropped: false });
  one.keep(game('3\n13\n'));
  // A link's game in which nothing was played yet is not the player's.
  const two = tab(storage);
  two.keep(game('2\n', { theirs: 2, mine: false }));
  assert.equal(one.list().games.length, 1);
  two.keep(game('2\n12\n', { theirs: 2 }));
  one.keep(game('3\n'));
  const { games } = one.list();
  assert.deepEqual(
    games.map(({ id, input, theirs }) => [id, new TextDecoder().decode(input), theirs]),
    [
      [one.id, '3\n', 0],
      [two.id, '2\n12\n', 2],
    ],
  );
  assert.equal(one.tabGame, one.id);
  one.shown('#play=Mwo');
  assert.equal(one.list().games[0].shown, '#play=Mwo');
  // The address shown stays with the game as it goes on (a reload before
  // the address catches up finds it by that address).
  one.keep(game('3\n13\n'));
  assert.equal(one.list().games[0].shown, '#play=Mwo');
  // Undo back to the start: keeping nothing forgets the game, and no tab
  // names it any more.
  one.keep(game(''));
  assert.deepEqual(
    one.list().games.map(({ id }) => id),
    [two.id],
  );
  assert.equal(one.tabGame, null);
  for (let i = 0; i < KeptGames.KEPT + 5; i++) {
    one.begin({});
    one.keep(game('1\n'));
  }
  assert.equal(one.list().games.length, KeptGames.KEPT);
});

test('the kept games: one that no longer reads as a game is dropped and said so; the single game of earlier builds is read', () => {
  const storage = sharedStorage();
  const keeping = new Keeping(storage, '/');
  for (const stored of [{ id: 'x', input: '@@' }, { id: 'x', input: '' }, { input: 'Mwo' }, 7, null]) {
    keeping.set(KeptGames.KEY, [stored, { id: 'ok', input: 'Mwo', theirs: 99 }]);
    const { games, dropped } = tab(storage).list();
    assert.equal(dropped, true, JSON.stringify(stored));
    // A share of the input past its length is the whole input.
    assert.deepEqual(
      games.map(({ id, theirs }) => [id, theirs]),
      [['ok', 2]],
    );
    assert.equal(tab(storage).list().dropped, false);
  }
  storage.store.clear();
  keeping.set(KeptGames.OLD_KEY, { fragment: '#play=MwoxMwo', id: 'old', ms: 5 });
  assert.deepEqual(
    tab(storage)
      .list()
      .games.map(({ id, input }) => [id, new TextDecoder().decode(input)]),
    [['old', '3\n13\n']],
  );
});

test('a solve through the kept game: timed by its clock, counted once per puzzle, the clock kept while hidden', () => {
  const storage = sharedStorage();
  let now = 0;
  const one = tab(storage, () => now);
  const solved = (fields) => ({ rings: 1, mine: 1, theGame: 0, fewest: 1, fromStart: true, at: 2, input: bytes('1\n13\n'), theirs: 0, ...fields });
  one.keep(game('1\n'));
  one.clock.played(2);
  now = 2000;
  one.visible(false);
  // The page hid (a reload): what it kept resumes the clock where it stood.
  const again = tab(storage, () => now);
  again.begin({ game: again.list().games[0] });
  now = 3000;
  assert.deepEqual(again.solved(solved()), { counted: true, newBest: false });
  assert.equal(Records.read(new Keeping(storage, '/')).rows()[0].bestMs, 3000);
  assert.equal(again.solved(solved()).counted, false);
});

test('which game a visit opens', () => {
  const own = { id: 'own', input: bytes('3\n13\n12\n'), shown: '#play=MwoxMwo', theirs: 0, clock: null };
  const other = { id: 'other', input: bytes('2\n'), shown: null, theirs: 2, clock: null };
  const kept = { games: [other, own], dropped: false, tabGame: 'own' };
  const text = (input) => new TextDecoder().decode(input);
  const cases = [
    // the address, what is kept, then the game opened: origin, input, theirs, kept game, error
    ['#play=MwoxMwoxMgo', kept, ['resumed', '3\n13\n12\n', 0, 'own', null]],
    // A reload before the address caught up with the last move.
    ['#play=MwoxMwo', kept, ['resumed', '3\n13\n12\n', 0, 'own', null]],
    // Another tab's game, or a way back to an own game: the player's own still.
    ['#play=Mgo', kept, ['resumed', '2\n', 2, 'other', null]],
    ['#play=NAo', kept, ['link', '4\n', 2, null, null]],
    // Padding as the README's recipe writes it back.
    ['#play=NAo=', kept, ['link', '4\n', 2, null, null]],
    ['#play=@@', kept, ['new', '', 0, null, 'linkChanged']],
    ['', kept, ['resumed', '3\n13\n12\n', 0, 'own', null]],
    ['#other', { ...kept, tabGame: null }, ['resumed', '2\n', 2, 'other', null]],
    ['', { games: [], dropped: false, tabGame: 'own' }, ['new', '', 0, null, null]],
    ['', { games: [], dropped: true, tabGame: null }, ['new', '', 0, null, 'keptUnreadable']],
  ];
  for (const [hash, games, expected] of cases) {
    const { open, game } = openingOf(hash, games);
    assert.equal(open.kind, 'open');
    assert.deepEqual([open.origin, text(open.input), open.theirs, game?.id ?? null, open.error?.name ?? null], expected, `${hash} ${games.tabGame}`);
  }
  assert.deepEqual(newGame().open, { kind: 'open', input: new Uint8Array(0), error: null, origin: 'new', theirs: 0 });
});

test('a file opened: someone else\'s game; one too long is not read', async () => {
  const file = (text, size = text.length) => ({ size, arrayBuffer: async () => bytes(text).buffer });
  const { open } = await openingOfFile(file('3\n13\n'));
  assert.deepEqual([open.origin, open.input.length, open.theirs], ['file', 5, 5]);
  const long = await openingOfFile({ size: FILE_LIMIT + 1, arrayBuffer: () => assert.fail('read') });
  assert.deepEqual([long.open.origin, long.open.error], ['new', { name: 'fileTooLong', values: { limit: FILE_LIMIT } }]);
  assert.equal((await openingOfFile(file('x'.repeat(10), FILE_LIMIT))).open.origin, 'file');
});
