// The game kept in this browser: a plain visit (the bare address, the
// installed app from its icon, a reload) resumes the last game in which a
// line was played here; the game's id, so that its solve counts once; and
// its clock, from its first line to its solve, which stands still while
// the page is hidden and goes on in a resumed game.
import { GameLink } from '../game/link.js';

export class KeptGame {
  static KEY = 'game';

  // `keeping` is a Keeping; `now()` the time in ms.
  constructor(keeping, { now = () => Date.now() } = {}) {
    this.keeping = keeping;
    this.now = now;
    this.#begin(KeptGame.#newId(), 0);
  }

  static #newId() {
    return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
  }

  #begin(id, ms) {
    this.id = id;
    this.ms = ms;
    this.since = null;
    this.hidden = false;
  }

  // What a plain visit opens: {input} for the kept game, {error} (a
  // message {name}) for one that no longer reads as a game, which is dropped,
  // or null for none. With `fragment` (an address's game), the kept game
  // only if it is that one: a reload goes on with the player's own game.
  resume(fragment = null) {
    const kept = this.keeping.get(KeptGame.KEY);
    if (kept === null || (fragment !== null && kept.fragment !== fragment)) return null;
    const link = typeof kept.fragment === 'string' && kept.fragment.startsWith(GameLink.PREFIX) ? GameLink.read(kept.fragment) : { error: true };
    if (link.error || typeof kept.id !== 'string') {
      this.keeping.remove(KeptGame.KEY);
      return { error: { name: 'keptUnreadable' } };
    }
    this.#begin(kept.id, Number.isFinite(kept.ms) ? kept.ms : 0);
    return { input: link.input };
  }

  // A new game: nothing kept until it reads a line.
  forget() {
    this.keeping.remove(KeptGame.KEY);
    this.#begin(KeptGame.#newId(), 0);
  }

  // A game opened from a link or a file is a game of its own.
  opened() {
    this.#begin(KeptGame.#newId(), 0);
  }

  // The address of a game in which a line was played here.
  keep(fragment) {
    this.keeping.set(KeptGame.KEY, { fragment, id: this.id, ms: this.elapsed() });
  }

  // A line was played: the clock runs from the first.
  played() {
    if (this.since === null && !this.hidden) this.since = this.now();
  }

  // The page is hidden or shown again: the clock stands still meanwhile.
  visible(yes) {
    if (!yes && this.since !== null) {
      this.ms = this.elapsed();
      this.since = null;
      this.hidden = true;
    } else if (yes && this.hidden) {
      this.hidden = false;
      this.since = this.now();
    }
  }

  elapsed() {
    return this.ms + (this.since === null ? 0 : this.now() - this.since);
  }

  // A solve: its time, and the clock starts afresh with the next line.
  solved() {
    const ms = this.elapsed();
    this.ms = 0;
    this.since = null;
    return ms;
  }
}
