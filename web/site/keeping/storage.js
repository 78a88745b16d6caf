// What the page keeps in this browser: the game last played, the records
// and the Sound setting, each under a key that carries the site's scope, so
// that two sites on one origin (or two files on a disk) keep their own. A
// browser that keeps nothing (storage refused, full, or a private window
// that forbids it) costs the player nothing but the keeping.

export class Keeping {
  // `storage` is the browser's localStorage, or null; `scope` the site's
  // folder (or the file's path, from disk).
  constructor(storage, scope) {
    this.storage = storage;
    this.prefix = `towers:${scope}:`;
    // Why the browser refused the last value it did not keep.
    /** @type {string | null} */
    this.refused = null;
  }

  // The scope of a page at `location`: its folder, as a service worker's
  // scope is; from disk, the file itself.
  static scopeOf(location) {
    return location.protocol === 'file:' ? location.pathname : new URL('.', location.href).pathname;
  }

  // The value kept under `name` (parsed JSON), or null.
  get(name) {
    try {
      const text = this.storage?.getItem(this.prefix + name);
      return text === null || text === undefined ? null : JSON.parse(text);
    } catch {
      return null;
    }
  }

  // Keeps `value` (as JSON); false where the browser refused (`refused`
  // then says why).
  set(name, value) {
    if (!this.storage) {
      this.refused = 'no storage';
      return false;
    }
    try {
      this.storage.setItem(this.prefix + name, JSON.stringify(value));
      return true;
    } catch (error) {
      this.refused = error instanceof Error ? error.message || error.name : String(error);
      return false;
    }
  }

  remove(name) {
    try {
      this.storage?.removeItem(this.prefix + name);
    } catch {
      // Nothing kept, nothing lost.
    }
  }
}
