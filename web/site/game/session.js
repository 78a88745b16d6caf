// The game as the page plays it. Events go in (the player's lines and
// controls, the worker's reports, a link opened); effects come out, for
// the page to carry out in order (view.js and shared/types.js name them).
// It touches no page and keeps no global.
//
// The game is a function of its input, so every way back (a link, a
// reload, Undo, Redo, Stop) is a new run of the module that replays the
// lines of the history (history.js) up to its cursor; the worker plays a
// replay without the game's pauses and tells, for each line, what the
// game's reports said it did (facts.js). The session keeps the runs: which
// one counts, whether its replay has landed, the ways back asked for
// meanwhile, what it rings and tells; what the page shows is made afresh
// from the entry at the cursor (view.js).
import { GameLink } from './link.js';
import { History } from './history.js';
import { changes, stateOf, viewOf } from './view.js';
import { unknownKind } from '../shared/types.js';
import { Words } from './words.js';

/** @typedef {import('../shared/types.js').Effect} Effect */
/** @typedef {import('../shared/types.js').Entry} Entry */
/** @typedef {import('../shared/types.js').Event} Event */
/** @typedef {import('../shared/types.js').Message} Message */
/** @typedef {import('../shared/types.js').Progress} Progress */
/** @typedef {import('../shared/types.js').Run} Run */
/** @typedef {import('../shared/types.js').Solve} Solve */
/** @typedef {(solve: Solve) => {newBest: boolean}} OnSolve */

export class Session {
  /**
   * `words` speak the page's language (words.js); `onSolve` hears of each
   * solve played here once, as it is told, and says whether it is a record
   * (the solve's sentence then says so).
   * @param {{words?: Words, onSolve?: OnSolve}} [options]
   */
  constructor({ words = new Words(), onSolve = () => ({ newBest: false }) } = {}) {
    this.words = words;
    this.onSolve = onSolve;
    this.history = new History();
    this.run = Session.#newRun();
    // Ways back asked for while a replay is under way: done once it lands.
    /** @type {('undo' | 'redo')[]} */
    this.queued = [];
    // The status's sentences of a link that cannot be played and of the
    // page's own, as messages so that they follow the language.
    /** @type {Message | null} */
    this.linkError = null;
    /** @type {Message | null} */
    this.note = null;
    /** @type {string | null} */
    this.address = null;
    // How many bytes at the start of the input someone else played (a
    // link's, a file's): their puzzles make no records here. Whether the
    // game is the player's to keep: resumed, or a line played in it here.
    this.theirs = 0;
    this.mine = false;
    this.kept = { input: new Uint8Array(0), mine: false };
    // The facts a hint was asked at (shown while they stand), and the
    // puzzles, by the input before they began, where one was shown.
    /** @type {import('../shared/types.js').Facts | null} */
    this.hinted = null;
    /** @type {Set<string>} */
    this.hintedPuzzles = new Set();
    /** @type {Partial<import('./view.js').View>} */
    this.shown = {};
  }

  /**
   * One event; returns the effects, in order. An unknown kind throws.
   * @param {Event} event
   * @returns {Effect[]}
   */
  handle(event) {
    /** @type {Effect[]} */
    const effects = [];
    // A board the game shows live may be seen sliding there; a replay's not.
    const live = event.kind === 'progress' && this.run.landed && !event.replayed;
    switch (event.kind) {
      case 'open':
        this.#open(event, effects);
        break;
      case 'line':
        this.#line(event.bytes, effects);
        break;
      case 'hint':
        this.#hint();
        break;
      case 'end-input':
        this.#endInput(effects);
        break;
      case 'interrupt':
        this.#interrupt(effects);
        break;
      case 'stop':
        this.#stop(effects);
        break;
      case 'undo':
      case 'redo':
        this.#wayBack(event.kind, effects);
        break;
      case 'note':
        this.note = { name: event.name, values: event.values };
        break;
      case 'language':
        this.words = event.words;
        break;
      case 'progress':
        this.#progress(event, effects);
        break;
      case 'replaying':
        this.run.progress = { read: event.read, total: event.total };
        break;
      case 'exit':
        this.run.exit = event.status;
        this.run.landed = true;
        // The game ended by itself: what it never read is gone.
        this.history.exit(this.run.last);
        break;
      case 'failed':
        this.run.failed = { name: event.reason, values: { error: event.error } };
        break;
      default:
        unknownKind(/** @type {{kind: string}} */ (event).kind, 'the session');
    }
    this.#show(effects, live);
    return effects;
  }

  // What the controls show now.
  get state() {
    return stateOf({ ended: this.#ended(), run: this.run, facts: this.history.facts });
  }

  /** @returns {Run} */
  static #newRun(landed = false) {
    return { landed, progress: null, last: 0, exit: null, failed: null };
  }

  /**
   * A new game, a resumed one, or the game of a link or a file: its input
   * is replayed.
   * @param {Extract<Event, {kind: 'open'}>} open
   * @param {Effect[]} effects
   */
  #open({ input = new Uint8Array(0), error = null, origin = 'new', theirs }, effects) {
    this.theirs = theirs ?? (origin === 'link' || origin === 'file' ? input.length : 0);
    this.mine = origin === 'resumed';
    this.history = new History(input);
    this.linkError = error;
    this.note = null;
    this.queued = [];
    this.#start(effects);
  }

  /**
   * @param {Uint8Array} bytes
   * @param {Effect[]} effects
   */
  #line(bytes, effects) {
    if (this.#ended() || bytes.length === 0) return;
    // What the player plays here is theirs no longer, from where it goes.
    this.theirs = Math.min(this.theirs, this.history.replay.length);
    this.history.line(bytes);
    this.linkError = null;
    this.note = null;
    this.mine = true;
    effects.push({ kind: 'send', bytes });
  }

  /** @param {Effect[]} effects */
  #endInput(effects) {
    if (this.#ended()) return;
    this.history.end();
    this.note = null;
    effects.push({ kind: 'end' });
  }

  // Ctrl-C: the game ends where it stands, an Auto where the picture stands.
  /** @param {Effect[]} effects */
  #interrupt(effects) {
    if (this.#ended()) return;
    if (this.history.facts?.auto && this.run.landed) this.history.stopAuto();
    this.history.interrupt();
    this.note = null;
    effects.push({ kind: 'halt' });
  }

  // Stop: Auto ends where the picture stands; a long replay ends where it
  // has come to.
  /** @param {Effect[]} effects */
  #stop(effects) {
    if (this.state === 'replaying') {
      effects.push({ kind: 'cut' });
      return;
    }
    if (this.state !== 'auto') return;
    this.history.stopAuto();
    this.#start(effects);
  }

  /**
   * @param {'undo' | 'redo'} kind
   * @param {Effect[]} effects
   */
  #wayBack(kind, effects) {
    if (!this.run.landed && !this.#ended()) {
      this.queued.push(kind);
      return;
    }
    if (this.#moveCursor(kind)) this.#start(effects);
  }

  /** @param {'undo' | 'redo'} kind */
  #moveCursor(kind) {
    this.note = null;
    return this.history.move(kind);
  }

  // A new run of the game that replays the lines up to the cursor. The
  // page goes on showing the cursor's entry, as far as it is known.
  /** @param {Effect[]} effects */
  #start(effects) {
    if (this.history.at.kind === 'interrupt') {
      this.run = Session.#newRun(true);
      effects.push({ kind: 'halt' });
      return;
    }
    const replay = this.history.replay;
    // Without a replay, what the game does is live from its first byte.
    this.run = Session.#newRun(replay.length === 0);
    effects.push({ kind: 'run', replay, end: this.history.at.kind === 'end' });
  }

  /**
   * What the run told: its lines' records, its output, and perhaps that its
   * replay landed. Ways back asked for meanwhile then start another run, and
   * this one's output never reaches the terminal.
   * @param {Progress} progress
   * @param {Effect[]} effects
   */
  #progress({ output, lines, replayed, cut }, effects) {
    const live = this.run.landed;
    /** @type {Effect[]} */
    const rung = [];
    for (const record of lines) {
      const entry = this.history.record(record);
      if (!entry) continue;
      this.run.last = Math.max(this.run.last, record.index);
      if (live) {
        this.#ring(entry, rung);
      } else {
        entry.rung = record.facts.bells;
        entry.solvedRung = record.facts.notice?.kind === 'solved';
      }
    }
    if (replayed) {
      if (cut) this.history.cut(cut.at);
      this.run.landed = true;
      this.run.progress = null;
      const queued = this.queued;
      this.queued = [];
      const moved = queued.map((kind) => this.#moveCursor(kind));
      if (moved.includes(true)) {
        this.#start(effects);
        return;
      }
    }
    for (const { bytes } of output) effects.push({ kind: 'write', bytes });
    effects.push(...rung);
  }

  /**
   * The bell once for the game's bells of a line, and once for a solve,
   * which `onSolve` hears of before the page is shown it.
   * @param {Entry} entry
   * @param {Effect[]} effects
   */
  #ring(entry, effects) {
    const facts = /** @type {import('../shared/types.js').Facts} */ (entry.facts);
    const solved = facts.notice?.kind === 'solved' && facts.board?.distance === 0;
    const rung = facts.bells > entry.rung || (solved && !entry.solvedRung);
    entry.rung = facts.bells;
    if (rung) effects.push({ kind: 'bell' });
    if (solved && !entry.solvedRung && facts.count && facts.board) {
      const { mine, theGame, fewest, fromStart, at } = facts.count;
      const rings = facts.board.pegs.flat().length;
      const input = this.history.replay;
      const hinted = this.hintedPuzzles.has(Session.#puzzleOf(input, at));
      const solve = { rings, mine, theGame, fewest, fromStart, at, input, theirs: this.theirs, hinted };
      entry.newBest = this.onSolve(solve).newBest;
    }
    entry.solvedRung ||= solved;
  }

  // The move Step would make from the board at the cursor, once the game
  // has told of it; nothing goes to the game.
  #hint() {
    const facts = this.#hintable();
    if (!facts?.count) return;
    this.hinted = facts;
    this.hintedPuzzles.add(Session.#puzzleOf(this.history.replay, facts.count.at));
  }

  // The facts a hint would be taken from, or null where none can be: only
  // while the game waits for a command (or its second peg) at a board it
  // has told of, with a move left to make.
  #hintable() {
    const facts = this.history.facts;
    const answered = this.history.at.facts === facts;
    return ['command', 'peg'].includes(this.state) && answered && facts?.step && facts.count ? facts : null;
  }

  /**
   * A puzzle, by the input the game had read when it began: the same key
   * for every line played in it.
   * @param {Uint8Array} input
   * @param {number} at
   */
  static #puzzleOf(input, at) {
    return String.fromCharCode(...input.subarray(0, at));
  }

  // Where the puzzle on the board began in the game's input, or null.
  get puzzle() {
    return this.history.facts?.count?.at ?? null;
  }

  // The game's input as an address holds it, whole: what Save saves.
  get input() {
    return this.history.linked;
  }

  #ended() {
    return this.run.exit !== null || this.run.failed !== null || this.history.at.kind === 'interrupt';
  }

  /**
   * @param {Uint8Array} a
   * @param {Uint8Array} b
   */
  static #same(a, b) {
    return a.length === b.length && a.every((byte, i) => byte === b[i]);
  }

  // Everything the page shows, made afresh; only what changed goes out.
  /**
   * @param {Effect[]} effects
   * @param {boolean} live
   */
  #show(effects, live) {
    const input = this.history.linked;
    const fragment = input.length === 0 ? '' : GameLink.fragment(input);
    if (fragment !== null && fragment !== this.address) {
      this.address = fragment;
      effects.push({ kind: 'address', fragment });
    }
    const kept = this.history.kept;
    if (!Session.#same(kept, this.kept.input) || this.mine !== this.kept.mine) {
      this.kept = { input: kept, mine: this.mine };
      effects.push({ kind: 'game', input: kept, theirs: this.theirs, mine: this.mine });
    }
    const view = viewOf({
      entry: this.history.at,
      facts: this.history.facts,
      state: this.state,
      run: this.run,
      fragment,
      linkError: this.linkError,
      note: this.note,
      canUndo: this.history.canUndo,
      canRedo: this.history.canRedo,
      hasInput: input.length > 0,
      hint: this.hinted !== null && this.hinted === this.#hintable() ? this.hinted.step : null,
      canHint: this.#hintable() !== null,
      words: this.words,
      spoken: this.shown.words ?? '',
    });
    effects.push(...changes(this.shown, view, live));
    this.shown = view;
  }
}
