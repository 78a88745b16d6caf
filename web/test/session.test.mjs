// The page's session and the worker's runner under node: the runner on the
// real modules (the paced one for its clock), the session wired to runners
// as the page wires it to workers, and the session alone on scripted
// reports where only a browser's timing could reach a state (Stop).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { lastBoard } from '../lib/board-text.mjs';
import { loadModule, runNative } from '../lib/builds.mjs';
import { GameLink, LinkWriter } from '../site/game/link.js';
import { GameRunner } from '../site/worker/runner.js';
import { Session } from '../site/game/session.js';
import { openingOf } from '../site/keeping/visit.js';

const bytes = (text) => new TextEncoder().encode(text);
const text = (data) => Buffer.from(data).toString('latin1');
const settle = () => new Promise((resolve) => setImmediate(resolve));
// The board the native program shows last for `input`.
const nativeBoard = (input) => lastBoard(runNative('towers-unpaced', input).out.toString('latin1'));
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
  // Every line's last record in `posts`, by index.
  const records = (posts) => {
    const byIndex = [];
    for (const post of posts) for (const record of post.lines ?? []) byIndex[record.index] = record;
    return byIndex;
  };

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
    // One record for the opening and each line, in the one message.
    assert.deepEqual(
      replayed.lines.map(({ index, at, asked }) => [index, at, asked]),
      [
        [0, 0, null],
        [1, 0, 'count'],
        [2, 2, 'command'],
        [3, 5, 'command'],
        [4, 8, 'command'],
      ],
    );
    // After it, a turn's pause waits, and shows what came before it.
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

  test('each line has one record: what the game asked when it began, and the facts once it was done', async () => {
    const { runner, posts, done } = await pacedRunner();
    runner.give(bytes('13\n3\n1\n'));
    runner.give(bytes('3\n21\n'));
    await untilWaiting(posts, 1);
    runner.end();
    await done;
    const told = records(posts).map(({ asked, facts, done: closed }) => ({
      asked,
      waiting: facts.waiting,
      distance: facts.board?.distance ?? null,
      notice: facts.notice,
      closed,
    }));
    assert.deepEqual(told, [
      { asked: null, waiting: 'count', distance: null, notice: { kind: 'ask', refused: null }, closed: true },
      { asked: 'count', waiting: 'count', distance: null, notice: { kind: 'ask', refused: 'too many' }, closed: true },
      { asked: 'count', waiting: 'command', distance: 7, notice: null, closed: true },
      // The move's digits on two lines: the second line began at its second peg.
      { asked: 'command', waiting: 'peg', distance: 7, notice: null, closed: true },
      { asked: 'peg', waiting: 'command', distance: 6, notice: null, closed: true },
      { asked: 'command', waiting: 'command', distance: 6, notice: { kind: 'illegal', from: 1, to: 0, ring: 0, onto: 2 }, closed: true },
      // The end of the input has a record of its own.
      { asked: 'command', waiting: 'command', distance: 6, notice: null, closed: true },
    ]);
    assert.equal(records(posts).at(-1).facts.ended, 'input');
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

  test('the module imports from its host only what the runner gives it', async () => {
    for (const name of ['modules/towers.wasm', 'modules/towers-unpaced.wasm']) {
      const asked = WebAssembly.Module.imports(await loadModule(name))
        .filter((entry) => entry.module === 'towers')
        .map((entry) => entry.name);
      const given = Object.keys(new GameRunner(() => {}).imports());
      assert.deepEqual(asked.filter((entry) => !given.includes(entry)), [], name);
      assert.ok(asked.includes('board') && asked.includes('moved'), `${name} reports: ${asked}`);
    }
  });

  test('a long replay tells how far it has come, and a cut ends it where it stands', async () => {
    const module = await loadModule('modules/towers-unpaced.wasm');
    const posts = [];
    // A clock that moves a millisecond at every look: a replay tells of
    // itself after a thousand reads, and every 250 after.
    let clock = 0;
    const runner = new GameRunner((message) => posts.push(message), { now: () => (clock += 1) });
    const input = `3\n${'ai'.repeat(1500)}\n`;
    runner.replay(bytes(input));
    const done = runner.run(module);
    for (let rounds = 0; !posts.some((post) => post.kind === 'replaying'); rounds++) {
      if (rounds > 100000) assert.fail('no word of the replay');
      await settle();
    }
    const told = posts.find((post) => post.kind === 'replaying');
    assert.equal(told.total, input.length);
    assert.ok(told.read > 0 && told.read < input.length, JSON.stringify(told));
    runner.cutReplay();
    await untilWaiting(posts, 1);
    const replayed = posts.find((post) => post.replayed);
    const { at } = replayed.cut;
    assert.ok(at < input.length, `cut at ${at}`);
    // The game stands where the input it kept, and a line end, leave it.
    const kept = input.slice(0, at) + (input[at - 1] === '\n' ? '' : '\n');
    assert.deepEqual(records(posts).at(-1).facts.board, nativeBoard(kept));
    assert.equal(replayed.read, kept.length);
    runner.end();
    await done;
  });

  test('a long replay is quiet for its first second, then tells how far it has come four times a second', async () => {
    const module = await loadModule('modules/towers-unpaced.wasm');
    // A clock that moves a millisecond at every look, and the time of each word.
    let clock = 0;
    const told = [];
    const runner = new GameRunner((message) => message.kind === 'replaying' && told.push(clock), { now: () => (clock += 1) });
    runner.replay(bytes(`3\n${'ai'.repeat(1500)}\n`), { end: true });
    await runner.run(module);
    assert.ok(told.length >= 4, `told ${told.length} times`);
    const gaps = told.map((at, i) => at - (told[i - 1] ?? 0));
    assert.ok(gaps[0] >= 1000 && gaps[0] < 1010, `first told at ${gaps[0]} ms`);
    for (const gap of gaps.slice(1)) assert.ok(gap >= 250 && gap < 260, `told again after ${gap} ms`);
  });
});

// The session wired to runners on a module, as page.js wires it to
// workers: every 'run' is a new runner, and messages of a runner that was
// replaced are dropped. On the paced module every pause shows what came
// before it (as a worker does) but takes no time, so a test can act between
// the boards of an Auto as a player would.
// The terminal is a text that each run begins afresh. `onSolve` is the
// session's own (solves are kept in seen.solves); `newBest` its answer.
async function wiredSession({ paced = false, newBest = () => false } = {}) {
  const module = await loadModule(paced ? 'modules/towers.wasm' : 'modules/towers-unpaced.wasm');
  const seen = {
    address: null,
    status: '',
    board: null,
    words: '',
    message: '',
    terminal: '',
    runs: [],
    ended: false,
    bells: 0,
    controls: null,
    effects: [],
    lists: [],
    solves: [],
  };
  const onSolve = (solve) => {
    seen.solves.push(solve);
    return { newBest: newBest(solve) };
  };
  const session = new Session({ onSolve });
  const queue = [];
  let runner = null;
  const carryOut = (effects) => {
    seen.lists.push(effects.map(({ kind }) => kind));
    for (const effect of effects) {
      seen.effects.push(effect);
      if (effect.kind === 'run') {
        const current = new GameRunner((message) => queue.push({ from: current, message }));
        if (paced) {
          const pace = current.pace.bind(current);
          current.pace = (count) => (pace(count), 0);
        }
        runner = current;
        seen.terminal = '';
        seen.runs.push(text(effect.replay) + (effect.end ? '<end>' : ''));
        current.replay(effect.replay, { end: effect.end });
        current.run(module);
      } else if (effect.kind === 'send') runner.give(effect.bytes);
      else if (effect.kind === 'end') runner.end();
      else if (effect.kind === 'cut') runner.cutReplay();
      else if (effect.kind === 'halt') runner = null;
      else if (effect.kind === 'write') seen.terminal += text(effect.bytes);
      else if (effect.kind === 'address') seen.address = effect.fragment;
      else if (effect.kind === 'status') seen.status = effect.text;
      else if (effect.kind === 'draw') seen.board = effect.board;
      else if (effect.kind === 'clear') seen.board = null;
      else if (effect.kind === 'words') seen.words = effect.text;
      else if (effect.kind === 'message') seen.message = effect.text;
      else if (effect.kind === 'ended') seen.ended = true;
      else if (effect.kind === 'bell') seen.bells += 1;
      else if (effect.kind === 'controls') {
        seen.controls = effect;
        if (effect.state !== 'ended') seen.ended = false;
      }
    }
  };
  // Handles the runners' messages until `done()` holds, or (by default)
  // until the current run waits for input or has ended.
  async function idle(done = () => runner === null || seen.ended || (runner.waiting !== null && queue.length === 0)) {
    for (let rounds = 0; rounds < 100000; rounds++) {
      await settle();
      while (queue.length > 0) {
        const { from, message } = queue.shift();
        if (from === runner) carryOut(session.handle(message));
        if (done()) return;
      }
      if (done()) return;
    }
    assert.fail('the game never settled');
  }
  return {
    session,
    seen,
    idle,
    // An event handled and its effects carried out, with no wait.
    post(event) {
      const effects = session.handle(event);
      carryOut(effects);
      return effects;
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

// A game played from a new page: the lines, one after another.
async function played(...lines) {
  const game = await wiredSession();
  await game.do({ kind: 'open' });
  for (const line of lines) await game.lines(line);
  return game;
}

describe('the session', () => {
  test('the address holds what the game has read, typed-ahead lines as they are read', async () => {
    const game = await played('3', '13', 's');
    assert.equal(game.linked(), '3\n13\ns\n');
    assert.deepEqual(game.seen.board, nativeBoard('3\n13\ns\n'));
    assert.equal(game.seen.words, 'Peg 1: 3. Peg 2: 2. Peg 3: 1. Distance 5.');
  });

  test('a double Quit leaves the address at the line before it, and that link plays on', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    // All four lines before the game has read any.
    await game.lines('3', '13', 'q', 'q');
    assert.match(game.seen.status, /has ended: you quit/);
    assert.equal(game.linked(), '3\n13\n');
    const again = await wiredSession();
    await again.do({ kind: 'open', input: bytes(game.linked()), origin: 'link' });
    assert.deepEqual(again.seen.runs, ['3\n13\n']);
    await again.lines('s');
    assert.equal(again.seen.ended, false);
    assert.deepEqual(again.seen.board, nativeBoard('3\n13\ns\n'));
    assert.equal(again.linked(), '3\n13\ns\n');
  });

  test('Ctrl-D and Ctrl-C are ends like Quit: the address keeps the game, Undo takes back only the end', async () => {
    for (const end of ['end-input', 'interrupt']) {
      const game = await played('3', '13');
      await game.do({ kind: end });
      assert.equal(game.seen.ended, true, end);
      // The status says what Undo does.
      assert.match(game.seen.status, end === 'end-input' ? /Undo takes the end back/ : /Undo takes the stop back/, end);
      assert.equal(game.seen.controls.send, false, end);
      assert.equal(game.linked(), '3\n13\n', end);
      // Nothing typed after the end reaches the game or the address.
      await game.lines('s');
      assert.equal(game.linked(), '3\n13\n', end);
      await game.do({ kind: 'undo' });
      assert.equal(game.seen.ended, false, end);
      assert.equal(game.seen.status, '', end);
      assert.deepEqual(game.seen.board, nativeBoard('3\n13\n'), end);
      await game.do({ kind: 'redo' });
      assert.equal(game.seen.ended, true, `${end}, redone`);
      await game.do({ kind: 'undo' });
      await game.lines('s');
      assert.equal(game.linked(), '3\n13\ns\n', end);
    }
  });

  test('Undo and Redo walk the lines read, and all the page shows is that of the line at the cursor', async () => {
    const game = await played('3', '13', '12', 's');
    const shown = () => ({ board: game.seen.board, message: game.seen.message, words: game.seen.words, status: game.seen.status });
    const at = {};
    for (const input of ['3\n', '3\n13\n', '3\n13\n12\n', '3\n13\n12\ns\n']) {
      const fresh = await played(...input.trim().split('\n'));
      at[input] = { board: fresh.seen.board, message: fresh.seen.message, words: fresh.seen.words, status: fresh.seen.status };
    }
    for (const [kind, input] of [
      ['undo', '3\n13\n12\n'],
      ['undo', '3\n13\n'],
      ['undo', '3\n'],
      ['redo', '3\n13\n'],
      ['redo', '3\n13\n12\n'],
      ['redo', '3\n13\n12\ns\n'],
      ['redo', '3\n13\n12\ns\n'], // nothing left to redo
      ['undo', '3\n13\n12\n'],
    ]) {
      await game.do({ kind });
      assert.equal(game.linked(), input, `${kind} gives ${JSON.stringify(input)}`);
      assert.deepEqual(shown(), at[input], `what the page shows after ${kind} to ${JSON.stringify(input)}`);
    }
    assert.equal(game.seen.controls.redo, true);
    await game.lines('21');
    assert.equal(game.seen.controls.redo, false);
    await game.do({ kind: 'redo' });
    assert.equal(game.linked(), '3\n13\n12\n21\n');
    // No bell: the replays rang none.
    assert.equal(game.seen.bells, 0);
  });

  test('a replay shows only where it lands: no prompt said, no picture cleared, no control idle for a moment', async () => {
    const game = await played('3', '13', '12', 'l', '4');
    for (const kind of ['undo', 'undo', 'redo', 'undo']) {
      game.seen.effects = [];
      await game.do({ kind });
      const told = game.seen.effects.filter((effect) => ['clear', 'message', 'words', 'controls'].includes(effect.kind));
      assert.ok(!told.some((effect) => effect.kind === 'clear'), `${kind}: ${JSON.stringify(told)}`);
      assert.ok(!told.some((effect) => effect.kind === 'controls' && (effect.state === 'loading' || !effect.undo)), `${kind}: ${JSON.stringify(told)}`);
      assert.ok(!told.some((effect) => /How many/.test(effect.text ?? '')), `${kind}: ${JSON.stringify(told)}`);
    }
  });

  test('ways back asked for during a replay are done once it lands, each of them', async () => {
    const game = await played('2');
    game.post({ kind: 'open', input: bytes('3\n13\nl\n5\ns\n'), origin: 'link' });
    // Undo twice before the replay has landed: the Step, then the count
    // with the Level before it.
    const effects = [...game.post({ kind: 'undo' }), ...game.post({ kind: 'undo' })];
    assert.deepEqual(effects.filter((effect) => effect.kind === 'run'), []);
    await game.idle();
    assert.equal(game.linked(), '3\n13\n');
    assert.deepEqual(game.seen.board, nativeBoard('3\n13\n'));
    assert.equal(game.seen.message, '');
    // An Undo asked for during the replay of a game that another replaced
    // before it landed is not done in the new one.
    game.post({ kind: 'open', input: bytes('3\n13\n12\n'), origin: 'link' });
    game.post({ kind: 'undo' });
    game.post({ kind: 'open', input: bytes('4\n13\n'), origin: 'link' });
    await game.idle();
    assert.equal(game.linked(), '4\n13\n');
    assert.deepEqual(game.seen.board, nativeBoard('4\n13\n'));
  });

  // A run's output in the same list as the run that replaces it would reach
  // the terminal after its reset.
  const writesBeforeRun = (game) => game.seen.lists.filter((kinds) => kinds.includes('write') && kinds.lastIndexOf('run') > kinds.indexOf('write'));

  test('three Undos at once after an Auto: the terminal shows the ring-count prompt alone', async () => {
    const game = await played('2', 'a');
    for (let i = 0; i < 3; i++) game.post({ kind: 'undo' });
    await game.idle();
    assert.equal(game.linked(), '');
    assert.match(game.seen.terminal, /number of rings \(1\.\.12\):/);
    assert.doesNotMatch(game.seen.terminal, /distance/);
    assert.deepEqual(writesBeforeRun(game), []);
  });

  test('an Undo during a long replay: the replay it replaces writes nothing to the terminal', async () => {
    const game = await wiredSession();
    const input = `3\n${'ai'.repeat(2000)}s\n`;
    game.post({ kind: 'open', input: bytes(input) });
    game.post({ kind: 'undo' });
    await game.idle();
    assert.equal(game.linked(), '3\n');
    assert.deepEqual(writesBeforeRun(game), []);
    assert.equal(game.seen.terminal.split(GameRunner.CLEAR).length, 2);
  });

  test('Undo of a count takes back the Level before it; of the first count, the whole game', async () => {
    const game = await played('3', '13', 'l', '13', '4');
    await game.do({ kind: 'undo' });
    // '4' answered the ring-count prompt after Level and a refused '13': all three go.
    assert.equal(game.linked(), '3\n13\n');
    assert.equal(game.seen.controls.state, 'command');
    assert.equal(game.seen.message, '');
    await game.do({ kind: 'redo' });
    assert.equal(game.linked(), '3\n13\nl\n13\n4\n');
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'undo' });
    assert.equal(game.linked(), '');
    assert.equal(game.seen.controls.state, 'count');
    assert.equal(game.seen.controls.undo, false);
    assert.equal(game.seen.message, 'How many rings, 1 to 12?');
    // A count alone can be taken back.
    await game.lines('3');
    assert.equal(game.seen.controls.undo, true);
    await game.do({ kind: 'undo' });
    assert.equal(game.linked(), '');
  });

  test('Undo brings back a game that Quit or Esc ended, and play goes on', async () => {
    for (const quit of ['q', 'sq', '\x1b[A']) {
      const game = await played('3', '13', quit);
      assert.match(game.seen.status, /has ended/, JSON.stringify(quit));
      // A link to this game opens it where it can still be played.
      assert.equal(game.linked(), '3\n13\n', JSON.stringify(quit));
      await game.do({ kind: 'undo' });
      assert.equal(game.seen.ended, false);
      assert.equal(game.seen.status, '');
      await game.lines('s');
      assert.equal(game.linked(), '3\n13\ns\n', JSON.stringify(quit));
    }
  });

  test('the game is a function of its input: Undo of a Reset, and a Reset deals the same again', async () => {
    const game = await played('5', 'r');
    const dealt = game.seen.board;
    await game.do({ kind: 'undo' });
    await game.lines('r');
    assert.deepEqual(game.seen.board, dealt);
  });

  test('a link opened in the open tab opens its game; one that holds none, a new game that says why', async () => {
    const game = await played('3', '13');
    const link = (fragment) => openingOf(fragment, { games: [], dropped: false, tabGame: null }).open;
    await game.do(link(GameLink.fragment(bytes('4\ns\n'))));
    assert.equal(game.seen.runs.at(-1), '4\ns\n');
    assert.deepEqual(game.seen.board, nativeBoard('4\ns\n'));
    await game.do(link('#play=@@'));
    assert.match(game.seen.status, /does not hold a game/);
    assert.equal(game.seen.address, '');
    // A new game that asks for the ring count, and the sentence goes with the first line.
    assert.equal(game.seen.message, 'How many rings, 1 to 12?');
    assert.equal(game.seen.board, null);
    await game.lines('2');
    assert.equal(game.seen.status, '');
  });

  test("the page says what each turn did, in the pegs' numbers, until the next line", async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open' });
    assert.equal(game.seen.message, 'How many rings, 1 to 12?');
    assert.equal(game.seen.controls.pegs, false);
    assert.equal(game.seen.controls.commands, false);
    // The counts' buttons stand while the game asks for one, and only then.
    assert.equal(game.seen.controls.counts, true);
    for (const [line, said] of [
      ['13', 'Too many rings: 12 at most. How many rings, 1 to 12?'],
      ['abc', 'That is no ring count: type a number from 1 to 12. How many rings, 1 to 12?'],
      ['3', ''],
      // Init on a fresh board leaves it as it was.
      ['i', 'Nothing changed.'],
      ['13', ''],
      ['13', 'Peg 1 to Peg 3: ring 2 cannot lie on ring 1.'],
      ['21', 'Peg 2 has no ring.'],
      ['x', 'Nothing changed.'],
      ['9 9', 'Nothing changed.'],
      ['11', 'Nothing changed.'],
      ['21 12', 'Peg 2 has no ring.'],
      // Level and a count at once: the question goes with its answer.
      ['l4', ''],
    ]) {
      await game.lines(line);
      assert.equal(game.seen.message, said, `after ${line}`);
      if (said && !said.startsWith('How many')) assert.ok(game.seen.words.startsWith(said), game.seen.words);
      assert.equal(game.seen.controls.counts, said.endsWith('How many rings, 1 to 12?'), `the counts' buttons after ${line}`);
    }
    assert.equal(game.seen.board.pegs[0].length, 4);
    assert.equal(game.seen.controls.pegs, true);
    assert.equal(game.seen.controls.commands, true);
    // The next line takes the sentence away at once.
    await game.lines('21');
    assert.equal(game.seen.message, 'Peg 2 has no ring.');
    const effects = game.post({ kind: 'line', bytes: bytes('s\n') });
    assert.deepEqual(effects.find((effect) => effect.kind === 'message'), { kind: 'message', text: '' });
    await game.idle();
    await game.lines('q');
    assert.equal(game.seen.controls.pegs, false);
    assert.equal(game.seen.controls.commands, false);
    assert.equal(game.seen.controls.send, false);
  });

  test('the ring-count question stands until a count is taken: after a blank line, in a line not ended, after a refusal', async () => {
    const ask = 'How many rings, 1 to 12?';
    for (const [input, said] of [
      ['\n', ask],
      ['\n\n', ask],
      // The game waits for the count's end.
      ['3', ask],
      // A count without digits is refused at once; the game then reads the
      // rest of its line before it asks again.
      ['\0\0\0', `That is no ring count: type a number from 1 to 12. ${ask}`],
      ['13\n\n', `Too many rings: 12 at most. ${ask}`],
    ]) {
      const game = await wiredSession();
      await game.do({ kind: 'open', input: bytes(input), origin: 'link' });
      assert.equal(game.seen.controls.state, 'count', JSON.stringify(input));
      assert.equal(game.seen.message, said, JSON.stringify(input));
      assert.equal(game.seen.words, said, JSON.stringify(input));
    }
    // Played line by line, too, until the game ends and asks no more.
    const game = await played('');
    assert.equal(game.seen.message, ask);
    await game.do({ kind: 'end-input' });
    assert.equal(game.seen.message, '');
    // An Init after moves is no "nothing".
    const moved = await played('2', '13', 'i');
    assert.equal(moved.seen.message, '');
  });

  test("solved: the moves made, the player's and the game's apart, against the fewest; undone moves do not count", async () => {
    for (const [lines, said, bells] of [
      [['1', '13'], 'Solved in 1 move; the fewest is 1.', 1],
      [['2', '12', '13', '23'], 'Solved in 3 moves; the fewest is 3.', 1],
      [['2', '13', '31', '12', '13', '23'], 'Solved in 5 moves; the fewest is 3.', 1],
      [['2', 's', '13', 's'], 'Solved in 1 move of yours and 2 by Step or Auto; the fewest is 3.', 1],
      [['3', '12', 'i', 'a'], 'Solved by Step and Auto in 7 moves; the fewest is 7.', 1],
      // Auto or Step again on the solved board: the game's bells again, and
      // the sentence of the solve stays.
      [['2', 'a', 'a'], 'Solved by Step and Auto in 3 moves; the fewest is 3.', 2],
      [['2', 'a', 's'], 'Solved by Step and Auto in 3 moves; the fewest is 3.', 2],
    ]) {
      const game = await played(...lines);
      assert.equal(game.seen.message, said, lines.join(' '));
      assert.equal(game.seen.bells, bells, `the bells of ${lines.join(' ')}`);
    }
    const game = await played('2', '13', '31', '12');
    for (let i = 0; i < 3; i++) await game.do({ kind: 'undo' });
    await game.lines('12', '13', '23');
    assert.equal(game.seen.message, 'Solved in 3 moves; the fewest is 3.');
  });

  test('counts hold through Undo, Redo, a reload and a link; Init, Reset and Level begin them anew', async () => {
    const game = await played('3', '13', '12');
    for (const kind of ['undo', 'undo', 'redo', 'redo']) await game.do({ kind });
    await game.lines('32', '13', '21', '23', '13');
    assert.equal(game.seen.message, 'Solved in 7 moves; the fewest is 7.');
    // The same game reopened from its address halfway: the moves before count.
    const half = await wiredSession();
    await half.do({ kind: 'open', input: bytes('3\n13\n12\n32\n') });
    await half.lines('13', '21', '23', '13');
    assert.equal(half.seen.message, 'Solved in 7 moves; the fewest is 7.');
    // A Reset dealing a solved position credits no one a move.
    let dealtSolved = null;
    for (let resets = 1; resets < 40 && dealtSolved === null; resets++) {
      const input = `1\n${'r\n'.repeat(resets)}`;
      if (nativeBoard(input).distance === 0) dealtSolved = input;
    }
    assert.notEqual(dealtSolved, null, 'some Reset deals the ring onto peg 3');
    const reset = await wiredSession();
    await reset.do({ kind: 'open', input: bytes(dealtSolved.slice(0, -2)) });
    await reset.lines('r');
    assert.doesNotMatch(reset.seen.message, /Solved by/);
    assert.match(reset.seen.words, /Distance 0\. Solved\.$/);
    // Nor is a position dealt solved solved by moving off and back.
    await reset.lines('32', '23');
    assert.deepEqual(reset.seen.board.pegs, [[], [], [1]]);
    assert.equal(reset.seen.message, '');
    assert.deepEqual(reset.seen.solves, []);
    // After a Reset only the moves from its deal count, against its own fewest.
    const dealt = await played('5', '13', 'r');
    const { distance } = dealt.seen.board;
    assert.ok(distance > 1, `the deal is ${distance} from the goal`);
    await dealt.lines('a');
    assert.equal(dealt.seen.message, `Solved by Step and Auto in ${distance} moves; the fewest is ${distance}.`);
    const level = await played('2', '12', 'l', '2', '12', '13', '23');
    assert.equal(level.seen.message, 'Solved in 3 moves; the fewest is 3.');
  });

  test('past the limit the address keeps the last game that fitted; the status goes once it fits again', async () => {
    const game = await played('3');
    await game.lines(`${'i'.repeat(GameLink.LIMIT)}13`);
    assert.equal(game.linked(), '3\n');
    assert.match(game.seen.status, /too long to link/);
    await game.do({ kind: 'undo' });
    assert.equal(game.linked(), '3\n');
    assert.equal(game.seen.status, '');
  });

  // What the session last asked the browser to keep, and a session that
  // opens it as a reload does.
  const keptOf = (game) => game.seen.effects.filter((effect) => effect.kind === 'game').at(-1);
  async function reloaded(game, options) {
    const again = await wiredSession(options);
    const { history, theirs } = keptOf(game);
    await again.do({ kind: 'open', origin: 'resumed', history, theirs });
    return again;
  }

  test("each puzzle has an identity: kept over Undo, Redo and a reload, another in a tab that begins one of its own", async () => {
    const game = await played('1');
    await game.lines('13');
    const [{ puzzle }] = game.seen.solves;
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'redo' });
    assert.equal(game.seen.solves.length, 1, 'no replay tells a solve');
    // Two tabs on the kept game: the one that solves the same puzzle again
    // solves the same identity; the one that begins its own mints another.
    const same = await reloaded(game);
    await same.do({ kind: 'undo' });
    await same.lines('13');
    const other = await reloaded(game);
    await other.lines('i', '13');
    assert.deepEqual(
      [same.seen.solves[0].puzzle === puzzle, other.seen.solves[0].puzzle === puzzle],
      [true, false],
    );
  });

  test('help marks its puzzle, over Undo and a reload; a later puzzle is unmarked; someone else\'s moves make a solve theirs', async () => {
    const helped = (game) => game.seen.solves.map((solve) => [solve.helped, solve.theirs, solve.fromStart]);
    const solve = ['12', '13', '23'];
    // A Step taken back still helped.
    const stepped = await played('2', 's');
    await stepped.do({ kind: 'undo' });
    await stepped.lines(...solve, 'l', '2', ...solve);
    assert.deepEqual(helped(stepped), [
      [true, false, true],
      [false, false, true],
    ]);
    // A hint, then a reload.
    const hinted = await played('2');
    hinted.post({ kind: 'hint' });
    const again = await reloaded(hinted);
    await again.lines(...solve);
    assert.deepEqual(helped(again), [[true, false, true]]);
    // A link of a ring count alone leaves every move to the player; one
    // with a move in it does not, until a puzzle the player begins.
    for (const [input, lines, expected] of [
      ['2\n', solve, [[false, false, true]]],
      ['2\n12\n', ['13', '23'], [[false, true, true]]],
      ['2\n12\n', ['l', '1', '13'], [[false, false, true]]],
    ]) {
      const link = await wiredSession();
      await link.do({ kind: 'open', input: bytes(input), origin: 'link' });
      await link.lines(...lines);
      assert.deepEqual(helped(link), expected, `${JSON.stringify(input)} then ${lines}`);
    }
  });

  test('a puzzle that begins far into a long input takes a hint and its solve', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open', input: bytes(`1\n${'x'.repeat(200000)}\ni\n`) });
    game.post({ kind: 'hint' });
    assert.equal(game.seen.message, 'Hint: Peg 1 to Peg 3.');
    await game.lines('13');
    assert.equal(game.seen.message, 'Solved in 1 move; the fewest is 1.');
    assert.equal(game.seen.solves[0].helped, true);
  });

  test('what is kept: a new game at once, a link once a line is played in it, the lines ahead for Redo; a reload restores them', async () => {
    const game = await played();
    assert.deepEqual(keptOf(game).history, { entries: [], cursor: 0 });
    await game.lines('3', '13', '12', '32');
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'redo' });
    const again = await reloaded(game);
    assert.equal(again.linked(), '3\n13\n12\n');
    assert.equal(again.seen.controls.redo, true);
    await again.do({ kind: 'redo' });
    assert.equal(again.linked(), '3\n13\n12\n32\n');
    // Undo back to the ring-count prompt is kept as it is, Redo and all.
    for (let i = 0; i < 4; i++) await again.do({ kind: 'undo' });
    const start = await reloaded(again);
    assert.deepEqual([start.seen.controls.state, start.seen.controls.redo], ['count', true]);
    const link = await wiredSession();
    await link.do({ kind: 'open', input: bytes('2\n12\n'), origin: 'link' });
    assert.equal(keptOf(link), undefined);
    await link.lines('13');
    assert.deepEqual([keptOf(link).theirs, keptOf(link).history.entries.length], [5, 3]);
  });

  test('a line played in a puzzle after the one that began it runs its clock', async () => {
    const game = await played('3');
    // The puzzles whose clock the lines ran, each once.
    const timed = () => [...new Set(game.seen.effects.filter((effect) => effect.kind === 'played').map(({ puzzle }) => puzzle))];
    assert.deepEqual(timed(), [], 'the ring count begins the puzzle: no clock yet');
    await game.lines('13', '12');
    assert.equal(timed().length, 1);
    await game.lines('i');
    assert.equal(timed().length, 1, 'Init begins a puzzle');
    await game.lines('13');
    assert.equal(timed().length, 2);
  });

  test('Undo takes back a move with the lines after it that changed nothing; Save saves the game whole', async () => {
    const game = await played('3', '13', '13', '', 'x', '2');
    assert.equal(game.seen.message, '');
    await game.do({ kind: 'undo' });
    assert.equal(game.linked(), '3\n');
    assert.deepEqual(game.seen.board, nativeBoard('3\n'));
    await game.do({ kind: 'redo' });
    assert.equal(game.linked(), '3\n13\n13\n\nx\n2\n');
    assert.equal(text(game.session.input), '3\n13\n13\n\nx\n2\n');
  });

  test('half a line at the end of a link waits in the line, not sent; the game asks for a command', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open', input: bytes('3\n13\n'), origin: 'link', typed: '1' });
    const typed = game.seen.effects.filter((effect) => effect.kind === 'typed');
    assert.deepEqual(typed, [{ kind: 'typed', text: '1' }]);
    assert.deepEqual([game.seen.controls.state, game.seen.controls.pegs], ['command', true]);
    assert.equal(game.linked(), '3\n13\n');
  });

  test('a record is asked for before the solve is shown: the one list of effects says "A new best!" once', async () => {
    const game = await wiredSession({ newBest: ({ mine }) => mine === 3 });
    await game.do({ kind: 'open' });
    await game.lines('2', '12', '13');
    game.seen.effects = [];
    await game.lines('23');
    const said = game.seen.effects.filter((effect) => effect.kind === 'message' || effect.kind === 'words').map(({ text: line }) => line);
    assert.deepEqual(said, ['Solved in 3 moves; the fewest is 3. A new best!', 'Solved in 3 moves; the fewest is 3. A new best! Peg 1: empty. Peg 2: empty. Peg 3: 2 1. Distance 0.']);
    // Undo and Redo bring the sentence back as it was.
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'redo' });
    assert.equal(game.seen.message, 'Solved in 3 moves; the fewest is 3. A new best!');
    assert.equal(game.seen.solves.length, 1);
  });

  test("a hint names the move the next Step makes, from the game's own reports, and sends nothing", async () => {
    const game = await played('3');
    assert.equal(game.seen.controls.hint, true);
    // From the start, after moves of the player's, and after a Reset.
    for (const line of [null, '12', 'r', '21 32']) {
      if (line) await game.lines(line);
      const before = game.linked();
      const effects = game.post({ kind: 'hint' });
      assert.deepEqual(effects.filter((effect) => ['send', 'run', 'address', 'draw'].includes(effect.kind)), [], `a hint after ${line}`);
      const { move } = effects.find((effect) => effect.kind === 'hint');
      const sentence = `Hint: Peg ${move.from + 1} to Peg ${move.to + 1}.`;
      assert.equal(game.seen.message, sentence);
      assert.equal(game.seen.words, sentence);
      // What Step then does is that move.
      const { pegs } = game.seen.board;
      await game.lines('s');
      assert.equal(game.linked(), `${before}s\n`);
      const moved = pegs[move.from].at(-1);
      assert.ok(game.seen.board.pegs[move.to].at(-1) === moved && !game.seen.board.pegs[move.from].includes(moved), `${line}: ${JSON.stringify(move)}`);
      assert.notEqual(game.seen.message, sentence, 'the hint stays after its move');
    }
    // Idle on a solved board and at the ring-count prompt; a hint there does nothing.
    await game.lines('a');
    assert.equal(game.seen.controls.hint, false);
    assert.deepEqual(game.post({ kind: 'hint' }).filter((effect) => effect.kind === 'hint'), []);
    await game.lines('l');
    assert.equal(game.seen.controls.hint, false);
  });

  test('a board the game shows live may slide its move; one a replay lands on may not', async () => {
    const game = await played('3');
    const draws = () => game.seen.effects.filter((effect) => effect.kind === 'draw').map(({ slide }) => slide);
    game.seen.effects = [];
    await game.lines('13');
    assert.deepEqual(draws(), [true]);
    game.seen.effects = [];
    await game.do({ kind: 'undo' });
    await game.do({ kind: 'redo' });
    assert.deepEqual(draws(), [false, false]);
  });

  test('a solve whose position had a hint shown says so, whichever line it was shown at', async () => {
    const solved = (game) => game.seen.solves.map(({ helped }) => helped);
    for (const [lines, hintAfter, hinted] of [
      [['2', '12', '13', '23'], null, false],
      [['2', '12', '13', '23'], '2', true],
      [['2', '12', '13', '23'], '13', true],
      // A hint in the position before Init does not count for the one after.
      [['2', '12', 'i', '12', '13', '23'], '12', false],
      [['2', '12', 'i', '12', '13', '23'], 'i', true],
    ]) {
      const game = await wiredSession();
      await game.do({ kind: 'open' });
      let shown = hintAfter === null;
      for (const line of lines) {
        await game.lines(line);
        if (!shown && line === hintAfter) {
          game.post({ kind: 'hint' });
          shown = true;
        }
      }
      assert.deepEqual(solved(game), [hinted], `${lines.join(' ')}, a hint after ${hintAfter}`);
    }
  });

  test('a line sent without its end (Ctrl-D) goes on in the next; a run that fails ends the game, saying why', async () => {
    const game = await played('3');
    await game.do({ kind: 'line', bytes: bytes('1') });
    await game.lines('3');
    assert.equal(game.linked(), '3\n13\n');
    assert.deepEqual(game.seen.board, nativeBoard('3\n13\n'));
    await game.do({ kind: 'undo' });
    assert.equal(game.linked(), '3\n');
    await game.do({ kind: 'failed', reason: 'failedLoad', error: 'CompileError' });
    assert.equal(game.seen.status, 'The game could not run: the game could not be loaded (CompileError).');
    assert.equal(game.seen.ended, true);
  });

  test("the page's own status goes with the next line", async () => {
    const game = await played('3');
    await game.do({ kind: 'note', name: 'copied' });
    assert.equal(game.seen.status, 'The address of this game is copied: whoever opens it is in the same game.');
    await game.lines('13');
    assert.equal(game.seen.status, '');
  });
});

describe('the session and Auto', () => {
  // Plays `lines` on the paced module and stops the Auto once `boards`
  // of its boards are drawn, as a player taps Stop or Ctrl-C.
  async function stoppedAt(lines, boards, kind = 'stop', { wait = true } = {}) {
    const game = await wiredSession({ paced: true });
    await game.do({ kind: 'open' });
    const draws = () => game.seen.effects.filter((effect) => effect.kind === 'draw').length;
    for (const line of lines.slice(0, -1)) await game.lines(line);
    const before = draws();
    game.post({ kind: 'line', bytes: bytes(`${lines.at(-1)}\n`) });
    await game.idle(() => draws() >= before + boards);
    // During an Auto the commands stay live (Step or Auto again waits its
    // turn), the pegs not.
    assert.deepEqual([game.seen.controls.state, game.seen.controls.stop, game.seen.controls.commands, game.seen.controls.pegs], ['auto', true, true, false]);
    const picture = game.seen.board;
    if (wait) await game.do({ kind });
    else game.post({ kind });
    return { game, picture };
  }

  test('Stop ends Auto where the picture stands: the moves drawn become Steps on one line', async () => {
    for (const [lines, expected] of [
      [['3', '13', 'a'], '3\n13\nsss\n'],
      // The Step's board is one of the three drawn.
      [['3', '13', 's a'], '3\n13\ns ss\n'],
      [['3', '13', 'A i'], '3\n13\nsss\n'],
    ]) {
      const { game, picture } = await stoppedAt(lines, 3);
      assert.equal(game.linked(), expected, lines.join(' '));
      assert.deepEqual(game.seen.board, picture);
      assert.deepEqual(nativeBoard(expected), picture, lines.join(' '));
      assert.equal(game.seen.controls.stop, false);
      assert.deepEqual(game.session.handle({ kind: 'stop' }).filter((effect) => effect.kind === 'run'), [], 'a second Stop finds no Auto');
    }
  });

  test("Auto's moves before a Stop are the game's: a second Auto solves with all of them counted", async () => {
    const { game } = await stoppedAt(['4', 'a'], 5);
    await game.lines('a');
    assert.equal(game.seen.message, 'Solved by Step and Auto in 15 moves; the fewest is 15.');
  });

  test('Ctrl-C during Auto leaves the address where the picture stands; Undo plays on from there', async () => {
    const { game, picture } = await stoppedAt(['4', 'a'], 5, 'interrupt');
    assert.equal(game.linked(), '4\nsssss\n');
    assert.equal(game.seen.ended, true);
    await game.do({ kind: 'undo' });
    assert.deepEqual(game.seen.board, picture);
    await game.lines('s');
    assert.equal(game.linked(), '4\nsssss\ns\n');
  });

  test('Stop and Ctrl-C show the last board drawn, in the picture and the live region, at once and after', async () => {
    for (const kind of ['stop', 'interrupt']) {
      const { game, picture } = await stoppedAt(['6', 'a'], 15, kind, { wait: false });
      const distance = `Distance ${picture.distance}.`;
      assert.deepEqual(game.seen.board, picture, kind);
      assert.ok(game.seen.words.endsWith(distance), `${kind}: ${game.seen.words}`);
      await game.idle();
      assert.deepEqual(game.seen.board, picture, kind);
      assert.ok(game.seen.words.endsWith(distance), `${kind}: ${game.seen.words}`);
    }
  });

  test('while the game carries out a typed move, the pegs stay live: a ring lifted meanwhile stays lifted', async () => {
    const game = await wiredSession({ paced: true });
    await game.do({ kind: 'open' });
    await game.lines('2');
    game.seen.effects = [];
    await game.lines('12');
    const idle = game.seen.effects.filter((effect) => effect.kind === 'controls' && !effect.pegs);
    assert.deepEqual(idle, []);
    assert.deepEqual(game.seen.board, nativeBoard('2\n12\n'));
  });

  test('bells of a replay are not rung, live ones once a line', async () => {
    const game = await wiredSession();
    await game.do({ kind: 'open', input: bytes('1\na\n') });
    assert.equal(game.seen.bells, 0);
    await game.lines('s');
    assert.equal(game.seen.bells, 1);
  });

  test('a long replay says how far it has come, and Stop ends it where it stands', async () => {
    const game = await wiredSession();
    const input = `3\n${'ai'.repeat(2000)}\n`;
    game.session.handle({ kind: 'open', input: bytes(input) });
    const replaying = { kind: 'replaying', read: 1000, total: input.length };
    const told = game.session.handle(replaying);
    assert.ok(told.some((effect) => effect.kind === 'status' && /Replaying the game: 24% done/.test(effect.text)), JSON.stringify(told));
    assert.equal(game.session.state, 'replaying');
    assert.deepEqual(game.session.handle({ kind: 'stop' }).map((effect) => effect.kind), ['cut']);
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

  test('an address the browser shows by itself (a link, a way back) counts as written: the change on its way for the game before never lands', () => {
    const time = fakeTime();
    const written = [];
    const writer = new LinkWriter((fragment) => written.push(fragment), time);
    writer.write('#play=a');
    writer.write('#play=b');
    writer.arrived('#play=link');
    time.advance(1000);
    assert.deepEqual(written, ['#play=a']);
    assert.equal(writer.written, '#play=link');
    writer.write('#play=link');
    time.advance(1000);
    assert.deepEqual(written, ['#play=a']);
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

describe('a kind that no one handles', () => {
  test('fails loudly in the session and in the worker', async () => {
    assert.throws(() => new Session().handle({ kind: 'unod' }), /the session: no handler for the kind "unod"/);
    // The worker's script, on a stand-in for its global scope.
    const posted = [];
    globalThis.self = { postMessage: (message) => posted.push(message) };
    await import('../site/worker.js');
    assert.throws(() => globalThis.self.onmessage({ data: { kind: 'inptu', bytes: bytes('3\n') } }), /the worker: no handler for the kind "inptu"/);
    assert.deepEqual(posted, []);
    delete globalThis.self;
  });
});
