// A game as an address: the input the game has read, in the address's
// fragment as "#play=" and the bytes in URL-safe base64 (no padding, though
// a link with its padding written back reads the same). The fragment never
// reaches a server, and it works on a page opened from disk.

export class GameLink {
  static PREFIX = '#play=';
  // The most input an address carries: a few kilobytes, which every
  // browser and messenger passes on whole.
  static LIMIT = 4096;

  // The fragment for `bytes` (a Uint8Array), or null past the limit.
  static fragment(bytes) {
    if (bytes.length > GameLink.LIMIT) return null;
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return GameLink.PREFIX + btoa(text).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
  }

  // What a fragment holds: {input} (a Uint8Array, empty for no game), or
  // {error}, the message {name, values} saying why it cannot be played.
  static read(fragment) {
    if (!fragment.startsWith(GameLink.PREFIX)) return { input: new Uint8Array(0) };
    const [, text, padding] = /^([A-Za-z0-9_-]*)(=*)$/.exec(fragment.slice(GameLink.PREFIX.length)) ?? [];
    if (text === undefined || text.length % 4 === 1 || !GameLink.#padded(text, padding)) {
      return { error: { name: 'linkChanged' } };
    }
    // Checked before decoding: 4 characters for every 3 bytes.
    if (Math.floor((text.length * 3) / 4) > GameLink.LIMIT) {
      return { error: { name: 'linkTooLong', values: { limit: GameLink.LIMIT } } };
    }
    const bytes = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return { input: Uint8Array.from(bytes, (c) => c.charCodeAt(0)) };
  }

  // No padding, or exactly the `=` that make the length a multiple of four.
  static #padded(text, padding) {
    return padding === '' || padding.length === (4 - (text.length % 4)) % 4;
  }
}

// Writes the address as the game goes, at most once every INTERVAL ms (a
// browser may refuse more: WebKit allows 100 changes in 10 s), the last one
// always landing. `replace(fragment)` changes the address ('' for none); a
// change it refuses (throws) is tried again later, never passed on.
// `later(run, ms)` is the page's timer.
export class LinkWriter {
  static INTERVAL = 400;

  constructor(replace, { later, now = () => Date.now() }) {
    this.replace = replace;
    this.now = now;
    this.later = later;
    this.wanted = null;
    this.written = null;
    this.lastAt = -Infinity;
    this.timer = false;
  }

  write(fragment) {
    this.wanted = fragment;
    this.#schedule();
  }

  #schedule() {
    if (this.timer || this.wanted === this.written) return;
    const wait = this.lastAt + LinkWriter.INTERVAL - this.now();
    if (wait <= 0) {
      this.#land();
      return;
    }
    this.timer = true;
    this.later(() => {
      this.timer = false;
      this.#land();
    }, wait);
  }

  #land() {
    if (this.wanted === this.written) return;
    this.lastAt = this.now();
    const fragment = this.wanted;
    try {
      this.replace(fragment);
      this.written = fragment;
    } catch {
      // Refused: the next try comes after the interval.
    }
    this.#schedule();
  }
}
