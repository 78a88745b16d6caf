// The records of this browser, for each ring count played: the puzzles
// solved, and of those the player solved alone from all rings on peg 1 the
// fewest moves, the best time from the first move to the solve, and how
// many took the fewest moves there are.
//
// A puzzle runs from a ring count, Init or Reset to the board solved, and
// its solve counts once, by the puzzle's identity (which its history
// keeps): a reload, Undo, Redo or a replay never counts it again. A solve
// that was helped (Step, Auto, a hint), that began from a dealt position,
// or in which someone else (a link, a file) made moves, sets no best.
// Every tab of the site shares the records, so each solve reads them
// afresh before it changes them.

export class Records {
  static KEY = 'records';
  static VERSION = 1;
  // Puzzles counted, newest last: enough to know one again.
  static KEPT_KEYS = 200;

  // `kept`: what toJSON() gave once, or anything else for none.
  constructor(kept) {
    const valid = kept?.version === Records.VERSION && kept.rings && typeof kept.rings === 'object' && Array.isArray(kept.counted);
    this.rings = valid ? kept.rings : {};
    this.counted = valid ? kept.counted.filter((key) => typeof key === 'string') : [];
  }

  // The records as `keeping` (a Keeping) holds them now.
  static read(keeping) {
    return new Records(keeping.get(Records.KEY));
  }

  // A solve told by the session (see Records.solve): counted into the
  // records `keeping` holds; returns what solve() does.
  /** @returns {{counted: boolean} & import('../shared/types.js').Outcome} */
  static keep(keeping, solve) {
    const records = Records.read(keeping);
    const said = records.solve(solve);
    if (said.counted) keeping.set(Records.KEY, records);
    return said;
  }

  // Why a solve can set no best, or null where it can.
  /** @returns {import('../shared/types.js').Outcome['reason']} */
  static #noBest({ helped, theGame, theirs, fromStart }) {
    if (theirs) return 'noBestTheirs';
    if (helped || theGame > 0) return 'noBestHelped';
    if (!fromStart) return 'noBestDealt';
    return null;
  }

  // A solve: its puzzle's identity, its ring count, the moves made by the
  // player and by the game (Step and Auto), the fewest there were,
  // whether the position began with all rings on peg 1, the time in ms
  // from the puzzle's first line (null where it was not timed), whether
  // help was had in it (a hint, as Step is) and whether someone else made
  // moves in it. Returns whether it counted, whether it is a new best
  // (fewer moves, or less time, than every earlier one of its count) and
  // the message that says why it could set none.
  /** @returns {{counted: boolean} & import('../shared/types.js').Outcome} */
  solve({ puzzle, rings, mine, theGame, fewest, fromStart, ms, helped = false, theirs = false }) {
    if (this.counted.includes(puzzle)) return { counted: false, newBest: false, reason: 'countedAlready' };
    this.counted = [...this.counted, puzzle].slice(-Records.KEPT_KEYS);
    const row = (this.rings[rings] ??= { solved: 0, own: 0, fewestMoves: null, bestMs: null, perfect: 0 });
    row.solved += 1;
    const reason = Records.#noBest({ helped, theGame, theirs, fromStart });
    if (reason) return { counted: true, newBest: false, reason };
    const faster = ms !== null && (row.bestMs === null || ms < row.bestMs);
    const newBest = row.own > 0 && (mine < row.fewestMoves || faster);
    row.own += 1;
    row.fewestMoves = row.fewestMoves === null ? mine : Math.min(row.fewestMoves, mine);
    if (faster) row.bestMs = ms;
    if (mine === fewest) row.perfect += 1;
    return { counted: true, newBest, reason: null };
  }

  // One row a ring count played, fewest rings first.
  rows() {
    return Object.entries(this.rings)
      .map(([rings, row]) => ({ rings: Number(rings), ...row }))
      .sort((a, b) => a.rings - b.rings);
  }

  toJSON() {
    return { version: Records.VERSION, rings: this.rings, counted: this.counted };
  }
}
