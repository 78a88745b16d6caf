// The bell heard: a short tone, once the player's first tap or key has let
// the browser start sound, unless the Sound switch is off (its setting,
// SoundSetting, remembers it).
import { SoundSetting } from '../keeping/settings.js';

export class Sound {
  // `button` is the switch (aria-pressed shows it); `keeping` (a Keeping)
  // remembers it for the site.
  constructor(button, keeping) {
    this.button = button;
    this.setting = new SoundSetting(keeping);
    this.context = null;
    // Whether a gesture has let the sound start, and the bells under way.
    this.allowed = false;
    this.ringing = 0;
    for (const gesture of ['pointerdown', 'keydown']) document.addEventListener(gesture, () => this.#start(), true);
    button.addEventListener('click', () => {
      this.setting.toggle();
      this.#show();
    });
    this.#show();
  }

  ring() {
    const context = this.context;
    if (!this.setting.on || !this.allowed) return;
    this.ringing += 1;
    context.resume().then(() => {
      const tone = context.createOscillator();
      const volume = context.createGain();
      tone.frequency.value = 880;
      volume.gain.setValueAtTime(0.2, context.currentTime);
      volume.gain.exponentialRampToValueAtTime(0.001, context.currentTime + 0.25);
      tone.connect(volume).connect(context.destination);
      tone.onended = () => this.#rung();
      tone.start();
      tone.stop(context.currentTime + 0.25);
    }, () => this.#rung());
  }

  // Once the browser has let the sound start, it rests between bells: a
  // running context renders silence all the time (WebKitGTK spent a tenth
  // of a core on it, taken from the game's worker during an Auto).
  #start() {
    if (this.allowed) return;
    if (!this.context && typeof AudioContext === 'function') this.context = new AudioContext();
    this.context?.resume().then(
      () => {
        this.allowed = true;
        if (this.ringing === 0) this.context.suspend().catch(() => {});
      },
      () => {},
    );
  }

  #rung() {
    this.ringing -= 1;
    if (this.ringing === 0) this.context.suspend().catch(() => {});
  }

  #show() {
    this.button.setAttribute('aria-pressed', String(this.setting.on));
  }
}
