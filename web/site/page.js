// The page: the board's picture and a terminal in front of the game's
// module, which runs in a worker. Keys are edited here, as a terminal's line
// discipline does (game/line-editor.js); the session (game/session.js) takes
// each finished line, the controls and the worker's reports, and says what
// to do: what to send, what to draw (rooms/picture.js), what to say, what to
// keep and where the address goes. This script only wires the rooms
// together: the terminal (terminal.js), the sound (sound.js), the offline
// copy (offline.js), the rings dragged between pegs (drag.js), where the
// page's parts come from (parts.js), the records' panel
// (records-panel.js) and the page's words (translate.js); and the rules of
// keeping/ and language/: what the browser keeps (storage.js, the games of
// kept-game.js, which game a visit opens in visit.js) and the language it
// speaks (language.js).
import { KeptGames } from './keeping/kept-game.js';
import { Keeping } from './keeping/storage.js';
import { newGame, openingOf, openingOfFile } from './keeping/visit.js';
import { chooseLanguage, LANGUAGES, languageOf } from './language/language.js';
import { moveLine, tapPeg } from './game/gestures.js';
import { LineEditor } from './game/line-editor.js';
import { LinkWriter, shareAddress } from './game/link.js';
import { keepOffline } from './rooms/offline.js';
import { BoardPicture } from './rooms/picture.js';
import { RingDrag } from './rooms/drag.js';
import { RecordsPanel } from './rooms/records-panel.js';
import { pageParts } from './rooms/parts.js';
import { Session } from './game/session.js';
import { Sound } from './rooms/sound.js';
import { LazyTerminal } from './rooms/terminal.js';
import { translatePage } from './rooms/translate.js';
import { unknownKind } from './shared/types.js';
import { Words } from './game/words.js';

/** @typedef {import('./shared/types.js').Effect} Effect */
/** @typedef {import('./shared/types.js').FromWorker} FromWorker */

const statusLine = document.getElementById('status');
const newGameButton = document.getElementById('new-game');
const reloadButton = document.getElementById('reload');
const positionLine = document.getElementById('position');
const lineField = /** @type {HTMLInputElement} */ (document.getElementById('line'));
const showTerminalButton = document.getElementById('show-terminal');
const keysLine = document.getElementById('keys');
const button = (/** @type {string} */ selector) => /** @type {HTMLButtonElement} */ (document.querySelector(selector));
const stopButton = button('#stop');
const undoButton = button('#undo');
const redoButton = button('#redo');
const commandButtons = Array.from(document.querySelectorAll('button[data-line]'), (element) => /** @type {HTMLButtonElement} */ (element));
const sendButton = button('#line-form button[type=submit]');
const saveButton = button('#save-game');
const hintButton = button('#hint');
// A phone or tablet: its keyboard goes to the line field, not the terminal.
const touch = window.matchMedia('(pointer: coarse)').matches;
const picture = new BoardPicture(document.getElementById('picture'));
const term = new LazyTerminal(document.getElementById('terminal'), pageParts.terminal, touch ? lineField : null);
// Storage a browser may refuse (a page from disk, a private window): the
// site's, which its tabs share, and this tab's own, which a reload keeps.
const storage = (/** @type {'localStorage' | 'sessionStorage'} */ name) => {
  try {
    return window[name];
  } catch {
    return null;
  }
};
const keeping = new Keeping(storage('localStorage'), Keeping.scopeOf(location));
const sound = new Sound(document.getElementById('sound'), keeping);
const kept = new KeptGames(keeping, new Keeping(storage('sessionStorage'), Keeping.scopeOf(location)));
const records = new RecordsPanel(document.getElementById('records'), document.getElementById('show-records'), keeping);
const encoder = new TextEncoder();

// The page's language: the address's ?lang=, the one chosen here, the
// browser's, or English (language.js); the tables of the others are in
// the page, compiled from po/.
const LANGUAGE_KEY = 'language';
const tables = JSON.parse(document.getElementById('languages').textContent);
const languageMenu = /** @type {HTMLSelectElement} */ (document.getElementById('language'));
let language = languageOf(
  chooseLanguage({ asked: new URLSearchParams(location.search).get('lang'), kept: keeping.get(LANGUAGE_KEY), browser: [...(navigator.languages ?? [])] }, tables),
  tables,
);
// A solve played here is told to the records before the page shows it, so
// that its sentence can say it is a new best.
const session = new Session({
  words: new Words(language),
  onSolve: (solve) => {
    const { newBest, reason } = kept.solved(solve);
    records.refresh();
    return { newBest, reason };
  },
});
let editor = new LineEditor();
// The address follows the game; a change the browser refuses costs nothing.
const address = new LinkWriter(
  (fragment) => {
    history.replaceState(null, '', fragment || location.pathname + location.search);
    kept.shown(fragment);
  },
  { later: (run, ms) => setTimeout(run, ms) },
);
// The terminal's keys are told beside it, once it runs.
keysLine.hidden = true;

// The game's run: a worker with the module. Each run replays the input
// the session gives it; a run that is over is ended at once, so nothing it
// still had on its way reaches the page.
let worker = null;
// Compiled once, handed to every later run (a browser that cannot hand it
// over gets the bytes again).
let compiledModule = null;

function runWorker(replay, end) {
  stopWorker();
  editor = new LineEditor();
  term.reset();
  const started = pageParts.worker();
  worker = started;
  started.onmessage = ({ data }) => {
    if (worker === started) received(data);
  };
  started.onerror = (event) => {
    event.preventDefault();
    if (worker === started) carryOut(session.handle({ kind: 'failed', reason: 'failedWorker', error: event.message || '?' }));
  };
  // One message: the game never runs before it has its replay.
  try {
    started.postMessage({ kind: 'start', replay, end, ...(compiledModule ? { module: compiledModule } : pageParts.module()) });
  } catch {
    compiledModule = null;
    started.postMessage({ kind: 'start', replay, end, ...pageParts.module() });
  }
}

function stopWorker() {
  worker?.terminate();
  worker = null;
}

// The terminal's output comes back as the session's effects: only that of
// the run that counts reaches it.
/** @param {FromWorker} message */
function received(message) {
  switch (message.kind) {
    case 'compiled':
      compiledModule = message.module;
      return;
    case 'progress':
    case 'replaying':
    case 'exit':
    case 'failed':
      carryOut(session.handle(message));
      return;
    default:
      unknownKind(/** @type {{kind: string}} */ (message).kind, 'the page, from its worker');
  }
}

// Speaks `language` from now on: the page's elements, its status and the
// records' panel (the session is told apart, once it has a game).
function speak(chosen) {
  language = chosen;
  document.documentElement.lang = language.tag;
  document.documentElement.dir = language.dir;
  translatePage(document, language);
  document.title = language.say('title');
  records.language = language;
  languageMenu.value = language.tag;
  showStatus();
}
for (const [tag, name] of Object.entries(LANGUAGES)) {
  languageMenu.append(Object.assign(document.createElement('option'), { value: tag, textContent: name, lang: tag }));
}
// The tests' pseudo-language is listed only while it is spoken.
if (!Object.hasOwn(LANGUAGES, language.tag)) {
  languageMenu.append(Object.assign(document.createElement('option'), { value: language.tag, textContent: language.tag }));
}
// A choice is kept here and in the address, so that a reload keeps it.
languageMenu.addEventListener('change', () => {
  const tag = languageMenu.value;
  keeping.set(LANGUAGE_KEY, tag);
  const url = new URL(location.href);
  url.searchParams.set('lang', tag);
  history.replaceState(null, '', url);
  speak(languageOf(tag, tables));
  carryOut(session.handle({ kind: 'language', words: new Words(language) }));
});

// What the session asks of the page.
/** @type {{[K in Effect['kind']]: (effect: Extract<Effect, {kind: K}>) => void}} */
const effects = {
  run: ({ replay, end }) => runWorker(replay, end),
  send: ({ bytes }) => worker?.postMessage({ kind: 'input', bytes }),
  end: () => worker?.postMessage({ kind: 'end' }),
  cut: () => worker?.postMessage({ kind: 'cut' }),
  halt: () => stopWorker(),
  write: ({ bytes }) => term.write(bytes),
  address: ({ fragment }) => address.write(fragment),
  game: (game) => {
    const refused = kept.keep(game);
    if (refused !== null) carryOut(session.handle({ kind: 'note', name: 'notKeptHere', values: { error: refused } }));
  },
  played: ({ puzzle }) => kept.played(puzzle),
  typed: ({ text }) => term.write(editor.preset(text)),
  status: ({ text }) => {
    gameStatus = text;
    showStatus();
  },
  clear: () => picture.clear(),
  draw: ({ board, slide }) => picture.draw(board, { slide }),
  hint: ({ move }) => picture.hint(move),
  message: ({ text }) => picture.say(text),
  words: ({ text }) => {
    positionLine.textContent = text;
  },
  bell: () => {
    picture.flash();
    sound.ring();
  },
  controls: (shown) => showControls(shown),
  ended: () => {
    stopWorker();
    newGameButton.hidden = false;
    newGameButton.focus();
  },
};
// Effects are carried out in order; those of an event raised while they
// are (a control's handler, say) wait for the list to finish, so that no
// effect of an older state lands after one of a newer.
/** @type {Effect[]} */
const pending = [];
let carrying = false;
/** @param {Effect[]} list */
function carryOut(list) {
  pending.push(...list);
  if (carrying) return;
  carrying = true;
  try {
    for (let effect = pending.shift(); effect; effect = pending.shift()) {
      const carry = /** @type {(effect: Effect) => void} */ (effects[effect.kind] ?? unknownKind(effect.kind, 'the page'));
      carry(effect);
    }
  } finally {
    carrying = false;
    pending.length = 0;
  }
}

// The status line: the session's, then the page's own (the offline copy,
// the terminal), a message {name, values} that follows the language.
let gameStatus = '';
let pageStatus = null;
function showStatus() {
  statusLine.textContent = language.sentences([gameStatus, pageStatus ? language.say(pageStatus.name, pageStatus.values) : '']);
}
function tellStatus(message) {
  pageStatus = message;
  showStatus();
}

let gameState = 'loading';
// Whether the offline copy is asked for already (or cannot be).
let keptOffline = !pageParts.served || !pageParts.playable || !('serviceWorker' in navigator);
function showControls({ state, pegs, counts, commands, hint, send, save, stop, undo, redo }) {
  gameState = state;
  if (state !== 'loading') keepOfflineOnce();
  picture.idle(!pegs);
  countButtons.hidden = !counts;
  for (const button of commandButtons) button.disabled = !commands;
  hintButton.disabled = !hint;
  sendButton.disabled = !send;
  saveButton.disabled = !save;
  stopButton.disabled = !stop;
  undoButton.disabled = !undo;
  redoButton.disabled = !redo;
  if (state !== 'ended') newGameButton.hidden = true;
}

// The page cannot play at all: it says why, and offers New game.
function showEnd(message) {
  tellStatus(message);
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
  if (gameState === 'ended') return false;
  term.write(editor.clear());
  typeKeys(`${text}\r`);
  return true;
}

// A new game, a kept one, or the game of a link or a file (its input
// played back at once): `opening` as visit.js gives it. Until the address
// follows it, the page shows the one it has: a reload then finds the game.
/** @param {import('./keeping/visit.js').Opening} opening */
function openGame({ open, game }) {
  kept.begin({ game, shown: location.hash });
  // Focus without scrolling: the picture stays in sight.
  if (touch) lineField.focus({ preventScroll: true });
  else term.focus();
  if (!pageParts.playable) return;
  if (typeof WebAssembly !== 'object') {
    showEnd({ name: 'noWebAssembly' });
    return;
  }
  carryOut(session.handle(open));
}

// The game of the address, for a visit or an address the page did not
// write (a link opened in this open tab, a way back).
function openAddress() {
  address.arrived(location.hash);
  openGame(openingOf(location.hash, { ...kept.list(), tabGame: kept.tabGame, read: (id) => kept.read(id) }));
}
function linkOpened() {
  if (location.hash !== address.written) openAddress();
}

// The pegs of the picture, tapped: what a tap does is the gestures' tapPeg.
picture.buttons.forEach((button, peg) => {
  button.addEventListener('click', () => {
    for (const deed of tapPeg(peg, picture.pegsNow())) {
      if (deed.kind === 'lift') picture.lift(deed.peg);
      else sendLine(moveLine(deed));
    }
  });
});
// At the ring-count prompt, a button for each count, where the pegs stand
// (on a phone the line field is below the screen then).
const countButtons = document.getElementById('counts');
for (const button of countButtons.querySelectorAll('button')) button.addEventListener('click', () => sendLine(button.textContent ?? ''));
for (const button of commandButtons) {
  button.addEventListener('click', () => sendLine(button.dataset.line ?? ''));
}
// A ring dragged onto another peg makes the move the two taps make.
new RingDrag(picture, (from, to) => sendLine(moveLine({ from, to })));
for (const [button, kind] of /** @type {[HTMLButtonElement, 'hint' | 'stop' | 'undo' | 'redo'][]} */ ([
  [hintButton, 'hint'],
  [stopButton, 'stop'],
  [undoButton, 'undo'],
  [redoButton, 'redo'],
])) {
  button.addEventListener('click', () => carryOut(session.handle({ kind })));
}
// A control clicked or tapped leaves the keyboard where it was (the
// terminal, or the line field); one reached with Tab keeps the focus.
for (const control of document.querySelectorAll('#picture button, #controls button')) {
  control.addEventListener('mousedown', (event) => event.preventDefault());
}
document.getElementById('line-form').addEventListener('submit', (event) => {
  event.preventDefault();
  // After the end the typed text stays, for whatever comes next.
  if (sendLine(lineField.value)) lineField.value = '';
});

// The site's page from disk cannot fetch its parts: it only says where the
// game is, and shows nothing that looks as if it played.
if (!pageParts.playable) {
  document.getElementById('board-side').hidden = true;
  document.getElementById('terminal-side').hidden = true;
  document.getElementById('from-disk').hidden = false;
}

term.onData = (data) => typeKeys(data);
// A terminal that cannot start (no DecompressionStream before Safari 16.4, a
// refused script) leaves the picture and the line field to play.
const startTerminal = () =>
  term.start().then(
    () => {
      keysLine.hidden = false;
    },
    (error) => {
      tellStatus({ name: 'terminalFailed', values: { error: error.message } });
    },
  );
if (touch) {
  showTerminalButton.hidden = false;
  showTerminalButton.addEventListener('click', async () => {
    showTerminalButton.hidden = true;
    await startTerminal();
    lineField.focus({ preventScroll: true });
  });
} else if (pageParts.playable) {
  startTerminal().then(() => {
    if (document.activeElement === document.body) term.focus();
  });
}
newGameButton.addEventListener('click', () => openGame(newGame()));
reloadButton.addEventListener('click', () => location.reload());
window.addEventListener('hashchange', linkOpened);
window.addEventListener('pageshow', (event) => {
  if (event.persisted) linkOpened();
});
// The page is written in English: another language is put in its place.
if (language.tag === 'en') languageMenu.value = 'en';
else speak(language);
openAddress();
document.addEventListener('visibilitychange', () => kept.visible(document.visibilityState === 'visible'));
// Another tab changed the records: the panel shows them as they are now.
window.addEventListener('storage', () => records.refresh());

// Save game: the game's input as a text file, which the native program
// replays (towers < towers-game.txt); Open game: such a file, or any text,
// opened as a link would be.
document.getElementById('save-game').addEventListener('click', () => {
  const link = Object.assign(document.createElement('a'), {
    href: URL.createObjectURL(new Blob([session.input], { type: 'text/plain' })),
    download: 'towers-game.txt',
  });
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});
const gameFile = /** @type {HTMLInputElement} */ (document.getElementById('game-file'));
document.getElementById('open-game').addEventListener('click', () => gameFile.click());
gameFile.addEventListener('change', async () => {
  const [file] = gameFile.files ?? [];
  gameFile.value = '';
  if (!file) return;
  const opening = await openingOfFile(file);
  if ('note' in opening) carryOut(session.handle({ kind: 'note', ...opening.note }));
  else openGame(opening);
});

// Share: the page's address is the game (the sender's language stays
// behind). Where the browser has the system's share sheet it offers its
// ways to send it; elsewhere it goes to the clipboard.
document.getElementById('share').addEventListener('click', async () => {
  const url = shareAddress(location.href, session.address);
  try {
    if (navigator.share) {
      await navigator.share({ title: document.title, url });
      return;
    }
    await navigator.clipboard.writeText(url);
    carryOut(session.handle({ kind: 'note', name: 'copied' }));
  } catch (error) {
    if (error.name === 'AbortError') return;
    carryOut(session.handle({ kind: 'note', name: 'notCopied', values: { error: error.message } }));
  }
});

// The page's icon, once the first screen is up: an SVG image costs a phone
// a noticeable moment to set up (the head names an empty one till then).
window.addEventListener('load', () => {
  /** @type {HTMLLinkElement} */ (document.querySelector('link[rel=icon]')).href = pageParts.icon;
});

// Served, the site can be installed and kept for playing offline: its
// manifest at once, its worker once the game has asked its first question
// (the worker's fetching and hashing would compete with the page's start).
if (pageParts.served && pageParts.playable) {
  document.head.append(Object.assign(document.createElement('link'), { rel: 'manifest', href: 'manifest.webmanifest' }));
}
function keepOfflineOnce() {
  if (keptOffline) return;
  keptOffline = true;
  keepOffline(navigator.serviceWorker, (message, offerReload) => {
    tellStatus(message);
    if (offerReload) reloadButton.hidden = false;
  });
}
