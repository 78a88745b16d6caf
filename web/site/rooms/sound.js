// The bell heard: a short tone, once the player's first tap or key has let
// the browser start sound, unless the Sound switch is off (remembered).

export class Sound {
  static SETTING = 'sound';

  // `button` is the switch (aria-pressed shows it); `keeping` (a Keeping)
  // remembers it for the site.
  constructor(button, keeping) {
    this.button = button;
    this.keeping = keeping;
    this.context = null;
    this.on = keeping.get(Sound.SETTING) !== 'off';
    for (const gesture of ['pointerdown', 'keydown']) document.addEventListener(gesture, () => this.#start(), true);
    button.addEventListener('click', () => {
      this.on = !this.on;
      this.keeping.set(Sound.SETTING, this.on ? 'on' : 'off');
      this.#show();
    });
    this.#show();
  }

  ring() {
    const context = this.context;
    if (!this.on || context?.state !== 'running') return;
    const tone = context.createOscillator();
    const volume = context.createGain();
    tone.frequency.value = 880;
    volume.gain.setValueAtTime(0.2, context.currentTime);
    volume.gain.exponentialRampToValueAtTime(0.001, context.currentTime + 0.25);
    tone.connect(volume).connect(context.destination);
    tone.start();
    tone.stop(context.currentTime + 0.25);
  }

  #start() {
    if (!this.context && typeof AudioContext === 'function') this.context = new AudioContext();
    this.context?.resume().catch(() => {});
  }

  #show() {
    this.button.setAttribute('aria-pressed', String(this.on));
  }
}
