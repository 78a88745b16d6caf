// The position in words, as the page's live region says it: each peg's rings
// from the bottom up, then the distance; "Solved." once it is 0. The report
// of an illegal move, when there is one, comes first.
// A classic script, like board.js; it defines describePosition.
/* exported describePosition */

function describePosition({ pegs, distance }, message = '') {
  const words = pegs.map((rings, peg) => `Peg ${peg + 1}: ${rings.length > 0 ? rings.join(' ') : 'empty'}.`);
  words.push(`Distance ${distance}.`);
  if (distance === 0) words.push('Solved.');
  const said = words.join(' ');
  return message.trim() ? `${message.trim()} ${said}` : said;
}
