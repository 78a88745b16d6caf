// The page's logic, checked with tables under node: the words the page
// says, the line discipline, and the game's link; and the tests' own board
// reader on the native program's output.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { boardsIn } from '../lib/board-text.mjs';
import { runNative } from '../lib/builds.mjs';
import { LineEditor } from '../site/game/line-editor.js';
import { GameLink, shareAddress } from '../site/game/link.js';
import { Words } from '../site/game/words.js';

const words = new Words();

test("the tests' board reader reads every ring of twelve, digits and letters, and each board in turn", () => {
  const out = runNative('towers-unpaced', '12\n13\nq').out.toString('latin1');
  assert.deepEqual(boardsIn(out), [
    { pegs: [[12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1], [], []], distance: 4095 },
    // Off the shortest way: ring 1 goes to peg 2 first with an even count.
    { pegs: [[12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2], [], [1]], distance: 4095 },
  ]);
});

test('the words say each peg from the bottom up, the distance, and Solved at 0, after the notice', () => {
  const cases = [
    [{ pegs: [[3, 2, 1], [], []], distance: 7 }, '', 'Peg 1: 3 2 1. Peg 2: empty. Peg 3: empty. Distance 7.'],
    [{ pegs: [[3, 2], [], [1]], distance: 6 }, 'Peg 2 has no ring.', 'Peg 2 has no ring. Peg 1: 3 2. Peg 2: empty. Peg 3: 1. Distance 6.'],
    [{ pegs: [[], [], [2, 1]], distance: 0 }, '', 'Peg 1: empty. Peg 2: empty. Peg 3: 2 1. Distance 0. Solved.'],
    [{ pegs: [[], [], [1]], distance: 0 }, 'Solved in 1 move; the fewest is 1.', 'Solved in 1 move; the fewest is 1. Peg 1: empty. Peg 2: empty. Peg 3: 1. Distance 0.', true],
    [{ pegs: [[], [12], []], distance: 2047 }, '', 'Peg 1: empty. Peg 2: 12. Peg 3: empty. Distance 2047.'],
  ];
  for (const [position, notice, said, solved] of cases) assert.equal(words.describePosition(position, notice, solved), said);
});

test("the page's sentences: an illegal move in the pegs' numbers and why, a refused count, solved, the end", () => {
  for (const [notice, said, outcome] of [
    [null, ''],
    [{ kind: 'illegal', from: 0, to: 2, ring: 2, onto: 1 }, 'Peg 1 to Peg 3: ring 2 cannot lie on ring 1.'],
    [{ kind: 'illegal', from: 1, to: 0, ring: 0, onto: 3 }, 'Peg 2 has no ring.'],
    [{ kind: 'ask', refused: null }, 'How many rings, 1 to 12?'],
    [{ kind: 'ask', refused: 'too many' }, 'Too many rings: 12 at most. How many rings, 1 to 12?'],
    [{ kind: 'ask', refused: 'not a count' }, 'That is no ring count: type a number from 1 to 12. How many rings, 1 to 12?'],
    [{ kind: 'nothing' }, 'Nothing changed.'],
    [{ kind: 'solved', mine: 9, theGame: 0, fewest: 7 }, 'Solved in 9 moves; the fewest is 7.'],
    [{ kind: 'solved', mine: 1, theGame: 0, fewest: 1 }, 'Solved in 1 move; the fewest is 1.'],
    [{ kind: 'solved', mine: 0, theGame: 7, fewest: 7 }, 'Solved by Step and Auto in 7 moves; the fewest is 7.'],
    [{ kind: 'solved', mine: 2, theGame: 5, fewest: 7 }, 'Solved in 2 moves of yours and 5 by Step or Auto; the fewest is 7.'],
    // What the records made of a solve; Step's and Auto's help goes without saying.
    [{ kind: 'solved', mine: 3, theGame: 0, fewest: 3 }, 'Solved in 3 moves; the fewest is 3. A new best!', { newBest: true, reason: null }],
    [{ kind: 'solved', mine: 3, theGame: 0, fewest: 3 }, 'Solved in 3 moves; the fewest is 3. No best: Step, Auto or a hint helped.', { newBest: false, reason: 'noBestHelped' }],
    [{ kind: 'solved', mine: 0, theGame: 3, fewest: 3 }, 'Solved by Step and Auto in 3 moves; the fewest is 3.', { newBest: false, reason: 'noBestHelped' }],
    [{ kind: 'solved', mine: 2, theGame: 0, fewest: 1 }, 'Solved in 2 moves; the fewest is 1. No best: Reset dealt this position.', { newBest: false, reason: 'noBestDealt' }],
    [{ kind: 'solved', mine: 2, theGame: 0, fewest: 1 }, 'Solved in 2 moves; the fewest is 1. No new record: this puzzle is counted already.', { newBest: false, reason: 'countedAlready' }],
  ]) {
    assert.equal(words.notice(notice, outcome), said, JSON.stringify(notice));
  }
  assert.match(words.ended('quit', 0), /you quit/);
  assert.match(words.ended('escape', 0), /you quit/);
  assert.match(words.ended('input', 0), /input ran out/);
  assert.match(words.ended('interrupt', 0), /stopped/);
  assert.match(words.ended('quit', 1), /exit status 1/);
  assert.equal(words.replaying({ read: 1024, total: 4096 }), 'Replaying the game: 25% done. Stop halts the replay where it stands.');
  // Under 10 % to a tenth, so that a long replay is seen to move; an empty one at 0.
  for (const [read, total, percent] of [
    [5, 4096, '0.1'],
    [99, 1000, '9.9'],
    [100, 1000, '10'],
    [0, 0, '0.0'],
  ]) {
    assert.equal(words.replaying({ read, total }), `Replaying the game: ${percent}% done. Stop halts the replay where it stands.`, `${read} of ${total}`);
  }
});

test('the line discipline echoes, edits and sends lines, key by key or all at once', () => {
  const cases = [
    // keys, echo, lines, ended, stopped
    ['13\r', '13\n', ['13\n'], false, false],
    ['\r', '\n', ['\n'], false, false],
    ['2\x7f13\r', '2\b \b13\n', ['13\n'], false, false],
    ['ab\x15s\r', 'ab\b \b\b \bs\n', ['s\n'], false, false],
    ['\x1b\r', '^[\n', ['\x1b\n'], false, false],
    ['\x1b\x7f', '^[\b\b  \b\b', [], false, false],
    ['\t\r', ' \n', ['\t\n'], false, false],
    ['\x04', '', [], true, false],
    ['3\x04', '3', ['3'], false, false],
    ['\x7f\x15\x01q\r', 'q\n', ['q\n'], false, false],
    ['1\x03 3\r', '1^C\n', [], false, true],
    // C1 controls (CSI here) would act in the terminal: they do nothing.
    ['\u0080\u009b2J\u0085\u009fs\r', '2Js\n', ['2Js\n'], false, false],
    // A wide character is erased by both its columns; an astral one whole.
    ['漢\x7fs\r', '漢\b\b  \b\bs\n', ['s\n'], false, false],
    // A Hangul syllable is one wide character: Backspace erases it whole.
    ['한\x7fs\r', '한\b\b  \b\bs\n', ['s\n'], false, false],
    ['é🎲\x7f\x7f\r', 'é🎲\b\b  \b\b\b \b\n', ['\n'], false, false],
  ];
  for (const [keys, echo, lines, ended, stopped] of cases) {
    const whole = new LineEditor().type(keys);
    assert.deepEqual(whole, { echo, lines, ended, stopped }, JSON.stringify(keys));
    // Key by key, until Ctrl-C stops everything.
    const editor = new LineEditor();
    const one = { echo: '', lines: [], ended: false, stopped: false };
    for (const key of keys) {
      if (one.stopped) break;
      const part = editor.type(key);
      one.echo += part.echo;
      one.lines.push(...part.lines);
      one.ended ||= part.ended;
      one.stopped ||= part.stopped;
    }
    assert.deepEqual(one, whole, `${JSON.stringify(keys)} key by key`);
  }
});

test('a half-typed line is cleared with the echo that erases it', () => {
  const editor = new LineEditor();
  editor.type('1\x1b');
  assert.equal(editor.clear(), '\b\b  \b\b\b \b');
  assert.deepEqual(editor.type('s\r').lines, ['s\n']);
});

test('a game link carries any input there and back, up to its limit', () => {
  const inputs = ['', '3\n13\n', 'L12\nr sss i\n\x1b', String.fromCharCode(...Array.from({ length: 256 }, (_, i) => i))];
  for (const text of inputs) {
    const bytes = Uint8Array.from(text, (c) => c.charCodeAt(0));
    const fragment = GameLink.fragment(bytes);
    assert.match(fragment, /^#play=[A-Za-z0-9_-]*$/);
    assert.deepEqual(GameLink.read(fragment), { input: bytes }, JSON.stringify(text));
  }
  // The padding that base64 tools write back reads as the same game.
  for (const [padded, text] of [
    ['#play=MwoxMwo=', '3\n13\n'],
    ['#play=NA==', '4'],
    ['#play=MwoxMw', '3\n13'],
  ]) {
    assert.deepEqual(GameLink.read(padded), { input: Uint8Array.from(text, (c) => c.charCodeAt(0)) }, padded);
  }
  const full = new Uint8Array(GameLink.LIMIT).fill(0x73);
  assert.deepEqual(GameLink.read(GameLink.fragment(full)), { input: full });
  assert.equal(GameLink.fragment(new Uint8Array(GameLink.LIMIT + 1)), null);
  // The padding that base64's own tools write back reads as the same game.
  for (const [padded, plain] of [
    ['#play=MwoxMwo=', '#play=MwoxMwo'],
    ['#play=MwoxMwpzCg==', '#play=MwoxMwpzCg'],
  ]) {
    assert.deepEqual(GameLink.read(padded), GameLink.read(plain), padded);
  }
});

test('the address Share sends: the game as it stands, without the sender\'s language', () => {
  for (const [href, fragment, sent] of [
    // The address a moment behind the game: the game's own fragment goes.
    ['https://example.org/towers/?lang=de#play=Mwo', '#play=MwoxMwo', 'https://example.org/towers/#play=MwoxMwo'],
    ['https://example.org/towers/index.html?x=1&lang=ar', '#play=NAo', 'https://example.org/towers/index.html?x=1#play=NAo'],
    ['file:///home/jo/towers.html#play=Mwo', '', 'file:///home/jo/towers.html'],
    ['https://example.org/towers/#play=Mwo', null, 'https://example.org/towers/'],
  ]) {
    assert.equal(shareAddress(href, fragment), sent, `${href} ${fragment}`);
  }
});

test('a game link that is no game says why, and one without a game is a new game', () => {
  const tooLong = `#play=${'c'.repeat(Math.ceil(((GameLink.LIMIT + 3) * 4) / 3))}`;
  for (const [fragment, said] of [
    ['#play=@@@', /does not hold a game/],
    ['#play=abcde', /does not hold a game/],
    ['#play=ab+/', /does not hold a game/],
    // Padding where none belongs, or too much of it.
    ['#play=NA=', /does not hold a game/],
    ['#play=MwoxMwo==', /does not hold a game/],
    ['#play=MwoxMw=', /does not hold a game/],
    ['#play=MwoxMwpz=', /does not hold a game/],
    ['#play=Mw=o', /does not hold a game/],
    [tooLong, /more than 4096 bytes/],
  ]) {
    const { error } = GameLink.read(fragment);
    assert.match(words.say(error.name, error.values), said, fragment.slice(0, 20));
  }
  for (const fragment of ['', '#', '#other', '#play']) assert.deepEqual(GameLink.read(fragment), { input: new Uint8Array(0) });
});
