// Reads the game's standard output as it comes, in chunks cut anywhere, and
// tells what it completed, in order: each board (the position on the three
// pegs and the distance), each prompt, each group of bells. The game's bytes
// are only read, never changed.
//
// A board is 17 rows of 79 characters (the peg labels, 15 rows of poles and
// rings, the base line) and then the line "distance = N"; a ring's digit
// stands in its peg's pole column, 1 to 9 and A, B, C for 10 to 12.
//
// A classic script: the page and the tests load it as text. It defines
// OutputReader.
/* exported OutputReader */

class OutputReader {
  static RING_DIGITS = '123456789ABC';
  static POLE_COLUMNS = [13, 39, 65];
  static BOARD_ROWS = 17;
  static COMMAND_PROMPT = 'Quit/Level/Init/Reset/Step/Auto/(fromPeg toPeg)? ';
  static COUNT_PROMPT = 'number of rings (1..12): ';
  // The game's answers to a ring count it refuses, by the reason they give.
  static REFUSALS = [
    ['... illegal input.\n', 'not a count'],
    ['... too many rings.\n', 'too many'],
  ];

  constructor() {
    this.pending = '';
    // The last thing read was a bell: more bells straight after it, even in
    // the next chunk, belong to the same ring.
    this.ringing = false;
  }

  // Text of standard output; returns the events it completed:
  // {kind: 'board', pegs: [[bottom .. top ring], [..], [..]], distance},
  // {kind: 'prompt'} (a command is asked for), {kind: 'count'} (a ring
  // count is asked for), {kind: 'refused', reason} (a ring count was not
  // taken: 'not a count' or 'too many'), {kind: 'bell'} (bell characters in
  // a row).
  read(text) {
    // Control sequences (the clearing) take no column; one cut in two is
    // removed once its end has come.
    // eslint-disable-next-line no-control-regex -- Esc is what begins them
    this.pending = (this.pending + text).replace(/\x1b\[[0-9;]*[A-Za-z]/g, '');
    const events = [];
    for (let next = this.#next(); next !== null; next = this.#next()) {
      const bell = next.event?.kind === 'bell';
      if (next.event && !(bell && this.ringing && next.at === 0)) events.push(next.event);
      this.ringing = bell;
      this.pending = this.pending.slice(next.end);
    }
    // Between two events only a board and a prompt can gather.
    if (this.pending.length > 8192) this.pending = this.pending.slice(-4096);
    return events;
  }

  // The earliest complete event in what is pending, and where it ends.
  #next() {
    const found = [];
    const distance = /distance = (\d+)\n/.exec(this.pending);
    if (distance) {
      found.push({
        at: distance.index,
        end: distance.index + distance[0].length,
        event: this.#board(this.pending.slice(0, distance.index), Number(distance[1])),
      });
    }
    for (const [marker, event] of [
      [OutputReader.COMMAND_PROMPT, { kind: 'prompt' }],
      [OutputReader.COUNT_PROMPT, { kind: 'count' }],
      ...OutputReader.REFUSALS.map(([refusal, reason]) => [refusal, { kind: 'refused', reason }]),
    ]) {
      const at = this.pending.indexOf(marker);
      if (at >= 0) found.push({ at, end: at + marker.length, event });
    }
    // eslint-disable-next-line no-control-regex -- the bell is a control character
    const bells = /\x07+/.exec(this.pending);
    if (bells) found.push({ at: bells.index, end: bells.index + bells[0].length, event: { kind: 'bell' } });
    if (found.length === 0) return null;
    return found.reduce((first, one) => (one.at < first.at ? one : first));
  }

  // The board whose rows end `text`, or null when they are not a board's.
  #board(text, distance) {
    const rows = text.split('\n').slice(-OutputReader.BOARD_ROWS - 1, -1);
    if (rows.length !== OutputReader.BOARD_ROWS) return null;
    const pegs = OutputReader.POLE_COLUMNS.map((column) => {
      const rings = [];
      for (let row = OutputReader.BOARD_ROWS - 2; row >= 1; row--) {
        const cell = rows[row][column];
        const ring = cell === undefined ? -1 : OutputReader.RING_DIGITS.indexOf(cell);
        if (ring < 0) break;
        rings.push(ring + 1);
      }
      return rings;
    });
    return { kind: 'board', pegs, distance };
  }
}
