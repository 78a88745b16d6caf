// One run of the game's module, as its worker holds it: the input it is
// given, what it has read of it, its output, and what its reports say it
// did, told to the page in a few messages rather than one per write (a
// board is 18 writes) or per report.
//
// The game reads one byte at a time, so the count of bytes read says exactly
// where the game stands in its input, and each report belongs to the line
// of the last byte read before it. The runner keeps the facts the reports
// tell (facts.js) and, for each line, what they were once the game had
// done with it: the page's history of the game is those lines. Record 0 is
// the game's opening, before it read anything; a read that finds the end of
// the input opens one more record, for what the game did then.
//
// Input the page replays (a link, a reload, Undo, Stop) comes first, and
// while the game reads it or acts on it the clock does not wait and only the
// output since the last screen clear is kept: the replay ends, in one
// message with every line's record, when the game asks for input past it. A
// replay that takes long lets the worker breathe between reads, says how
// far it has come, and can be cut short where it stands.
//
// Messages to the page (through `post`):
//   {kind: 'progress', output: [{fd, bytes}], lines: [{index, at, asked,
//    facts, done}], read, atEnd, replayed, cut, waiting}: the output since
//    the last message; the records of the lines read since (and of the
//    line still being read, done: false), each with where it began, what
//    the game had asked for then ('count', 'command' or 'peg') and the facts
//    after it; the bytes read in all; whether a read found the end of
//    input; whether this ends a replay (and, cut short, how many of its
//    bytes the game kept: {at}, then a line end); whether the game
//    now waits for input;
//   {kind: 'replaying', read, total}: how far a long replay has come;
//   then {kind: 'exit', status} or {kind: 'failed', reason, error} (the
//   reason a message's name: 'failedLoad' or 'failedCrash').
import { GameFacts } from './facts.js';
import { joinBytes } from '../shared/bytes.js';
import { createWasi } from './wasi.js';

export class GameRunner {
  static CLEAR = '\x1b[H\x1b[2J';
  static END = null;
  static NEWLINE = 10;
  static REPORTS = ['board', 'prompt', 'ring_count', 'command', 'moved', 'refused', 'bell', 'end'];
  // A replay tells of itself once it has run this long, and this often after.
  static QUIET_MS = 1000;
  static TELL_MS = 250;

  constructor(post, { now = () => performance.now() } = {}) {
    this.post = post;
    this.now = now;
    this.queue = [];
    this.queueAt = 0;
    this.replayLeft = 0;
    this.replayTotal = 0;
    this.replaying = false;
    this.replayStarted = 0;
    this.toldAt = 0;
    this.breathing = false;
    this.cut = false;
    this.read = 0;
    this.lastByte = GameRunner.NEWLINE;
    this.atEnd = false;
    this.output = [];
    this.waiting = null;
    this.facts = new GameFacts();
    this.line = { index: 0, at: 0, asked: null };
    this.lines = [];
    this.decoder = new TextDecoder('latin1');
  }

  // Input the player has already played: read at once, without pauses;
  // with `end`, the end of the input follows it.
  replay(bytes, { end = false } = {}) {
    if (bytes.length > 0) {
      this.queue.push(bytes);
      this.replayLeft += bytes.length;
      this.replayTotal += bytes.length;
      this.replaying = true;
      this.replayStarted = this.now();
      this.toldAt = this.replayStarted;
    }
    if (end) this.queue.push(GameRunner.END);
    this.#wake();
  }

  // A line (or any bytes) for the game's standard input, behind the rest.
  give(bytes) {
    // An empty chunk would read as the end of the input: only end() may.
    if (bytes.length === 0) return;
    this.queue.push(bytes);
    this.#wake();
  }

  // The end of the input, in its place: what comes after it is never read.
  end() {
    this.queue.push(GameRunner.END);
    this.#wake();
  }

  // Ends a replay where the game stands: the line it reads ends there, and
  // nothing queued after it is read.
  cutReplay() {
    if (!this.replaying || this.cut) return;
    this.cut = true;
    this.cutAt = this.read;
    this.queue = this.lastByte === GameRunner.NEWLINE ? [] : [Uint8Array.of(GameRunner.NEWLINE)];
    this.queueAt = 0;
    this.replayLeft = this.queue.length;
    if (this.replayLeft === 0) this.#endReplay();
  }

  // Runs `module` (a WebAssembly.Module) to its end.
  async run(module) {
    const wasi = createWasi({
      readInput: () => this.#readByte(),
      waitForInput: () => this.#waitForInput(),
      writeOutput: (fd, bytes) => this.#write(fd, bytes),
    });
    let instance;
    try {
      instance = await WebAssembly.instantiate(module, { ...wasi.imports, towers: this.imports() });
    } catch (error) {
      this.post({ kind: 'failed', reason: 'failedLoad', error: String(error) });
      return;
    }
    try {
      const status = await wasi.start(instance);
      // A replay that the game ends is told whole too.
      const replayed = this.replaying;
      this.replaying = false;
      this.#closeLine();
      this.#flush({ replayed });
      this.post({ kind: 'exit', status });
    } catch (error) {
      this.post({ kind: 'failed', reason: 'failedCrash', error: String(error) });
    }
  }

  // What the module imports from its host: its clock's question and its reports.
  imports() {
    const imports = { pace: (count) => this.pace(count) };
    for (const kind of GameRunner.REPORTS) imports[kind] = (...args) => this.facts.report(kind, args, this.read);
    return imports;
  }

  // The clock asks before each pause of `count` (its length, which the
  // answer does not depend on): 1 to wait, 0 not (during a replay).
  // A pause that waits shows what came before it.
  /** @param {number} count */
  // eslint-disable-next-line no-unused-vars -- given, for a look from outside
  pace(count) {
    if (this.replaying) return 0;
    this.#flush();
    return 1;
  }

  // The next byte of input, an empty array at its end, or null for none yet.
  #readByte() {
    if (this.replaying && this.replayLeft === 0) this.#endReplay();
    if (this.replaying && this.now() - this.toldAt >= (this.toldAt === this.replayStarted ? GameRunner.QUIET_MS : GameRunner.TELL_MS)) {
      // A long replay lets the page hear of it, and the worker hear a cut.
      this.toldAt = this.now();
      this.breathing = true;
      return null;
    }
    if (this.queue.length === 0) return null;
    const chunk = this.queue[0];
    if (chunk === GameRunner.END) {
      if (!this.atEnd) this.#beginLine();
      this.atEnd = true;
      return new Uint8Array(0);
    }
    const byte = chunk.subarray(this.queueAt, this.queueAt + 1);
    this.queueAt += 1;
    if (this.queueAt === chunk.length) {
      this.queue.shift();
      this.queueAt = 0;
    }
    if (this.replayLeft > 0) this.replayLeft -= 1;
    if (this.lastByte === GameRunner.NEWLINE) this.#beginLine();
    this.read += 1;
    this.lastByte = byte[0];
    return byte;
  }

  // The game begins to read a new line (or finds the end of the input):
  // the line before it is done with.
  #beginLine() {
    this.#closeLine();
    this.line = { index: this.line.index + 1, at: this.read, asked: this.facts.waiting };
    this.facts.beginLine();
  }

  #closeLine() {
    this.lines.push({ ...this.line, facts: this.facts.snapshot(), done: true });
  }

  #endReplay() {
    this.replaying = false;
    this.#flush({ replayed: true });
  }

  #waitForInput() {
    if (this.breathing) {
      this.breathing = false;
      this.post({ kind: 'replaying', read: this.read, total: this.replayTotal });
      return new Promise((resolve) => setTimeout(resolve, 0));
    }
    this.#flush({ waiting: true });
    return new Promise((resolve) => {
      this.waiting = resolve;
    });
  }

  #wake() {
    const resolve = this.waiting;
    this.waiting = null;
    resolve?.(undefined);
  }

  #write(fd, bytes) {
    if (fd === 1 && this.replaying) {
      // A replay shows only its last screen.
      const clear = this.decoder.decode(bytes).lastIndexOf(GameRunner.CLEAR);
      if (clear >= 0) {
        this.output = [{ fd, bytes: bytes.subarray(clear) }];
        return;
      }
    }
    this.output.push({ fd, bytes });
  }

  // Tells the page what happened since it was last told, unless a replay
  // is still under way (it is told whole, at its end).
  #flush({ replayed = false, waiting = false } = {}) {
    if (this.replaying) return;
    const output = GameRunner.#joined(this.output);
    this.output = [];
    const lines = this.lines;
    this.lines = [];
    // The line still being read, as it stands (an exit has closed it).
    const last = lines.at(-1);
    if (last?.index !== this.line.index) lines.push({ ...this.line, facts: this.facts.snapshot(), done: false });
    this.post(
      { kind: 'progress', output, lines, read: this.read, atEnd: this.atEnd, replayed, cut: replayed && this.cut ? { at: this.cutAt } : null, waiting },
      output.map(({ bytes }) => bytes.buffer),
    );
  }

  // Writes in a row to one stream as one, each with a buffer of its own.
  static #joined(writes) {
    const runs = [];
    for (const { fd, bytes } of writes) {
      const last = runs.at(-1);
      if (last?.fd === fd) last.parts.push(bytes);
      else runs.push({ fd, parts: [bytes] });
    }
    return runs.map(({ fd, parts }) => ({ fd, bytes: joinBytes(parts) }));
  }
}
