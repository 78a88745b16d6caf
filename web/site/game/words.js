// What the page says, in the pegs' own numbers (1 to 3, as the buttons
// say) and in its language (language.js): the position as the live region
// says it (each peg's rings from the bottom up, then the distance), and a
// sentence for each thing the game did.
import { Language } from '../language/language.js';

export class Words {
  constructor(language = new Language()) {
    this.language = language;
  }

  say(name, values) {
    return this.language.say(name, values);
  }

  // The position, after what the game did (`notice`, a sentence, '' for
  // none); `solved` when that sentence tells the solve already.
  describePosition({ pegs, distance }, notice = '', solved = false) {
    const words = pegs.map((rings, peg) =>
      rings.length > 0 ? this.say('pegRings', { peg: peg + 1, rings: rings.join(' ') }) : this.say('pegEmpty', { peg: peg + 1 }),
    );
    words.push(this.say('distance', { distance }));
    if (distance === 0 && !solved) words.push(this.say('solvedShort'));
    return this.language.sentences([notice, ...words]);
  }

  // A ring count the game refused ('not a count' or 'too many').
  refused(reason) {
    return this.language.sentences([this.say(reason === 'too many' ? 'tooMany' : 'notACount'), this.say('count')]);
  }

  // What the game did with the line it read last (facts.js), in words;
  // '' for nothing worth saying. A solve says what the records made of it:
  // a new best, or why it sets none (`reason`, a message's name), but for
  // the help of Step and Auto that its own sentence tells already.
  notice(notice, { newBest = false, reason = null } = {}) {
    if (!notice) return '';
    if (notice.kind === 'ask') return notice.refused ? this.refused(notice.refused) : this.say('count');
    if (notice.kind === 'illegal') return this.illegalMove(notice);
    if (notice.kind === 'nothing') return this.say('nothing');
    if (notice.kind === 'solved') return this.language.sentences([this.solved(notice.mine, notice.theGame, notice.fewest), newBest ? this.say('newBest') : '', this.#why(reason, notice)]);
    return '';
  }

  /**
   * @param {string | null} reason
   * @param {{theGame: number}} solve
   */
  #why(reason, { theGame }) {
    if (!reason || (reason === 'noBestHelped' && theGame > 0)) return '';
    return this.say(reason);
  }

  // An illegal move, in the buttons' numbers (the game counts pegs from 0):
  // its first peg empty, or its ring larger than the one it would lie on.
  illegalMove({ from, to, ring, onto }) {
    if (ring === 0) return this.say('noRing', { from: from + 1 });
    return this.say('illegal', { from: from + 1, to: to + 1, ring, onto });
  }

  // Solved: the player's moves and the game's (Step and Auto), against the
  // fewest from where the position began.
  solved(mine, theGame, fewest) {
    if (theGame === 0) return this.say('solvedMine', { count: mine, fewest });
    if (mine === 0) return this.say('solvedGame', { count: theGame, fewest });
    return this.say('solvedBoth', { mine, theGame, fewest });
  }

  // The move Step would make, {from, to} by the game's peg indices.
  hint({ from, to }) {
    return this.say('hintMove', { from: from + 1, to: to + 1 });
  }

  // How far a long replay has come ({read, total} bytes).
  replaying({ read, total }) {
    const done = (100 * read) / Math.max(total, 1);
    return this.say('replaying', { percent: done < 10 ? this.language.decimal(done) : Math.floor(done) });
  }

  // The end of a game: how it came ('quit', 'escape', 'input' or
  // 'interrupt'), with its exit status.
  ended(how, status) {
    if (status !== 0) return this.say('endedStatus', { status });
    if (how === 'interrupt') return this.say('endedInterrupt');
    if (how === 'input') return this.say('endedInput');
    return this.say('endedQuit');
  }
}
