// What the player's own switches change in what the browser keeps for the
// site: the Sound setting, on unless kept off, and the records, cleared
// once the player has said yes.
import { Records } from './records.js';

/** @typedef {import('./storage.js').Keeping} Keeping */

export class SoundSetting {
  static KEY = 'sound';

  // `keeping` (a Keeping) remembers the switch; anything kept but 'off'
  // (nothing yet, a value of an older page) is on.
  /** @param {Keeping} keeping */
  constructor(keeping) {
    this.keeping = keeping;
    this.on = keeping.get(SoundSetting.KEY) !== 'off';
  }

  // The switch turned, and kept (a browser that keeps nothing still turns
  // it for this visit). Returns whether the sound is on now.
  toggle() {
    this.on = !this.on;
    this.keeping.set(SoundSetting.KEY, this.on ? 'on' : 'off');
    return this.on;
  }
}

/**
 * Clears the records `keeping` holds if `ask()` (the player's answer to
 * whether to) says yes, and nothing else kept; returns whether it did.
 * @param {Keeping} keeping
 * @param {() => boolean} ask
 */
export function clearRecords(keeping, ask) {
  if (!ask()) return false;
  keeping.remove(Records.KEY);
  return true;
}
