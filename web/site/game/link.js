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
    return GameLink.PREFIX + GameLink.encode(bytes);
  }

  // `bytes` in URL-safe base64 without padding, however many.
  static encode(bytes) {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
  }

  // The bytes of what encode() gave, or null for text it cannot have given;
  // the padding that base64 tools write back (what makes the length a
  // multiple of four) is taken too.
  static decode(text) {
    const bare = text.replace(/={1,2}$/, '');
    if (bare !== text && text.length % 4 !== 0) return null;
    if (!/^[A-Za-z0-9_-]*$/.test(bare) || bare.length % 4 === 1) return null;
    const bytes = atob(bare.replaceAll('-', '+').replaceAll('_', '/'));
    return Uint8Array.from(bytes, (c) => c.charCodeAt(0));
  }

  // What a fragment holds: {input} (a Uint8Array, empty for no game), or
  // {error}, the message {name, values} saying why it cannot be played.
  static read(fragment) {
    if (!fragment.startsWith(GameLink.PREFIX)) return { input: new Uint8Array(0) };
    // Some mail and chat programs escape the padding's '=' as %3D.
    const text = fragment.slice(GameLink.PREFIX.length).replace(/%3D/gi, '=');
    // Checked before decoding: 4 characters for every 3 bytes.
    if (Math.floor((text.length * 3) / 4) > GameLink.LIMIT && /^[A-Za-z0-9_-]*=*$/.test(text)) {
      return { error: { name: 'linkTooLong', values: { limit: GameLink.LIMIT } } };
    }
    const input = GameLink.decode(text);
    return input ? { input } : { error: { name: 'linkChanged' } };
  }
}

// The address to send for the page at `href` showing the game `fragment`
// (null for none): the game as it stands, even where the address has not
// caught up with it yet, without the sender's language.
export function shareAddress(href, fragment) {
  const url = new URL(href);
  url.searchParams.delete('lang');
  url.hash = fragment ?? '';
  return url.href;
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

  // The browser shows `fragment` by itself (a link opened, a way back): it
  // counts as written, and a change still on its way for the game before
  // is dropped.
  arrived(fragment) {
    this.wanted = fragment;
    this.written = fragment;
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
