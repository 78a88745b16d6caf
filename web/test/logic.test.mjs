// The page's logic, checked with tables under node: the board reader on the
// native program's own output, cut into chunks of every awkward size, the
// words the live region says, the line discipline, and the game's link.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { runNative } from '../lib/builds.mjs';
import { OutputReader, describePosition, GameLink, LineEditor, Words } from '../lib/page-logic.mjs';

const CLEAR = '\x1b[H\x1b[2J';
const BOARD_LENGTH = 17 * 80; // 17 rows of 79 characters and a line feed

// What the native program writes for `keys`, with the clearing a terminal
// gets before each board.
function gameOutput(keys) {
  let out = runNative('towers-unpaced', keys).out.toString('latin1');
  const starts = [...out.matchAll(/distance = \d+\n/g)].map((found) => found.index - BOARD_LENGTH);
  for (const start of starts.reverse()) out = out.slice(0, start) + CLEAR + out.slice(start);
  return out;
}

// The events in short: a board as its distance and pegs.
const digest = (events) =>
  events.map((event) => (event.kind === 'board' ? `${event.distance} ${JSON.stringify(event.pegs)}` : event.kind));

function readInChunks(text, size) {
  const reader = new OutputReader();
  const events = [];
  for (let at = 0; at < text.length; at += size) events.push(...reader.read(text.slice(at, at + size)));
  return events;
}

test('the board reader tells boards, prompts and bells in order, however the output is cut', () => {
  const out = gameOutput('3\n13\n21\nsa\nq');
  const expected = [
    'count',
    '7 [[3,2,1],[],[]]',
    'prompt',
    '6 [[3,2],[],[1]]',
    'prompt',
    '6 [[3,2],[],[1]]',
    'prompt',
    '5 [[3],[2],[1]]',
    'prompt',
    '4 [[3],[2,1],[]]',
    '3 [[],[2,1],[3]]',
    '2 [[1],[2],[3]]',
    '1 [[1],[],[3,2]]',
    '0 [[],[],[3,2,1]]',
    'bell',
    '0 [[],[],[3,2,1]]',
    'prompt',
  ];
  // Cuts inside the clearing sequence, a row, the distance's digits and the prompts.
  for (const size of [out.length, 1, 2, 3, 5, 79, 80, 81, 1361]) {
    assert.deepEqual(digest(readInChunks(out, size)), expected, `chunks of ${size}`);
  }
});

test('the board reader tells a refused ring count and why', () => {
  const events = new OutputReader().read(gameOutput('13\nabc\n0\n3\nq'));
  const told = events.map((event) => (event.kind === 'refused' ? `refused: ${event.reason}` : event.kind));
  assert.deepEqual(told, ['count', 'refused: too many', 'count', 'refused: not a count', 'count', 'refused: not a count', 'count', 'board', 'prompt']);
});

test('the board reader reads every ring of twelve, digits and letters', () => {
  const [, board] = new OutputReader().read(gameOutput('12\nq'));
  assert.deepEqual(board, { kind: 'board', pegs: [[12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1], [], []], distance: 4095 });
});

test('the board reader takes a missing cell for no ring, and too few rows for no board', () => {
  const out = runNative('towers-unpaced', '3\n13\nq').out.toString('latin1');
  const end = out.indexOf('distance = 6\n');
  const board = out.slice(end - BOARD_LENGTH, end + 'distance = 6\n'.length);
  const short = board
    .split('\n')
    .map((row) => (row.startsWith('distance') ? row : row.slice(0, 50)))
    .join('\n');
  assert.deepEqual(digest(new OutputReader().read(short)), ['6 [[3,2],[],[]]']);
  const rows = board.split('\n');
  assert.deepEqual(new OutputReader().read(rows.slice(5).join('\n')), []);
});

test('the words say each peg from the bottom up, the distance, and Solved at 0, after the notice', () => {
  const cases = [
    [{ pegs: [[3, 2, 1], [], []], distance: 7 }, '', 'Peg 1: 3 2 1. Peg 2: empty. Peg 3: empty. Distance 7.'],
    [{ pegs: [[3, 2], [], [1]], distance: 6 }, 'Peg 2 has no ring.', 'Peg 2 has no ring. Peg 1: 3 2. Peg 2: empty. Peg 3: 1. Distance 6.'],
    [{ pegs: [[], [], [2, 1]], distance: 0 }, '', 'Peg 1: empty. Peg 2: empty. Peg 3: 2 1. Distance 0. Solved.'],
    [{ pegs: [[], [], [1]], distance: 0 }, 'Solved in 1 move; the fewest is 1.', 'Solved in 1 move; the fewest is 1. Peg 1: empty. Peg 2: empty. Peg 3: 1. Distance 0.'],
    [{ pegs: [[], [12], []], distance: 2047 }, '', 'Peg 1: empty. Peg 2: 12. Peg 3: empty. Distance 2047.'],
  ];
  for (const [position, notice, words] of cases) assert.equal(describePosition(position, notice), words);
});

test("the page's sentences: an illegal move in the pegs' numbers and why, a refused count, solved, the end", () => {
  const board = { pegs: [[3, 2], [], [1]], distance: 6 };
  for (const [report, said] of [
    ['... Illegal move! 0-->2', 'Peg 1 to Peg 3: ring 2 cannot lie on ring 1.'],
    ['... Illegal move! 1-->0', 'Peg 2 has no ring.'],
    ['... Illegal move! 1-->', null],
    ['something else', null],
  ]) {
    assert.equal(Words.illegalMove(report, board), said, report);
  }
  assert.equal(Words.illegalMove('... Illegal move! 0-->2', null), null);
  assert.equal(Words.refused('too many'), 'Too many rings: 12 at most. How many rings, 1 to 12?');
  assert.match(Words.refused('not a count'), /no ring count.*How many rings, 1 to 12\?$/);
  for (const [mine, theGame, fewest, said] of [
    [9, 0, 7, 'Solved in 9 moves; the fewest is 7.'],
    [1, 0, 1, 'Solved in 1 move; the fewest is 1.'],
    [0, 7, 7, 'Solved by Step and Auto in 7 moves; the fewest is 7.'],
    [2, 5, 7, 'Solved in 2 moves of yours and 5 by Step or Auto; the fewest is 7.'],
  ]) {
    assert.equal(Words.solved(mine, theGame, fewest), said);
  }
  assert.match(Words.ended('quit', 0), /you quit/);
  assert.match(Words.ended('input', 0), /input ran out/);
  assert.match(Words.ended('quit', 1), /exit status 1/);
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
    ['\u009b2J\u0085s\r', '2Js\n', ['2Js\n'], false, false],
    // A wide character is erased by both its columns; an astral one whole.
    ['漢\x7fs\r', '漢\b\b  \b\bs\n', ['s\n'], false, false],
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
  const full = new Uint8Array(GameLink.LIMIT).fill(0x73);
  assert.deepEqual(GameLink.read(GameLink.fragment(full)), { input: full });
  assert.equal(GameLink.fragment(new Uint8Array(GameLink.LIMIT + 1)), null);
});

test('a game link that is no game says why, and one without a game is a new game', () => {
  const tooLong = `#play=${'c'.repeat(Math.ceil(((GameLink.LIMIT + 3) * 4) / 3))}`;
  for (const [fragment, said] of [
    ['#play=@@@', /does not hold a game/],
    ['#play=abcde', /does not hold a game/],
    ['#play=ab+/', /does not hold a game/],
    [tooLong, /more than 4096 bytes/],
  ]) {
    assert.match(GameLink.read(fragment).error ?? '', said, fragment.slice(0, 20));
  }
  for (const fragment of ['', '#', '#other', '#play']) assert.deepEqual(GameLink.read(fragment), { input: new Uint8Array(0) });
});
