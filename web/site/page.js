// The page: the board's picture and a terminal in front of the game's
// module, which runs in a worker. Keys are edited here, as a terminal's line
// discipline does (line.js); the session (session.js) takes each finished
// line, the controls and the worker's reports, and says what to do: what to
// send, what to draw (picture.js), what to say and where the address goes.
//
// Everything the page needs is inside it (the terminal's and the worker's
// scripts as text, the module compressed, as base64), so the same file plays
// from any static host and from disk.
/* global BoardPicture, GameLink, LineEditor, LinkWriter, Session, unpack */

const COLUMNS = 80;
const statusLine = document.getElementById('status');
const newGameButton = document.getElementById('new-game');
const reloadButton = document.getElementById('reload');
const positionLine = document.getElementById('position');
const lineField = document.getElementById('line');
const soundButton = document.getElementById('sound');
const showTerminalButton = document.getElementById('show-terminal');
const keysLine = document.getElementById('keys');
const stopButton = document.getElementById('stop');
const undoButton = document.getElementById('undo');
const redoButton = document.getElementById('redo');
// A phone or tablet: its keyboard goes to the line field, not the terminal.
const touch = window.matchMedia('(pointer: coarse)').matches;
const picture = new BoardPicture(document.getElementById('picture'));

const workerSource = document.getElementById('worker-source').textContent;
const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
// Decoded and unpacked in the worker, off the page's main thread.
const moduleBase64 = document.getElementById('module').textContent.trim();
const encoder = new TextEncoder();

const session = new Session();
let editor = new LineEditor();
// The address follows the game; a change the browser refuses costs nothing.
const address = new LinkWriter((fragment) => history.replaceState(null, '', fragment || location.pathname + location.search));

// The terminal, started at once on a desktop and on a phone or tablet only
// when the player opens it (the picture and the line field play without
// it): starting it is most of the page's start-up work. Until then what is
// written to it waits here, its newest part (every board clears the screen).
class LazyTerminal {
  static HELD_BYTES = 256 * 1024;
  static MAX_FONT_SIZE = 15;
  static MIN_FONT_SIZE = 4;

  constructor() {
    this.term = null;
    this.held = [];
    this.heldBytes = 0;
    this.onData = () => {};
  }

  write(data) {
    if (this.term) {
      this.term.write(data);
      return;
    }
    this.held.push(data);
    this.heldBytes += data.length;
    while (this.heldBytes > LazyTerminal.HELD_BYTES && this.held.length > 1) this.heldBytes -= this.held.shift().length;
  }

  reset() {
    this.held = [];
    this.heldBytes = 0;
    this.term?.reset();
  }

  focus() {
    this.term?.textarea?.focus({ preventScroll: true });
  }

  // Starts it once; resolves when it runs.
  start() {
    this.starting ??= this.#start();
    return this.starting;
  }

  async #start() {
    // The terminal's script stands in the page compressed, run only now.
    const script = document.createElement('script');
    script.textContent = new TextDecoder().decode(await unpack(document.getElementById('terminal-source').textContent));
    document.head.append(script);
    // Screen-reader mode puts the terminal's rows into the accessibility tree.
    this.term = new Terminal({ cols: COLUMNS, rows: 24, convertEol: true, scrollback: 1000, screenReaderMode: true });
    this.term.open(document.getElementById('terminal'));
    // The terminal's own live region would read out everything typed and
    // printed, over the page's one sentence a turn; its rows stay readable.
    document.querySelector('#terminal .xterm-accessibility .live-region')?.remove();
    this.perPixel = this.#characterWidth();
    this.fit();
    window.addEventListener('resize', () => this.fit());
    screen.orientation?.addEventListener('change', () => this.fit());
    this.term.onData((data) => this.onData(data));
    // Phone keyboards garble what they type into the terminal's hidden field.
    if (touch) this.term.textarea?.addEventListener('focus', () => lineField.focus());
    for (const data of this.held) this.term.write(data);
    this.held = [];
    this.heldBytes = 0;
  }

  // The font is as large as lets all 80 columns fit the page, up to a size
  // that reads well on a desktop; again on every resize and turn.
  fit() {
    const box = document.getElementById('terminal');
    const style = getComputedStyle(box);
    const frame = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const room = box.parentElement.clientWidth - frame;
    // A little to spare for the rounding of the cells to device pixels.
    const size = Math.floor((room / (COLUMNS * this.perPixel)) * 0.97 * 10) / 10;
    const fitted = Math.max(LazyTerminal.MIN_FONT_SIZE, Math.min(LazyTerminal.MAX_FONT_SIZE, size));
    if (this.term.options.fontSize !== fitted) this.term.options.fontSize = fitted;
  }

  // A character's width for each pixel of font size.
  #characterWidth() {
    const probe = document.createElement('canvas').getContext('2d');
    probe.font = `100px ${this.term.options.fontFamily}`;
    return probe.measureText('W').width / 100;
  }
}
const term = new LazyTerminal();


// The bell heard: a short tone, once the player's first tap or key has let
// the browser start sound, unless the Sound switch is off (remembered).
const bell = {
  context: null,
  on: readSetting('towers-sound') !== 'off',
};
function readSetting(name) {
  try {
    return localStorage.getItem(name);
  } catch {
    return null;
  }
}
function keepSetting(name, value) {
  try {
    localStorage.setItem(name, value);
  } catch {
    // A page that may keep nothing still plays.
  }
}
function startSound() {
  if (!bell.context && typeof AudioContext === 'function') bell.context = new AudioContext();
  bell.context?.resume().catch(() => {});
}
function ring() {
  const context = bell.context;
  if (!bell.on || context?.state !== 'running') return;
  const tone = context.createOscillator();
  const volume = context.createGain();
  tone.frequency.value = 880;
  volume.gain.setValueAtTime(0.2, context.currentTime);
  volume.gain.exponentialRampToValueAtTime(0.001, context.currentTime + 0.25);
  tone.connect(volume).connect(context.destination);
  tone.start();
  tone.stop(context.currentTime + 0.25);
}
function showSound() {
  soundButton.setAttribute('aria-pressed', String(bell.on));
}
for (const gesture of ['pointerdown', 'keydown']) document.addEventListener(gesture, startSound, true);
soundButton.addEventListener('click', () => {
  bell.on = !bell.on;
  keepSetting('towers-sound', bell.on ? 'on' : 'off');
  showSound();
});
showSound();

// The game's run: a worker with the module. Each run replays the input
// the session gives it; a run that is over is ended at once, so nothing it
// still had on its way reaches the page.
let worker = null;
// Compiled once, handed to every later run (a browser that cannot hand it
// over gets the bytes again).
let compiledModule = null;

function runWorker(replay) {
  stopWorker();
  editor = new LineEditor();
  term.reset();
  newGameButton.hidden = true;
  const started = new Worker(workerUrl);
  worker = started;
  started.onmessage = ({ data }) => {
    if (worker === started) received(data);
  };
  started.onerror = (event) => {
    event.preventDefault();
    if (worker === started) carryOut(session.handle({ kind: 'failed', reason: event.message || 'its worker did not start' }));
  };
  try {
    started.postMessage(compiledModule ? { kind: 'start', module: compiledModule } : { kind: 'start', base64: moduleBase64 });
  } catch {
    compiledModule = null;
    started.postMessage({ kind: 'start', base64: moduleBase64 });
  }
  if (replay.length > 0) started.postMessage({ kind: 'replay', bytes: replay });
}

function stopWorker() {
  worker?.terminate();
  worker = null;
}

function received(message) {
  if (message.kind === 'compiled') {
    compiledModule = message.module;
    return;
  }
  if (message.kind === 'progress') for (const { bytes } of message.output) term.write(bytes);
  carryOut(session.handle(message));
}

// What the session asks of the page.
const effects = {
  run: ({ replay }) => runWorker(replay),
  send: ({ bytes }) => worker?.postMessage({ kind: 'input', bytes }),
  end: () => worker?.postMessage({ kind: 'end' }),
  halt: () => stopWorker(),
  address: ({ fragment }) => address.write(fragment),
  status: ({ text }) => {
    statusLine.textContent = text;
  },
  clear: () => picture.clear(),
  draw: ({ board }) => picture.draw(board),
  message: ({ text }) => picture.say(text),
  words: ({ text }) => {
    positionLine.textContent = text;
  },
  bell: () => {
    picture.flash();
    ring();
  },
  controls: (shown) => showControls(shown),
  ended: ({ text }) => {
    stopWorker();
    showEnd(text);
  },
};
function carryOut(list) {
  for (const effect of list) effects[effect.kind](effect);
}

let gameState = 'loading';
function showControls({ state, pegs, stop, undo, redo }) {
  gameState = state;
  picture.idle(!pegs);
  stopButton.disabled = !stop;
  undoButton.disabled = !undo;
  redoButton.disabled = !redo;
}

function showEnd(text) {
  statusLine.textContent = text;
  newGameButton.hidden = false;
  newGameButton.focus();
}

// Keys as the terminal delivers them: printable text, or control keys.
function typeKeys(data) {
  if (gameState === 'ended') return;
  const { echo, lines, ended, stopped } = editor.type(data);
  if (echo) term.write(echo);
  for (const line of lines) carryOut(session.handle({ kind: 'line', bytes: encoder.encode(line) }));
  if (ended) carryOut(session.handle({ kind: 'end-input' }));
  if (stopped) carryOut(session.handle({ kind: 'interrupt' }));
}

// A line of the page's own controls: whatever is half-typed in the
// terminal goes first, echo and all, so the game gets this line alone.
function sendLine(text) {
  if (gameState === 'ended') return;
  term.write(editor.clear());
  typeKeys(`${text}\r`);
}

// A new game, or the game of a link (its input played back at once).
function openGame(event) {
  positionLine.textContent = '';
  // Focus without scrolling: the picture stays in sight.
  if (touch) lineField.focus({ preventScroll: true });
  else term.focus();
  if (typeof WebAssembly !== 'object') {
    showEnd('This browser cannot run WebAssembly, which the game needs.');
    return;
  }
  carryOut(session.handle(event));
}

// An address the page did not write: a link opened in this open tab.
function linkOpened() {
  if (location.hash === address.written) return;
  carryOut(session.handle({ kind: 'link-opened', fragment: location.hash }));
}

// The pegs of the picture: the first tapped is the one to move from (its
// top ring lifts); the second sends the move; the chosen one again cancels.
picture.buttons.forEach((button, peg) => {
  button.addEventListener('click', () => {
    if (picture.idling) return;
    const chosen = picture.lifted;
    picture.lift(chosen === null ? peg : null);
    if (chosen !== null && chosen !== peg) sendLine(`${chosen + 1}${peg + 1}`);
  });
});
for (const button of document.querySelectorAll('button[data-line]')) {
  button.addEventListener('click', () => sendLine(button.dataset.line));
}
for (const [button, kind] of [
  [stopButton, 'stop'],
  [undoButton, 'undo'],
  [redoButton, 'redo'],
]) {
  button.addEventListener('click', () => carryOut(session.handle({ kind })));
}
// A control clicked or tapped leaves the keyboard where it was (the
// terminal, or the line field); one reached with Tab keeps the focus.
for (const control of document.querySelectorAll('#picture button, #controls button')) {
  control.addEventListener('mousedown', (event) => event.preventDefault());
}
document.getElementById('line-form').addEventListener('submit', (event) => {
  event.preventDefault();
  sendLine(lineField.value);
  lineField.value = '';
});

term.onData = (data) => typeKeys(data);
if (touch) {
  // The terminal's keys are told only beside it, once it is open.
  keysLine.hidden = true;
  showTerminalButton.hidden = false;
  showTerminalButton.addEventListener('click', async () => {
    showTerminalButton.hidden = true;
    await term.start();
    keysLine.hidden = false;
    lineField.focus({ preventScroll: true });
  });
} else {
  term.start().then(() => {
    if (document.activeElement === document.body) term.focus();
  });
}
newGameButton.addEventListener('click', () => openGame({ kind: 'open' }));
reloadButton.addEventListener('click', () => location.reload());
window.addEventListener('hashchange', linkOpened);
window.addEventListener('pageshow', (event) => {
  if (event.persisted) linkOpened();
});
{
  const link = GameLink.read(location.hash);
  openGame({ kind: 'open', input: link.input, error: link.error });
}

// Share: the page's address is the game. Phones offer their own ways to
// send it; elsewhere it goes to the clipboard.
document.getElementById('share').addEventListener('click', async () => {
  const url = location.href;
  try {
    if (navigator.share) {
      await navigator.share({ title: document.title, url });
      return;
    }
    await navigator.clipboard.writeText(url);
    statusLine.textContent = 'The address of this game is copied: whoever opens it is in the same game.';
  } catch (error) {
    if (error.name === 'AbortError') return;
    statusLine.textContent = `The address could not be copied (${error.message}): copy it from the address bar.`;
  }
});

// The page's icon, once the first screen is up: an SVG image costs a phone
// a noticeable moment to set up.
window.addEventListener('load', () => {
  const icon = document.createElement('link');
  icon.rel = 'icon';
  icon.type = 'image/svg+xml';
  icon.href = document.getElementById('icon').textContent.trim();
  document.head.append(icon);
});

// Served over http(s), the page can be installed and keeps a copy of itself
// for playing offline. Opened from disk it asks for neither file, which a
// browser would refuse there.
if (location.protocol === 'http:' || location.protocol === 'https:') {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  if ('serviceWorker' in navigator) keepOffline(navigator.serviceWorker);
}

// A page that an older build's worker served is that build; once a newer
// one has taken over, the player is told and may reload when it suits them
// (never by itself: a game may be under way).
function keepOffline(workers) {
  const servedByABuild = workers.controller !== null;
  workers.addEventListener('controllerchange', () => {
    if (!servedByABuild) return;
    statusLine.textContent = 'A new version of the game is ready: reload to play it.';
    reloadButton.hidden = false;
  });
  workers.register('sw.js').catch(() => {});
}
