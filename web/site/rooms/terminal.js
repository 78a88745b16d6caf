// The terminal, started at once on a desktop and on a phone or tablet only
// when the player opens it (the picture and the line field play without
// it): starting it is most of the page's start-up work. Until then what is
// written to it waits here, its newest part (every board clears the screen).

export class LazyTerminal {
  static COLUMNS = 80;
  static HELD_BYTES = 256 * 1024;
  static MAX_FONT_SIZE = 15;
  static MIN_FONT_SIZE = 4;
  static RESET = '\x1bc';

  // `box` is the element it opens in; `load()` brings its script (and
  // style); `keysTo`, when given, is the field that takes the keyboard
  // instead (a phone's keyboard garbles what it types into the terminal).
  constructor(box, load, keysTo = null) {
    this.box = box;
    this.load = load;
    this.keysTo = keysTo;
    this.term = null;
    this.held = [];
    this.heldBytes = 0;
    /** @type {(data: string) => void} */
    this.onData = () => {};
    /** @type {Promise<void> | undefined} */
    this.starting = undefined;
  }

  write(data) {
    if (this.term) {
      this.term.write(data);
      return;
    }
    this.held.push(data);
    this.heldBytes += data.length;
    while (this.heldBytes > LazyTerminal.HELD_BYTES && this.held.length > 1) this.heldBytes -= this.held.shift().length;
  }

  // A blank terminal for a new run. Its writes are parsed later, in their
  // turn, while its own reset() is at once: the reset goes in their queue
  // (RIS, which xterm.js carries out as reset()), so that nothing written
  // before it lands after it.
  reset() {
    this.held = [];
    this.heldBytes = 0;
    this.term?.write(LazyTerminal.RESET);
  }

  focus() {
    this.term?.textarea?.focus({ preventScroll: true });
  }

  // Starts it once; resolves when it runs.
  start() {
    this.starting ??= this.#start();
    return this.starting;
  }

  async #start() {
    await this.load();
    // Screen-reader mode puts the terminal's rows into the accessibility tree.
    // xterm.js's script, loaded by load(), defines it.
    const { Terminal } = /** @type {any} */ (globalThis);
    this.term = new Terminal({ cols: LazyTerminal.COLUMNS, rows: 24, convertEol: true, scrollback: 1000, screenReaderMode: true });
    this.term.open(this.box);
    // The terminal's own live region would read out everything typed and
    // printed, over the page's one sentence a turn; its rows stay readable.
    this.box.querySelector('.xterm-accessibility .live-region')?.remove();
    this.perPixel = this.#characterWidth();
    this.fit();
    window.addEventListener('resize', () => this.fit());
    screen.orientation?.addEventListener('change', () => this.fit());
    this.term.onData((data) => this.onData(data));
    // Tab moves the focus on, as anywhere on a page: the game has no use for it.
    this.term.attachCustomKeyEventHandler((event) => event.key !== 'Tab');
    // Phone keyboards garble what they type into the terminal's hidden field.
    if (this.keysTo) this.term.textarea?.addEventListener('focus', () => this.keysTo.focus());
    for (const data of this.held) this.term.write(data);
    this.held = [];
    this.heldBytes = 0;
  }

  // The font is as large as lets all 80 columns fit the page, up to a size
  // that reads well on a desktop; again on every resize and turn.
  fit() {
    const style = getComputedStyle(this.box);
    const frame = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const room = this.box.parentElement.clientWidth - frame;
    // A little to spare for the rounding of the cells to device pixels.
    const size = Math.floor((room / (LazyTerminal.COLUMNS * this.perPixel)) * 0.97 * 10) / 10;
    const fitted = Math.max(LazyTerminal.MIN_FONT_SIZE, Math.min(LazyTerminal.MAX_FONT_SIZE, size));
    if (this.term.options.fontSize !== fitted) this.term.options.fontSize = fitted;
  }

  // A character's width for each pixel of font size.
  #characterWidth() {
    const probe = document.createElement('canvas').getContext('2d');
    probe.font = `100px ${this.term.options.fontFamily}`;
    return probe.measureText('W').width / 100;
  }
}
