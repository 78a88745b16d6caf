// A game as an address: the input the game has received, in the address's
// fragment as "#play=" and the bytes in URL-safe base64 (no padding). The
// fragment never reaches a server, and it works on a page opened from disk.
// A classic script, like board.js; it defines GameLink.
/* exported GameLink */

class GameLink {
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
  // {error} with a sentence saying why it cannot be played.
  static read(fragment) {
    if (!fragment.startsWith(GameLink.PREFIX)) return { input: new Uint8Array(0) };
    const text = fragment.slice(GameLink.PREFIX.length);
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
      return { error: 'This link does not hold a game: it is cut short or changed. Here is a new game.' };
    }
    // Checked before decoding: 4 characters for every 3 bytes.
    if (Math.floor((text.length * 3) / 4) > GameLink.LIMIT) {
      return { error: `This link holds more than ${GameLink.LIMIT} bytes of input, more than a game may. Here is a new game.` };
    }
    const bytes = atob(text.replaceAll('-', '+').replaceAll('_', '/'));
    return { input: Uint8Array.from(bytes, (c) => c.charCodeAt(0)) };
  }
}
