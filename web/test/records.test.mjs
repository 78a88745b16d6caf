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
import { memoryStorage } from './storage.mjs';

const solve = (fields) => ({ puzzle: 'a', rings: 2, mine: 3, theGame: 0, fewest: 3, fromStart: true, ms: 9000, ...fields });

test('a puzzle counts once; the bests are of the player\'s own solves from all rings on peg 1', () => {
  const records = new Records(null);
  const cases = [
    // the solve, what it returns, the row for its count after it
    [solve({}), { counted: true, newBest: false, reason: null }, { solved: 1, own: 1, fewestMoves: 3, bestMs: 9000, perfect: 1 }],
    // The same puzzle again (a reload, Undo, Redo, a replay, another tab): not counted.
    [solve({ mine: 2 }), { counted: false, newBest: false, reason: 'countedAlready' }, { solved: 1, own: 1, fewestMoves: 3, bestMs: 9000, perfect: 1 }],
    // Less time alone, fewer moves alone: each a new best.
    [solve({ puzzle: 'b', mine: 5, ms: 4000 }), { counted: true, newBest: true, reason: null }, { solved: 2, own: 2, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    [solve({ puzzle: 'c', rings: 3, mine: 9, fewest: 7, ms: 9000 }), { counted: true, newBest: false, reason: null }, { solved: 1, own: 1, fewestMoves: 9, bestMs: 9000, perfect: 0 }],
    [solve({ puzzle: 'd', rings: 3, mine: 8, fewest: 7, ms: 20000 }), { counted: true, newBest: true, reason: null }, { solved: 2, own: 2, fewestMoves: 8, bestMs: 9000, perfect: 0 }],
    [solve({ puzzle: 'e', mine: 7, ms: 5000 }), { counted: true, newBest: false, reason: null }, { solved: 3, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // Step or Auto helped, even once, or the position was dealt: solved, no best, and why.
    [solve({ puzzle: 'f', mine: 1, theGame: 1, ms: 10 }), { counted: true, newBest: false, reason: 'noBestHelped' }, { solved: 4, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    [solve({ puzzle: 'g', mine: 1, fewest: 1, fromStart: false, ms: 10 }), { counted: true, newBest: false, reason: 'noBestDealt' }, { solved: 5, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // Help had in the puzzle and taken back (a hint, a Step undone) is help too.
    [solve({ puzzle: 'i', mine: 1, helped: true, ms: 10 }), { counted: true, newBest: false, reason: 'noBestHelped' }, { solved: 6, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // Someone else (a link, a file) made moves in it: the solve is counted, no best.
    [solve({ puzzle: 'j', mine: 1, theirs: true, ms: 10 }), { counted: true, newBest: false, reason: 'noBestTheirs' }, { solved: 7, own: 3, fewestMoves: 3, bestMs: 4000, perfect: 1 }],
    // A solve the clock did not time: its moves count, it sets no time.
    [solve({ puzzle: 'h', mine: 3, ms: null }), { counted: true, newBest: false, reason: null }, { solved: 8, own: 4, fewestMoves: 3, bestMs: 4000, perfect: 2 }],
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
  assert.equal(again.solve(solve({ puzzle: 'b' })).counted, false);
});

// A storage as the browser's: one for the site, shared by its tabs.
const sharedStorage = memoryStorage;

test('records kept: two tabs add to the same records', () => {
  const storage = sharedStorage();
  const [one, two] = [new Keeping(storage, '/'), new Keeping(storage, '/')];
  // Tab one read the records before tab two solved anything.
  Records.read(one);
  for (const [keeping, made, counted] of [
    [one, solve({ puzzle: 'x', rings: 2 }), true],
    [two, solve({ puzzle: 'y', rings: 1 }), true],
    [one, solve({ puzzle: 'z', rings: 4 }), true],
    // Tab two solved the same puzzle as tab one (both played on in it).
    [two, solve({ puzzle: 'z', rings: 4 }), false],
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
    [() => clock.played('p2'), 0],
    [() => (now = 8000), 3000],
    [() => clock.played('p2'), 3000],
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
  assert.equal(reloaded.solved('p2'), 5000);
  assert.equal(reloaded.elapsed(), 0);
  // A line of another puzzle (after Init, Reset or a ring count) starts afresh.
  clock.visible(true);
  now = 95000;
  clock.played('p14');
  now = 96000;
  assert.equal(clock.elapsed(), 1000);
  // A puzzle it did not time has no time.
  assert.equal(clock.solved('p20'), null);
  for (const kept of [null, 7, { ms: -1, puzzle: 'p2' }, { ms: 'x' }, { ms: 5, puzzle: 2 }]) {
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
  assert.equal(refusing.refused, 'QuotaExceededError');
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
const text = (data) => new TextDecoder().decode(data);
// A history as the session keeps it: lines, the cursor (all of them by
// default), a puzzle's identity on the first.
const history = (lines, { cursor = lines.length, puzzle = null } = {}) => ({
  entries: lines.map((line, i) => ({ kind: 'line', bytes: bytes(line), puzzle: i === 0 ? puzzle : null, helped: false, group: true, asked: i === 0 ? 'count' : 'command' })),
  cursor,
});
const game = (lines, more = {}) => ({ history: history(lines, more), theirs: 0, address: null, ...more });
const linesOf = (read) => read.history.entries.map((entry) => text(entry.bytes));

// A browser's tab: the site's storage, shared, and the tab's own.
function tab(storage, now = () => 0) {
  let ids = 0;
  const name = Math.random().toString(36).slice(2);
  return new KeptGames(new Keeping(storage, '/'), new Keeping(sharedStorage(), '/'), { now, newId: () => `${name}-${(ids += 1)}` });
}

test('a kept game reads back as the tab kept it: its lines, those ahead of the cursor, puzzles, marks and ends', () => {
  const storage = sharedStorage();
  const one = tab(storage);
  assert.deepEqual(one.list(), { games: [], dropped: false });
  const kept = history(['3\n', '13\n', '12\n'], { cursor: 2, puzzle: 'p1' });
  kept.entries[0].helped = true;
  kept.entries[2].group = null;
  kept.entries.push({ kind: 'end', bytes: new Uint8Array(0), puzzle: null, helped: false, group: true, asked: null });
  assert.equal(one.keep({ history: kept, theirs: 2, address: '#play=MwoxMwo' }), null);
  const read = one.read(one.id);
  assert.deepEqual(read.history, kept);
  assert.deepEqual([read.theirs, read.address, one.tabGame], [2, '#play=MwoxMwo', one.id]);
  assert.equal(one.read('none'), null);
});

test('every kind of entry reads back as kept; a head or a chunk that no longer reads is no game', () => {
  const storage = sharedStorage();
  const keeping = new Keeping(storage, '/');
  const one = tab(storage);
  const entries = [];
  for (const kind of ['line', 'end', 'interrupt']) {
    for (const group of [true, false, null]) {
      for (const asked of ['count', 'command', 'peg', null]) {
        for (const [helped, puzzle] of [
          [false, null],
          [true, 'p'],
        ]) {
          entries.push({ kind, bytes: kind === 'line' ? bytes(`${entries.length}\n`) : new Uint8Array(0), puzzle, helped, group, asked });
        }
      }
    }
  }
  one.keep({ history: { entries, cursor: 5 }, theirs: 99, address: null });
  const read = one.read(one.id);
  assert.deepEqual(read.history, { entries, cursor: 5 });
  // Someone else's bytes reach no further than the lines up to the cursor.
  assert.equal(read.theirs, '0\n1\n2\n3\n4\n'.length);
  const head = keeping.get(`game:${one.id}`);
  for (const [field, value] of [
    ['version', 1],
    ['rev', -1],
    ['cursor', 'x'],
    ['chunks', 1.5],
    ['theirs', null],
  ]) {
    keeping.set(`game:${one.id}`, { ...head, [field]: value });
    assert.equal(one.read(one.id), null, field);
    assert.deepEqual(one.list().games, [], field);
  }
  keeping.set(`game:${one.id}`, head);
  keeping.set(KeptGames.INDEX, [{ id: one.id, touched: 1 }]);
  for (const chunk of [{}, [['l?-x', 'MQo']], [['xly--', 'MQo']], [['ly--h', 'MQo']], [['ly--', 7]], [['ly--', 'MQo', 5]], [['ly--', '@@']], [['ly--', 'MQo'], 3]]) {
    keeping.set(`game:${one.id}:0`, chunk);
    assert.equal(one.read(one.id), null, JSON.stringify(chunk));
  }
});

test('a chunk closes at its bytes too; a head another tab wrote since is not changed by this one', () => {
  const storage = sharedStorage();
  const keeping = new Keeping(storage, '/');
  const one = tab(storage);
  const long = 'x'.repeat(KeptGames.CHUNK_BYTES);
  one.keep(game([long, '1\n', '13\n']));
  assert.deepEqual(
    [0, 1].map((index) => keeping.get(`game:${one.id}:${index}`).length),
    [1, 2],
  );
  const two = tab(storage);
  two.begin({ game: two.read(one.id) });
  two.keep(game(['2\n']));
  one.shown('#play=one');
  one.keepClock();
  assert.equal(two.read(one.id).shown, null, 'the other tab wrote since');
  assert.deepEqual(linesOf(two.read(one.id)), ['2\n']);
  // The tab that finds the other's write goes on in a game of its own,
  // from the address it showed.
  one.keep(game([long, '1\n', '13\n', '12\n']));
  assert.notEqual(one.id, two.id);
  assert.deepEqual(linesOf(one.read(one.id)).slice(1), ['1\n', '13\n', '12\n']);
});

test('a move writes its game alone: the head and the chunk it changed', () => {
  const storage = sharedStorage();
  const written = [];
  const setItem = storage.setItem;
  storage.setItem = (key, value) => (written.push(key), setItem(key, value));
  const one = tab(storage);
  // A file's game of many lines, then a move at its end.
  // (The session's history hands over the same entry where it did not change.)
  const long = game(Array.from({ length: 3 * KeptGames.CHUNK_ENTRIES }, () => 'x\n'));
  one.keep(long);
  const chunks = written.filter((key) => /:\d+$/.test(key)).length;
  assert.ok(chunks >= 3, `${chunks} chunks`);
  written.length = 0;
  const { entries } = long.history;
  one.keep({ ...long, history: { entries: [...entries, history(['13\n']).entries[0]], cursor: entries.length + 1 } });
  assert.deepEqual(written.map((key) => key.replace(one.id, 'ID')), ['towers:/:game:ID:3', 'towers:/:game:ID', 'towers:/:games']);
  assert.equal(one.read(one.id).history.entries.length, entries.length + 1);
  // Undo shortens it: the chunks past its end go.
  one.keep(game(['3\n']));
  assert.deepEqual(linesOf(one.read(one.id)), ['3\n']);
  assert.equal([...storage.store.keys()].filter((key) => key.includes(':game:')).length, 2);
});

test('two tabs that play on in one game fork it: the second to write gets a game of its own, and both are kept', () => {
  const storage = sharedStorage();
  const one = tab(storage);
  one.keep(game(['3\n']));
  const two = tab(storage);
  two.begin({ game: two.read(one.id) });
  one.keep(game(['3\n', '13\n']));
  assert.equal(two.id, one.id, 'nobody forked yet');
  two.keep(game(['3\n', '12\n']));
  assert.notEqual(two.id, one.id);
  assert.deepEqual(linesOf(one.read(one.id)), ['3\n', '13\n']);
  assert.deepEqual(linesOf(two.read(two.id)), ['3\n', '12\n']);
  // Each goes on in its own, unforked.
  one.keep(game(['3\n', '13\n', '12\n']));
  two.keep(game(['3\n', '12\n', '13\n']));
  assert.deepEqual(new Set(one.list().games.map(({ id }) => id)), new Set([one.id, two.id]));
  // A head that is not this tab's to change (another wrote since) keeps its address.
  one.shown('#play=one');
  assert.equal(one.list().games.find(({ id }) => id === one.id).shown, '#play=one');
});

test('the list is bounded, the oldest dropped with its chunks; a full storage drops the oldest first, and a refusal is told once', () => {
  const storage = sharedStorage();
  let now = 0;
  const one = tab(storage, () => now);
  for (let i = 0; i < KeptGames.KEPT + 5; i++) {
    now += 1;
    one.begin({});
    one.keep(game([`${(i % 9) + 1}\n`]));
  }
  const { games } = one.list();
  assert.equal(games.length, KeptGames.KEPT);
  assert.equal(games[0].id, one.id);
  assert.equal([...storage.store.keys()].filter((key) => key.includes(':game:')).length, 2 * KeptGames.KEPT);
  // A storage with room for a few keys: the oldest games make room.
  const small = sharedStorage();
  const setItem = small.setItem;
  small.setItem = (key, value) => {
    if (!small.store.has(key) && small.store.size >= 7) throw new Error('QuotaExceededError');
    setItem(key, value);
  };
  const full = tab(small, () => (now += 1));
  for (let i = 0; i < 4; i++) {
    full.begin({});
    assert.equal(full.keep(game(['2\n'])), null);
  }
  assert.equal(full.list().games.length, 3);
  // One that refuses everything: said once, and the game plays on.
  const refusing = new KeptGames(new Keeping(null, '/'), new Keeping(null, '/'));
  assert.equal(refusing.keep(game(['2\n'])), 'no storage');
  assert.equal(refusing.keep(game(['2\n', '12\n'])), null);
});

test('kept games that no longer read are dropped and said so; those of earlier builds are moved in', () => {
  const storage = sharedStorage();
  const keeping = new Keeping(storage, '/');
  const one = tab(storage);
  one.keep(game(['3\n']));
  keeping.set(KeptGames.INDEX, [...keeping.get(KeptGames.INDEX), { id: 'gone', touched: 5 }, 7]);
  assert.deepEqual(one.list().dropped, true);
  assert.deepEqual(one.list(), { games: one.list().games, dropped: false });
  // A chunk that no longer reads: the game reads as none.
  keeping.set(`game:${one.id}:0`, [['zz', '@@']]);
  assert.equal(one.read(one.id), null);
  // The whole games of the builds before, and the single game of the first.
  storage.store.clear();
  keeping.set('games', [
    { id: 'a', input: 'MwoxMwo', shown: '#play=Mwo', theirs: 99, clock: null },
    { id: 'x', input: '@@' },
  ]);
  keeping.set(KeptGames.OLD_KEY, { fragment: '#play=Mgo', id: 'old' });
  const moved = tab(storage);
  const { games, dropped } = moved.list();
  assert.deepEqual(
    games.map(({ id, shown }) => [id, shown]),
    [
      ['a', '#play=Mwo'],
      ['old', '#play=Mgo'],
    ],
  );
  assert.equal(dropped, true);
  assert.deepEqual([linesOf(moved.read('a')), moved.read('a').theirs], [['3\n', '13\n'], 5]);
  assert.equal(keeping.get(KeptGames.OLD_KEY), null);
  // Someone else's share of an old game: a whole number up to its input, else all of it.
  for (const [theirs, read] of [
    [2, 2],
    [0, 0],
    [-1, 5],
    [1.5, 5],
    ['2', 5],
  ]) {
    storage.store.clear();
    keeping.set('games', [{ id: 'a', input: 'MwoxMwo', theirs, clock: { puzzle: null, ms: 7 } }]);
    const again = tab(storage);
    assert.equal(again.read('a').theirs, read, JSON.stringify(theirs));
    assert.deepEqual(again.read('a').clock, { puzzle: null, ms: 7 });
    assert.equal(again.read('a').shown, null);
  }
});

test('a solve through the kept game: timed by its clock, counted once per puzzle, the clock kept while hidden', () => {
  const storage = sharedStorage();
  let now = 0;
  const one = tab(storage, () => now);
  const solved = (fields) => ({ puzzle: 'p', rings: 1, mine: 1, theGame: 0, fewest: 1, fromStart: true, at: 2, helped: false, theirs: false, ...fields });
  one.keep(game(['1\n']));
  one.played('p');
  now = 2000;
  one.visible(false);
  // The page hid (a reload): what it kept resumes the clock where it stood.
  const again = tab(storage, () => now);
  again.begin({ game: again.read(one.id) });
  now = 3000;
  assert.deepEqual(again.solved(solved()), { counted: true, newBest: false, reason: null });
  assert.equal(Records.read(new Keeping(storage, '/')).rows()[0].bestMs, 3000);
  assert.equal(again.solved(solved()).counted, false);
});

test('which game a visit opens', () => {
  const read = (id) => ({ id, touched: 0, shown: null, address: null, history: history([`${id}\n`]), theirs: id === 'other' ? 6 : 0, clock: null, rev: 1 });
  const own = { id: 'own', touched: 5, shown: '#play=MwoxMwo', address: '#play=MwoxMwoxMgo' };
  const other = { id: 'other', touched: 9, shown: null, address: '#play=Mgo' };
  const fresh = { id: 'fresh', touched: 7, shown: '', address: '' };
  const kept = { games: [other, fresh, own], dropped: false, tabGame: 'own', read };
  const cases = [
    // the address, what is kept, then the game opened: origin, the kept game (or input), theirs, typed, error
    ['#play=MwoxMwoxMgo', kept, ['resumed', 'own', 0, '', null]],
    // A reload before the address caught up with the last move.
    ['#play=MwoxMwo', kept, ['resumed', 'own', 0, '', null]],
    // A reload of a tab whose address is bare: the tab's game, a new one too.
    ['', kept, ['resumed', 'own', 0, '', null]],
    ['', { ...kept, tabGame: 'fresh' }, ['resumed', 'fresh', 0, '', null]],
    ['', { ...kept, tabGame: 'gone' }, ['new', '', 0, '', null]],
    // A new game reloaded before the address followed it: the old one's still shows.
    ['#play=MwoxMwo', { ...kept, games: [{ ...fresh, shown: own.shown }, ...kept.games], tabGame: 'fresh' }, ['resumed', 'fresh', 0, '', null]],
    ['#play=MwoxMwoxMgo', { ...kept, games: [{ ...fresh, shown: own.address }, own], tabGame: null }, ['resumed', 'own', 0, '', null]],
    // Another tab's game, or a way back to an own game: the player's own still.
    ['#play=Mgo', kept, ['resumed', 'other', 6, '', null]],
    ['#play=NAo', kept, ['link', '4\n', 2, '', null]],
    // Padding as the README's recipe writes it back, and as mail escapes it.
    ['#play=NAo=', kept, ['link', '4\n', 2, '', null]],
    ['#play=NAo%3D', kept, ['link', '4\n', 2, '', null]],
    // Half a line at the end waits as typed.
    ['#play=MwoxMwox', kept, ['link', '3\n13\n', 5, '1', null]],
    ['#play=MQ', kept, ['link', '', 0, '1', null]],
    ['#play=@@', kept, ['new', '', 0, '', 'linkChanged']],
    // A plain visit in a new tab: the game touched last, a new one included.
    ['#other', { ...kept, tabGame: null }, ['resumed', 'other', 6, '', null]],
    ['', { ...kept, games: [fresh, own], tabGame: null }, ['resumed', 'fresh', 0, '', null]],
    ['', { ...kept, games: [], tabGame: 'own' }, ['new', '', 0, '', null]],
    ['', { ...kept, games: [], dropped: true, tabGame: null }, ['new', '', 0, '', 'keptUnreadable']],
    ['', { ...kept, read: () => null }, ['new', '', 0, '', 'keptUnreadable']],
  ];
  for (const [hash, games, expected] of cases) {
    const { open, game: opened } = openingOf(hash, games);
    assert.equal(open.kind, 'open');
    const what = opened ? opened.id : text(open.input);
    assert.deepEqual([open.origin, what, open.theirs, open.typed, open.error?.name ?? null], expected, `${hash} ${games.tabGame}`);
    if (opened) assert.deepEqual(linesOf(open), [`${opened.id}\n`]);
  }
  assert.deepEqual(newGame().open, { kind: 'open', input: new Uint8Array(0), history: null, error: null, origin: 'new', theirs: 0, typed: '' });
});

test("a file opened: someone else's game; one too long is not read; an empty one opens nothing and says so", async () => {
  const file = (text, size = text.length) => ({ size, arrayBuffer: async () => bytes(text).buffer });
  const { open } = await openingOfFile(file('3\n13\n1'));
  assert.deepEqual([open.origin, open.input.length, open.theirs, open.typed], ['file', 5, 5, '1']);
  const long = await openingOfFile({ size: FILE_LIMIT + 1, arrayBuffer: () => assert.fail('read') });
  assert.deepEqual([long.open.origin, long.open.error], ['new', { name: 'fileTooLong', values: { limit: FILE_LIMIT } }]);
  assert.equal((await openingOfFile(file('x'.repeat(10), FILE_LIMIT))).open.origin, 'file');
  assert.deepEqual(await openingOfFile(file('')), { note: { name: 'fileEmpty' } });
});
