// The tests' oracle for what the game printed: the position of a board read
// off its text, for comparing what the page shows with what the native
// program draws. The page itself never reads the game's text: the game
// reports what it did (web/site/facts.js).
//
// A board is 17 rows of 79 characters (the peg labels, 15 rows of poles and
// rings, the base line) and then the line "distance = N"; a ring's digit
// stands in its peg's pole column, 1 to 9 and A, B, C for 10 to 12.
const RING_DIGITS = '123456789ABC';
const POLE_COLUMNS = [13, 39, 65];
const BOARD_ROWS = 17;

// Every board in `text` (the game's standard output), in order:
// {pegs: [[bottom .. top ring], [..], [..]], distance}.
export function boardsIn(text) {
  // eslint-disable-next-line no-control-regex -- Esc begins the clearing
  const plain = text.replace(/\x1b\[[0-9;]*[A-Za-z]/g, '');
  const boards = [];
  for (const found of plain.matchAll(/distance = (\d+)\n/g)) {
    const rows = plain.slice(0, found.index).split('\n').slice(-BOARD_ROWS - 1, -1);
    if (rows.length !== BOARD_ROWS) continue;
    const pegs = POLE_COLUMNS.map((column) => {
      const rings = [];
      for (let row = BOARD_ROWS - 2; row >= 1; row--) {
        const ring = RING_DIGITS.indexOf(rows[row][column] ?? '');
        if (ring < 0) break;
        rings.push(ring + 1);
      }
      return rings;
    });
    boards.push({ pegs, distance: Number(found[1]) });
  }
  return boards;
}

// The position of the last board in `text`.
export const lastBoard = (text) => boardsIn(text).at(-1);
