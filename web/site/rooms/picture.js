// The board as a picture the player taps: each peg a button holding an SVG
// of its pole and rings, each ring as wide as its size with its number on
// it. It draws the boards the page reads off the game's output; it never
// decides a position itself.

export class BoardPicture {
  // Room for twelve rings in every drawing, so a ring has the same height
  // whatever the game's count: width 64 and height 128 user units.
  static WIDTH = 64;
  static RING_HEIGHT = 10;
  static BASE = 8;
  static HEIGHT = 12 * BoardPicture.RING_HEIGHT + BoardPicture.BASE;
  // Room above the twelfth ring for it to lift into (page.css lifts by 6).
  static LIFT = 7;
  static SVG = 'http://www.w3.org/2000/svg';

  // `root` holds the peg buttons (button.peg with an svg each), the
  // distance (#distance, in #distance-line) and the message line (#message).
  constructor(root) {
    this.root = root;
    this.buttons = Array.from(root.querySelectorAll('button.peg'));
    this.distance = root.querySelector('#distance');
    this.distanceLine = root.querySelector('#distance-line');
    this.message = root.querySelector('#message');
    this.lifted = null;
    for (const button of this.buttons) this.#frame(button.querySelector('svg'));
    this.#toolbar(root.querySelector('#pegs'));
  }

  // The pegs are one toolbar, one Tab stop: Left and Right (Home, End) move
  // between them as they stand, Enter or Space (a button's own keys) lifts
  // and places, Escape puts a lifted ring back. Only while a peg has the
  // focus: Esc in the terminal stays the game's.
  #toolbar(bar) {
    bar.addEventListener('keydown', (event) => {
      const at = this.buttons.indexOf(event.target);
      if (at < 0 || event.altKey || event.ctrlKey || event.metaKey) return;
      if (event.key === 'Escape') {
        if (this.lifted === null) return;
        this.lift(null);
      } else {
        const last = this.buttons.length - 1;
        const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: last }[event.key];
        if (to === undefined) return;
        this.focusPeg(Math.max(0, Math.min(last, to)));
      }
      event.preventDefault();
      event.stopPropagation();
    });
    bar.addEventListener('focusin', (event) => {
      const at = this.buttons.indexOf(event.target);
      if (at >= 0) this.#tabStop(at);
    });
  }

  // Gives peg (0..2) the focus and the toolbar's Tab stop.
  focusPeg(peg) {
    this.#tabStop(peg);
    this.buttons[peg].focus();
  }

  #tabStop(peg) {
    this.buttons.forEach((button, index) => {
      button.tabIndex = index === peg ? 0 : -1;
    });
  }

  // A board: {pegs, distance}.
  draw({ pegs, distance }) {
    const total = pegs.reduce((sum, rings) => sum + rings.length, 0);
    pegs.forEach((rings, peg) => {
      const svg = this.buttons[peg].querySelector('svg');
      for (const old of svg.querySelectorAll('[data-ring]')) old.remove();
      rings.forEach((ring, level) => svg.append(this.#ring(ring, level, total)));
    });
    this.distance.textContent = String(distance);
    this.distanceLine.classList.remove('none');
    this.lift(this.lifted);
  }

  // Whether peg (0..2) has a ring to lift: an empty one cannot be the first
  // peg of a move.
  holdsRing(peg) {
    return this.buttons[peg].querySelector('[data-ring]') !== null;
  }

  // Nothing on the pegs: before the first board of a game.
  clear() {
    for (const old of this.root.querySelectorAll('[data-ring]')) old.remove();
    this.distance.textContent = '';
    // No board, no distance: its heading goes too, its room kept.
    this.distanceLine.classList.add('none');
    this.message.textContent = '';
    this.lift(null);
  }

  // Pegs that take no tap now (no move can be made): shown so, and told so.
  idle(yes) {
    this.idling = yes;
    this.root.classList.toggle('idle', yes);
    for (const button of this.buttons) button.setAttribute('aria-disabled', String(yes));
    if (yes) this.lift(null);
  }

  // Shows the top ring of peg (0..2) lifted, or none.
  lift(peg) {
    this.lifted = peg;
    this.buttons.forEach((button, index) => {
      button.setAttribute('aria-pressed', String(index === peg));
      const rings = button.querySelectorAll('[data-ring]');
      rings.forEach((ring, level) => ring.classList.toggle('lifted', index === peg && level === rings.length - 1));
    });
  }

  // What the page says of the game now (one line, kept in place when empty).
  say(text) {
    this.message.textContent = text.trim();
  }

  // The bell, seen: the picture flashes once (page.css says how).
  flash() {
    this.root.classList.add('flash');
    clearTimeout(this.flashing);
    this.flashing = setTimeout(() => this.root.classList.remove('flash'), 700);
  }

  #frame(svg) {
    const { WIDTH, HEIGHT, BASE, LIFT } = BoardPicture;
    svg.setAttribute('viewBox', `0 ${-LIFT} ${WIDTH} ${HEIGHT + LIFT}`);
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('preserveAspectRatio', 'xMidYMax meet');
    svg.append(
      this.#shape('rect', { class: 'pole', x: WIDTH / 2 - 1.5, y: 2, width: 3, height: HEIGHT - 2 }),
      this.#shape('rect', { class: 'base', x: 1, y: HEIGHT - BASE + 2, width: WIDTH - 2, height: BASE - 2, rx: 1 }),
    );
  }

  // Ring `ring` of `total`, `level` rings above the base.
  #ring(ring, level, total) {
    const { WIDTH, HEIGHT, BASE, RING_HEIGHT } = BoardPicture;
    const width = 12 + ((WIDTH - 14) * ring) / Math.max(total, 1);
    const y = HEIGHT - BASE - (level + 1) * RING_HEIGHT;
    const group = this.#shape('g', { 'data-ring': ring, class: `ring shade-${ring % 4}` });
    group.append(
      this.#shape('rect', { x: (WIDTH - width) / 2, y, width, height: RING_HEIGHT, rx: 3 }),
      this.#shape('text', { x: WIDTH / 2, y: y + RING_HEIGHT / 2, 'dominant-baseline': 'central' }, String(ring)),
    );
    return group;
  }

  #shape(name, attributes, text) {
    const element = document.createElementNS(BoardPicture.SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    if (text !== undefined) element.textContent = text;
    return element;
  }
}
