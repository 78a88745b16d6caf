// The page's session and the worker's runner under node: the runner on the
// real modules (the paced one for its clock), the session wired to runners
// as the page wires it to workers, and the session alone on scripted
// reports where only a browser's timing could reach a state (Stop).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { loadModule, runNative } from '../lib/builds.mjs';
import { GameLink, GameRunner, lastBoard, LinkWriter, Session } from '../lib/page-logic.mjs';

const bytes = (text) => new TextEncoder().encode(text);
const text = (data) => Buffer.from(data).toString('latin1');
const settle = () => new Promise((resolve) => setImmediate(resolve));
const inputOf = (fragment) => (fragment === '' ? '' : text(GameLink.read(fragment).input));

describe('the runner', () => {
  // A runner on the paced module, recording what it posts and what its
  // clock answered, each answer with whether a replay was under way.
  async function pacedRunner() {
    const module = await loadModule('modules/towers.wasm');
    const posts = [];
    const runner = new GameRunner((message) => posts.push(message));
    const answers = [];
    const pace = runner.pace.bind(runner);
    runner.pace = (count) => {
      const replaying = runner.replaying;
      const answer = pace(count);
      answers.push({ count, answer, replaying });
      return answer;
    };
    return { runner, posts, answers, done: runner.run(module) };
  }

  const waitingPosts = (posts) => posts.filter((post) => post.waiting).length;
  async function untilWaiting(posts, count) {
    for (let rounds = 0; waitingPosts(posts) < count; rounds++) {
      if (rounds > 100000) assert.fail(`the game waited for input ${waitingPosts(posts)} times, not ${count}`);
      await settle();
    }
  }

  test('a replay runs without pauses, shows its last screen once, then the game plays at its pace', async () => {
    const { runner, posts, answers, done } = await pacedRunner();
    runner.replay(bytes('3\n13\n21\na\n'));
    await untilWaiting(posts, 1);
    // Every pause of the replay was skipped: the illegal move's, the
    // Auto's and the turns'.
    assert.deepEqual(new Set(answers.map(({ count }) => count)), new Set([100, 730, 1200]));
    assert.ok(answers.every(({ answer }) => answer === 0));
    const [replayed, ...rest] = posts;
    assert.equal(replayed.replayed, true);
    assert.equal(rest.filter((post) => post.replayed).length, 0);
    // One screen: the clearing, the solved board and its prompt.
    const shown = text(replayed.output.map(({ bytes: part }) => Buffer.from(part)).reduce((a, b) => Buffer.concat([a, b])));
    assert.ok(shown.startsWith(GameRunner.CLEAR), JSON.stringify(shown.slice(0, 20)));
    assert.equal(shown.split(GameRunner.CLEAR).length, 2);
    assert.equal(lastBoard(shown).distance, 0);
    assert.equal(replayed.read, 10);
    // After it, a turn's pause waits.
    const before = answers.length;
    runner.give(bytes('i\n'));
    await untilWaiting(posts, 2);
    assert.deepEqual(
      answers.slice(before).map(({ count, answer }) => [count, answer]),
      [[100, 1]],
    );
    runner.end();
    await done;
    assert.equal(posts.at(-1).kind, 'exit');
  });

  test('the game reads one byte at a time; each line read begins after the output it answers', async () => {
    const { runner, posts, done } = await pacedRunner();
    runner.give(bytes('3\n1'));
    runner.give(bytes('3\n'));
    await untilWaiting(posts, 1);
    const reads = posts.filter((post) => post.kind === 'progress').map((post) => post.read);
    assert.equal(reads.at(-1), 5);
    const starts = posts.flatMap((post) => post.starts);
    assert.deepEqual(
      starts.map(({ at }) => at),
      [0, 2],
    );
    assert.ok(starts[0].tail.endsWith('number of rings (1..12): '), starts[0].tail);
    assert.ok(starts[1].tail.endsWith('(fromPeg toPeg)? '), starts[1].tail);
    runner.end();
    await done;
  });

  test('the end of the input is a place in the queue: lines after it are never read', async () => {
    const { runner, posts, done } = await pacedRunner();
    runner.give(bytes('3\n'));
    runner.end();
    runner.give(bytes('13\n'));
    await done;
    const last = posts.filter((post) => post.kind === 'progress').at(-1);
    assert.equal(last.read, 2);
    assert.equal(last.atEnd, true);
    assert.deepEqual(posts.at(-1), { kind: 'exit', status: 0 });
  });
});

// The session wired to runners on the unpaced module, as page.js wires it to
// workers: every 'run' is a new runner, and messages of a runner that was
// replaced are dropped.
async function wiredSession() {
  const module = await loadModule('modules/towers-unpaced.wasm');
  const session = new Session();
  const queue = [];
  const seen = { address: null, status: '', board: null, words: '', message: '', runs: [], ended: null, bells: 0, controls: null };
  let runner = null;
  let exits = 0;
  const carryOut = (effects) => {
    for (const effect of effects) {
      if (effect.kind === 'run') {
        const current = new GameRunner((message) => queue.push({ from: current, message }));
        runner = current;
        seen.runs.push(text(effect.replay));
        seen.ended = null;
        current.replay(effect.replay);
        current.run(module).then(() => {
          exits += 1;
        });
      } else if (effect.kind === 'send') runner.give(effect.bytes);
      else if (effect.kind === 'end') runner.end();
      else if (effect.kind === 'halt') runner = null;
      else if (effect.kind === 'address') seen.address = effect.fragment;
      else if (effect.kind === 'status') seen.status = effect.text;
      else if (effect.kind === 'draw') seen.board = effect.board;
      else if (effect.kind === 'words') seen.words = effect.text;
      else if (effect.kind === 'message') seen.message = effect.text;
      else if (effect.kind === 'ended') seen.ended = effect.text;
      else if (effect.kind === 'bell') seen.bells += 1;
      else if (effect.kind === 'controls') seen.controls = effect;
    }
  };
  // Until the current run waits for input or has ended, and every message
  // is handled.
  async function idle() {
    for (let rounds = 0; rounds < 10000; rounds++) {
      await settle();
      while (queue.length > 0) {
        const { from, message } = queue.shift();
        if (from === runner) carryOut(session.handle(message));
      }
      if (runner === null || seen.ended !== null || (runner.waiting !== null && queue.length === 0)) return;
    }
    assert.fail('the game never settled');
  }
  return {
    seen,
    get exits() {
      return exits;
    },
    async do(event) {
      carryOut(session.handle(event));
      await idle();
    },
    async lines(...lines) {
      for (const line of lines) carryOut(session.handle({ kind: 'line', bytes: bytes(`${line}\n`) }));
      await idle();
    },
    // What the address holds, as the game's input.
    linked: () => inputOf(seen.address),
  };
}

// The board the native program shows last for `input`.
const nativeBoard = (input) => lastBoard(runNative('towers-unpaced', input).out.toString('latin1'));

describe('the session', () => {
  test('the address holds what the game has read, typed-ahead lines as they are read', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    assert.equal(game.seen.address, '');
    await game.lines('3', '13', 's');
    assert.equal(game.linked(), '3\n13\ns\n');
    assert.deepEqual(game.seen.board, nativeBoard('3\n13\ns\n'));
    assert.equal(game.seen.words, 'Peg 1: 3. Peg 2: 2. Peg 3: 1. Distance 5.');
  });

  test('a double Quit leaves the address at the line before it, and that link plays on', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    // All four lines before the game has read any.
    await game.lines('3', '13', 'q', 'q');
    assert.match(game.seen.ended, /has ended: you quit/);
    assert.equal(game.linked(), '3\n13\n');
    const link = game.seen.address;
    const again = await wiredSession();
    await again.do({ kind: 'link-opened', fragment: link });
    assert.deepEqual(again.seen.runs, ['3\n13\n']);
    await again.lines('s');
    assert.equal(again.seen.ended, null);
    assert.deepEqual(again.seen.board, nativeBoard('3\n13\ns\n'));
    assert.equal(again.linked(), '3\n13\ns\n');
  });

  test('after the end of the input the address holds all of it, and nothing typed later', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    await game.lines('3', '13');
    await game.do({ kind: 'end-input' });
    await game.lines('s');
    assert.match(game.seen.ended, /has ended/);
    assert.equal(game.linked(), '3\n13\n');
  });

  test('Undo and Redo walk the lines read; a new line drops what could be redone', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    await game.lines('3', '13', 's');
    const cases = [
      ['undo', '3\n13\n'],
      ['undo', '3\n'],
      ['redo', '3\n13\n'],
      ['redo', '3\n13\ns\n'],
      ['redo', '3\n13\ns\n'], // nothing left to redo
      ['undo', '3\n13\n'],
    ];
    for (const [kind, input] of cases) {
      await game.do({ kind });
      assert.equal(game.linked(), input, `${kind} gives ${JSON.stringify(input)}`);
      assert.deepEqual(game.seen.board, nativeBoard(input), `the board after ${kind}`);
    }
    assert.equal(game.seen.controls.redo, true);
    await game.lines('21');
    assert.equal(game.seen.controls.redo, false);
    await game.do({ kind: 'redo' });
    assert.equal(game.linked(), '3\n13\n21\n');
    // No pause, no bell, one sentence: the replays' boards were drawn once.
    assert.equal(game.seen.bells, 0);
  });

  test('Undo of a count takes back the Level before it; of the first count, the whole game', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    await game.lines('3', '13', 'l', '13', '4');
    await game.do({ kind: 'undo' });
    // '4' answered the ring-count prompt after a refused '13': one line only.
    assert.equal(game.linked(), '3\n13\nl\n13\n');
    await game.do({ kind: 'undo' });
    // '13' answered it after Level: both go.
    assert.equal(game.linked(), '3\n13\n');
    assert.equal(game.seen.controls.state, 'command');
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'undo' });
    assert.equal(game.linked(), '');
    assert.equal(game.seen.controls.state, 'count');
    assert.equal(game.seen.controls.undo, false);
  });

  test('Undo brings back a game that Quit or Esc ended, and play goes on', async () => {
    for (const quit of ['q', 'sq', '\x1b[A']) {
      const game = await wiredSession();
      await game.do({ kind: 'open' });
      await game.lines('3', '13', quit);
      assert.match(game.seen.ended, /has ended/, JSON.stringify(quit));
      await game.do({ kind: 'undo' });
      assert.equal(game.seen.ended, null);
      assert.equal(game.seen.status, '');
      await game.lines('s');
      assert.equal(game.linked(), '3\n13\ns\n', JSON.stringify(quit));
    }
  });

  test('the game is a function of its input: Undo of a Reset, and a Reset deals the same again', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    await game.lines('5', 'r');
    const dealt = game.seen.board;
    await game.do({ kind: 'undo' });
    await game.lines('r');
    assert.deepEqual(game.seen.board, dealt);
  });

  test('a link opened in the open tab opens its game, unless it is the address of this one', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    await game.lines('3', '13');
    const own = game.seen.address;
    await game.do({ kind: 'link-opened', fragment: own });
    assert.equal(game.seen.runs.length, 1);
    await game.do({ kind: 'link-opened', fragment: GameLink.fragment(bytes('4\ns\n')) });
    assert.deepEqual(game.seen.runs, ['', '4\ns\n']);
    assert.deepEqual(game.seen.board, nativeBoard('4\ns\n'));
    await game.do({ kind: 'link-opened', fragment: '#play=@@' });
    assert.match(game.seen.status, /does not hold a game/);
    assert.equal(game.seen.address, '');
  });

  test('the page says what each turn did, in the pegs\' numbers, until the next command', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    assert.equal(game.seen.message, 'How many rings, 1 to 12?');
    assert.equal(game.seen.controls.pegs, false);
    for (const [line, said] of [
      ['13', 'Too many rings: 12 at most. How many rings, 1 to 12?'],
      ['abc', 'That is no ring count: type a number from 1 to 12. How many rings, 1 to 12?'],
      ['3', ''],
      ['13', ''],
      ['13', 'Peg 1 to Peg 3: ring 2 cannot lie on ring 1.'],
      ['21', 'Peg 2 has no ring.'],
      ['x', 'Nothing changed.'],
      ['9 9', 'Nothing changed.'],
    ]) {
      await game.lines(line);
      assert.equal(game.seen.message, said, `after ${line}`);
      if (said && !said.startsWith('How many')) assert.ok(game.seen.words.startsWith(said), game.seen.words);
    }
    assert.equal(game.seen.controls.pegs, true);
    // The next command takes the sentence away at once.
    await game.do({ kind: 'line', bytes: bytes('s\n') });
    assert.equal(game.seen.message, '');
    await game.lines('q');
    assert.equal(game.seen.controls.pegs, false);
  });

  test('solved: the moves made, the player\'s and the game\'s apart, against the fewest; undone moves do not count', async () => {
    for (const [lines, said] of [
      [['1', '13'], 'Solved in 1 move; the fewest is 1.'],
      [['2', '12', '13', '23'], 'Solved in 3 moves; the fewest is 3.'],
      [['2', '13', '31', '12', '13', '23'], 'Solved in 5 moves; the fewest is 3.'],
      [['2', 's', '13', 's'], 'Solved in 1 move of yours and 2 by Step or Auto; the fewest is 3.'],
      [['3', '12', 'i', 'a'], 'Solved by Step and Auto in 7 moves; the fewest is 7.'],
      [['3', '12', 'r', 'a'], 'Solved by Step and Auto in 1 move; the fewest is 1.'],
    ]) {
      const game = await wiredSession();
      await game.do({ kind: 'open' });
      await game.lines(...lines);
      assert.equal(game.seen.message, said, lines.join(' '));
      assert.equal(game.seen.bells, 1, `one bell for ${lines.join(' ')}`);
    }
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    await game.lines('2', '13', '31', '12');
    for (let i = 0; i < 3; i++) await game.do({ kind: 'undo' });
    await game.lines('12', '13', '23');
    assert.equal(game.seen.message, 'Solved in 3 moves; the fewest is 3.');
  });

  test('past the limit the address keeps the last game that fitted, and the status says so', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    await game.lines('3');
    await game.lines('i'.repeat(GameLink.LIMIT));
    assert.equal(game.linked(), '3\n');
    assert.match(game.seen.status, /too long to link/);
    await game.do({ kind: 'undo' });
    assert.equal(game.linked(), '3\n');
  });
});

describe('the session alone', () => {
  // The native program's output for `input`, and a worker's report of some
  // of it with `read` bytes read in all.
  const outputOf = (input) => runNative('towers-unpaced', input).out.toString('latin1');
  const progress = (shown, read, more = {}) => ({
    kind: 'progress',
    output: [{ fd: 1, bytes: Buffer.from(shown, 'latin1') }],
    read,
    starts: [],
    atEnd: false,
    replayed: false,
    waiting: false,
    ...more,
  });

  // Where Auto's third board ends in `out`, and where the prompt before it
  // (the last before two boards in a row) ends.
  function autoUnderWay(out) {
    const ends = (pattern) => [...out.matchAll(pattern)].map((found) => found.index + found[0].length);
    const prompts = ends(/\(fromPeg toPeg\)\? /g);
    const boards = ends(/distance = \d+\n/g);
    const start = prompts.find((at, i) => boards.filter((end) => end > at && end < (prompts[i + 1] ?? Infinity)).length > 2);
    return { start, third: boards.filter((end) => end > start)[2] };
  }

  test('Stop ends Auto where the picture stands: the moves drawn become Steps on one line', () => {
    for (const [line, expected] of [
      ['a', '3\n13\nsss\n'],
      ['s a', '3\n13\ns sss\n'],
      ['A i', '3\n13\nsss\n'],
    ]) {
      const played = `3\n13\n${line}\n`;
      const out = outputOf(played);
      const { start, third } = autoUnderWay(out);
      const read = '3\n13\n'.length + line.search(/a/i) + 1;
      const session = new Session();
      session.handle({ kind: 'open' });
      session.handle({ kind: 'line', bytes: bytes(played) });
      session.handle(progress(out.slice(0, start), read));
      assert.equal(session.state, 'command', line);
      assert.deepEqual(session.handle({ kind: 'stop' }), [], 'no Stop before Auto runs');
      const effects = session.handle(progress(out.slice(start, third), read));
      assert.equal(session.state, 'auto', line);
      assert.ok(effects.some((effect) => effect.kind === 'controls' && effect.stop));
      const stopped = session.handle({ kind: 'stop' });
      const run = stopped.find((effect) => effect.kind === 'run');
      assert.equal(text(run.replay), expected, line);
      assert.equal(inputOf(stopped.find((effect) => effect.kind === 'address').fragment), expected);
      // A second tap finds no Auto to stop.
      assert.deepEqual(session.handle({ kind: 'stop' }), []);
      // The position is the one the picture showed.
      assert.deepEqual(nativeBoard(expected), lastBoard(out.slice(0, third)), line);
    }
  });

  test('bells of a replay are not rung', () => {
    const session = new Session();
    session.handle({ kind: 'open', input: bytes('1\na\n') });
    const out = outputOf('1\na\n');
    const replayed = session.handle(progress(out, 4, { replayed: true }));
    assert.equal(replayed.filter((effect) => effect.kind === 'bell').length, 0);
    const live = new Session();
    live.handle({ kind: 'open' });
    live.handle({ kind: 'line', bytes: bytes('1\na\n') });
    assert.equal(live.handle(progress(out, 4)).filter((effect) => effect.kind === 'bell').length, 1);
  });
});

describe('the address writer', () => {
  // A clock that moves only when told, and timers on it.
  function fakeTime() {
    let now = 0;
    const timers = [];
    return {
      now: () => now,
      later: (run, ms) => timers.push({ at: now + ms, run }),
      advance(ms) {
        now += ms;
        for (let due = timers.findIndex((timer) => timer.at <= now); due >= 0; due = timers.findIndex((timer) => timer.at <= now)) {
          timers.splice(due, 1)[0].run();
        }
      },
    };
  }

  test('150 changes in a burst: a few writes, the last always lands', () => {
    const time = fakeTime();
    const written = [];
    const writer = new LinkWriter((fragment) => written.push(fragment), time);
    for (let i = 1; i <= 150; i++) {
      writer.write(`#play=${i}`);
      time.advance(10);
    }
    time.advance(1000);
    assert.equal(written.at(-1), '#play=150');
    // One write every 400 ms of the 1.5 s, and the last.
    assert.ok(written.length <= 6, `${written.length} writes`);
  });

  test('a refused change is tried again later, and never thrown', () => {
    const time = fakeTime();
    const written = [];
    let refuse = 2;
    const writer = new LinkWriter((fragment) => {
      if (refuse-- > 0) throw new Error('SecurityError');
      written.push(fragment);
    }, time);
    writer.write('#play=a');
    writer.write('#play=b');
    for (let i = 0; i < 4; i++) time.advance(500);
    assert.deepEqual(written, ['#play=b']);
    assert.equal(writer.written, '#play=b');
  });
});
