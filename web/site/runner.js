// One run of the game's module, as its worker holds it: the input it is
// given, what it has read of it, and its output, told to the page in a few
// messages rather than one per write (a board is 18 writes).
//
// The game reads one byte at a time, so the count of bytes read says exactly
// where the game stands in its input: the page's address holds what was read
// (up to the line that quit), and a Stop knows the Auto's key. Input the page
// replays (a link, a reload, Undo, Stop) comes first, and while the game
// still reads it or acts on it the clock does not wait and only the output
// since the last screen clear is kept: the replay ends, in one message, when
// the game asks for input past it.
//
// Messages to the page (through `post`):
//   {kind: 'progress', output: [{fd, bytes, read}], read, starts: [{at, tail}],
//    atEnd, replayed, waiting}: the output since the last message (each
//    part with the count of bytes read when it was written), the bytes
//    read in all, where each line read since began (and the end of the
//    standard output just before), whether a read found the end of input,
//    whether this ends a replay, whether the game now waits for input;
//   then {kind: 'exit', status} or {kind: 'failed', reason}.
// A classic script, in the worker after unpack.js and wasi.js; node's tests
// load it too.
// It defines GameRunner.
/* global createWasi, joinBytes */
/* exported GameRunner */

class GameRunner {
  static CLEAR = '\x1b[H\x1b[2J';
  // Enough of the output before a line to hold the prompt it answers.
  static TAIL = 40;
  static END = null;
  static NEWLINE = 10;

  constructor(post) {
    this.post = post;
    this.queue = [];
    this.queueAt = 0;
    this.replayLeft = 0;
    this.replaying = false;
    this.read = 0;
    this.lastByte = GameRunner.NEWLINE;
    this.atEnd = false;
    this.starts = [];
    this.output = [];
    this.tail = '';
    this.waiting = null;
    this.decoder = new TextDecoder('latin1');
  }

  // Input the player has already played: read at once, without pauses.
  replay(bytes) {
    if (bytes.length === 0) return;
    this.queue.push(bytes);
    this.replayLeft += bytes.length;
    this.replaying = true;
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

  // Runs `module` (a WebAssembly.Module) to its end.
  async run(module) {
    const wasi = createWasi({
      readInput: () => this.#readByte(),
      waitForInput: () => this.#waitForInput(),
      writeOutput: (fd, bytes) => this.#write(fd, bytes),
    });
    let instance;
    try {
      instance = await WebAssembly.instantiate(module, { ...wasi.imports, towers: { pace: (count) => this.pace(count) } });
    } catch (error) {
      this.post({ kind: 'failed', reason: `the game could not be loaded (${error})` });
      return;
    }
    try {
      const status = await wasi.start(instance);
      // A replay that the game ends is told whole too.
      const replayed = this.replaying;
      this.replaying = false;
      this.#flush({ replayed });
      this.post({ kind: 'exit', status });
    } catch (error) {
      this.post({ kind: 'failed', reason: `the game stopped with an error (${error})` });
    }
  }

  // The clock asks before each pause of `count` (its length, which the
  // answer does not depend on): 1 to wait, 0 not (during a replay).
  // A pause that waits shows what came before it.
  pace(/* count */) {
    if (this.replaying) return 0;
    this.#flush();
    return 1;
  }

  // The next byte of input, an empty array at its end, or null for none yet.
  #readByte() {
    if (this.replaying && this.replayLeft === 0) {
      this.replaying = false;
      this.#flush({ replayed: true });
    }
    if (this.queue.length === 0) return null;
    const chunk = this.queue[0];
    if (chunk === GameRunner.END) {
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
    if (this.lastByte === GameRunner.NEWLINE) this.starts.push({ at: this.read, tail: this.tail });
    this.read += 1;
    this.lastByte = byte[0];
    return byte;
  }

  #waitForInput() {
    this.#flush({ waiting: true });
    return new Promise((resolve) => {
      this.waiting = resolve;
    });
  }

  #wake() {
    const resolve = this.waiting;
    this.waiting = null;
    resolve?.();
  }

  #write(fd, bytes) {
    if (fd === 1) {
      const text = this.decoder.decode(bytes);
      this.tail = (this.tail + text).slice(-GameRunner.TAIL);
      // A replay shows only its last screen.
      const clear = this.replaying ? text.lastIndexOf(GameRunner.CLEAR) : -1;
      if (clear >= 0) {
        this.output = [{ fd, bytes: bytes.subarray(clear), read: this.read }];
        return;
      }
    }
    this.output.push({ fd, bytes, read: this.read });
  }

  // Tells the page what happened since it was last told, unless a replay
  // is still under way (it is told whole, at its end).
  #flush({ replayed = false, waiting = false } = {}) {
    if (this.replaying) return;
    const output = GameRunner.#joined(this.output);
    this.output = [];
    const starts = this.starts;
    this.starts = [];
    this.post(
      { kind: 'progress', output, read: this.read, starts, atEnd: this.atEnd, replayed, waiting },
      output.map(({ bytes }) => bytes.buffer),
    );
  }

  // Writes in a row to one stream with no read between them as one, each
  // with a buffer of its own.
  static #joined(writes) {
    const runs = [];
    for (const { fd, bytes, read } of writes) {
      const last = runs.at(-1);
      if (last?.fd === fd && last.read === read) last.parts.push(bytes);
      else runs.push({ fd, read, parts: [bytes] });
    }
    return runs.map(({ fd, read, parts }) => ({ fd, bytes: joinBytes(parts), read }));
  }
}
