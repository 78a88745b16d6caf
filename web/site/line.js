// A terminal's line discipline: keys in, echo and finished lines out. Enter
// sends the line, Backspace and Ctrl-U erase, Ctrl-D ends the input on an
// empty line (or sends what is typed, without a line end), Ctrl-C stops.
// Esc and Tab are kept as typed; other control keys do nothing.
// A classic script, like board.js; it defines LineEditor.
/* exported LineEditor */

class LineEditor {
  constructor() {
    this.keys = [];
  }

  // Keys as the terminal delivers them; returns {echo, lines, ended,
  // stopped}: the text to show, the lines to send in order, whether the
  // input ended and whether Ctrl-C stopped the game (nothing after it
  // counts).
  type(data) {
    const result = { echo: '', lines: [], ended: false, stopped: false };
    for (const key of data) {
      if (key === '\r') {
        result.echo += '\n';
        result.lines.push(this.#take() + '\n');
      } else if (key === '\x7f' || key === '\b') {
        result.echo += this.#erase(1);
      } else if (key === '\x15') {
        result.echo += this.#erase(this.keys.length);
      } else if (key === '\x04') {
        if (this.keys.length === 0) result.ended = true;
        else result.lines.push(this.#take());
      } else if (key === '\x03') {
        result.echo += '^C\n';
        result.stopped = true;
        return result;
      } else if (key === '\x1b' || key === '\t' || key >= ' ') {
        this.keys.push(key);
        result.echo += LineEditor.shown(key);
      }
    }
    return result;
  }

  // Drops the half-typed line; returns the echo that erases it.
  clear() {
    return this.#erase(this.keys.length);
  }

  // How a typed key echoes: control characters in caret notation, as a
  // terminal shows them (Esc as ^[), Tab as one blank.
  static shown(key) {
    if (key === '\t') return ' ';
    return key === '\x1b' ? '^[' : key;
  }

  #take() {
    const line = this.keys.join('');
    this.keys = [];
    return line;
  }

  #erase(count) {
    let echo = '';
    for (const key of this.keys.splice(this.keys.length - count, count).reverse()) {
      const width = LineEditor.shown(key).length;
      echo += '\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width);
    }
    return echo;
  }
}
