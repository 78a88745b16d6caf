// Which game the page opens: for an address (a visit, a reload, a link
// opened in an open tab, a way back), a file, or New game. Each gives the
// session's 'open' event and the kept game it goes on with (or null for a
// game of its own): {open: {kind, input, error, origin, theirs}, game}.
//
// An address that a kept game had, or has, is that game, the player's own
// (a reload, even one that came before the address caught up with a
// move; a way back to it); any other is someone else's game, a link, whose
// input stays theirs; a plain visit goes on with the game this tab played,
// else the one played here last. A link or a file that cannot be played
// gives a new game, with the sentence why.
import { GameLink } from '../game/link.js';

/**
 * @typedef {import('./kept-game.js').KeptGame} KeptGame
 * @typedef {{open: Extract<import('../shared/types.js').Event, {kind: 'open'}>, game: KeptGame | null}} Opening
 */

// The most input a file may hold: a game's input replays at about 4,000
// moves a second, so a game this long still opens in a minute or so.
export const FILE_LIMIT = 1024 * 1024;

const EMPTY = new Uint8Array(0);

/**
 * @param {import('../shared/types.js').Origin} origin
 * @param {Uint8Array} input
 * @param {{error?: import('../shared/types.js').Message | null, theirs?: number, game?: KeptGame | null}} [more]
 * @returns {Opening}
 */
const opened = (origin, input, { error = null, theirs = origin === 'link' || origin === 'file' ? input.length : 0, game = null } = {}) => ({
  open: { kind: 'open', input, error, origin, theirs },
  game,
});

/** @param {KeptGame} game */
const resumed = (game) => opened('resumed', game.input, { theirs: game.theirs, game });

/**
 * `kept` is what KeptGames's list() gave, with `tabGame`, the id of the
 * game this tab played.
 * @param {string} hash
 * @param {{games: KeptGame[], dropped: boolean, tabGame: string | null}} kept
 */
export function openingOf(hash, { games, dropped, tabGame }) {
  if (hash.startsWith(GameLink.PREFIX)) {
    const had = (game) => hash === GameLink.fragment(game.input) || hash === game.shown;
    const own = games.find((game) => game.id === tabGame && had(game)) ?? games.find(had);
    if (own) return resumed(own);
    const link = GameLink.read(hash);
    if (link.error) return opened('new', EMPTY, { error: link.error });
    return opened('link', link.input);
  }
  const last = games.find((game) => game.id === tabGame) ?? games[0];
  if (last) return resumed(last);
  return opened('new', EMPTY, { error: dropped ? { name: 'keptUnreadable' } : null });
}

// A file opened (a File, or anything with its size and arrayBuffer()):
// its bytes are someone else's game. One too long is not read at all.
/** @param {{size: number, arrayBuffer: () => Promise<ArrayBuffer>}} file */
export async function openingOfFile(file) {
  if (file.size > FILE_LIMIT) return opened('new', EMPTY, { error: { name: 'fileTooLong', values: { limit: FILE_LIMIT } } });
  return opened('file', new Uint8Array(await file.arrayBuffer()));
}

// New game: a game of its own, nothing kept until it reads a line.
export function newGame() {
  return opened('new', EMPTY);
}
