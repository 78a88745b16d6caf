// The records' clock of one game: the time of the puzzle under way, from
// the first line the player plays in it to its solve. It stands still
// while the page is hidden (a reload or a closed tab hides it first) and
// goes on where it stood when the game is resumed, so no reload wins time.

export class SolveClock {
  // `kept`: what toJSON() gave once, or anything else for a clock that has
  // not started; `now()` the time in ms.
  constructor(kept, { now }) {
    this.now = now;
    const valid = kept && Number.isFinite(kept.ms) && kept.ms >= 0 && (kept.puzzle === null || typeof kept.puzzle === 'string');
    this.puzzle = valid ? kept.puzzle : null;
    this.ms = valid ? kept.ms : 0;
    // Running, or running once the page is shown again.
    this.running = valid && kept.running === true;
    this.since = this.running ? this.now() : null;
  }

  // The player played a line in the puzzle `puzzle` (its identity): the
  // clock runs, from zero in a puzzle it has not timed yet.
  played(puzzle) {
    if (puzzle === null) return;
    if (puzzle !== this.puzzle) {
      this.puzzle = puzzle;
      this.ms = 0;
      this.since = null;
      this.running = false;
    }
    if (this.running) return;
    this.running = true;
    this.since = this.now();
  }

  // The page is hidden or shown again: a running clock stands still meanwhile.
  visible(yes) {
    if (!this.running) return;
    if (!yes && this.since !== null) {
      this.ms = this.elapsed();
      this.since = null;
    } else if (yes && this.since === null) {
      this.since = this.now();
    }
  }

  elapsed() {
    return this.ms + (this.since === null ? 0 : this.now() - this.since);
  }

  // The puzzle `puzzle` (its identity) is solved: its time (null if the
  // clock did not time it); the clock waits for the next.
  solved(puzzle) {
    const ms = puzzle === this.puzzle ? this.elapsed() : null;
    this.puzzle = null;
    this.ms = 0;
    this.since = null;
    this.running = false;
    return ms;
  }

  toJSON() {
    return { puzzle: this.puzzle, ms: this.elapsed(), running: this.running };
  }
}
