// The game as the page plays it: the input the game has read and what it
// has been given, the state its output shows (asking for the ring count,
// waiting for a command, running Auto, ended), and what the player may do
// now (Stop, Undo, Redo). Events go in (the player's lines and controls,
// the worker's reports, a link opened); effects come out, for the page to
// carry out (lines for the worker, a new run, the address, the picture, the
// words, the status, the controls). It touches no page and keeps no global.
//
// The game is a function of its input, so every way back (a link, a
// reload, Undo, Redo, Stop) is a new run of the module that replays input;
// the worker plays a replay without the game's pauses.
//
// A classic script after output.js, words.js and link.js; it defines Session.
/* global OutputReader, describePosition, GameLink, Words */
/* exported Session */

class Session {
  static NEWLINE = 10;
  static STEP = 's'.charCodeAt(0);

  constructor() {
    // Everything this run of the game was given: the replay, then lines.
    this.played = [];
    this.readCount = 0;
    // The state the game's output showed when each line read began:
    // 'count' or 'command', by the line's first byte's offset.
    this.lineStates = new Map();
    this.redoable = [];
    this.state = 'loading';
    this.atEnd = false;
    this.endSent = false;
    this.reader = new OutputReader();
    this.decoder = new TextDecoder('latin1');
    this.board = null;
    this.boardsSincePrompt = 0;
    this.promptDistance = null;
    this.autoFrom = null;
    // The game's standard error since the last prompt (an illegal move's report).
    this.message = '';
    // What the page says of this turn, shown until the next command.
    this.notice = '';
    this.refused = null;
    this.rang = false;
    // The read count when the last prompt was written, and its board.
    this.outputRead = 0;
    this.promptRead = 0;
    this.promptBoard = null;
    // The moves since the position began (a new game, Init, Reset or
    // Level): the player's, the game's (Step and Auto), and the fewest
    // there were; and the same at each prompt, by its read count, for Undo.
    this.moves = { mine: 0, theGame: 0, fewest: 0 };
    this.movesAt = new Map();
    this.address = null;
    this.linked = true;
    this.controls = '';
  }

  // One event; returns the effects, in order. Events: {kind: 'open', input,
  // error} (a new game, or a link's), 'link-opened' {fragment}, 'line'
  // {bytes}, 'end-input', 'interrupt', 'stop', 'undo', 'redo', and the
  // worker's 'progress', 'exit' and 'failed' (runner.js). Effects: 'run'
  // {replay} (end the worker, start one that replays), 'send' {bytes},
  // 'end', 'halt' (end the worker), 'address' {fragment}, 'status' {text},
  // 'clear' (the picture), 'draw' {board}, 'message' {text} (the picture's
  // line), 'words' {text} (the live region), 'bell', 'controls' {state,
  // pegs, stop, undo, redo}, 'ended' {text}.
  handle(event) {
    const effects = [];
    const handlers = {
      open: () => this.#open(event.input ?? new Uint8Array(0), event.error ?? '', effects),
      'link-opened': () => this.#linkOpened(event.fragment, effects),
      line: () => this.#line(event.bytes, effects),
      'end-input': () => this.#endInput(effects),
      interrupt: () => this.#end('The game was stopped.', effects, { halt: true }),
      stop: () => this.#stop(effects),
      undo: () => this.#undo(effects),
      redo: () => this.#redo(effects),
      progress: () => this.#progress(event, effects),
      exit: () => this.#exit(event.status, effects),
      failed: () => this.#end(`The game could not run: ${event.reason}.`, effects),
    };
    handlers[event.kind]?.();
    this.#showControls(effects);
    return effects;
  }

  // A new game, or the game of a link: its input is replayed.
  #open(input, error, effects) {
    this.lineStates.clear();
    this.redoable = [];
    this.board = null;
    this.linked = true;
    this.#run(input, effects);
    effects.push({ kind: 'status', text: error }, { kind: 'clear' }, { kind: 'words', text: '' });
  }

  // An address the page did not write itself: the game it holds.
  #linkOpened(fragment, effects) {
    if (fragment === this.address) return;
    const link = GameLink.read(fragment);
    this.#open(link.input ?? new Uint8Array(0), link.error ?? '', effects);
  }

  #line(bytes, effects) {
    if (this.state === 'ended' || this.endSent || bytes.length === 0) return;
    this.redoable = [];
    this.#say('', effects);
    for (const byte of bytes) this.played.push(byte);
    effects.push({ kind: 'send', bytes });
  }

  // The end of the input takes its place behind the lines before it.
  #endInput(effects) {
    if (this.state === 'ended' || this.endSent) return;
    this.endSent = true;
    effects.push({ kind: 'end' });
  }

  // Auto ends where the picture stands: the input before its key, and the
  // moves drawn since as Steps, on one line.
  #stop(effects) {
    if (this.state !== 'auto') return;
    const moves = Math.max(0, this.autoFrom - this.board.distance);
    const input = this.played.slice(0, this.readCount - 1);
    const lineOpen = input.length > 0 && input.at(-1) !== Session.NEWLINE;
    if (moves > 0 || lineOpen) input.push(...new Array(moves).fill(Session.STEP), Session.NEWLINE);
    this.redoable = [];
    this.#run(input, effects);
  }

  // Takes back the last line the game read, and with a line that answered
  // the ring-count prompt the line before it that asked for another count.
  #undo(effects) {
    const starts = this.#lineStarts();
    if (starts.length === 0) return;
    let from = starts.at(-1);
    const before = starts.at(-2);
    if (this.lineStates.get(from) === 'count' && before !== undefined && this.lineStates.get(before) === 'command') from = before;
    this.redoable.push(this.played.slice(from, this.readCount));
    this.#run(this.played.slice(0, from), effects);
  }

  #redo(effects) {
    const lines = this.redoable.pop();
    if (lines === undefined) return;
    this.#run([...this.played.slice(0, this.readCount), ...lines], effects);
  }

  // A new run of the game that replays `input` (bytes).
  #run(input, effects) {
    // A game brought back from its end no longer says it ended.
    if (this.state === 'ended') effects.push({ kind: 'status', text: '' });
    this.played = Array.from(input);
    // The replay is as good as read: the worker tells otherwise if the
    // game ends inside it.
    this.readCount = this.played.length;
    // What was learnt of the input that stays holds for it still.
    for (const at of this.lineStates.keys()) if (at >= this.played.length) this.lineStates.delete(at);
    for (const at of this.movesAt.keys()) if (at > this.played.length) this.movesAt.delete(at);
    this.promptBoard = null;
    this.promptRead = 0;
    this.rang = false;
    this.state = 'loading';
    this.atEnd = false;
    this.endSent = false;
    this.reader = new OutputReader();
    this.boardsSincePrompt = 0;
    this.message = '';
    effects.push({ kind: 'run', replay: Uint8Array.from(this.played) });
    this.#showAddress(this.played, effects);
  }

  #progress({ output, read, starts, atEnd, replayed }, effects) {
    this.readCount = read;
    this.atEnd ||= atEnd;
    for (const { at, tail } of starts) this.lineStates.set(at, tail.endsWith(OutputReader.COUNT_PROMPT) ? 'count' : 'command');
    for (const part of output) {
      this.outputRead = part.read ?? read;
      const text = this.decoder.decode(part.bytes);
      if (part.fd === 1) {
        for (const shown of this.reader.read(text)) this.#show(shown, replayed, effects);
      } else {
        // The game's report, in the pegs' own numbers where it is a move's.
        this.message += text;
        this.#say(Words.illegalMove(this.message, this.board) ?? this.message.trim(), effects);
      }
    }
    if (this.state !== 'ended') this.#showAddress(this.played.slice(0, this.readCount), effects);
  }

  // What the game's output completed: boards, prompts and bells.
  #show(event, replayed, effects) {
    if (event.kind === 'board') {
      this.board = event;
      this.boardsSincePrompt += 1;
      // Two boards without a prompt between them: Auto is drawing.
      if (this.boardsSincePrompt === 2 && this.state === 'command') {
        this.state = 'auto';
        this.autoFrom = this.promptDistance;
      }
      effects.push({ kind: 'draw', board: event });
    } else if (event.kind === 'prompt') {
      this.#turnEnded(replayed, effects);
      this.state = 'command';
      this.boardsSincePrompt = 0;
      this.promptDistance = this.board?.distance ?? null;
      this.message = '';
    } else if (event.kind === 'count') {
      this.state = 'count';
      this.board = null;
      this.promptBoard = null;
      this.boardsSincePrompt = 0;
      this.message = '';
      effects.push({ kind: 'clear' });
      this.#say(this.refused ? Words.refused(this.refused) : Words.COUNT, effects);
      effects.push({ kind: 'words', text: this.notice });
      this.refused = null;
    } else if (event.kind === 'refused') {
      this.refused = event.reason;
    } else if (event.kind === 'bell' && !replayed) {
      this.rang = true;
    }
  }

  // A turn ends with the prompt for the next: what it did, in words, and
  // the moves counted; the bell once, for the game's bells and for a
  // position solved.
  #turnEnded(replayed, effects) {
    const board = this.board;
    if (!board) return;
    const before = this.promptBoard;
    const turn = this.played.slice(this.promptRead, this.outputRead);
    let solved = false;
    if (before === null) {
      // A new position, or the last of a replay: counted from here unless
      // this very prompt was reached before.
      this.moves = this.movesAt.get(this.outputRead) ?? { mine: 0, theGame: 0, fewest: board.distance };
    } else {
      const moved = Session.#ringsMoved(before, board);
      if (moved === 0 && !this.message) this.#say(Words.NOTHING, effects);
      // Auto moves along the shortest solution, a Step makes its next
      // move; anything else that moves rings (Init, Reset) begins anew.
      const stepped = moved === 1 && board.distance === before.distance - 1;
      if (this.boardsSincePrompt > 1) this.moves.theGame += before.distance - board.distance;
      else if (moved === 1 && Session.#namesTwoPegs(turn)) this.moves.mine += 1;
      else if (stepped) this.moves.theGame += 1;
      else if (moved > 0) this.moves = { mine: 0, theGame: 0, fewest: board.distance };
      solved = board.distance === 0 && before.distance > 0;
    }
    this.movesAt.set(this.outputRead, { ...this.moves });
    if (solved) this.#say(Words.solved(this.moves.mine, this.moves.theGame, this.moves.fewest), effects);
    if ((solved || this.rang) && !replayed) effects.push({ kind: 'bell' });
    this.rang = false;
    effects.push({ kind: 'words', text: describePosition(board, this.notice) });
    this.promptBoard = board;
    this.promptRead = this.outputRead;
  }

  #say(text, effects) {
    if (text === this.notice) return;
    this.notice = text;
    effects.push({ kind: 'message', text });
  }

  // How many rings stand on another peg in `after` than in `before`.
  static #ringsMoved(before, after) {
    const pegOf = (board) => new Map(board.pegs.flatMap((rings, peg) => rings.map((ring) => [ring, peg])));
    const [was, is] = [pegOf(before), pegOf(after)];
    let moved = 0;
    for (const [ring, peg] of is) if (was.get(ring) !== peg) moved += 1;
    return moved;
  }

  // Whether a turn's input named two pegs: the player moved, not Step.
  static #namesTwoPegs(bytes) {
    return bytes.filter((byte) => byte >= 0x31 && byte <= 0x33).length >= 2;
  }

  // The game ended by itself. A game to go on with holds no line that
  // quit: unless the input ran out, the line of the last byte read goes.
  #exit(status, effects) {
    if (this.state === 'ended') return;
    const kept = this.atEnd ? this.readCount : (this.#lineStarts().at(-1) ?? 0);
    this.#showAddress(this.played.slice(0, kept), effects);
    this.#end(Words.ended(this.atEnd ? 'input' : 'quit', status), effects);
  }

  #end(text, effects, { halt = false } = {}) {
    if (this.state === 'ended') return;
    this.state = 'ended';
    if (halt) effects.push({ kind: 'halt' });
    effects.push({ kind: 'ended', text });
  }

  // Where each line the game has read begins.
  #lineStarts() {
    const starts = [];
    for (let at = 0; at < this.readCount; at++) {
      if (at === 0 || this.played[at - 1] === Session.NEWLINE) starts.push(at);
    }
    return starts;
  }

  // The address holds `input` while it fits a link; past that it keeps the
  // last that fitted, and the status says why.
  #showAddress(input, effects) {
    const fragment = input.length === 0 ? '' : GameLink.fragment(Uint8Array.from(input));
    if (fragment === null) {
      if (this.linked) {
        this.linked = false;
        effects.push({
          kind: 'status',
          text: `This game is too long to link (more than ${GameLink.LIMIT} bytes of input): the address keeps an earlier move.`,
        });
      }
      return;
    }
    this.linked = true;
    if (fragment === this.address) return;
    this.address = fragment;
    effects.push({ kind: 'address', fragment });
  }

  #showControls(effects) {
    const controls = {
      state: this.state,
      pegs: this.state === 'command',
      stop: this.state === 'auto',
      undo: this.readCount > 0,
      redo: this.redoable.length > 0,
    };
    const shown = JSON.stringify(controls);
    if (shown === this.controls) return;
    this.controls = shown;
    effects.push({ kind: 'controls', ...controls });
  }
}
