// The history of a game as the page plays it: the lines the game has read
// (or been given), the ends that Ctrl-D and Ctrl-C make, and a cursor.
// Entry 0 is the game's opening; each line keeps what the game asked for
// when it began and the facts once it was done (facts.js), as the worker's
// reports tell them. The edits here are the history's own: a new line, an
// end, Undo, Redo, Stop during Auto, a replay cut short; the runs of the
// game that replay it are session.js's.
import { joinBytes } from '../shared/bytes.js';

/** @typedef {import('../shared/types.js').Entry} Entry */
/** @typedef {import('../shared/types.js').Facts} Facts */
/** @typedef {import('../shared/types.js').LineRecord} LineRecord */

export class History {
  static NEWLINE = 10;
  static STEP = 's'.charCodeAt(0);

  /** @param {Uint8Array} [input] lines the game has read already */
  constructor(input = new Uint8Array(0)) {
    /** @type {Entry[]} */
    this.entries = [History.#entry('opening'), ...History.#lines(input, { read: true })];
    this.cursor = this.entries.length - 1;
  }

  /**
   * @param {Entry['kind']} kind
   * @returns {Entry}
   */
  static #entry(kind, bytes = new Uint8Array(0), { read = false } = {}) {
    return { kind, bytes, read, facts: null, asked: null, rung: 0, solvedRung: false, newBest: false };
  }

  /**
   * The lines of `bytes`, each with its line end (the last may have none).
   * @param {Uint8Array} bytes
   * @param {{read?: boolean}} [options]
   */
  static #lines(bytes, options) {
    const lines = [];
    let start = 0;
    for (let at = 0; at < bytes.length; at++) {
      if (bytes[at] !== History.NEWLINE) continue;
      lines.push(History.#entry('line', bytes.slice(start, at + 1), options));
      start = at + 1;
    }
    if (start < bytes.length) lines.push(History.#entry('line', bytes.slice(start), options));
    return lines;
  }

  /**
   * The game's input that `entries` hold: their lines, one after another.
   * @param {Entry[]} entries
   */
  static #input(entries) {
    return joinBytes(entries.filter((entry) => entry.kind === 'line').map((entry) => entry.bytes));
  }

  /** @returns {Entry} */
  get at() {
    return this.entries[this.cursor];
  }

  get canUndo() {
    return this.cursor > 0;
  }

  get canRedo() {
    return this.cursor < this.entries.length - 1;
  }

  // The game's input up to the cursor: what a new run replays.
  get replay() {
    return History.#input(this.entries.slice(0, this.cursor + 1));
  }

  /**
   * The facts of the entry at the cursor, or of the last before it the game
   * has read.
   * @returns {Facts | null}
   */
  get facts() {
    for (let i = this.cursor; i >= 0; i--) if (this.entries[i].facts) return this.entries[i].facts;
    return null;
  }

  // The last line up to the cursor that the game has read (0 for none), and
  // whether that line quit.
  #lastRead() {
    let last = this.cursor;
    while (last > 0 && !(this.entries[last].kind === 'line' && this.entries[last].read)) last -= 1;
    const ended = this.entries[last].facts?.ended;
    return { last, quit: ended === 'quit' || ended === 'escape' };
  }

  // The input an address holds: the lines up to the cursor that the game
  // has read, but no line that quit.
  get linked() {
    const { last, quit } = this.#lastRead();
    return History.#input(this.entries.slice(1, quit ? last : last + 1));
  }

  // The input the browser keeps of the game: the lines up to the cursor,
  // those sent and not read yet too (a reload a moment after a move keeps
  // it), but no line that quit, nor what came after it.
  get kept() {
    const { last, quit } = this.#lastRead();
    return History.#input(this.entries.slice(1, quit ? last : this.cursor + 1));
  }

  /**
   * A line typed or sent (or several); one sent without its end (Ctrl-D)
   * goes on in the next. What lay past the cursor can no longer be redone.
   * @param {Uint8Array} bytes
   */
  line(bytes) {
    this.#forget();
    const last = this.entries[this.entries.length - 1];
    let rest = bytes;
    if (last.kind === 'line' && last.bytes[last.bytes.length - 1] !== History.NEWLINE) {
      const end = bytes.indexOf(History.NEWLINE);
      const joined = end < 0 ? bytes : bytes.subarray(0, end + 1);
      last.bytes = joinBytes([last.bytes, joined]);
      rest = bytes.subarray(joined.length);
    }
    this.entries.push(...History.#lines(rest));
    this.cursor = this.entries.length - 1;
  }

  // The end of the input (Ctrl-D) takes its place behind the lines before it.
  end() {
    this.#forget();
    this.entries.push(History.#entry('end'));
    this.cursor += 1;
  }

  // Ctrl-C: the game ends where it stands (after stopAuto(), an Auto where
  // its last board drawn stands); Undo takes back only the end.
  interrupt() {
    this.#dropUnread();
    this.#forget();
    const stopped = History.#entry('interrupt');
    stopped.facts = { ...this.facts, auto: null };
    this.entries.push(stopped);
    this.cursor += 1;
  }

  #forget() {
    this.entries.length = this.cursor + 1;
  }

  // Stop: the Auto under way becomes the moves it has drawn, as Steps on
  // one line after the input before its key; that line keeps the facts of
  // the last board drawn, so the page shows it until the replay lands.
  stopAuto() {
    this.#dropUnread();
    const facts = this.facts;
    if (!facts?.auto) return;
    const { at, moves } = facts.auto;
    const index = this.cursor;
    const start = this.#offsetOf(index);
    const line = Array.from(this.entries[index].bytes.subarray(0, at - 1 - start));
    if (moves > 0 || line.length > 0) line.push(...new Array(moves).fill(History.STEP), History.NEWLINE);
    this.entries.length = index;
    const steps = History.#lines(Uint8Array.from(line), { read: true });
    for (const entry of steps) entry.facts = { ...facts, auto: null };
    this.entries.push(...steps);
    this.cursor = this.entries.length - 1;
  }

  // Lines given to the game but not read yet (typed during an Auto) are
  // dropped when play goes back.
  #dropUnread() {
    let last = this.entries.length - 1;
    while (last > 0 && this.entries[last].kind === 'line' && !this.entries[last].read) last -= 1;
    this.entries.length = last + 1;
    this.cursor = Math.min(this.cursor, last);
  }

  /**
   * Undo or Redo: whether it found something to take back or bring back.
   * @param {'undo' | 'redo'} kind
   */
  move(kind) {
    if (kind === 'undo') {
      this.#dropUnread();
      if (this.cursor === 0) return false;
      this.cursor = this.#undoneTo(this.cursor);
    } else {
      if (this.cursor === this.entries.length - 1) return false;
      this.cursor = this.#redoneTo(this.cursor);
    }
    return true;
  }

  // Undo takes back the line at the cursor, and with a line that answered
  // the ring-count prompt the Level line before it.
  /** @param {number} cursor */
  #undoneTo(cursor) {
    const { kind, asked } = this.entries[cursor];
    if (kind === 'line' && asked === 'count' && cursor >= 2 && this.entries[cursor - 1].asked === 'command') return cursor - 2;
    return cursor - 1;
  }

  // Redo brings back what one Undo took.
  /** @param {number} cursor */
  #redoneTo(cursor) {
    const [next, after] = [this.entries[cursor + 1], this.entries[cursor + 2]];
    if (next.kind === 'line' && next.asked === 'command' && after?.kind === 'line' && after.asked === 'count') return cursor + 2;
    return cursor + 1;
  }

  // Where the line of entry `index` begins in the game's input.
  /** @param {number} index */
  #offsetOf(index) {
    let offset = 0;
    for (let i = 1; i < index; i++) offset += this.entries[i].bytes.length;
    return offset;
  }

  /**
   * What the game told of one line: the entry it belongs to, or null for
   * one this history no longer holds.
   * @param {LineRecord} record
   */
  record({ index, facts, asked }) {
    const entry = this.entries[index];
    if (!entry) return null;
    entry.facts = facts;
    entry.asked = asked;
    entry.read = true;
    return entry;
  }

  /**
   * A replay cut short: the game kept `at` bytes of it, then a line end.
   * The lines it kept keep what the game told of them.
   * @param {number} at
   */
  cut(at) {
    const kept = Array.from(History.#input(this.entries).subarray(0, at));
    if (kept.length > 0 && kept[kept.length - 1] !== History.NEWLINE) kept.push(History.NEWLINE);
    const read = this.entries.filter((entry, index) => index > 0 && entry.facts).length;
    /** @type {[Facts | null, Entry['asked']][]} */
    const told = this.entries.slice(0, read + 1).map((entry) => [entry.facts, entry.asked]);
    this.entries = [History.#entry('opening'), ...History.#lines(Uint8Array.from(kept), { read: true })];
    this.entries.forEach((entry, index) => {
      [entry.facts, entry.asked] = told[index] ?? [null, null];
    });
    this.cursor = this.entries.length - 1;
  }

  /**
   * The game ended by itself after entry `last`: what it never read is gone.
   * @param {number} last
   */
  exit(last) {
    this.entries.length = Math.min(this.entries.length, last + 1);
    this.cursor = Math.min(this.cursor, last);
  }
}
