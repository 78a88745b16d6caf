// The player's gestures on the pegs, as rules: a tap picks the peg to move
// from, then the one to move to; the pegs' keys move between them as a
// toolbar's do; a ring dragged from one peg onto another makes the move
// that tapping the two pegs makes. Each takes plain events and what the
// picture holds now, and says what to do in deeds, which the rooms carry
// out (rooms/picture.js, rooms/drag.js and page.js's taps): no decision is
// left to the document's side.
import { unknownKind } from '../shared/types.js';

// The game's pegs, 0 to 2 here.
const PEGS = 3;

/**
 * What the picture holds now: whether its pegs take no move, the peg whose
 * top ring is lifted (null for none), and whether a peg holds a ring.
 * @typedef {{idle: boolean, lifted: number | null, holdsRing: (peg: number) => boolean}} Pegs
 */

/**
 * A move between two pegs (0 to 2).
 * @typedef {{kind: 'send', from: number, to: number}} Send
 */

/** @param {number | null} peg */
const isPeg = (peg) => Number.isInteger(peg) && peg >= 0 && peg < PEGS;

/**
 * The line the game reads for a move: the two pegs' numbers.
 * @param {{from: number, to: number}} move
 */
export function moveLine({ from, to }) {
  return `${from + 1}${to + 1}`;
}

/**
 * A tap on `peg`: the first one, on a peg that holds a ring, lifts its top
 * ring; the next on another peg puts it down and sends the move, on the same
 * peg only puts it back. Idle pegs, and an empty peg tapped first, do nothing.
 * @param {number} peg
 * @param {Pegs} pegs
 * @returns {({kind: 'lift', peg: number | null} | Send)[]}
 */
export function tapPeg(peg, { idle, lifted, holdsRing }) {
  if (idle || !isPeg(peg)) return [];
  if (lifted === null) return holdsRing(peg) ? [{ kind: 'lift', peg }] : [];
  /** @type {({kind: 'lift', peg: number | null} | Send)[]} */
  const deeds = [{ kind: 'lift', peg: null }];
  if (lifted !== peg) deeds.push({ kind: 'send', from: lifted, to: peg });
  return deeds;
}

/**
 * A key on the pegs' toolbar while peg `at` has the focus (-1: none has):
 * Left and Right (Home, End) move the focus between the pegs as they stand,
 * Escape puts a lifted ring back. Enter and Space are the buttons' own, a
 * tap each. No deed: the key is not the toolbar's, and goes on (Esc with
 * nothing lifted stays the game's; a key with Alt, Ctrl or Meta too).
 * @param {{key: string, at: number, modified: boolean}} press
 * @param {{lifted: number | null}} pegs
 * @returns {({kind: 'focus', peg: number} | {kind: 'lift', peg: null})[]}
 */
export function pegKey({ key, at, modified }, { lifted }) {
  if (!isPeg(at) || modified) return [];
  if (key === 'Escape') return lifted === null ? [] : [{ kind: 'lift', peg: null }];
  const last = PEGS - 1;
  const to = { ArrowLeft: at - 1, ArrowRight: at + 1, Home: 0, End: last }[key];
  return to === undefined ? [] : [{ kind: 'focus', peg: Math.max(0, Math.min(last, to)) }];
}

/**
 * What the pointer does, in the viewport's pixels: pressed on a peg, moved,
 * let go over a peg (null: over none), or taken away (pointercancel, the
 * capture lost); the click that follows; and the end of a wait (see Wait).
 * @typedef {{kind: 'press', peg: number, pointer: number, x: number, y: number, primary: boolean, button: number}
 *   | {kind: 'move', pointer: number, x: number, y: number}
 *   | {kind: 'release', pointer: number, overPeg: number | null}
 *   | {kind: 'cancel'}
 *   | {kind: 'click'}
 *   | {kind: 'landing-over', id: number}
 *   | {kind: 'click-over', id: number}} DragEvent
 */

/**
 * The picture for a drag: Pegs, and whether the ring being dragged is
 * still drawn (a board drawn since may have replaced it).
 * @typedef {Pegs & {ringDrawn: boolean}} DragPegs
 */

/**
 * A wait: `then` comes back as an event after `ms`.
 * @typedef {{kind: 'wait', ms: number, then: DragEvent}} Wait
 */

/**
 * What to do: take the pointer's events for the drag; take the peg's top
 * ring to drag (it stays the ring dragged till it goes back); lift a peg's
 * top ring (or none); move the ring dragged by dx, dy from where it lies;
 * the peg no longer drags; the ring goes back where it lies; wait; send a
 * move; swallow the click (it is no tap).
 * @typedef {{kind: 'capture', pointer: number}
 *   | {kind: 'take', peg: number}
 *   | {kind: 'lift', peg: number | null}
 *   | {kind: 'follow', dx: number, dy: number}
 *   | {kind: 'let-go', peg: number}
 *   | {kind: 'go-back', peg: number}
 *   | Wait
 *   | Send
 *   | {kind: 'swallow'}} DragDeed
 */

// A ring dragged from peg to peg, with a mouse, a pen or a finger: a press
// on a peg with a ring (the primary pointer, its main button, the pegs not
// idle) that moves far enough takes the ring, which follows the pointer;
// let go over another peg it makes the move, and waits where it was let go
// for the board that moves it; over its own peg or outside the pegs it
// goes back. A press that hardly moves stays a tap.
export class RingDragRules {
  // Moves shorter than this, in pixels, are a tap's wobble.
  static THRESHOLD = 6;
  // A ring dropped on another peg waits where it was let go this long for
  // the board that moves it (it slides from there), else goes back.
  static LANDING_MS = 400;

  /** @type {{peg: number, pointer: number, x: number, y: number, dragging: boolean} | null} */
  #pressed = null;
  /** @type {{peg: number, id: number} | null} */
  #landing = null;
  // The drag whose click is still to come, by its wait's id.
  /** @type {number | null} */
  #swallowing = null;
  // Each wait's id, so that one outrun by later events changes nothing.
  #waits = 0;

  /**
   * The deeds for `event`, with the picture as it is now.
   * @param {DragEvent} event
   * @param {DragPegs} pegs
   * @returns {DragDeed[]}
   */
  handle(event, pegs) {
    switch (event.kind) {
      case 'press':
        return this.#press(event, pegs);
      case 'move':
        return this.#move(event, pegs);
      case 'release':
        return this.#release(event, pegs);
      case 'cancel':
        return this.#cancel(pegs);
      case 'click':
        return this.#click();
      case 'landing-over':
        return this.#landing?.id === event.id ? this.#land() : [];
      case 'click-over':
        if (this.#swallowing === event.id) this.#swallowing = null;
        return [];
      default:
        return unknownKind(/** @type {{kind: string}} */ (event).kind, 'the ring drag');
    }
  }

  /**
   * A new press: a ring still landing goes back, and the click to come is
   * this press's own.
   * @param {Extract<DragEvent, {kind: 'press'}>} press
   * @param {DragPegs} pegs
   */
  #press({ peg, pointer, x, y, primary, button }, { idle, holdsRing }) {
    this.#swallowing = null;
    const deeds = this.#land();
    if (primary && button === 0 && !idle && isPeg(peg) && holdsRing(peg)) this.#pressed = { peg, pointer, x, y, dragging: false };
    return deeds;
  }

  /**
   * @param {Extract<DragEvent, {kind: 'move'}>} move
   * @param {DragPegs} pegs
   * @returns {DragDeed[]}
   */
  #move({ pointer, x, y }, pegs) {
    const pressed = this.#pressed;
    if (pressed?.pointer !== pointer) return [];
    // A board drawn meanwhile took the ring away: the drag is over.
    if (pressed.dragging && !pegs.ringDrawn) return this.#cancel(pegs);
    const [dx, dy] = [x - pressed.x, y - pressed.y];
    /** @type {DragDeed} */
    const follow = { kind: 'follow', dx, dy };
    if (pressed.dragging) return [follow];
    if (Math.hypot(dx, dy) < RingDragRules.THRESHOLD) return [];
    // The drag begins, where the pegs still take it: the ring is taken, as a tap takes it.
    if (pegs.idle || !pegs.holdsRing(pressed.peg)) {
      this.#pressed = null;
      return [];
    }
    pressed.dragging = true;
    const { peg } = pressed;
    return [{ kind: 'capture', pointer }, { kind: 'take', peg }, { kind: 'lift', peg }, follow];
  }

  /**
   * The pointer let go: a drag ends; the click that follows at once is the
   * drag's, not a tap.
   * @param {Extract<DragEvent, {kind: 'release'}>} release
   * @param {DragPegs} pegs
   * @returns {DragDeed[]}
   */
  #release({ pointer, overPeg }, pegs) {
    const pressed = this.#pressed;
    this.#pressed = null;
    if (pressed?.pointer !== pointer || !pressed.dragging) return [];
    const { peg } = pressed;
    const moves = pegs.ringDrawn && !pegs.idle && isPeg(overPeg) && overPeg !== peg;
    const deeds = this.#putDown(peg, pegs);
    if (moves) {
      this.#landing = { peg, id: ++this.#waits };
      deeds.push({ kind: 'wait', ms: RingDragRules.LANDING_MS, then: { kind: 'landing-over', id: this.#waits } });
    } else {
      deeds.push({ kind: 'go-back', peg });
    }
    this.#swallowing = ++this.#waits;
    deeds.push({ kind: 'wait', ms: 0, then: { kind: 'click-over', id: this.#waits } });
    if (moves) deeds.push({ kind: 'send', from: peg, to: overPeg });
    return deeds;
  }

  /**
   * The drag is over without a move: the ring goes back.
   * @param {DragPegs} pegs
   * @returns {DragDeed[]}
   */
  #cancel(pegs) {
    const pressed = this.#pressed;
    this.#pressed = null;
    if (!pressed?.dragging) return [];
    return [...this.#putDown(pressed.peg, pegs), { kind: 'go-back', peg: pressed.peg }];
  }

  /** @returns {DragDeed[]} */
  #click() {
    if (this.#swallowing === null) return [];
    this.#swallowing = null;
    return [{ kind: 'swallow' }];
  }

  /**
   * No peg stays chosen once the pointer lets go (unless another was chosen meanwhile).
   * @param {number} peg
   * @param {DragPegs} pegs
   * @returns {DragDeed[]}
   */
  #putDown(peg, { lifted }) {
    return lifted === peg ? [{ kind: 'let-go', peg }, { kind: 'lift', peg: null }] : [{ kind: 'let-go', peg }];
  }

  // A dropped ring still waiting goes back (a board drawn since has
  // replaced it: then nothing is left to see of it).
  /** @returns {DragDeed[]} */
  #land() {
    const landing = this.#landing;
    this.#landing = null;
    return landing ? [{ kind: 'go-back', peg: landing.peg }] : [];
  }
}
