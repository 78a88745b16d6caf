// The records of this browser, for each ring count played: the puzzles
// solved, and of those the player solved alone from all rings on peg 1 the
// fewest moves, the best time from the first move to the solve, and how
// many took the fewest moves there are.
//
// A puzzle runs from a ring count, Init or Reset to the board solved, and
// its solve counts once, by its key (the game's id and the input that
// led to the puzzle): a reload, Undo, Redo or a replay never counts it
// again. A puzzle that began in input someone else played (a link, a
// file) is theirs and makes no record. Every tab of the site shares the
// records, so each solve reads them afresh before it changes them.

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

  // A solve told by the session (see Records.solve), with `theirs`, the
  // bytes at the start of the game's input that someone else played:
  // counted into the records `keeping` holds; returns what solve() does.
  static keep(keeping, solve) {
    if (solve.at <= solve.theirs) return { counted: false, newBest: false };
    const records = Records.read(keeping);
    const said = records.solve(solve);
    if (said.counted) keeping.set(Records.KEY, records);
    return said;
  }

  // The key of the puzzle that began after the first `at` bytes of
  // `input` in the game `id`: the same puzzle, whatever became of it
  // since, has the same key; another beginning (Undo, then another ring
  // count) another.
  static puzzleKey(id, input, at) {
    // FNV-1a, 32 bits: short, and the id sets games apart anyway.
    let hash = 0x811c9dc5;
    for (const byte of input.subarray(0, at)) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
    return `${id}:${at}:${hash.toString(36)}`;
  }

  // A solve: the puzzle's key, its ring count, the moves made by the
  // player and by the game (Step and Auto), the fewest there were,
  // whether the position began with all rings on peg 1, and the time in
  // ms from the first move (null where it was not timed), and whether a
  // hint was shown in the puzzle (help, as Step is). Returns whether
  // it counted and whether it is a new best (fewer moves, or less time,
  // than every earlier one of its count).
  solve({ key, rings, mine, theGame, fewest, fromStart, ms, hinted = false }) {
    if (this.counted.includes(key)) return { counted: false, newBest: false };
    this.counted = [...this.counted, key].slice(-Records.KEPT_KEYS);
    const row = (this.rings[rings] ??= { solved: 0, own: 0, fewestMoves: null, bestMs: null, perfect: 0 });
    row.solved += 1;
    if (!fromStart || theGame > 0 || hinted) return { counted: true, newBest: false };
    const faster = ms !== null && (row.bestMs === null || ms < row.bestMs);
    const newBest = row.own > 0 && (mine < row.fewestMoves || faster);
    row.own += 1;
    row.fewestMoves = row.fewestMoves === null ? mine : Math.min(row.fewestMoves, mine);
    if (faster) row.bestMs = ms;
    if (mine === fewest) row.perfect += 1;
    return { counted: true, newBest };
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
