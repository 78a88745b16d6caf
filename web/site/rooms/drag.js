// A ring dragged from one peg onto another, with a mouse, a pen or a finger
// (pointer events): the pointer's events go to the drag's rules (the
// gestures' RingDragRules), and their deeds are carried out here, on the
// picture: the pointer captured, the ring's place, the pegs' looks, the
// waits. A press that hardly moves stays a tap, for the pegs' own click.
import { RingDragRules } from '../game/gestures.js';

/** @typedef {import('../game/gestures.js').DragEvent} DragEvent */
/** @typedef {import('../game/gestures.js').DragDeed} DragDeed */

export class RingDrag {
  // `picture` is the BoardPicture; `drop(from, to)` makes a move between
  // two pegs (indices 0..2).
  constructor(picture, drop) {
    this.picture = picture;
    this.drop = drop;
    this.rules = new RingDragRules();
    // The ring's element being dragged or landing (a board drawn meanwhile
    // may have replaced it).
    this.ring = null;
    picture.buttons.forEach((button, peg) => {
      button.addEventListener('pointerdown', (event) => {
        const { pointerId: pointer, clientX: x, clientY: y, isPrimary: primary, button: pressed } = event;
        this.#handle({ kind: 'press', peg, pointer, x, y, primary, button: pressed }, event);
      });
      button.addEventListener('pointermove', (event) => this.#handle({ kind: 'move', pointer: event.pointerId, x: event.clientX, y: event.clientY }, event));
      button.addEventListener('pointerup', (event) => {
        this.#handle({ kind: 'release', pointer: event.pointerId, overPeg: this.#pegAt(event.clientX, event.clientY) }, event);
      });
      button.addEventListener('pointercancel', (event) => this.#handle({ kind: 'cancel' }, event));
      button.addEventListener('lostpointercapture', (event) => this.#handle({ kind: 'cancel' }, event));
    });
    // Before the pegs' own click: the one that ends a drag is no tap.
    picture.root.addEventListener('click', (event) => this.#handle({ kind: 'click' }, event), true);
  }

  /**
   * @param {DragEvent} event
   * @param {Event} [happened] the document's event it came of, if any
   */
  #handle(event, happened) {
    const { picture, ring } = this;
    const pegs = { ...picture.pegsNow(), ringDrawn: ring === null || ring.isConnected };
    for (const deed of this.rules.handle(event, pegs)) {
      const carry = /** @type {(deed: DragDeed, happened?: Event) => void} */ (this.#deeds[deed.kind]);
      carry(deed, happened);
    }
  }

  /** @type {{[K in DragDeed['kind']]: (deed: Extract<DragDeed, {kind: K}>, happened?: Event) => void}} */
  #deeds = {
    capture: ({ pointer }, happened) => /** @type {Element} */ (happened.currentTarget).setPointerCapture(pointer),
    take: ({ peg }) => {
      this.ring = this.picture.topRing(peg);
      this.picture.buttons[peg].classList.add('moving', 'dragging');
    },
    lift: ({ peg }) => this.picture.lift(peg),
    follow: ({ dx, dy }) => {
      const scale = this.picture.scale();
      this.ring.style.transform = `translate(${dx / scale}px, ${dy / scale}px)`;
    },
    'let-go': ({ peg }) => this.picture.buttons[peg].classList.remove('dragging'),
    'go-back': ({ peg }) => {
      if (this.ring) this.ring.style.transform = '';
      this.ring = null;
      this.picture.buttons[peg].classList.remove('moving');
    },
    wait: ({ ms, then }) => setTimeout(() => this.#handle(then), ms),
    send: ({ from, to }) => this.drop(from, to),
    swallow: (_, happened) => {
      happened.stopImmediatePropagation();
      happened.preventDefault();
    },
  };

  // The peg under a point of the screen, or null.
  #pegAt(x, y) {
    const at = this.picture.buttons.findIndex((button) => {
      const box = button.getBoundingClientRect();
      return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    });
    return at < 0 ? null : at;
  }
}
