// A terminal's line discipline: keys in, echo and finished lines out. Enter
// sends the line, Backspace and Ctrl-U erase, Ctrl-D ends the input on an
// empty line (or sends what is typed, without a line end), Ctrl-C stops.
// Esc and Tab are kept as typed; other control keys (C0 and C1, the latter
// U+0080..U+009F, which a terminal would obey) do nothing. Backspace erases
// a character by the columns it took (two for a wide one).

export class LineEditor {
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
      } else if (key === '\x1b' || key === '\t' || (key >= ' ' && !LineEditor.#isControl(key))) {
        this.keys.push(key);
        result.echo += LineEditor.shown(key);
      }
    }
    return result;
  }

  // `text` waits in the line as if typed (a link's last line, which had no
  // line end): only the keys a player could have left there are kept, so
  // no line end or control key is obeyed. Returns its echo.
  preset(text) {
    let echo = '';
    for (const key of text) {
      if (key !== '\x1b' && key !== '\t' && (key < ' ' || LineEditor.#isControl(key))) continue;
      this.keys.push(key);
      echo += LineEditor.shown(key);
    }
    return echo;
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

  static #isControl(key) {
    const code = key.codePointAt(0);
    return code === 0x7f || (code >= 0x80 && code <= 0x9f);
  }

  // The columns a character takes in a terminal: two for the wide and
  // fullwidth letters of East Asian scripts and for emoji, else one.
  static columns(key) {
    const code = key.codePointAt(0);
    const wide = [
      [0x1100, 0x115f],
      [0x2e80, 0x303e],
      [0x3041, 0x33ff],
      [0x3400, 0x4dbf],
      [0x4e00, 0x9fff],
      [0xa000, 0xa4cf],
      [0xac00, 0xd7a3],
      [0xf900, 0xfaff],
      [0xfe30, 0xfe4f],
      [0xff00, 0xff60],
      [0xffe0, 0xffe6],
      [0x1f300, 0x1f64f],
      [0x1f900, 0x1f9ff],
      [0x20000, 0x3fffd],
    ];
    return wide.some(([low, high]) => code >= low && code <= high) ? 2 : 1;
  }

  #take() {
    const line = this.keys.join('');
    this.keys = [];
    return line;
  }

  #erase(count) {
    let echo = '';
    for (const key of this.keys.splice(this.keys.length - count, count).reverse()) {
      const shown = LineEditor.shown(key);
      const width = shown === key ? LineEditor.columns(key) : shown.length;
      echo += '\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width);
    }
    return echo;
  }
}
