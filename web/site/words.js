// What the page says, in the pegs' own numbers (1 to 3, as the buttons
// say): the position as the live region says it (each peg's rings from the
// bottom up, then the distance), and a sentence for each state of the game.
// A classic script, like output.js; it defines describePosition and Words.
/* exported describePosition, Words */

function describePosition({ pegs, distance }, notice = '') {
  const words = pegs.map((rings, peg) => `Peg ${peg + 1}: ${rings.length > 0 ? rings.join(' ') : 'empty'}.`);
  words.push(`Distance ${distance}.`);
  if (distance === 0 && !notice.startsWith('Solved')) words.push('Solved.');
  const said = words.join(' ');
  return notice ? `${notice} ${said}` : said;
}

class Words {
  static COUNT = 'How many rings, 1 to 12?';
  static NOTHING = 'Nothing changed.';

  // A ring count the game refused ('not a count' or 'too many').
  static refused(reason) {
    const why = reason === 'too many' ? 'Too many rings: 12 at most.' : 'That is no ring count: type a number from 1 to 12.';
    return `${why} ${Words.COUNT}`;
  }

  // The game's report of an illegal move ("Illegal move! 0-->2", its pegs
  // counted from 0), said in the buttons' numbers with the reason read off
  // `board`, the position it was tried on; null for no such report.
  static illegalMove(report, board) {
    const found = /Illegal move! ([0-2])-->([0-2])/.exec(report);
    if (!found || !board) return null;
    const [from, to] = [Number(found[1]), Number(found[2])];
    const moving = board.pegs[from].at(-1);
    if (moving === undefined) return `Peg ${from + 1} has no ring.`;
    const below = board.pegs[to].at(-1);
    return `Peg ${from + 1} to Peg ${to + 1}: ring ${moving} cannot lie on ring ${below}.`;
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

  // The end of a game: how it came, with its exit status.
  static ended(how, status) {
    if (status !== 0) return `The game has ended with exit status ${status}.`;
    if (how === 'input') return 'The game has ended: its input ran out. Undo takes back its last line.';
    return 'The game has ended: you quit. Undo takes the Quit back, New game starts another.';
  }
}
