// The records of this browser, for each ring count played: the games
// solved, and of those the player solved alone from all rings on peg 1 the
// fewest moves, the best time from the first move to the solve, and how
// many took the fewest moves there are. A game counts once, by its id: a
// reload, Undo, Redo or a replay never counts it again. Plain data in and
// out (the page keeps it in the browser's storage).

export class Records {
  static VERSION = 1;
  // Games counted, newest last: enough to know a game again.
  static KEPT_IDS = 200;

  // `kept`: what toJSON() gave once, or anything else for none.
  constructor(kept) {
    const valid = kept?.version === Records.VERSION && kept.rings && typeof kept.rings === 'object' && Array.isArray(kept.counted);
    this.rings = valid ? kept.rings : {};
    this.counted = valid ? kept.counted.filter((id) => typeof id === 'string') : [];
  }

  // A solve: the game's id, its ring count, the moves made by the player
  // and by the game (Step and Auto), the fewest there were, whether the
  // position began with all rings on peg 1, and the time in ms from the
  // first move. Returns whether it counted and whether it is a new best
  // (fewer moves or less time than every earlier one of its count).
  solve({ id, rings, mine, theGame, fewest, fromStart, ms }) {
    if (this.counted.includes(id)) return { counted: false, newBest: false };
    this.counted = [...this.counted, id].slice(-Records.KEPT_IDS);
    const row = (this.rings[rings] ??= { solved: 0, own: 0, fewestMoves: null, bestMs: null, perfect: 0 });
    row.solved += 1;
    if (!fromStart || theGame > 0) return { counted: true, newBest: false };
    const newBest = row.own > 0 && (mine < row.fewestMoves || ms < row.bestMs);
    row.own += 1;
    row.fewestMoves = row.fewestMoves === null ? mine : Math.min(row.fewestMoves, mine);
    row.bestMs = row.bestMs === null ? ms : Math.min(row.bestMs, ms);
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
