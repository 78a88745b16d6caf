// Which game the page opens: for an address (a visit, a reload, a link
// opened in an open tab, a way back), a file, or New game. Each gives the
// session's 'open' event and the kept game it goes on with (or null for a
// game of its own): {open: {kind, input, history, error, origin, theirs,
// typed}, game}.
//
// A reload shows what the tab showed: the tab's game, an empty new one
// included, where the address is the one the tab last showed for it (or
// the one it was about to show), or bare. An address that a kept game had
// or has is that game, the player's own (a second tab's, a way back);
// any other is someone else's game, a link, whose input stays theirs; a
// plain visit opens the game the player touched last, a new game
// included. A link or a file that cannot be played gives a new game, with
// the sentence why; half a line at its end waits in the line as typed.
import { GameLink } from '../game/link.js';

/**
 * @typedef {import('./kept-game.js').KeptGame} KeptGame
 * @typedef {import('./kept-game.js').ReadGame} ReadGame
 * @typedef {Extract<import('../shared/types.js').Event, {kind: 'open'}>} Open
 * @typedef {{open: Open, game: ReadGame | null}} Opening
 * @typedef {{games: KeptGame[], dropped: boolean, tabGame: string | null, read: (id: string) => ReadGame | null}} Kept
 */

// The most input a file may hold: a game's input replays at about 4,000
// moves a second, so a game this long still opens in a minute or so.
export const FILE_LIMIT = 1024 * 1024;

const EMPTY = new Uint8Array(0);
const NEWLINE = 10;

/**
 * @param {import('../shared/types.js').Origin} origin
 * @param {Uint8Array} input
 * @param {{error?: import('../shared/types.js').Message | null, game?: ReadGame | null}} [more]
 * @returns {Opening}
 */
function opened(origin, input, { error = null, game = null } = {}) {
  if (game) return { open: { kind: 'open', input: EMPTY, history: game.history, error, origin, theirs: game.theirs, typed: '' }, game };
  // Someone else's lines are whole lines; what follows the last line end
  // was never sent, so it waits in the line as the player would have left it.
  const whole = input.lastIndexOf(NEWLINE) + 1;
  const typed = new TextDecoder().decode(input.subarray(whole));
  const lines = input.subarray(0, whole);
  const theirs = origin === 'link' || origin === 'file' ? lines.length : 0;
  return { open: { kind: 'open', input: lines, history: null, error, origin, theirs, typed }, game: null };
}

/**
 * A kept game, read whole; one that no longer reads as a game gives a new
 * game and the sentence why.
 * @param {Kept} kept
 * @param {KeptGame} game
 */
function resumed(kept, game) {
  const whole = kept.read(game.id);
  return whole ? opened('resumed', EMPTY, { game: whole }) : opened('new', EMPTY, { error: { name: 'keptUnreadable' } });
}

/**
 * `kept` is what KeptGames's list() gave, with `tabGame`, the id of the
 * game this tab played, and `read`, which reads a kept game whole.
 * @param {string} hash
 * @param {Kept} kept
 */
export function openingOf(hash, kept) {
  const { games, dropped, tabGame } = kept;
  const linked = hash.startsWith(GameLink.PREFIX);
  /** @param {KeptGame} game */
  const had = (game) => hash === game.address || hash === game.shown;
  const tab = games.find((game) => game.id === tabGame);
  if (tab && (!linked || had(tab))) return resumed(kept, tab);
  // The tab's game is not kept (dropped since, or not landed yet where a
  // browser stores a moment late): a bare address is then a new game, never
  // another tab's.
  if (tabGame && !tab && !linked) return opened('new', EMPTY);
  if (linked) {
    // A game whose input the address is comes before one that showed it
    // last (a new game whose address had not caught up yet).
    const own = games.find((game) => hash === game.address) ?? games.find(had);
    if (own) return resumed(kept, own);
    const link = GameLink.read(hash);
    if (link.error) return opened('new', EMPTY, { error: link.error });
    return opened('link', link.input);
  }
  const last = games.reduce((/** @type {KeptGame | null} */ latest, game) => (latest && latest.touched >= game.touched ? latest : game), null);
  if (last) return resumed(kept, last);
  return opened('new', EMPTY, { error: dropped ? { name: 'keptUnreadable' } : null });
}

/**
 * A file opened (a File, or anything with its size and arrayBuffer()):
 * its bytes are someone else's game. One too long is not read at all; an
 * empty one opens nothing, and says so (null and the sentence).
 * @param {{size: number, arrayBuffer: () => Promise<ArrayBuffer>}} file
 * @returns {Promise<Opening | {note: import('../shared/types.js').Message}>}
 */
export async function openingOfFile(file) {
  if (file.size === 0) return { note: { name: 'fileEmpty' } };
  if (file.size > FILE_LIMIT) return opened('new', EMPTY, { error: { name: 'fileTooLong', values: { limit: FILE_LIMIT } } });
  return opened('file', new Uint8Array(await file.arrayBuffer()));
}

// New game: a game of its own, kept at once, so that a reload or the
// next plain visit shows it; the games before it stay kept.
export function newGame() {
  return opened('new', EMPTY);
}
