// The history of a game as the page plays it: the lines the game has read
// (or been given), the ends that Ctrl-D and Ctrl-C make, and a cursor.
// Entry 0 is the game's opening; each line keeps what the game asked for
// when it began and the facts once it was done (facts.js), as the worker's
// reports tell them. The edits here are the history's own: a new line, an
// end, Undo, Redo, Stop during Auto, a replay cut short; the runs of the
// game that replay it are session.js's.
//
// A line that began a puzzle (a ring count, Init, Reset) carries the
// puzzle's identity once the page needs one, and whether help (Step, Auto,
// a hint) was had in it, so that Undo, Redo and a reload keep both. The
// history is also what the browser keeps of a game (keptForm), so every
// edit of what it keeps counts up `revision`.
import { joinBytes } from '../shared/bytes.js';

/** @typedef {import('../shared/types.js').Asked} Asked */
/** @typedef {import('../shared/types.js').Entry} Entry */
/** @typedef {import('../shared/types.js').Facts} Facts */
/** @typedef {import('../shared/types.js').KeptEntry} KeptEntry */
/** @typedef {import('../shared/types.js').KeptHistory} KeptHistory */
/** @typedef {import('../shared/types.js').LineRecord} LineRecord */

export class History {
  static NEWLINE = 10;
  static STEP = 's'.charCodeAt(0);

  /** @param {Uint8Array} [input] lines the game has read already */
  constructor(input = new Uint8Array(0)) {
    /** @type {Entry[]} */
    this.entries = [History.#entry('opening')];
    this.#append(History.#lines(input, { read: true }));
    this.cursor = this.entries.length - 1;
    // Counts every edit of what the browser keeps of the history.
    this.revision = 0;
    /** @type {{revision: number, input: Uint8Array<ArrayBuffer>} | null} */
    this.linkedCache = null;
    // The entries as the browser keeps them, made again from the first
    // that changed since (a move in a long game makes one, not all).
    /** @type {KeptEntry[]} */
    this.keptEntries = [];
    // Those made again: every one from `keptFrom` on, and those `changed`.
    this.keptFrom = 1;
    /** @type {Set<number>} */
    this.keptChanged = new Set();
  }

  /**
   * A history as keptForm() gave it: its lines, ends, puzzles and cursor.
   * The game has read none of them yet in this page: a replay tells.
   * @param {KeptHistory} kept
   */
  static restore({ entries, cursor }) {
    const history = new History();
    history.#append(
      entries.map(({ kind, bytes, puzzle, helped, group, asked }) => ({
        ...History.#entry(kind, bytes),
        puzzle,
        helped,
        group,
        asked,
      })),
    );
    history.cursor = Math.min(Math.max(cursor, 0), history.entries.length - 1);
    return history;
  }

  /**
   * @param {Entry['kind']} kind
   * @param {Uint8Array} [bytes]
   * @returns {Entry}
   */
  static #entry(kind, bytes = new Uint8Array(0), { read = false } = {}) {
    return { kind, bytes, start: 0, read, facts: null, asked: null, rung: 0, solvedRung: false, outcome: null, puzzle: null, helped: false, group: null };
  }

  /**
   * The lines of `bytes`, each with its line end (the last may have none).
   * @param {Uint8Array} bytes
   * @param {{read?: boolean}} [options]
   */
  static #lines(bytes, options) {
    const lines = [];
    let start = 0;
    for (let end = bytes.indexOf(History.NEWLINE); end >= 0; end = bytes.indexOf(History.NEWLINE, start)) {
      lines.push(History.#entry('line', bytes.slice(start, end + 1), options));
      start = end + 1;
    }
    if (start < bytes.length) lines.push(History.#entry('line', bytes.slice(start), options));
    return lines;
  }

  // Entries after the last, each told where its bytes begin in the input.
  /** @param {Entry[]} added */
  #append(added) {
    this.keptFrom = Math.min(this.keptFrom, this.entries.length);
    this.#edited();
    for (const entry of added) {
      const last = this.entries[this.entries.length - 1];
      entry.start = last.start + last.bytes.length;
      this.entries.push(entry);
    }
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

  // How many bytes of input the lines up to the cursor hold.
  get replayLength() {
    const at = this.at;
    return at.start + at.bytes.length;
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

  // How many bytes of input the address holds (see linked), without
  // joining them: a long game's are many.
  get linkedLength() {
    const { last, quit } = this.#lastRead();
    const end = this.entries[quit ? last - 1 : last];
    return end.start + end.bytes.length;
  }

  // The input an address holds: the lines up to the cursor that the game
  // has read, but no line that quit. Made again only after an edit or a
  // record, since a long game's input is long.
  get linked() {
    if (this.linkedCache?.revision !== this.revision) {
      const { last, quit } = this.#lastRead();
      this.linkedCache = { revision: this.revision, input: History.#input(this.entries.slice(1, quit ? last : last + 1)) };
    }
    return this.linkedCache.input;
  }

  #edited() {
    this.revision += 1;
  }

  // What the browser keeps of entry `index` changed.
  /** @param {number} index */
  #changed(index) {
    this.keptChanged.add(index);
    this.#edited();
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
      this.#changed(this.entries.length - 1);
    }
    this.#append(History.#lines(rest));
    this.cursor = this.entries.length - 1;
    this.#edited();
  }

  // The end of the input (Ctrl-D) takes its place behind the lines before it.
  end() {
    this.#forget();
    this.#append([{ ...History.#entry('end'), group: true }]);
    this.cursor += 1;
    this.#edited();
  }

  // Ctrl-C: the game ends where it stands (after stopAuto(), an Auto where
  // its last board drawn stands); Undo takes back only the end.
  interrupt() {
    this.#dropUnread();
    this.#forget();
    const stopped = { ...History.#entry('interrupt'), group: true };
    stopped.facts = this.facts && { ...this.facts, auto: null };
    this.#append([stopped]);
    this.cursor += 1;
    this.#edited();
  }

  // A Ctrl-C kept by the browser knows no facts until the lines before it
  // are replayed: then it has theirs.
  settleInterrupt() {
    const at = this.at;
    if (at.kind !== 'interrupt' || at.facts) return;
    const before = this.entries.slice(0, this.cursor).findLast((entry) => entry.facts);
    at.facts = before?.facts ? { ...before.facts, auto: null } : null;
  }

  #forget() {
    if (this.entries.length > this.cursor + 1) this.#edited();
    this.entries.length = this.cursor + 1;
  }

  // Stop: the Auto under way becomes the moves it has drawn, as Steps on
  // one line after the input before its key; that line keeps the facts of
  // the last board drawn, so the page shows it until the replay lands.
  stopAuto() {
    this.#dropUnread();
    const stopped = this.#stopped();
    if (!stopped) return;
    this.entries.length = this.cursor;
    this.#append(stopped);
    this.cursor = this.entries.length - 1;
    this.#edited();
  }

  // The entries an Auto under way at the cursor becomes when it stops, in
  // place of the cursor's, or null where none is under way.
  #stopped() {
    const facts = this.facts;
    if (!facts?.auto) return null;
    const { at, moves } = facts.auto;
    const entry = this.at;
    const line = Array.from(entry.bytes.subarray(0, at - 1 - entry.start));
    if (moves > 0 || line.length > 0) line.push(...new Array(moves).fill(History.STEP), History.NEWLINE);
    const steps = History.#lines(Uint8Array.from(line), { read: true });
    for (const step of steps) Object.assign(step, { facts: { ...facts, auto: null }, asked: entry.asked, group: entry.group });
    if (steps[0]) Object.assign(steps[0], { puzzle: entry.puzzle, helped: entry.helped });
    return steps;
  }

  // Lines given to the game but not read yet (typed during an Auto) are
  // dropped when play goes back.
  #dropUnread() {
    let last = this.entries.length - 1;
    while (last > 0 && this.entries[last].kind === 'line' && !this.entries[last].read) last -= 1;
    if (last < this.entries.length - 1) this.#edited();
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
    this.#edited();
    return true;
  }

  // Where the step of Undo that holds entry `index` begins: a line that
  // changed what the player sees, with the lines after it that did not.
  /** @param {number} index */
  #stepStart(index) {
    let start = index;
    while (start > 1 && this.entries[start].group === false) start -= 1;
    return start;
  }

  // Undo takes back the step at the cursor, and with a step that answered
  // the ring-count prompt the Level before it (and any count it refused).
  /** @param {number} cursor */
  #undoneTo(cursor) {
    const start = this.#stepStart(cursor);
    const { kind, asked } = this.entries[start];
    let to = start - 1;
    if (kind === 'line' && asked === 'count' && start >= 2) {
      const level = this.#stepStart(start - 1);
      if (this.entries[level].asked === 'command') to = level - 1;
    }
    // Lines that changed nothing since the opening go with the first step.
    return to > 0 && this.#stepStart(to) === 1 && this.entries[1].group === false ? 0 : to;
  }

  // Where the step that begins at entry `index` ends.
  /** @param {number} index */
  #stepEnd(index) {
    let end = index;
    while (end + 1 < this.entries.length && this.entries[end + 1].group === false) end += 1;
    return end;
  }

  // Redo brings back what one Undo took.
  /** @param {number} cursor */
  #redoneTo(cursor) {
    // The lines that changed nothing before the step's own go with it.
    let first = cursor + 1;
    while (first < this.entries.length - 1 && this.entries[first].group === false) first += 1;
    const end = this.#stepEnd(first);
    const [next, after] = [this.entries[first], this.entries[end + 1]];
    if (next.kind === 'line' && next.asked === 'command' && after?.kind === 'line' && after.asked === 'count') return this.#stepEnd(end + 1);
    return end;
  }

  /**
   * What the game told of one line: the entry it belongs to, or null for
   * one this history no longer holds.
   * @param {LineRecord} record
   */
  record({ index, facts, asked }) {
    const entry = this.entries[index];
    if (!entry) return null;
    const known = [entry.read, entry.facts?.ended];
    entry.facts = facts;
    entry.read = true;
    if (entry.asked !== asked) {
      entry.asked = asked;
      this.#changed(index);
    }
    if (index > 0) this.#group(index);
    if (entry.read !== known[0] || facts.ended !== known[1]) this.#edited();
    return entry;
  }

  /**
   * @param {number} index
   * @param {boolean} group
   */
  #setGroup(index, group) {
    if (this.entries[index].group === group) return;
    this.entries[index].group = group;
    this.#changed(index);
  }

  // Whether the line at `index` begins a step of Undo: it changed the
  // board (or left it for the ring-count prompt, or ended the game), or it
  // is an end. A move whose second peg came on a later line is one step
  // from the line that began it.
  /** @param {number} index */
  #group(index) {
    const entry = this.entries[index];
    if (entry.kind !== 'line') return;
    const before = this.entries[index - 1].facts;
    const changed = History.#look(entry.facts) !== History.#look(before);
    if (!changed || entry.asked !== 'peg') {
      this.#setGroup(index, changed);
      return;
    }
    let first = index;
    while (first > 1 && this.entries[first].asked === 'peg') first -= 1;
    for (let i = first + 1; i <= index; i++) this.#setGroup(i, false);
    this.#setGroup(first, true);
  }

  /** @param {Facts | null} facts */
  static #look(facts) {
    if (!facts) return '';
    return JSON.stringify([facts.board?.pegs ?? null, facts.waiting === 'count', facts.ended]);
  }

  /**
   * The line that began the puzzle whose position the game set up after
   * reading `at` bytes of input, or null.
   * @param {number} at
   */
  puzzleLine(at) {
    const index = this.#puzzleIndex(at);
    return index === null ? null : this.entries[index];
  }

  /** @param {number} at */
  #puzzleIndex(at) {
    let [low, high] = [1, this.entries.length - 1];
    let found = null;
    while (low <= high) {
      const middle = (low + high) >> 1;
      if (this.entries[middle].start < at) {
        found = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    while (found !== null && found > 0 && this.entries[found].kind !== 'line') found -= 1;
    return found || null;
  }

  /**
   * The identity of the puzzle that began at `at`, given one by `newId()`
   * the first time it is asked for.
   * @param {number} at
   * @param {() => string} newId
   */
  puzzleId(at, newId) {
    const index = this.#puzzleIndex(at);
    if (index === null) return null;
    const line = this.entries[index];
    if (!line.puzzle) {
      line.puzzle = newId();
      this.#changed(index);
    }
    return line.puzzle;
  }

  /**
   * Help was had in the puzzle that began at `at`: it takes no best.
   * @param {number} at
   */
  markHelped(at) {
    const index = this.#puzzleIndex(at);
    if (index === null || this.entries[index].helped) return;
    this.entries[index].helped = true;
    this.#changed(index);
  }

  /** @param {number} at */
  helped(at) {
    return this.puzzleLine(at)?.helped ?? false;
  }

  /**
   * What the browser keeps of the history: every entry (those past the
   * cursor too, for Redo) and the cursor; an Auto under way as Stop would
   * leave it, so that a reload shows the board last drawn.
   * @returns {KeptHistory}
   */
  // The entries it gives are the history's own list, good until its next
  // edit: a move in a long game copies none of them.
  keptForm() {
    const kept = this.keptEntries;
    kept.length = Math.min(kept.length, this.entries.length - 1);
    for (const index of this.keptChanged) if (index <= kept.length) kept[index - 1] = History.#kept(this.entries[index]);
    for (let index = Math.min(this.keptFrom, kept.length + 1); index < this.entries.length; index++) kept[index - 1] = History.#kept(this.entries[index]);
    this.keptFrom = this.entries.length;
    this.keptChanged.clear();
    const stopped = this.#stopped();
    if (!stopped) return { entries: kept, cursor: this.cursor };
    return { entries: [...kept.slice(0, this.cursor - 1), ...stopped.map(History.#kept)], cursor: this.cursor - 1 + stopped.length };
  }

  /**
   * @param {Entry} entry
   * @returns {KeptEntry}
   */
  static #kept({ kind, bytes, puzzle, helped, group, asked }) {
    return { kind, bytes, puzzle, helped, group, asked };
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
    const told = this.entries.slice(0, read + 1);
    const opening = this.entries[0];
    this.entries = [opening];
    this.#append(History.#lines(Uint8Array.from(kept), { read: true }));
    this.entries.forEach((entry, index) => {
      const { facts = null, asked = null, group = null, puzzle = null, helped = false } = told[index] ?? {};
      Object.assign(entry, { facts, asked, group, puzzle, helped });
    });
    this.cursor = this.entries.length - 1;
    this.keptFrom = 1;
  }

  /**
   * The game ended by itself after entry `last`: what it never read is gone.
   * @param {number} last
   */
  exit(last) {
    if (this.entries.length > last + 1) this.#edited();
    this.entries.length = Math.min(this.entries.length, last + 1);
    this.cursor = Math.min(this.cursor, last);
  }
}
