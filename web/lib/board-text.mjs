// The tests' oracle for what the game printed: the position of a board read
// off its text, for comparing what the page shows with what the native
// program draws. The page itself never reads the game's text: the game
// reports what it did (web/site/worker/facts.js).
//
// A board is 17 rows of 79 characters (the peg labels, 15 rows of poles and
// rings, the base line) and then the line "distance = N"; a ring's digit
// stands in its peg's pole column, 1 to 9 and A, B, C for 10 to 12.
const RING_DIGITS = '123456789ABC';
const POLE_COLUMNS = [13, 39, 65];
const BOARD_ROWS = 17;

// The board whose distance line begins at `at` in `plain`, or null when the
// 17 rows before it are not a board's.
function boardAt(plain, at, distance) {
  let start = at - 1;
  for (let row = 0; row < BOARD_ROWS && start >= 0; row++) start = plain.lastIndexOf('\n', start - 1);
  const rows = plain.slice(start + 1, at - 1).split('\n');
  if (rows.length !== BOARD_ROWS) return null;
  const pegs = POLE_COLUMNS.map((column) => {
    const rings = [];
    for (let row = BOARD_ROWS - 2; row >= 1; row--) {
      const ring = RING_DIGITS.indexOf(rows[row][column] ?? '');
      if (ring < 0) break;
      rings.push(ring + 1);
    }
    return rings;
  });
  return { pegs, distance };
}

// eslint-disable-next-line no-control-regex -- Esc begins the clearing
const withoutControls = (text) => text.replace(/\x1b\[[0-9;]*[A-Za-z]/g, '');

// Every board in `text` (the game's standard output), in order:
// {pegs: [[bottom .. top ring], [..], [..]], distance}.
export function boardsIn(text) {
  const plain = withoutControls(text);
  const boards = [];
  for (const found of plain.matchAll(/distance = (\d+)\n/g)) {
    const board = boardAt(plain, found.index, Number(found[1]));
    if (board) boards.push(board);
  }
  return boards;
}

// The position of the last board in `text`.
export function lastBoard(text) {
  const plain = withoutControls(text);
  for (let at = plain.lastIndexOf('distance = '); at >= 0; at = plain.lastIndexOf('distance = ', at - 1)) {
    const found = /^distance = (\d+)\n/.exec(plain.slice(at, at + 24));
    const board = found && boardAt(plain, at, Number(found[1]));
    if (board) return board;
  }
  return undefined;
}
