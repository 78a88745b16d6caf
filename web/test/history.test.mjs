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
// line asked `asked` by its index ('count' for index 1 and those given).
const told = (history, last, { counts = [1], more = {} } = {}) => {
  for (let index = 0; index <= last; index++) {
    history.record({ index, at: 0, asked: index === 0 ? null : counts.includes(index) ? 'count' : 'command', facts: facts(more), done: true });
  }
};

test('the edits: lines, ends, Undo, Redo, Stop, a cut, an exit', () => {
  for (const { input = '', edits, entries, cursor, replay, linked = replay, kept = replay } of [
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
    { input: '2\nq\ns\n', edits: [(h) => told(h, 2, { more: { ended: 'quit' } }), (h) => h.exit(2)], entries: ['opening*', '"2\\n"*', '"q\\n"*'], cursor: 2, replay: '2\nq\n', linked: '2\n', kept: '2\n' },
    // Kept, as linked, without the line that quit, nor what was sent after it.
    { input: '2\nq\n', edits: [(h) => told(h, 2, { more: { ended: 'quit' } }), (h) => h.line(bytes('s\n'))], entries: ['opening*', '"2\\n"*', '"q\\n"*', '"s\\n"'], cursor: 3, replay: '2\nq\ns\n', linked: '2\n', kept: '2\n' },
  ]) {
    const history = new History(bytes(input));
    for (const edit of edits) edit(history);
    const what = `${JSON.stringify(input)} then ${edits.map(String).join('; ')}`;
    assert.deepEqual(shape(history), entries, what);
    assert.equal(history.cursor, cursor, what);
    assert.equal(text(history.replay), replay, what);
    assert.equal(text(history.linked), linked, what);
    // The browser keeps the lines sent and not read yet too.
    assert.equal(text(history.kept), kept, what);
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
