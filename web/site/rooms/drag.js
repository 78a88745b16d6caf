// A ring dragged from one peg onto another, with a mouse, a pen or a finger
// (pointer events): the top ring follows the pointer, and released over
// another peg it makes the move that tapping the two pegs makes; released
// over its own peg or outside the pegs it goes back, and nothing is sent. A
// press that hardly moves stays a tap, for the pegs' own click.

export class RingDrag {
  // Moves shorter than this, in pixels, are a tap's wobble.
  static THRESHOLD = 6;
  // A ring dropped on another peg waits where it was let go this long for
  // the board that moves it (it slides from there), else goes back.
  static LANDING_MS = 400;

  // `picture` is the BoardPicture; `drop(from, to)` makes a move between
  // two pegs (indices 0..2).
  constructor(picture, drop) {
    this.picture = picture;
    this.drop = drop;
    this.pressed = null;
    this.dragged = false;
    this.landing = null;
    picture.buttons.forEach((button, peg) => {
      button.addEventListener('pointerdown', (event) => this.#press(event, peg));
      button.addEventListener('pointermove', (event) => this.#move(event));
      button.addEventListener('pointerup', (event) => this.#release(event));
      button.addEventListener('pointercancel', () => this.#cancel());
      button.addEventListener('lostpointercapture', () => this.#cancel());
    });
    // The click that ends a drag is no tap.
    picture.root.addEventListener(
      'click',
      (event) => {
        if (!this.dragged) return;
        this.dragged = false;
        event.stopImmediatePropagation();
        event.preventDefault();
      },
      true,
    );
  }

  #press(event, peg) {
    this.dragged = false;
    this.#land();
    if (!event.isPrimary || event.button !== 0 || this.picture.idling || !this.picture.topRing(peg)) return;
    this.pressed = { peg, pointer: event.pointerId, x: event.clientX, y: event.clientY, ring: null };
  }

  #move(event) {
    const pressed = this.pressed;
    if (pressed?.pointer !== event.pointerId) return;
    const [dx, dy] = [event.clientX - pressed.x, event.clientY - pressed.y];
    // A board drawn meanwhile took the ring away: the drag is over.
    if (pressed.ring && !pressed.ring.isConnected) {
      this.#cancel();
      return;
    }
    if (!pressed.ring) {
      if (Math.hypot(dx, dy) < RingDrag.THRESHOLD) return;
      // The drag begins: the ring is taken, as a tap takes it.
      pressed.ring = this.picture.topRing(pressed.peg);
      if (!pressed.ring || this.picture.idling) {
        this.pressed = null;
        return;
      }
      event.currentTarget.setPointerCapture(event.pointerId);
      this.picture.lift(pressed.peg);
      this.picture.buttons[pressed.peg].classList.add('moving', 'dragging');
    }
    const scale = this.picture.scale();
    pressed.ring.style.transform = `translate(${dx / scale}px, ${dy / scale}px)`;
  }

  #release(event) {
    const pressed = this.pressed;
    if (pressed?.pointer !== event.pointerId || !pressed.ring) {
      this.pressed = null;
      return;
    }
    const to = this.#pegAt(event.clientX, event.clientY);
    const moves = pressed.ring.isConnected && !this.picture.idling && to !== null && to !== pressed.peg;
    this.pressed = null;
    this.#putDown(pressed);
    if (moves) {
      this.landing = { ...pressed, timer: setTimeout(() => this.#land(), RingDrag.LANDING_MS) };
    } else {
      this.#goBack(pressed);
    }
    // The click that follows at once is this drag's, not a tap.
    this.dragged = true;
    clearTimeout(this.clicked);
    this.clicked = setTimeout(() => {
      this.dragged = false;
    }, 0);
    if (moves) this.drop(pressed.peg, to);
  }

  #cancel() {
    const pressed = this.pressed;
    this.pressed = null;
    if (!pressed?.ring) return;
    this.#putDown(pressed);
    this.#goBack(pressed);
  }

  // No peg stays chosen once the pointer lets go.
  #putDown({ peg }) {
    this.picture.buttons[peg].classList.remove('dragging');
    if (this.picture.lifted === peg) this.picture.lift(null);
  }

  // The ring goes back where it was.
  #goBack({ peg, ring }) {
    ring.style.transform = '';
    this.picture.buttons[peg].classList.remove('moving');
  }

  // A dropped ring still waiting goes back (a board drawn since has
  // replaced it: then nothing is left to do).
  #land() {
    const landing = this.landing;
    this.landing = null;
    if (!landing) return;
    clearTimeout(landing.timer);
    this.#goBack(landing);
  }

  // The peg under a point of the screen, or null.
  #pegAt(x, y) {
    const at = this.picture.buttons.findIndex((button) => {
      const box = button.getBoundingClientRect();
      return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    });
    return at < 0 ? null : at;
  }
}
