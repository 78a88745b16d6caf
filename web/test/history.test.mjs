// The history's edits as a table: a history made from an input, the edits
// done to it in turn (the game's records scripted where an edit reads them),
// and the lines and cursor it holds after, with the input a replay gives, an
// address holds and the browser keeps.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { History } from '../site/game/history.js';

const bytes = (text) => new TextEncoder().encode(text);
const text = (data) => Buffer.from(data).toString('latin1');

// Facts as the worker tells them, of a game at its command prompt.
const facts = (more = {}) => ({
  waiting: 'command',
  board: { pegs: [[2, 1], [], []], distance: 3 },
  auto: null,
  count: { mine: 0, theGame: 0, fewest: 3, fromStart: true },
  solved: false,
  notice: null,
  bells: 0,
  ended: null,
  ...more,
});

// Each line of the history, and what the game has told of it:
// `text` [kind] (the opening is '', an end its kind) and a star for facts.
const shape = (history) =>
  history.entries.map((entry) => (entry.kind === 'line' ? JSON.stringify(text(entry.bytes)) : entry.kind) + (entry.facts ? '*' : ''));

// Tells the history what the game did with every line up to `last`, each
// line asked `asked` by its index ('count' for index 1 and those given),
// each line's board another (so each is a step of Undo of its own).
const told = (history, last, { counts = [1], more = {} } = {}) => {
  for (let index = 0; index <= last; index++) {
    const board = { pegs: [[index], [], []], distance: 3 };
    history.record({ index, at: 0, asked: index === 0 ? null : counts.includes(index) ? 'count' : 'command', facts: facts({ board, ...more }), done: true });
  }
};

test('the edits: lines, ends, Undo, Redo, Stop, a cut, an exit', () => {
  for (const { input = '', edits, entries, cursor, replay, linked = replay } of [
    // Lines given are linked once the game has read them.
    { edits: [(h) => h.line(bytes('2\n13\n'))], entries: ['opening', '"2\\n"', '"13\\n"'], cursor: 2, replay: '2\n13\n', linked: '' },
    // A line sent without its end goes on in the next.
    { input: '2\n', edits: [(h) => h.line(bytes('1')), (h) => h.line(bytes('3\ns\n'))], entries: ['opening', '"2\\n"', '"13\\n"', '"s\\n"'], cursor: 3, replay: '2\n13\ns\n', linked: '2\n' },
    { input: '2\n', edits: [(h) => h.end()], entries: ['opening', '"2\\n"', 'end'], cursor: 2, replay: '2\n' },
    // Undo and Redo walk the entries; at either end they find nothing.
    {
      input: '2\n13\n',
      edits: [(h) => told(h, 2), (h) => assert.ok(h.move('undo')), (h) => assert.ok(h.move('undo')), (h) => assert.ok(!h.move('undo'))],
      entries: ['opening*', '"2\\n"*', '"13\\n"*'],
      cursor: 0,
      replay: '',
    },
    { input: '2\n13\n', edits: [(h) => told(h, 2), (h) => h.move('undo'), (h) => h.move('redo'), (h) => assert.ok(!h.move('redo'))], entries: ['opening*', '"2\\n"*', '"13\\n"*'], cursor: 2, replay: '2\n13\n' },
    // Undo of a count answered after Level takes the Level too, and Redo brings both.
    { input: '2\nl\n3\n', edits: [(h) => told(h, 3, { counts: [1, 3] }), (h) => h.move('undo')], entries: ['opening*', '"2\\n"*', '"l\\n"*', '"3\\n"*'], cursor: 1, replay: '2\n' },
    { input: '2\nl\n3\n', edits: [(h) => told(h, 3, { counts: [1, 3] }), (h) => h.move('undo'), (h) => h.move('redo')], entries: ['opening*', '"2\\n"*', '"l\\n"*', '"3\\n"*'], cursor: 3, replay: '2\nl\n3\n' },
    // A line after an Undo drops what could have been redone.
    { input: '2\n13\n', edits: [(h) => told(h, 2), (h) => h.move('undo'), (h) => h.line(bytes('12\n'))], entries: ['opening*', '"2\\n"*', '"12\\n"'], cursor: 2, replay: '2\n12\n', linked: '2\n' },
    // Ctrl-C: an end that keeps where the game stood.
    { input: '2\n13\n', edits: [(h) => told(h, 2), (h) => h.interrupt()], entries: ['opening*', '"2\\n"*', '"13\\n"*', 'interrupt*'], cursor: 3, replay: '2\n13\n' },
    // Stop during an Auto typed after a Step: its drawn moves as Steps, lines typed behind it dropped.
    {
      input: '2\ns a\n',
      edits: [(h) => told(h, 2, { more: { auto: { at: 5, moves: 2 } } }), (h) => h.line(bytes('13\n')), (h) => h.stopAuto()],
      entries: ['opening*', '"2\\n"*', '"s ss\\n"*'],
      cursor: 2,
      replay: '2\ns ss\n',
    },
    // An Auto stopped before it drew a move, as the line's first key: no line.
    { input: '2\na\n', edits: [(h) => told(h, 1), (h) => told(h, 2, { more: { auto: { at: 3, moves: 0 } } }), (h) => h.stopAuto()], entries: ['opening*', '"2\\n"*'], cursor: 1, replay: '2\n' },
    // A replay cut after 4 of its bytes: a line end closes the line it was in.
    { input: '2\nsss\ns\n', edits: [(h) => told(h, 2), (h) => h.cut(4)], entries: ['opening*', '"2\\n"*', '"ss\\n"*'], cursor: 2, replay: '2\nss\n' },
    // The game ended by itself after line 2: what it never read goes.
    { input: '2\nq\ns\n', edits: [(h) => told(h, 2, { more: { ended: 'quit' } }), (h) => h.exit(2)], entries: ['opening*', '"2\\n"*', '"q\\n"*'], cursor: 2, replay: '2\nq\n', linked: '2\n' },
    // Linked without the line that quit, nor what was sent after it.
    { input: '2\nq\n', edits: [(h) => told(h, 2, { more: { ended: 'quit' } }), (h) => h.line(bytes('s\n'))], entries: ['opening*', '"2\\n"*', '"q\\n"*', '"s\\n"'], cursor: 3, replay: '2\nq\ns\n', linked: '2\n' },
  ]) {
    const history = new History(bytes(input));
    for (const edit of edits) edit(history);
    const what = `${JSON.stringify(input)} then ${edits.map(String).join('; ')}`;
    assert.deepEqual(shape(history), entries, what);
    assert.equal(history.cursor, cursor, what);
    assert.equal(text(history.replay), replay, what);
    assert.equal(text(history.linked), linked, what);
  }
});

test('Stop and Ctrl-C during an Auto keep the facts of its last drawn board, not of the position before it', () => {
  const drawn = { pegs: [[2], [1], []], distance: 2 };
  for (const stop of [(h) => h.stopAuto(), (h) => (h.stopAuto(), h.interrupt())]) {
    const history = new History(bytes('2\na\n'));
    told(history, 1);
    history.record({ index: 2, at: 2, asked: 'command', facts: facts({ board: drawn, auto: { at: 3, moves: 1 }, count: { mine: 0, theGame: 1, fewest: 3, fromStart: true } }), done: false });
    stop(history);
    assert.deepEqual(history.facts.board, drawn, String(stop));
    assert.equal(history.facts.auto, null);
    assert.equal(history.facts.count.theGame, 1);
    assert.equal(text(history.replay), '2\ns\n');
  }
});

// Records as the game tells them, one a line: [what it asked, its board's
// pegs (null at the ring-count prompt)]; the opening first.
const tell = (history, lines) =>
  lines.forEach(([asked, pegs, more = {}], index) => {
    const board = pegs && { pegs, distance: 1 };
    history.record({ index, at: 0, asked, facts: facts({ board, waiting: pegs ? 'command' : 'count', ...more }), done: true });
  });

test('Undo takes back the last line that changed the board with the lines after it that changed nothing; Redo the same way', () => {
  const start = [[2, 1], [], []];
  const moved = [[2], [], [1]];
  const opening = [null, null];
  for (const { input, lines, undone, redone = lines.length - 1 } of [
    // A refused move, a blank line and "Nothing changed." after the move go with it.
    { input: '2\n13\n13\n\nx\n', lines: [opening, ['count', start], ['command', moved], ['command', moved], ['command', moved], ['command', moved]], undone: [1, 0] },
    // A move whose second peg came on a line of its own is one step.
    { input: '2\n1\n3\n', lines: [opening, ['count', start], ['command', start], ['peg', moved]], undone: [1, 0] },
    { input: '2\n1\n\n3\n', lines: [opening, ['count', start], ['command', start], ['peg', start], ['peg', moved]], undone: [1, 0] },
    // A count after Level and a refused count: all three go, and come back.
    { input: '2\n13\nl\n99\n2\n', lines: [opening, ['count', start], ['command', moved], ['command', null], ['count', null], ['count', start]], undone: [2, 1, 0] },
    // Lines that change nothing right after the opening are one step with the count.
    { input: '\nx\n2\n', lines: [opening, ['count', null], ['count', null], ['count', start]], undone: [0] },
  ]) {
    const history = new History(bytes(input));
    tell(history, lines);
    const cursors = [];
    while (history.move('undo')) cursors.push(history.cursor);
    assert.deepEqual(cursors, undone, input);
    const forward = [];
    while (history.move('redo')) forward.push(history.cursor);
    assert.deepEqual(forward, [...undone.slice(0, -1).reverse(), redone], input);
  }
});

test("a puzzle's identity and its help are the line's that began it: over Undo, Redo, Stop and what the browser keeps", () => {
  let ids = 0;
  const newId = () => `p${(ids += 1)}`;
  const history = new History(bytes('2\n12\ni\ns\n'));
  const count = (at) => ({ mine: 0, theGame: 0, fewest: 3, fromStart: true, at });
  tell(history, [
    [null, null],
    ['count', [[2, 1], [], []], { count: count(2) }],
    ['command', [[2], [1], []], { count: count(2) }],
    ['command', [[2, 1], [], []], { count: count(7) }],
    ['command', [[2], [1], []], { count: count(7) }],
  ]);
  // Init at byte 6 began the second puzzle: bytes 6 and 7 are its line's.
  assert.equal(history.puzzleLine(7), history.entries[3]);
  assert.equal(history.puzzleLine(2), history.entries[1]);
  assert.equal(history.puzzleLine(0), null);
  const second = history.puzzleId(7, newId);
  assert.equal(history.puzzleId(7, newId), second, 'asked again, the same');
  assert.notEqual(history.puzzleId(2, newId), second);
  history.markHelped(7);
  assert.deepEqual([history.helped(7), history.helped(2)], [true, false]);
  // Undo past the Step keeps the mark; the browser keeps both, and Redo.
  history.move('undo');
  const kept = history.keptForm();
  assert.equal(kept.cursor, 3);
  const again = History.restore(JSON.parse(JSON.stringify(kept), (key, value) => (key === 'bytes' ? Uint8Array.from(Object.values(value)) : value)));
  assert.equal(text(again.replay), '2\n12\ni\n');
  assert.ok(again.canRedo);
  assert.deepEqual([again.puzzleId(7, newId), again.helped(7)], [second, true]);
  // What did not change is the same, so the browser writes none of it again.
  const before = [...history.keptForm().entries];
  history.markHelped(2);
  const after = history.keptForm().entries;
  assert.deepEqual(
    after.map((entry, i) => entry === before[i]),
    [false, true, true, true],
  );
});

test('the browser keeps an Auto under way as Stop would leave it; the history itself runs on', () => {
  const history = new History(bytes('2\nsa\n'));
  told(history, 1);
  const drawn = { pegs: [[2], [], [1]], distance: 1 };
  history.record({ index: 2, at: 2, asked: 'command', facts: facts({ board: drawn, auto: { at: 4, moves: 1 } }), done: false });
  const kept = history.keptForm();
  assert.deepEqual(
    kept.entries.map((entry) => text(entry.bytes)),
    ['2\n', 'ss\n'],
  );
  assert.equal(kept.cursor, 2);
  assert.equal(text(history.replay), '2\nsa\n');
});

test('a line far into a long input still finds its puzzle', () => {
  const input = `1\n${'x'.repeat(300000)}\ni\n`;
  const history = new History(bytes(input));
  assert.equal(history.puzzleLine(input.length - 1), history.entries[3]);
  assert.equal(history.replayLength, input.length);
});

// What the browser keeps of a history, as a text: each entry's kind, bytes
// and marks, then the cursor.
const keptText = ({ entries, cursor }) =>
  `${entries.map(({ kind, bytes: b, puzzle, helped, group, asked }) => [kind, text(b), puzzle, helped, group, asked].join('/')).join('|')} @${cursor}`;

test('every edit of what is kept counts up the revision and is kept as a fresh history would keep it; what changes nothing does not', () => {
  const fresh = (input) => {
    const history = new History(bytes(input));
    told(history, history.entries.length - 1);
    return history;
  };
  for (const [input, edit, edited] of [
    ['2\n13\n', (h) => h.line(bytes('12\n')), true],
    ['2\n13\n', (h) => (h.line(bytes('1')), h.line(bytes('2\n'))), true],
    ['2\n13\n', (h) => h.end(), true],
    ['2\n13\n', (h) => h.interrupt(), true],
    ['2\n13\n', (h) => h.move('undo'), true],
    ['2\n13\n', (h) => h.move('redo'), false],
    ['2\n13\n', (h) => h.cut(3), true],
    ['2\n13\n', (h) => h.exit(1), true],
    ['2\n13\n', (h) => h.exit(2), false],
    ['2\n13\n', (h) => h.stopAuto(), false],
    ['2\n13\n', (h) => h.markHelped(2), true],
    ['2\n13\n', (h) => (h.markHelped(2), (h.revision = 0), h.markHelped(2)), false],
    ['2\n13\n', (h) => h.puzzleId(2, () => 'p'), true],
    ['2\n13\n', (h) => h.puzzleId(0, () => 'p'), false],
    // A record that tells what was told already is no edit.
    ['2\n13\n', (h) => told(h, 2), false],
  ]) {
    const history = fresh(input);
    history.keptForm();
    history.revision = 0;
    edit(history);
    assert.equal(history.revision > 0, edited, String(edit));
    // Made again only where it changed, it is what a history made afresh keeps.
    const made = history.keptForm();
    const again = History.restore(made);
    assert.equal(keptText(again.keptForm()), keptText(made), String(edit));
    assert.equal(keptText(made), keptText({ entries: history.entries.slice(1).map(({ kind, bytes: b, puzzle, helped, group, asked }) => ({ kind, bytes: b, puzzle, helped, group, asked })), cursor: history.cursor }), String(edit));
  }
});

test("a Ctrl-C kept by the browser learns where the game stood from the lines before it; the address is the linked lines' length", () => {
  const kept = new History(bytes('2\n13\nq\n'));
  told(kept, 2);
  kept.interrupt();
  const again = History.restore(kept.keptForm());
  assert.equal(again.at.kind, 'interrupt');
  assert.equal(again.at.facts, null);
  told(again, 2);
  again.settleInterrupt();
  assert.deepEqual(again.at.facts.board, again.entries[2].facts.board);
  assert.equal(again.at.facts.auto, null);
  // Settled once, it stays.
  const settled = again.at.facts;
  again.settleInterrupt();
  assert.equal(again.at.facts, settled);
  // The address leaves out a line that quit, and what was sent unread.
  const quit = new History(bytes('2\n13\nq\n'));
  told(quit, 3, { more: { ended: 'quit' } });
  assert.deepEqual([quit.linkedLength, text(quit.linked)], [5, '2\n13\n']);
  quit.line(bytes('12\n'));
  assert.equal(quit.linkedLength, 5);
  const open = new History(bytes('2\n13\n'));
  told(open, 2);
  open.line(bytes('12\n'));
  assert.deepEqual([open.linkedLength, text(open.linked)], [5, '2\n13\n']);
});
