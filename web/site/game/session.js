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
import { newId as makeId } from '../shared/ids.js';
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
/** @typedef {import('../shared/types.js').Outcome} Outcome */
/** @typedef {(solve: Solve) => Outcome} OnSolve */

export class Session {
  /**
   * `words` speak the page's language (words.js); `onSolve` hears of each
   * solve played here once, as it is told, and says what the records made
   * of it (the solve's sentence then says so); `newId()` names a puzzle.
   * @param {{words?: Words, onSolve?: OnSolve, newId?: () => string}} [options]
   */
  constructor({ words = new Words(), onSolve = () => ({ newBest: false, reason: null }), newId = makeId } = {}) {
    this.words = words;
    this.onSolve = onSolve;
    this.newId = newId;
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
    // link's, a file's): a puzzle they made moves in sets no best. Whether
    // the game is the player's to keep: a new one, a resumed one, or one a
    // line was played in here.
    this.theirs = 0;
    this.mine = false;
    // What of the history the browser was last asked to keep.
    this.keptAs = '';
    // A line the game was given without its end (a link's, a file's last):
    // it waits in the line as if typed, once the replay has landed.
    this.typed = '';
    // The facts a hint was asked at (shown while they stand).
    /** @type {import('../shared/types.js').Facts | null} */
    this.hinted = null;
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
  #open({ input = new Uint8Array(0), history = null, error = null, origin = 'new', theirs, typed = '' }, effects) {
    this.history = history ? History.restore(history) : new History(input);
    this.theirs = Math.min(theirs ?? (origin === 'link' || origin === 'file' ? input.length : 0), this.history.replayLength);
    // A new game is the player's at once: a reload shows it, not another.
    this.mine = origin === 'resumed' || origin === 'new';
    this.keptAs = origin === 'resumed' ? this.#keptKey() : '';
    this.typed = typed;
    this.hinted = null;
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
    this.theirs = Math.min(this.theirs, this.history.replayLength);
    this.typed = '';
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
    const replay = this.history.replay;
    // A Ctrl-C's end stands where the game stood; one the browser kept
    // learns where that was from a replay of the lines before it.
    if (this.history.at.kind === 'interrupt' && (this.history.at.facts || replay.length === 0)) {
      this.history.settleInterrupt();
      this.run = Session.#newRun(true);
      effects.push({ kind: 'halt' });
      return;
    }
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
  #progress({ output, lines, replayed, cut, waiting }, effects) {
    const live = this.run.landed;
    /** @type {Effect[]} */
    const rung = [];
    for (const record of lines) {
      const entry = this.history.record(record);
      if (!entry) continue;
      this.run.last = Math.max(this.run.last, record.index);
      if (live) {
        this.#played(entry, rung);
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
    // A Ctrl-C the browser kept ends the game again where it stood.
    if (replayed && this.history.at.kind === 'interrupt') {
      this.history.settleInterrupt();
      this.run = Session.#newRun(true);
      effects.push({ kind: 'halt' });
      return;
    }
    // A line given without its end waits in the line once the game asks.
    if (this.typed !== '' && this.run.landed && (replayed || waiting)) {
      effects.push({ kind: 'typed', text: this.typed });
      this.typed = '';
    }
  }

  /**
   * A line the player played here, as the game told of it: its puzzle gets
   * its identity, help had in it (Step, Auto) marks it, and a line played
   * in a puzzle after the one that began it runs the puzzle's clock.
   * @param {Entry} entry
   * @param {Effect[]} effects
   */
  #played(entry, effects) {
    const count = entry.facts?.count;
    if (!count || entry.kind !== 'line') return;
    const puzzle = this.history.puzzleId(count.at, this.newId);
    if (count.theGame > 0) this.history.markHelped(count.at);
    if (puzzle !== null && this.history.puzzleLine(count.at) !== entry) effects.push({ kind: 'played', puzzle });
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
      const puzzle = this.history.puzzleId(at, this.newId);
      if (puzzle !== null) {
        const rings = facts.board.pegs.flat().length;
        const solve = { puzzle, rings, mine, theGame, fewest, fromStart, at, helped: this.history.helped(at), theirs: this.#theirsMoved(at) };
        entry.outcome = this.onSolve(solve);
      }
    }
    entry.solvedRung ||= solved;
  }

  /**
   * Whether someone else (a link, a file) made moves in the puzzle that
   * began at `at`: the last of their lines is in it, after a move.
   * @param {number} at
   */
  #theirsMoved(at) {
    if (this.theirs === 0) return false;
    const count = this.history.puzzleLine(this.theirs)?.facts?.count;
    return count?.at === at && count.mine + count.theGame > 0;
  }

  // The move Step would make from the board at the cursor, once the game
  // has told of it; nothing goes to the game.
  #hint() {
    const facts = this.#hintable();
    if (!facts?.count) return;
    this.hinted = facts;
    this.history.markHelped(facts.count.at);
  }

  // The facts a hint would be taken from, or null where none can be: only
  // while the game waits for a command (or its second peg) at a board it
  // has told of, with a move left to make.
  #hintable() {
    const facts = this.history.facts;
    const answered = this.history.at.facts === facts;
    return ['command', 'peg'].includes(this.state) && answered && facts?.step && facts.count ? facts : null;
  }

  // The game's input as an address holds it, whole: what Save saves.
  get input() {
    return this.history.linked;
  }

  #ended() {
    return this.run.exit !== null || this.run.failed !== null || this.history.at.kind === 'interrupt';
  }

  // What the browser keeps changes with every edit of the history, and
  // during an Auto with every board it draws (a reload keeps those moves).
  #keptKey() {
    return `${this.history.revision}:${this.history.facts?.auto?.moves ?? ''}`;
  }

  // Everything the page shows, made afresh; only what changed goes out.
  /**
   * @param {Effect[]} effects
   * @param {boolean} live
   */
  #show(effects, live) {
    const length = this.history.linkedLength;
    // Past the link's limit no address is made (nor the input joined for one).
    const fragment = length === 0 ? '' : length > GameLink.LIMIT ? null : GameLink.fragment(this.history.linked);
    if (fragment !== null && fragment !== this.address) {
      this.address = fragment;
      effects.push({ kind: 'address', fragment });
    }
    const keptAs = this.#keptKey();
    if (this.mine && keptAs !== this.keptAs) {
      this.keptAs = keptAs;
      effects.push({ kind: 'game', history: this.history.keptForm(), theirs: this.theirs, address: fragment });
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
      hasInput: length > 0,
      hint: this.hinted !== null && this.hinted === this.#hintable() ? this.hinted.step : null,
      canHint: this.#hintable() !== null,
      words: this.words,
      spoken: this.shown.words ?? '',
    });
    effects.push(...changes(this.shown, view, live));
    this.shown = view;
  }
}
