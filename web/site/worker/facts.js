// What the game has done, kept from its reports (runner.js hears them from
// the module): the position it last showed, what it waits for, an Auto under
// way, the moves since the position began and who made them, and what the
// page may say of the line the game read last. The game is a function of its
// input, so these facts are too: a replay of the same input rebuilds them.
//
// Reports, as the module makes them (in this order within a turn):
// prompt(kind), ringCount(verdict, value), command(kind, from, to),
// moved(from, to, ring), refused(from, to, ring, onto), bell(), board(pegs,
// rings, distance, stepFrom, stepTo), end(how); the numbers are the
// module's own (see NAMES). A board's step is the move Step would make from
// it, found by the game's own solver (-1, -1 once solved): the page's hint.

export class GameFacts {
  // The module's numbers for what it reports.
  static NAMES = {
    prompt: ['count', 'command', 'peg'],
    verdict: ['accepted', 'not a count', 'too few', 'too many'],
    command: ['nothing', 'move', 'step', 'auto', 'init', 'reset', 'level', 'quit'],
    end: ['quit', 'escape', 'input'],
  };

  constructor() {
    this.waiting = null;
    this.board = null;
    this.step = null;
    this.auto = null;
    this.count = null;
    // The count begins again at the next board (a new game, Init, Reset).
    this.newPosition = null;
    this.solved = false;
    this.refusal = null;
    this.turn = null;
    this.ended = null;
    this.beginLine();
  }

  // The game begins to read a new line: what the page says of it starts
  // afresh, but for the ring-count question, which stands until a count is
  // taken (a blank line, or a line not yet ended, leaves the game asking).
  beginLine() {
    if (this.notice?.kind !== 'ask') this.notice = null;
    this.bells = 0;
  }

  // What stands now, as plain data (it is posted to the page).
  snapshot() {
    return structuredClone({
      waiting: this.waiting,
      board: this.board,
      step: this.step,
      auto: this.auto,
      count: this.count,
      solved: this.solved,
      notice: this.notice,
      bells: this.bells,
      ended: this.ended,
    });
  }

  // One report; `read` is how many bytes of input the game had read.
  report(kind, args, read) {
    const { NAMES } = GameFacts;
    switch (kind) {
      case 'prompt':
        return this.#prompt(NAMES.prompt[args[0]]);
      case 'ring_count':
        return this.#ringCount(NAMES.verdict[args[0]], read);
      case 'command':
        return this.#command(NAMES.command[args[0]], read);
      case 'moved':
        return this.#moved();
      case 'refused': {
        const [from, to, ring, onto] = args;
        return this.#refused({ from, to, ring, onto });
      }
      case 'bell':
        this.bells += 1;
        return undefined;
      case 'board':
        return this.#board(GameFacts.pegsOf(args[0], args[1]), args[2], args[3], args[4]);
      case 'end':
        this.ended = NAMES.end[args[0]];
        this.auto = null;
        if (this.notice?.kind === 'ask') this.notice = null;
        return undefined;
      default:
        return undefined;
    }
  }

  // The rings of each peg from the bottom up, from ring r's peg in bits
  // 2(r - 1) and 2(r - 1) + 1 of `packed`.
  static pegsOf(packed, rings) {
    const pegs = [[], [], []];
    for (let ring = rings; ring >= 1; ring--) pegs[(packed >>> (2 * (ring - 1))) & 3].push(ring);
    return pegs;
  }

  #prompt(kind) {
    this.waiting = kind;
    if (kind === 'count') {
      this.board = null;
      this.step = null;
      this.count = null;
      this.turn = null;
      this.#say({ kind: 'ask', refused: this.refusal });
      this.refusal = null;
    } else if (kind === 'command') {
      this.#turnEnded();
    }
  }

  #ringCount(verdict, read) {
    if (verdict === 'accepted') {
      this.newPosition = { fromStart: true, at: read };
      if (this.notice?.kind === 'ask') this.notice = null;
      return;
    }
    // Told at once: the game may read the rest of the line before it asks again.
    this.refusal = verdict === 'too many' ? 'too many' : 'not a count';
    this.#say({ kind: 'ask', refused: this.refusal });
  }

  #command(command, read) {
    // The command is read: the game is at its command again (a move's
    // second peg is no longer awaited) while it carries it out.
    this.waiting = 'command';
    const before = this.board?.distance ?? null;
    this.turn = { command, moved: 0, illegal: false, before, pegs: JSON.stringify(this.board?.pegs) };
    if (command === 'auto') this.auto = { at: read, moves: 0 };
    else if (command === 'init') this.newPosition = { fromStart: true, at: read };
    else if (command === 'reset') this.newPosition = { fromStart: false, at: read };
  }

  #moved() {
    if (!this.turn || !this.count) return;
    this.turn.moved += 1;
    if (this.turn.command === 'move') this.count.mine += 1;
    else this.count.theGame += 1;
    if (this.auto) this.auto.moves += 1;
  }

  #refused(move) {
    if (this.turn) this.turn.illegal = true;
    this.#say({ kind: 'illegal', ...move });
  }

  // `from` and `to`: the move Step would make from this board, -1 for none.
  #board(pegs, distance, from, to) {
    this.board = { pegs, distance };
    this.step = from >= 0 && to >= 0 ? { from, to } : null;
    if (this.newPosition) {
      // `at`, the bytes of input read when the position began, names the
      // puzzle within its game's input.
      this.count = { mine: 0, theGame: 0, fewest: distance, ...this.newPosition };
      this.newPosition = null;
      this.solved = false;
    }
  }

  // A command's turn is over (the next command is asked for): what it did.
  #turnEnded() {
    const turn = this.turn;
    this.turn = null;
    this.auto = null;
    if (!turn || !this.board || !this.count) return;
    const { command, moved, illegal, before } = turn;
    // A position dealt solved (fewest 0) is not solved by moving off and back.
    if (moved > 0 && this.board.distance === 0 && before > 0 && this.count.fewest > 0) {
      this.solved = true;
      this.#say({ kind: 'solved', ...this.count });
    } else if (moved > 0) {
      this.solved = false;
    } else if (!illegal && (['nothing', 'move', 'step', 'auto'].includes(command) || this.#initAsItWas(turn))) {
      // Step or Auto on a solved board, say, leaves the solve standing.
      this.#say(this.solved ? { kind: 'solved', ...this.count } : { kind: 'nothing' });
    }
  }

  // An Init that leaves the board as it was (a fresh board) changed
  // nothing. A Reset always deals, and its deal begins a count of its own,
  // even one that lands where the board stood: it is never "nothing".
  #initAsItWas({ command, pegs }) {
    return command === 'init' && pegs === JSON.stringify(this.board.pegs);
  }

  #say(notice) {
    this.notice = notice;
  }
}
