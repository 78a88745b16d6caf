// What the page says, in the pegs' own numbers (1 to 3, as the buttons
// say): the position as the live region says it (each peg's rings from the
// bottom up, then the distance), and a sentence for each thing the game did.

export function describePosition({ pegs, distance }, notice = '') {
  const words = pegs.map((rings, peg) => `Peg ${peg + 1}: ${rings.length > 0 ? rings.join(' ') : 'empty'}.`);
  words.push(`Distance ${distance}.`);
  if (distance === 0 && !notice.startsWith('Solved')) words.push('Solved.');
  const said = words.join(' ');
  return notice ? `${notice} ${said}` : said;
}

export class Words {
  static COUNT = 'How many rings, 1 to 12?';
  static NOTHING = 'Nothing changed.';

  // A ring count the game refused ('not a count' or 'too many').
  static refused(reason) {
    const why = reason === 'too many' ? 'Too many rings: 12 at most.' : 'That is no ring count: type a number from 1 to 12.';
    return `${why} ${Words.COUNT}`;
  }

  // What the game did with the line it read last (facts.js), in words;
  // '' for nothing worth saying.
  // With `newBest`, a solve says it is a record.
  static notice(notice, { newBest = false } = {}) {
    if (!notice) return '';
    if (notice.kind === 'ask') return notice.refused ? Words.refused(notice.refused) : Words.COUNT;
    if (notice.kind === 'illegal') return Words.illegalMove(notice);
    if (notice.kind === 'nothing') return Words.NOTHING;
    if (notice.kind === 'solved') return Words.solved(notice.mine, notice.theGame, notice.fewest) + (newBest ? ' A new best!' : '');
    return '';
  }

  // An illegal move, in the buttons' numbers (the game counts pegs from 0):
  // its first peg empty, or its ring larger than the one it would lie on.
  static illegalMove({ from, to, ring, onto }) {
    if (ring === 0) return `Peg ${from + 1} has no ring.`;
    return `Peg ${from + 1} to Peg ${to + 1}: ring ${ring} cannot lie on ring ${onto}.`;
  }

  // Solved: the player's moves and the game's (Step and Auto), against the
  // fewest from where the position began.
  static solved(mine, theGame, fewest) {
    const moves = (count) => `${count} move${count === 1 ? '' : 's'}`;
    const tail = `; the fewest is ${fewest}.`;
    if (theGame === 0) return `Solved in ${moves(mine)}${tail}`;
    if (mine === 0) return `Solved by Step and Auto in ${moves(theGame)}${tail}`;
    return `Solved in ${moves(mine)} of yours and ${theGame} by Step or Auto${tail}`;
  }

  // How far a long replay has come ({read, total} bytes).
  static replaying({ read, total }) {
    const done = (100 * read) / Math.max(total, 1);
    return `Replaying the game: ${done < 10 ? done.toFixed(1) : Math.floor(done)} % done. Stop ends it where it stands.`;
  }

  // The end of a game: how it came ('quit', 'escape', 'input' or
  // 'interrupt'), with its exit status.
  static ended(how, status) {
    if (status !== 0) return `The game has ended with exit status ${status}.`;
    if (how === 'interrupt') return 'The game was stopped. Undo takes the stop back, New game starts another.';
    if (how === 'input') return 'The game has ended: its input ran out. Undo takes back its last line.';
    return 'The game has ended: you quit. Undo takes the Quit back, New game starts another.';
  }
}
