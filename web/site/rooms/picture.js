// The board as a picture the player taps: each peg a button holding an SVG
// of its pole and rings, each ring as wide as its size with its number on
// it. It draws the boards the page reads off the game's output; it never
// decides a position itself, nor what a tap or a key on it does
// (game/gestures.js).
import { pegKey } from '../game/gestures.js';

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
  // A move's ring travels this long at most; during an Auto, within the
  // time between its boards (a board that comes sooner ends it at once).
  static SLIDE_MS = 400;
  static SLIDE_SHARE = 0.8;
  // Boards further apart than this are no Auto's: the slide takes its time.
  static PACED_MS = 2000;

  // `root` holds the peg buttons (button.peg with an svg each), the
  // distance (#distance, in #distance-line) and the message line (#message).
  constructor(root) {
    this.root = root;
    this.buttons = Array.from(root.querySelectorAll('button.peg'));
    this.distance = root.querySelector('#distance');
    this.distanceLine = root.querySelector('#distance-line');
    this.message = root.querySelector('#message');
    this.lifted = null;
    this.pegs = null;
    this.hinted = null;
    this.sliding = null;
    this.slidAt = -Infinity;
    for (const button of this.buttons) this.#frame(button.querySelector('svg'));
    this.#toolbar(root.querySelector('#pegs'));
  }

  // The pegs are one toolbar, one Tab stop, whose keys the gestures'
  // pegKey reads (Enter and Space are the buttons' own, a tap each). Only
  // while a peg has the focus: Esc in the terminal stays the game's.
  #toolbar(bar) {
    bar.addEventListener('keydown', (event) => {
      const press = { key: event.key, at: this.buttons.indexOf(event.target), modified: event.altKey || event.ctrlKey || event.metaKey };
      const deeds = pegKey(press, this.pegsNow());
      if (deeds.length === 0) return;
      for (const deed of deeds) {
        if (deed.kind === 'focus') this.focusPeg(deed.peg);
        else this.lift(deed.peg);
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

  // A board: {pegs, distance}. With `slide` (a board the game showed
  // live), a ring that went from one peg to another travels there.
  draw({ pegs, distance }, { slide = false } = {}) {
    this.#endSlide();
    const before = this.pegs;
    const places = slide ? this.#ringPlaces() : null;
    this.pegs = pegs;
    const total = pegs.reduce((sum, rings) => sum + rings.length, 0);
    pegs.forEach((rings, peg) => {
      const svg = this.buttons[peg].querySelector('svg');
      for (const old of svg.querySelectorAll('[data-ring]')) old.remove();
      rings.forEach((ring, level) => svg.append(this.#ring(ring, level, total)));
    });
    this.distance.textContent = String(distance);
    this.distanceLine.classList.remove('none');
    this.lift(this.lifted);
    this.hint(this.hinted);
    const moved = places && BoardPicture.movedRing(before, pegs);
    if (moved) this.#slide(moved, places.get(moved));
  }

  // The one ring that lies on another peg in `after` than in `before`, or
  // null when none or more did (a new game, Init, Reset).
  static movedRing(before, after) {
    if (!before) return null;
    const pegOf = (pegs) => new Map(pegs.flatMap((rings, peg) => rings.map((ring) => [ring, peg])));
    const [was, is] = [pegOf(before), pegOf(after)];
    if (was.size !== is.size) return null;
    const moved = Array.from(is).filter(([ring, peg]) => was.get(ring) !== peg);
    return moved.length === 1 ? moved[0][0] : null;
  }

  // The move Step would make, {from, to} by peg index, marked in the
  // picture (the ring to take and the peg to put it on); null for none.
  hint(move) {
    this.hinted = move;
    this.buttons.forEach((button, peg) => {
      button.classList.toggle('hint-from', move?.from === peg);
      button.classList.toggle('hint-to', move?.to === peg);
      const rings = button.querySelectorAll('[data-ring]');
      rings.forEach((ring, level) => ring.classList.toggle('hinted', move?.from === peg && level === rings.length - 1));
    });
  }

  // The top ring's element of peg (0..2), or null for an empty peg.
  topRing(peg) {
    return Array.from(this.buttons[peg].querySelectorAll('[data-ring]')).at(-1) ?? null;
  }

  // Pixels of the screen to one unit of the drawings (all three are drawn
  // alike).
  scale() {
    return this.buttons[0].querySelector('svg').getScreenCTM()?.a || 1;
  }

  // Where each ring stands on the screen now.
  #ringPlaces() {
    return new Map(Array.from(this.root.querySelectorAll('[data-ring]'), (ring) => [Number(ring.dataset.ring), ring.getBoundingClientRect()]));
  }

  // Ring `ring`, drawn where it landed, travels there from `from` (a
  // rectangle on the screen): up above the poles, across and down. The
  // system's wish for reduced motion has it land at once.
  #slide(ring, from) {
    const now = performance.now();
    const gap = now - this.slidAt;
    this.slidAt = now;
    if (window.matchMedia('(prefers-reduced-motion: reduce)').matches) return;
    const element = this.root.querySelector(`[data-ring="${ring}"]`);
    const to = element.getBoundingClientRect();
    const scale = this.scale();
    const [dx, dy] = [(from.left - to.left) / scale, (from.top - to.top) / scale];
    // Its top just under the top of the drawing, clear of every pole.
    const up = -BoardPicture.LIFT / 2 - element.getBBox().y;
    const { SLIDE_MS, SLIDE_SHARE, PACED_MS } = BoardPicture;
    const duration = gap < PACED_MS ? Math.min(SLIDE_MS, gap * SLIDE_SHARE) : SLIDE_MS;
    const at = (x, y) => ({ transform: `translate(${x}px, ${y}px)` });
    const button = element.closest('button.peg');
    button.classList.add('moving');
    const easing = 'ease-in-out';
    const path = [
      { ...at(dx, dy), easing },
      { ...at(dx, up), easing, offset: 0.25 },
      { ...at(0, up), easing, offset: 0.75 },
      at(0, 0),
    ];
    const animation = element.animate(path, { duration });
    this.sliding = { animation, button };
    animation.onfinish = () => this.#endSlide();
  }

  // The ring that travels lands at once.
  #endSlide() {
    if (!this.sliding) return;
    const { animation, button } = this.sliding;
    this.sliding = null;
    animation.cancel();
    button.classList.remove('moving');
  }

  // Whether peg (0..2) has a ring to lift: an empty one cannot be the first
  // peg of a move.
  holdsRing(peg) {
    return this.buttons[peg].querySelector('[data-ring]') !== null;
  }

  // What the gestures' rules need to know of the pegs now.
  /** @returns {import('../game/gestures.js').Pegs} */
  pegsNow() {
    return { idle: Boolean(this.idling), lifted: this.lifted, holdsRing: (peg) => this.holdsRing(peg) };
  }

  // Nothing on the pegs: before the first board of a game.
  clear() {
    this.#endSlide();
    this.pegs = null;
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
