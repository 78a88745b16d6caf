// The games kept in this browser: the last few played here, newest first,
// each with its id (which names its puzzles in the records), its whole
// input, the address last written for it, how much of its input someone
// else played (a link's, a file's), and its records' clock. The site's
// tabs share them, so each change reads them afresh; a tab names the game
// it plays in storage of its own (a reload keeps it, another tab has its
// own), so that a reload goes on with that game even where its address had
// not caught up with its last move.
import { GameLink } from '../game/link.js';
import { SolveClock } from './clock.js';
import { Records } from './records.js';

/**
 * A game kept here: its id, its whole input, the address last shown for
 * it, the bytes of it someone else played, its records' clock as kept.
 * @typedef {{id: string, input: Uint8Array, shown: string | null, theirs: number, clock: unknown}} KeptGame
 */

export class KeptGames {
  static KEY = 'games';
  // The store of the single game that earlier builds kept.
  static OLD_KEY = 'game';
  static TAB_KEY = 'game';
  // Enough to find again the games of a few tabs and of a link's way back.
  static KEPT = 20;

  // `keeping` and `tab` are Keepings: the site's and the tab's own (either
  // may keep nothing); `now()` the time in ms.
  constructor(keeping, tab, { now = () => Date.now(), newId = KeptGames.newId } = {}) {
    this.keeping = keeping;
    this.tab = tab;
    this.now = now;
    this.newId = newId;
    this.begin({});
  }

  static newId() {
    return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
  }

  // The games kept, newest first, each {id, input, shown, theirs, clock}
  // (input a Uint8Array); `dropped` whether one no longer read as a game
  // (it is gone from the store).
  list() {
    const stored = this.#stored();
    const games = stored.map(KeptGames.#read).filter((game) => game !== null);
    const dropped = games.length < stored.length;
    if (dropped) this.#store(games);
    return { games, dropped };
  }

  // The id of the game this tab played last, or null.
  get tabGame() {
    const id = this.tab.get(KeptGames.TAB_KEY);
    return typeof id === 'string' ? id : null;
  }

  // The game this page plays from now on: a kept one (`game`), or a new
  // game of its own.
  begin({ game = null }) {
    this.id = game?.id ?? this.newId();
    this.clock = new SolveClock(game?.clock, { now: this.now });
  }

  // The game as the session tells it ('game'): `input` (the bytes an
  // address would carry), `theirs`, and `mine`: a game that is not the
  // player's (a link's in which nothing was played yet) is not kept.
  // Empty, it is forgotten: keeping nothing is no game.
  keep({ input, theirs, mine }) {
    if (!mine) return;
    const all = this.list().games;
    const shown = this.#find(all, this.id)?.shown ?? null;
    const games = all.filter((game) => game.id !== this.id);
    if (input.length > 0) {
      games.unshift({ id: this.id, input, shown, theirs, clock: this.clock.toJSON() });
      this.tab.set(KeptGames.TAB_KEY, this.id);
    } else if (this.tabGame === this.id) {
      this.tab.remove(KeptGames.TAB_KEY);
    }
    this.#store(games.slice(0, KeptGames.KEPT));
  }

  // New game: the game this page played is forgotten.
  forget() {
    this.keep({ input: new Uint8Array(0), theirs: 0, mine: true });
  }

  // A solve the session told ('solved'): into the records, timed by the
  // clock, under its puzzle's key; returns what Records.keep() does.
  solved(solve) {
    const ms = this.clock.solved(solve.at);
    this.keepClock();
    return Records.keep(this.keeping, { ...solve, key: Records.puzzleKey(this.id, solve.input, solve.at), ms });
  }

  // The page is hidden or shown again: the clock stands still meanwhile,
  // kept as it stands (a reload or a closed tab hides the page first).
  visible(yes) {
    this.clock.visible(yes);
    if (!yes) this.keepClock();
  }

  // The address now shows `fragment` for this game.
  shown(fragment) {
    this.#update((game) => {
      game.shown = fragment;
    });
  }

  keepClock() {
    this.#update((game) => {
      game.clock = this.clock.toJSON();
    });
  }

  #update(change) {
    const { games } = this.list();
    const game = this.#find(games, this.id);
    if (!game) return;
    change(game);
    this.#store(games);
  }

  #find(games, id) {
    return games.find((game) => game.id === id);
  }

  #stored() {
    const stored = this.keeping.get(KeptGames.KEY);
    if (Array.isArray(stored)) return stored;
    // The one game an earlier build kept, as the first of the list.
    const old = this.keeping.get(KeptGames.OLD_KEY);
    if (old === null) return [];
    this.keeping.remove(KeptGames.OLD_KEY);
    const input = typeof old?.fragment === 'string' && old.fragment.startsWith(GameLink.PREFIX) ? old.fragment.slice(GameLink.PREFIX.length) : null;
    return [{ id: old?.id, input, shown: old?.fragment ?? null, theirs: 0, clock: null }];
  }

  #store(games) {
    this.keeping.set(
      KeptGames.KEY,
      games.map((game) => ({ ...game, input: GameLink.encode(game.input) })),
    );
  }

  // A kept game as the page plays it, or null for one that is none.
  static #read(kept) {
    const input = typeof kept?.input === 'string' ? GameLink.decode(kept.input) : null;
    if (!input || input.length === 0 || typeof kept.id !== 'string') return null;
    const theirs = Number.isInteger(kept.theirs) && kept.theirs >= 0 ? Math.min(kept.theirs, input.length) : input.length;
    const shown = typeof kept.shown === 'string' ? kept.shown : null;
    return { id: kept.id, input, shown, theirs, clock: kept.clock ?? null };
  }
}
