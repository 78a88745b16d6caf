// The page: a terminal in line mode in front of the game's module, which runs
// in a worker. Keys are edited here, as a terminal's line discipline does,
// and each finished line goes to the game's standard input.
//
// Everything the page needs is inside it (the worker's script and the module
// as base64), so the same file plays from any static host and from disk.

const COLUMNS = 80;
const statusLine = document.getElementById('status');
const newGameButton = document.getElementById('new-game');
const reloadButton = document.getElementById('reload');
const positionLine = document.getElementById('position');
const lineField = document.getElementById('line');
// A phone or tablet: its keyboard goes to the line field, not the terminal.
const touch = window.matchMedia('(pointer: coarse)').matches;
// Screen-reader mode puts the terminal's rows into the accessibility tree.
const term = new Terminal({ cols: COLUMNS, rows: 24, convertEol: true, scrollback: 1000, screenReaderMode: true });
term.open(document.getElementById('terminal'));

const workerSource = document.getElementById('worker-source').textContent;
const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
const moduleBytes = Uint8Array.from(atob(document.getElementById('module').textContent.trim()), (c) =>
  c.charCodeAt(0),
);
const encoder = new TextEncoder();

let game = null;

// The terminal's font is as large as lets all 80 columns fit the window, up
// to a size that reads well on a desktop; again on every resize and turn.
const MAX_FONT_SIZE = 15;
const MIN_FONT_SIZE = 4;
// A character's width for each pixel of font size.
const perPixel = (() => {
  const probe = document.createElement('canvas').getContext('2d');
  probe.font = `100px ${term.options.fontFamily}`;
  return probe.measureText('W').width / 100;
})();
function fitTerminal() {
  const box = document.getElementById('terminal');
  const style = getComputedStyle(box);
  const frame = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  const room = box.parentElement.clientWidth - frame;
  // A little to spare for the rounding of the cells to device pixels.
  const size = Math.floor((room / (COLUMNS * perPixel)) * 0.97 * 10) / 10;
  const fitted = Math.max(MIN_FONT_SIZE, Math.min(MAX_FONT_SIZE, size));
  if (term.options.fontSize !== fitted) term.options.fontSize = fitted;
}
fitTerminal();
window.addEventListener('resize', fitTerminal);
screen.orientation?.addEventListener('change', fitTerminal);

// Reads the position off the board the game draws, for the live region:
// 17 rows of 79 characters, the pegs' poles in columns 13, 39 and 65, then
// the line "distance = N". The game's bytes stay as they are.
const RING_DIGITS = '123456789ABC';
const POLE_COLUMNS = [13, 39, 65];
const DISTANCE_LINE = /distance = (\d+)\n/;
class BoardReader {
  constructor() {
    this.text = '';
    this.message = '';
  }

  // Text on standard error: the report of an illegal move, said first.
  error(text) {
    this.message += text;
  }

  output(text) {
    // Control sequences (the clearing) take no column.
    // eslint-disable-next-line no-control-regex -- Esc is what begins them
    this.text += text.replace(/\x1b\[[0-9;]*[A-Za-z]/g, '');
    let found;
    while ((found = DISTANCE_LINE.exec(this.text)) !== null) {
      const rows = this.text.slice(0, found.index).split('\n').slice(-18, -1);
      if (rows.length === 17) this.#say(describe(rows, found[1]));
      this.text = this.text.slice(found.index + found[0].length);
    }
    // Between boards only the prompt's few hundred characters can gather.
    if (this.text.length > 4096) this.text = this.text.slice(-2048);
  }

  #say(position) {
    const message = this.message.trim();
    this.message = '';
    positionLine.textContent = message ? `${message} ${position}` : position;
  }
}

// "Peg 1: 3 2. Peg 2: empty. Peg 3: 1. Distance 6.": each peg's rings from
// the bottom up.
function describe(rows, distance) {
  const pegs = POLE_COLUMNS.map((column, peg) => {
    const rings = [];
    for (let row = 15; row >= 1; row--) {
      const ring = RING_DIGITS.indexOf(rows[row][column] ?? '');
      if (ring < 0) break;
      rings.push(ring + 1);
    }
    return `Peg ${peg + 1}: ${rings.length > 0 ? rings.join(' ') : 'empty'}.`;
  });
  return `${pegs.join(' ')} Distance ${distance}.`;
}

// One run of the program: its worker and the line being typed.
class Game {
  constructor() {
    this.line = [];
    this.over = false;
    this.board = new BoardReader();
    this.decoder = new TextDecoder('latin1');
    this.worker = new Worker(workerUrl);
    this.worker.onmessage = ({ data }) => this.#received(data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.#ended(`The game could not run: ${event.message || 'its worker did not start'}.`);
    };
    this.worker.postMessage({ kind: 'start', bytes: moduleBytes });
  }

  // Keys as the terminal delivers them: printable text, or one control key.
  type(data) {
    if (this.over) return;
    for (const key of data) {
      if (key === '\r') {
        term.write('\n');
        this.#send(this.line.join('') + '\n');
      } else if (key === '\x7f' || key === '\b') {
        this.#erase(1);
      } else if (key === '\x15') {
        this.#erase(this.line.length);
      } else if (key === '\x04') {
        if (this.line.length === 0) this.worker.postMessage({ kind: 'end' });
        else this.#send(this.line.join(''));
      } else if (key === '\x03') {
        term.write('^C\n');
        this.#ended('The game was stopped.');
      } else if (key === '\x1b' || key === '\t' || key >= ' ') {
        this.line.push(key);
        term.write(shown(key));
      }
    }
  }

  #send(text) {
    this.worker.postMessage({ kind: 'input', bytes: encoder.encode(text) });
    this.line = [];
  }

  #erase(count) {
    for (const key of this.line.splice(this.line.length - count, count).reverse()) {
      const width = shown(key).length;
      term.write('\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width));
    }
  }

  // Whatever the worker still sends once the game is over is ignored.
  #received(message) {
    if (this.over) return;
    if (message.kind === 'output') {
      term.write(message.bytes);
      const text = this.decoder.decode(message.bytes);
      if (message.fd === 1) this.board.output(text);
      else this.board.error(text);
    } else if (message.kind === 'exit') this.#ended(`The game has ended (exit status ${message.status}).`);
    else this.#ended(`The game could not run: ${message.reason}.`);
  }

  #ended(text) {
    if (this.over) return;
    this.over = true;
    this.worker.terminate();
    showEnd(text);
  }
}

function showEnd(text) {
  statusLine.textContent = text;
  newGameButton.hidden = false;
  newGameButton.focus();
}

// How a typed key echoes: control characters in caret notation, as a
// terminal shows them (Esc as ^[).
function shown(key) {
  if (key === '\t') return ' ';
  return key === '\x1b' ? '^[' : key;
}

function startGame() {
  statusLine.textContent = '';
  positionLine.textContent = '';
  newGameButton.hidden = true;
  choosePeg(null);
  term.reset();
  if (touch) lineField.focus();
  else term.focus();
  if (typeof WebAssembly !== 'object') {
    showEnd('This browser cannot run WebAssembly, which the game needs.');
    return;
  }
  game = new Game();
}

// The controls send what a player could type: a whole line each.
function sendLine(text) {
  game?.type(`${text}\r`);
}

// The first peg tapped is the one to move from; the second sends the move;
// the chosen one again cancels.
let chosenPeg = null;
function choosePeg(peg) {
  chosenPeg = peg;
  for (const button of document.querySelectorAll('button.peg')) {
    button.setAttribute('aria-pressed', String(button.dataset.peg === peg));
  }
}
for (const button of document.querySelectorAll('button.peg')) {
  button.addEventListener('click', () => {
    const peg = button.dataset.peg;
    if (chosenPeg === null) {
      choosePeg(peg);
    } else {
      if (peg !== chosenPeg) sendLine(`${chosenPeg}${peg}`);
      choosePeg(null);
    }
  });
}
for (const button of document.querySelectorAll('button[data-line]')) {
  button.addEventListener('click', () => sendLine(button.dataset.line));
}
document.getElementById('line-form').addEventListener('submit', (event) => {
  event.preventDefault();
  sendLine(lineField.value);
  lineField.value = '';
});

term.onData((data) => game?.type(data));
// Phone keyboards garble what they type into the terminal's hidden field.
if (touch) term.textarea?.addEventListener('focus', () => lineField.focus());
newGameButton.addEventListener('click', startGame);
reloadButton.addEventListener('click', () => location.reload());
startGame();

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
