// The games kept in this browser: the last few played here, each the
// history a tab played (its lines, its cursor, the lines ahead for Redo,
// its puzzles' identities and marks), how much of its input someone else
// played (a link's, a file's), the address last shown for it and its
// records' clock. The site's tabs share them; a tab names the game it plays
// in storage of its own, so that a reload shows what the tab showed.
//
// Each game is kept under keys of its own: a head, and its entries in
// chunks, so that a move writes the head and the last chunk, not a long
// game whole. The list of games is bounded, the oldest dropped. Two tabs
// that play on in one game fork it: each head counts its writes, and a tab
// that finds another's write since its own goes on in a game of its own.
import { GameLink } from '../game/link.js';
import { History } from '../game/history.js';
import { newId as makeId } from '../shared/ids.js';
import { SolveClock } from './clock.js';
import { Records } from './records.js';

/** @typedef {import('./storage.js').Keeping} Keeping */
/** @typedef {import('../shared/types.js').KeptEntry} KeptEntry */
/** @typedef {import('../shared/types.js').KeptHistory} KeptHistory */

/**
 * A game in the list: its id, when it was last played, the address last
 * shown for it and the one its input makes now (null past a link's limit).
 * @typedef {{id: string, touched: number, shown: string | null, address: string | null}} KeptGame
 */

/**
 * A game read whole, to play on.
 * @typedef {KeptGame & {history: KeptHistory, theirs: number, clock: unknown, rev: number}} ReadGame
 */

export class KeptGames {
  static INDEX = 'games';
  static VERSION = 2;
  // The single game of the first builds, and the list of whole games of
  // the builds after them: read once, then kept the new way.
  static OLD_KEY = 'game';
  static TAB_KEY = 'game';
  // Enough to find again the games of a few tabs and of a link's way back.
  static KEPT = 20;
  // A chunk closes once its lines hold this many bytes, or entries.
  static CHUNK_BYTES = 16 * 1024;
  static CHUNK_ENTRIES = 512;

  /**
   * `keeping` and `tab` are Keepings: the site's and the tab's own (either
   * may keep nothing); `now()` the time in ms, `newId()` a new game's id.
   * @param {Keeping} keeping
   * @param {Keeping} tab
   * @param {{now?: () => number, newId?: () => string}} [options]
   */
  constructor(keeping, tab, { now = () => Date.now(), newId = makeId } = {}) {
    this.keeping = keeping;
    this.tab = tab;
    this.now = now;
    this.newId = newId;
    // Whether a refusal of the browser's was told already: it is told once.
    this.told = false;
    this.begin({});
  }

  /** @param {string} id */
  static #head(id) {
    return `game:${id}`;
  }

  /**
   * @param {string} id
   * @param {number} index
   */
  static #chunk(id, index) {
    return `game:${id}:${index}`;
  }

  /**
   * The games kept, last played first, and `dropped`: whether one no longer
   * read as a game (it is gone from the list).
   * @returns {{games: KeptGame[], dropped: boolean}}
   */
  list() {
    const { index, dropped: old } = this.#index();
    const games = [];
    for (const { id, touched } of index) {
      const head = this.#readHead(id);
      if (head) games.push({ id, touched, shown: head.shown, address: head.address });
    }
    const dropped = old || games.length < index.length;
    if (games.length < index.length) this.#storeIndex(games);
    return { games, dropped };
  }

  // The id of the game this tab played last, or null.
  get tabGame() {
    const id = this.tab.get(KeptGames.TAB_KEY);
    return typeof id === 'string' ? id : null;
  }

  /**
   * The game `id` whole, or null where it no longer reads as one.
   * @param {string} id
   * @returns {ReadGame | null}
   */
  read(id) {
    // The list first: it moves in the games of earlier builds.
    const touched = this.#index().index.find((game) => game.id === id)?.touched ?? 0;
    const head = this.#readHead(id);
    if (!head) return null;
    /** @type {KeptEntry[]} */
    const entries = [];
    for (let index = 0; index < head.chunks; index++) {
      const chunk = KeptGames.#readChunk(this.keeping.get(KeptGames.#chunk(id, index)));
      if (!chunk) return null;
      entries.push(...chunk);
    }
    const cursor = Math.min(head.cursor, entries.length);
    const length = entries.slice(0, cursor).reduce((sum, entry) => sum + entry.bytes.length, 0);
    return {
      id,
      touched,
      shown: head.shown,
      address: head.address,
      history: { entries, cursor },
      theirs: Math.min(head.theirs, length),
      clock: head.clock,
      rev: head.rev,
    };
  }

  /**
   * The game this page plays from now on: a kept one (`game`), or a new
   * game of its own; `shown` the address the page opened it at.
   * @param {{game?: ReadGame | null, shown?: string | null}} opened
   */
  begin({ game = null, shown = null }) {
    this.id = game?.id ?? this.newId();
    this.rev = game?.rev ?? 0;
    this.shownAt = game?.shown ?? shown;
    this.clock = new SolveClock(game?.clock, { now: this.now });
    // The entries of each chunk as last written (unknown for a kept game:
    // its first change writes every chunk again).
    /** @type {KeptEntry[][]} */
    this.written = [];
  }

  /**
   * The game as the session tells it ('game'): written where it changed.
   * Returns the browser's refusal the first time it refuses, else null.
   * @param {{history: KeptHistory, theirs: number, address: string | null}} game
   */
  keep({ history, theirs, address }) {
    const head = this.#readHead(this.id);
    // Another tab wrote this game since this one did: this tab plays on
    // in a game of its own, which begins as a copy.
    if (head && head.rev !== this.rev) this.#fork(head);
    const chunks = KeptGames.#chunks(history.entries);
    const writes = [];
    chunks.forEach((chunk, index) => {
      const before = this.written[index];
      if (before?.length === chunk.length && before.every((entry, i) => entry === chunk[i])) return;
      writes.push([KeptGames.#chunk(this.id, index), chunk.map(KeptGames.#writeEntry)]);
    });
    this.rev += 1;
    const newHead = {
      version: KeptGames.VERSION,
      rev: this.rev,
      cursor: history.cursor,
      chunks: chunks.length,
      theirs,
      shown: this.shownAt,
      address,
      clock: this.clock.toJSON(),
    };
    writes.push([KeptGames.#head(this.id), newHead]);
    const refused = this.#write(writes);
    if (refused !== null) {
      this.written = [];
      return this.#tell(refused);
    }
    for (let index = chunks.length; index < (head?.chunks ?? this.written.length); index++) this.keeping.remove(KeptGames.#chunk(this.id, index));
    this.written = chunks;
    this.#touch();
    return null;
  }

  /**
   * @param {{shown: string | null}} head
   */
  #fork({ shown }) {
    this.id = this.newId();
    this.rev = 0;
    this.shownAt = shown;
    this.written = [];
  }

  // Every write, the head last (so a head never names a chunk not there);
  // a full storage first makes room by dropping the oldest other games.
  /**
   * @param {[string, unknown][]} writes
   * @returns {string | null} the refusal, or null
   */
  #write(writes) {
    for (;;) {
      if (writes.every(([key, value]) => this.keeping.set(key, value))) return null;
      if (!this.#dropOldest()) return this.keeping.refused ?? 'refused';
    }
  }

  /** @param {string} refused */
  #tell(refused) {
    if (this.told) return null;
    this.told = true;
    return refused;
  }

  // This game is the one played last, and this tab's.
  #touch() {
    const { index } = this.#index();
    const others = index.filter((game) => game.id !== this.id);
    const games = [{ id: this.id, touched: this.now() }, ...others];
    for (const { id } of games.slice(KeptGames.KEPT)) this.#remove(id);
    this.#storeIndex(games.slice(0, KeptGames.KEPT));
    this.tab.set(KeptGames.TAB_KEY, this.id);
  }

  // Drops the game played longest ago but this one: whether there was one.
  #dropOldest() {
    const { index } = this.#index();
    const oldest = index.filter((game) => game.id !== this.id).at(-1);
    if (!oldest) return false;
    this.#remove(oldest.id);
    this.#storeIndex(index.filter((game) => game !== oldest));
    return true;
  }

  /** @param {string} id */
  #remove(id) {
    const chunks = this.#readHead(id)?.chunks ?? 0;
    for (let index = 0; index < chunks; index++) this.keeping.remove(KeptGames.#chunk(id, index));
    this.keeping.remove(KeptGames.#head(id));
  }

  /**
   * A solve the session told ('solved'): into the records, timed by the
   * clock; returns what Records.keep() does.
   * @param {import('../shared/types.js').Solve} solve
   */
  solved(solve) {
    const ms = this.clock.solved(solve.puzzle);
    this.keepClock();
    return Records.keep(this.keeping, { ...solve, ms });
  }

  /**
   * The player played a line in the puzzle `puzzle`: its clock runs.
   * @param {string} puzzle
   */
  played(puzzle) {
    this.clock.played(puzzle);
  }

  /**
   * The page is hidden or shown again: the clock stands still meanwhile,
   * kept as it stands (a reload or a closed tab hides the page first).
   * @param {boolean} yes
   */
  visible(yes) {
    this.clock.visible(yes);
    if (!yes) this.keepClock();
  }

  /**
   * The address now shows `fragment` for this game.
   * @param {string} fragment
   */
  shown(fragment) {
    this.shownAt = fragment;
    this.#update((head) => {
      head.shown = fragment;
    });
  }

  keepClock() {
    this.#update((head) => {
      head.clock = this.clock.toJSON();
    });
  }

  // A change to this game's head that is no move: another tab's write
  // still comes first (a head it wrote since is not this tab's to change).
  /** @param {(head: Record<string, unknown>) => void} change */
  #update(change) {
    const head = this.keeping.get(KeptGames.#head(this.id));
    if (!this.#readHead(this.id) || head.rev !== this.rev) return;
    change(head);
    this.keeping.set(KeptGames.#head(this.id), head);
  }

  /**
   * The head of game `id`, or null for none that reads as one.
   * @param {string} id
   */
  #readHead(id) {
    const head = this.keeping.get(KeptGames.#head(id));
    const whole = (/** @type {unknown} */ n) => Number.isInteger(n) && /** @type {number} */ (n) >= 0;
    if (head?.version !== KeptGames.VERSION || !whole(head.rev) || !whole(head.cursor) || !whole(head.chunks) || !whole(head.theirs)) return null;
    const text = (/** @type {unknown} */ value) => (typeof value === 'string' ? value : null);
    return { rev: head.rev, cursor: head.cursor, chunks: head.chunks, theirs: head.theirs, shown: text(head.shown), address: text(head.address), clock: head.clock ?? null };
  }

  // The list as kept, with the games of earlier builds moved in.
  /** @returns {{index: {id: string, touched: number}[], dropped: boolean}} */
  #index() {
    const stored = this.keeping.get(KeptGames.INDEX);
    if (Array.isArray(stored) && stored.every((game) => typeof game?.input !== 'string')) {
      const index = stored.filter((game) => typeof game?.id === 'string' && Number.isFinite(game.touched));
      return { index, dropped: index.length < stored.length };
    }
    return this.#moveIn(Array.isArray(stored) ? stored : []);
  }

  // The whole games of earlier builds (a list, or one game alone), each
  // kept the new way; one that no longer reads as a game is dropped.
  /** @param {any[]} stored */
  #moveIn(stored) {
    const old = this.keeping.get(KeptGames.OLD_KEY);
    if (old !== null) {
      const fragment = typeof old?.fragment === 'string' ? old.fragment : '';
      stored.push({ id: old?.id, input: fragment.startsWith(GameLink.PREFIX) ? fragment.slice(GameLink.PREFIX.length) : null, shown: fragment, theirs: 0 });
      this.keeping.remove(KeptGames.OLD_KEY);
    }
    const index = [];
    stored.forEach((game, order) => {
      const input = typeof game?.input === 'string' ? GameLink.decode(game.input) : null;
      if (!input || input.length === 0 || typeof game.id !== 'string') return;
      const history = new History(input).keptForm();
      const theirs = Number.isInteger(game.theirs) && game.theirs >= 0 ? Math.min(game.theirs, input.length) : input.length;
      const chunks = KeptGames.#chunks(history.entries);
      chunks.forEach((chunk, at) => this.keeping.set(KeptGames.#chunk(game.id, at), chunk.map(KeptGames.#writeEntry)));
      const shown = typeof game.shown === 'string' ? game.shown : null;
      const head = { version: KeptGames.VERSION, rev: 0, cursor: history.cursor, chunks: chunks.length, theirs, shown, address: GameLink.fragment(input), clock: game.clock ?? null };
      this.keeping.set(KeptGames.#head(game.id), head);
      index.push({ id: game.id, touched: -order });
    });
    if (stored.length > 0 || index.length > 0) this.#storeIndex(index);
    return { index, dropped: index.length < stored.length };
  }

  /** @param {{id: string, touched: number}[]} games */
  #storeIndex(games) {
    this.keeping.set(
      KeptGames.INDEX,
      games.map(({ id, touched }) => ({ id, touched })),
    );
  }

  /**
   * The entries in chunks: each closes after the entry that fills it, so a
   * change leaves the chunks before the entry it changed as they were.
   * @param {KeptEntry[]} entries
   */
  static #chunks(entries) {
    /** @type {KeptEntry[][]} */
    const chunks = [];
    let [chunk, bytes] = [/** @type {KeptEntry[]} */ ([]), 0];
    for (const entry of entries) {
      chunk.push(entry);
      bytes += entry.bytes.length;
      if (bytes >= KeptGames.CHUNK_BYTES || chunk.length >= KeptGames.CHUNK_ENTRIES) {
        chunks.push(chunk);
        [chunk, bytes] = [[], 0];
      }
    }
    if (chunk.length > 0) chunks.push(chunk);
    return chunks;
  }

  // An entry as kept: [its kind, whether it begins a step of Undo, what the
  // game asked, whether help was had in its puzzle, as letters; its bytes;
  // its puzzle's identity, if it has one].
  static #KINDS = { line: 'l', end: 'e', interrupt: 'i' };
  static #ASKED = { count: 'c', command: 'm', peg: 'p' };

  /** @param {KeptEntry} entry */
  static #writeEntry({ kind, bytes, puzzle, helped, group, asked }) {
    const flags = `${KeptGames.#KINDS[kind]}${group === null ? '?' : group ? 'y' : 'n'}${asked ? KeptGames.#ASKED[asked] : '-'}${helped ? 'h' : '-'}`;
    return puzzle ? [flags, GameLink.encode(bytes), puzzle] : [flags, GameLink.encode(bytes)];
  }

  /**
   * A chunk as kept, or null where it no longer reads as one.
   * @param {unknown} kept
   * @returns {KeptEntry[] | null}
   */
  static #readChunk(kept) {
    if (!Array.isArray(kept)) return null;
    const entries = kept.map(KeptGames.#readEntry);
    return entries.every((entry) => entry !== null) ? /** @type {KeptEntry[]} */ (entries) : null;
  }

  /**
   * @param {unknown} kept
   * @returns {KeptEntry | null}
   */
  static #readEntry(kept) {
    if (!Array.isArray(kept) || typeof kept[0] !== 'string' || typeof kept[1] !== 'string') return null;
    const match = /^([lei])([yn?])([cmp-])([h-])$/.exec(kept[0]);
    const bytes = GameLink.decode(kept[1]);
    if (!match || !bytes || (kept[2] !== undefined && typeof kept[2] !== 'string')) return null;
    const kinds = /** @type {const} */ ({ l: 'line', e: 'end', i: 'interrupt' });
    const asked = /** @type {const} */ ({ c: 'count', m: 'command', p: 'peg', '-': null });
    const [, kind, group, ask, helped] = /** @type {[string, 'l' | 'e' | 'i', string, 'c' | 'm' | 'p' | '-', string]} */ (/** @type {unknown} */ (match));
    return {
      kind: kinds[kind],
      bytes,
      puzzle: kept[2] ?? null,
      helped: helped === 'h',
      group: group === '?' ? null : group === 'y',
      asked: asked[ask],
    };
  }
}
