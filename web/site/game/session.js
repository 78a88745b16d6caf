// The game as the page plays it: one history of the lines the game has read
// (or been given), with a cursor, and what the page shows of the line at
// the cursor. Events go in (the player's lines and controls, the worker's
// reports, a link opened); effects come out, for the page to carry out
// (lines for the worker, a new run, the address, the picture, the words,
// the status, the controls). It touches no page and keeps no global.
//
// The game is a function of its input, so every way back (a link, a
// reload, Undo, Redo, Stop) is a new run of the module that replays the
// lines up to the cursor; the worker plays a replay without the game's
// pauses and tells, for each line, what the game's reports said it did
// (facts.js). Entry 0 of the history is the game's opening; then come its
// lines, each with what the game asked for when it began, and the ends
// that Ctrl-D and Ctrl-C make. Everything shown is made afresh from the
// entry at the cursor, so no way back leaves anything behind.
import { GameLink } from './link.js';
import { joinBytes } from '../shared/bytes.js';
import { Words } from './words.js';

export class Session {
  static NEWLINE = 10;
  static STEP = 's'.charCodeAt(0);

  // `words` speak the page's language (words.js).
  constructor({ words = new Words() } = {}) {
    this.words = words;
    this.entries = [Session.#entry('opening')];
    this.cursor = 0;
    // The run of the game: whether its replay has landed, how far a long
    // one has come, how it ended; and what it was given past the replay.
    this.run = Session.#newRun();
    // Ways back asked for while a replay is under way: done once it lands.
    this.queued = [];
    // The status's sentences of a link that cannot be played and of the
    // page's own, as messages ({name, values}) so that they follow the language.
    this.linkError = null;
    this.note = null;
    this.address = null;
    // Where the game came from ('new', 'resumed', 'link' or 'file'), and
    // whether a line has been played in it here since.
    this.origin = 'new';
    this.played = false;
    // The facts a hint was asked at (shown while they stand), and the
    // positions, by the input before they began, where one was shown.
    this.hinted = null;
    this.hintedPositions = new Set();
    this.shown = {};
  }

  // One event; returns the effects, in order. Events: {kind: 'open', input,
  // error, origin} (a new game, a resumed one, or a link's or a file's;
  // `error` a message {name, values}),
  // 'link-opened' {fragment}, 'new-best' (the solve just told is a record), 'line'
  // {bytes}, 'end-input', 'interrupt', 'stop', 'undo', 'redo', 'note' {name,
  // values} (a status of the page's own, until the next line), 'language'
  // {words} (the page speaks another language now), 'hint' (the move Step
  // would make, shown, nothing sent), and the worker's
  // 'progress', 'replaying', 'exit' and 'failed' (runner.js). Effects: 'run'
  // {replay, end} (end the worker, start one that replays, then ends the
  // input if `end`), 'send' {bytes}, 'end', 'cut' (cut the replay short),
  // 'halt' (end the worker), 'address' {fragment}, 'status' {text}, 'clear'
  // (the picture), 'draw' {board, slide} (`slide`: a board the game
  // showed live, whose move may be seen travelling), 'hint' {move} (pegs
  // {from, to} to mark, or null), 'message' {text} (the picture's line),
  // 'words' {text} (the live region), 'bell', 'solved' {rings, mine,
  // theGame, fewest, fromStart, origin, hinted} (a solve played here, told
  // once; `hinted` when a hint was shown in its position),
  // 'controls' {state, pegs, commands, hint, send, stop, undo, redo}, 'ended';
  // 'address' carries `played`: whether a line was played in this game here.
  handle(event) {
    const effects = [];
    const live = event.kind === 'progress' && this.run.landed && !event.replayed;
    const handlers = {
      open: () => this.#open(event.input ?? new Uint8Array(0), event.error ?? '', event.origin ?? 'new', effects),
      'link-opened': () => this.#linkOpened(event.fragment, effects),
      'new-best': () => {
        this.entries[this.cursor].newBest = true;
      },
      line: () => this.#line(event.bytes, effects),
      hint: () => this.#hint(),
      'end-input': () => this.#endInput(effects),
      interrupt: () => this.#interrupt(effects),
      stop: () => this.#stop(effects),
      undo: () => this.#wayBack('undo', effects),
      redo: () => this.#wayBack('redo', effects),
      note: () => {
        this.note = { name: event.name, values: event.values };
      },
      language: () => {
        this.words = event.words;
      },
      progress: () => this.#progress(event, effects),
      replaying: () => {
        this.run.progress = { read: event.read, total: event.total };
      },
      exit: () => this.#exit(event.status),
      failed: () => {
        this.run.failed = { name: event.reason, values: { error: event.error } };
      },
    };
    handlers[event.kind]?.();
    this.#show(effects, { live });
    return effects;
  }

  // What the page shows now, made from the entry at the cursor.
  get state() {
    if (this.#ended()) return 'ended';
    if (this.run.progress) return 'replaying';
    // While a replay is under way, the entry it lands on as far as it is known.
    const facts = this.#facts();
    if (!facts) return 'loading';
    if (facts.auto) return 'auto';
    return facts.waiting ?? 'loading';
  }

  // What a run has done so far: whether its replay has landed, how far a
  // long one has come, the last entry it has told of, and how it ended.
  static #newRun(landed = false) {
    return { landed, progress: null, last: 0, exit: null, failed: null };
  }

  static #entry(kind, bytes = new Uint8Array(0), { read = false } = {}) {
    return { kind, bytes, read, facts: null, asked: null, rung: 0 };
  }

  // The lines of `bytes`, each with its line end (the last may have none).
  static #lines(bytes, options) {
    const lines = [];
    let start = 0;
    for (let at = 0; at < bytes.length; at++) {
      if (bytes[at] !== Session.NEWLINE) continue;
      lines.push(Session.#entry('line', bytes.slice(start, at + 1), options));
      start = at + 1;
    }
    if (start < bytes.length) lines.push(Session.#entry('line', bytes.slice(start), options));
    return lines;
  }

  // The game's input that `entries` hold: their lines, one after another.
  static #input(entries) {
    return joinBytes(entries.filter((entry) => entry.kind === 'line').map((entry) => entry.bytes));
  }

  // A new game, or the game of a link: its input is replayed.
  #open(input, error, origin, effects) {
    this.origin = origin;
    this.played = false;
    this.entries = [Session.#entry('opening'), ...Session.#lines(input, { read: true })];
    this.cursor = this.entries.length - 1;
    this.linkError = error;
    this.note = null;
    this.queued = [];
    this.#start(effects);
  }

  // An address the page did not write itself: the game it holds.
  #linkOpened(fragment, effects) {
    if (fragment === this.address) return;
    const link = GameLink.read(fragment);
    this.#open(link.input ?? new Uint8Array(0), link.error ?? null, 'link', effects);
  }

  #line(bytes, effects) {
    if (this.#ended() || bytes.length === 0) return;
    this.#forget();
    this.linkError = null;
    const last = this.entries.at(-1);
    let rest = bytes;
    // A line sent without its end (Ctrl-D) goes on in the next.
    if (last.kind === 'line' && last.bytes.at(-1) !== Session.NEWLINE) {
      const end = bytes.indexOf(Session.NEWLINE);
      const joined = end < 0 ? bytes : bytes.subarray(0, end + 1);
      last.bytes = joinBytes([last.bytes, joined]);
      rest = bytes.subarray(joined.length);
    }
    this.entries.push(...Session.#lines(rest));
    this.cursor = this.entries.length - 1;
    this.played = true;
    effects.push({ kind: 'send', bytes });
  }

  // Drops what lies past the cursor (it can no longer be redone) and the
  // page's own status.
  #forget() {
    this.entries.length = this.cursor + 1;
    this.note = null;
  }

  // The end of the input takes its place behind the lines before it.
  #endInput(effects) {
    if (this.#ended()) return;
    this.#forget();
    this.entries.push(Session.#entry('end'));
    this.cursor += 1;
    effects.push({ kind: 'end' });
  }

  // Ctrl-C: the game ends where it stands (an Auto where the picture
  // stands); Undo takes back only the end.
  #interrupt(effects) {
    if (this.#ended()) return;
    if (this.#facts()?.auto && this.run.landed) this.#stopAuto();
    this.#dropUnread();
    this.#forget();
    const stopped = Session.#entry('interrupt');
    stopped.facts = { ...this.#facts(), auto: null };
    this.entries.push(stopped);
    this.cursor += 1;
    effects.push({ kind: 'halt' });
  }

  // Stop: Auto ends where the picture stands; a long replay ends where it
  // has come to.
  #stop(effects) {
    if (this.state === 'replaying') {
      effects.push({ kind: 'cut' });
      return;
    }
    if (this.state !== 'auto') return;
    this.#stopAuto();
    this.#start(effects);
  }

  // The Auto under way becomes the moves it has drawn, as Steps on one
  // line after the input before its key.
  #stopAuto() {
    this.#dropUnread();
    const { at, moves } = this.#facts().auto;
    const index = this.cursor;
    const start = this.#offsetOf(index);
    const line = Array.from(this.entries[index].bytes.subarray(0, at - 1 - start));
    if (moves > 0 || line.length > 0) line.push(...new Array(moves).fill(Session.STEP), Session.NEWLINE);
    this.entries.length = index;
    this.entries.push(...Session.#lines(Uint8Array.from(line), { read: true }));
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

  #wayBack(kind, effects) {
    if (!this.run.landed && !this.#ended()) {
      this.queued.push(kind);
      return;
    }
    if (this.#moveCursor(kind)) this.#start(effects);
  }

  // Whether Undo or Redo found something to take back or bring back.
  #moveCursor(kind) {
    this.note = '';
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
  #undoneTo(cursor) {
    const { kind, asked } = this.entries[cursor];
    if (kind === 'line' && asked === 'count' && cursor >= 2 && this.entries[cursor - 1].asked === 'command') return cursor - 2;
    return cursor - 1;
  }

  // Redo brings back what one Undo took.
  #redoneTo(cursor) {
    const [next, after] = [this.entries[cursor + 1], this.entries[cursor + 2]];
    if (next.kind === 'line' && next.asked === 'command' && after?.kind === 'line' && after.asked === 'count') return cursor + 2;
    return cursor + 1;
  }

  // A new run of the game that replays the lines up to the cursor. The
  // page goes on showing the cursor's entry, as far as it is known.
  #start(effects) {
    const at = this.entries[this.cursor];
    if (at.kind === 'interrupt') {
      this.run = Session.#newRun(true);
      effects.push({ kind: 'halt' });
      return;
    }
    const replay = Session.#input(this.entries.slice(0, this.cursor + 1));
    // Without a replay, what the game does is live from its first byte.
    this.run = Session.#newRun(replay.length === 0);
    effects.push({ kind: 'run', replay, end: at.kind === 'end' });
  }

  // Where the line of entry `index` begins in the game's input.
  #offsetOf(index) {
    let offset = 0;
    for (let i = 1; i < index; i++) offset += this.entries[i].bytes.length;
    return offset;
  }

  // The move Step would make from the board at the cursor, once the game
  // has told of it; nothing goes to the game.
  #hint() {
    const facts = this.#hintable();
    if (!facts) return;
    this.hinted = facts;
    this.hintedPositions.add(this.#positionKey(facts.count));
  }

  // The facts a hint would be taken from, or null where none can be: only
  // while the game waits for a command (or its second peg) at a board it
  // has told of, with a move left to make.
  #hintable() {
    const facts = this.#facts();
    const answered = this.entries[this.cursor].facts === facts;
    return ['command', 'peg'].includes(this.state) && answered && facts?.step && facts.count ? facts : null;
  }

  // A position, by the input the game had read when it began (a count,
  // Init or Reset): the same key for every line played in it.
  #positionKey(count) {
    return String.fromCharCode(...Session.#input(this.entries).subarray(0, count.at));
  }

  #progress({ lines, replayed, cut }, effects) {
    const live = this.run.landed;
    for (const record of lines) {
      const entry = this.entries[record.index];
      if (!entry) continue;
      entry.facts = record.facts;
      entry.asked = record.asked;
      entry.read = true;
      this.run.last = Math.max(this.run.last, record.index);
      if (live) {
        this.#ring(entry, effects);
      } else {
        entry.rung = record.facts.bells;
        entry.solvedRung = record.facts.notice?.kind === 'solved';
      }
    }
    if (!replayed) return;
    if (cut) this.#cutAt(cut.at);
    this.run.landed = true;
    this.run.progress = null;
    const queued = this.queued;
    this.queued = [];
    const moved = queued.map((kind) => this.#moveCursor(kind));
    if (moved.includes(true)) this.#start(effects);
  }

  // The bell once for the game's bells of a line, and once for a solve.
  #ring(entry, effects) {
    const solved = entry.facts.notice?.kind === 'solved' && entry.facts.board?.distance === 0;
    const rung = entry.facts.bells > entry.rung || (solved && !entry.solvedRung);
    entry.rung = entry.facts.bells;
    if (rung) effects.push({ kind: 'bell' });
    if (solved && !entry.solvedRung) {
      const { count } = entry.facts;
      const { mine, theGame, fewest, fromStart } = count;
      const rings = entry.facts.board.pegs.flat().length;
      const hinted = this.hintedPositions.has(this.#positionKey(count));
      effects.push({ kind: 'solved', rings, mine, theGame, fewest, fromStart, origin: this.origin, hinted });
    }
    entry.solvedRung ||= solved;
  }

  // A replay cut short: the game kept `at` bytes of it, then a line end.
  #cutAt(at) {
    const kept = Array.from(Session.#input(this.entries).subarray(0, at));
    if (kept.length > 0 && kept.at(-1) !== Session.NEWLINE) kept.push(Session.NEWLINE);
    const read = this.entries.filter((entry, index) => index > 0 && entry.facts).length;
    const facts = this.entries.slice(0, read + 1).map((entry) => [entry.facts, entry.asked]);
    this.entries = [Session.#entry('opening'), ...Session.#lines(Uint8Array.from(kept), { read: true })];
    this.entries.forEach((entry, index) => {
      [entry.facts, entry.asked] = facts[index] ?? [null, null];
    });
    this.cursor = this.entries.length - 1;
  }

  // The game ended by itself: what it never read is gone.
  #exit(status) {
    this.run.exit = status;
    this.run.landed = true;
    this.entries.length = Math.min(this.entries.length, this.run.last + 1);
    this.cursor = Math.min(this.cursor, this.run.last);
  }

  #ended() {
    const entry = this.entries[this.cursor];
    return this.run.exit !== null || this.run.failed !== null || entry.kind === 'interrupt';
  }

  // The facts of the entry at the cursor, or of the last before it the game
  // has read.
  #facts() {
    for (let i = this.cursor; i >= 0; i--) if (this.entries[i].facts) return this.entries[i].facts;
    return null;
  }

  // The input an address holds: the lines up to the cursor that the game
  // has read, but no line that quit.
  #linked() {
    let last = this.cursor;
    while (last > 0 && !(this.entries[last].kind === 'line' && this.entries[last].read)) last -= 1;
    const quit = this.entries[last].facts?.ended;
    if (quit === 'quit' || quit === 'escape') last -= 1;
    return Session.#input(this.entries.slice(1, last + 1));
  }

  // Everything the page shows, made afresh; only what changed goes out.
  #show(effects, { live = false } = {}) {
    const facts = this.#facts();
    const entry = this.entries[this.cursor];
    const state = this.state;
    const input = this.#linked();
    const fragment = input.length === 0 ? '' : GameLink.fragment(input);
    if (fragment !== null && fragment !== this.address) {
      this.address = fragment;
      effects.push({ kind: 'address', fragment, played: this.played });
    }
    // A line sent and not yet read has nothing to say yet.
    const words = this.words;
    const notice = entry.facts === facts ? words.notice(facts?.notice, { newBest: entry.newBest }) : '';
    const said = (message) => (message ? words.say(message.name, message.values) : '');
    const hint = this.hinted !== null && this.hinted === this.#hintable() ? this.hinted.step : null;
    const status = words.language.sentences([
      said(this.linkError),
      fragment === null ? words.say('tooLongToLink', { limit: GameLink.LIMIT }) : '',
      this.run.progress ? words.replaying(this.run.progress) : '',
      this.#endText(),
      said(this.note),
    ]);
    const view = {
      board: facts?.board ?? null,
      hint,
      message: hint ? words.hint(hint) : notice,
      status,
      controls: {
        state,
        pegs: state === 'command',
        commands: state === 'command' || state === 'auto' || state === 'peg',
        hint: this.#hintable() !== null,
        send: state !== 'ended',
        stop: state === 'auto' || state === 'replaying',
        undo: this.cursor > 0,
        redo: this.cursor < this.entries.length - 1,
      },
    };
    // The live region speaks once a turn is over, not at every board of an
    // Auto; a hint, as it is shown.
    if (hint) {
      view.words = view.message;
    } else if (facts && !facts.auto && entry.facts === facts) {
      view.words = facts.board && facts.waiting !== 'count' ? words.describePosition(facts.board, notice, facts.notice?.kind === 'solved') : notice;
    } else {
      view.words = this.shown.words ?? '';
    }
    this.#emit(view, effects, live);
  }

  #endText() {
    if (this.run.failed !== null) return this.words.say(this.run.failed.name, this.run.failed.values);
    if (this.entries[this.cursor].kind === 'interrupt') return this.words.ended('interrupt', 0);
    if (this.run.exit === null) return '';
    return this.words.ended(this.#facts()?.ended ?? 'input', this.run.exit);
  }

  #emit(view, effects, live) {
    const shown = this.shown;
    const same = (key) => JSON.stringify(shown[key]) === JSON.stringify(view[key]);
    if (!same('board')) effects.push(view.board ? { kind: 'draw', board: view.board, slide: live } : { kind: 'clear' });
    if (!same('hint')) effects.push({ kind: 'hint', move: view.hint });
    if (!same('message')) effects.push({ kind: 'message', text: view.message });
    if (!same('words')) effects.push({ kind: 'words', text: view.words });
    if (!same('status')) effects.push({ kind: 'status', text: view.status });
    if (!same('controls')) effects.push({ kind: 'controls', ...view.controls });
    if (view.controls.state === 'ended' && shown.controls?.state !== 'ended') effects.push({ kind: 'ended' });
    this.shown = view;
  }
}
