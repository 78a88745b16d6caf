// The page: a terminal in line mode in front of the game's module, which runs
// in a worker. Keys are edited here, as a terminal's line discipline does,
// and each finished line goes to the game's standard input.
//
// Everything the page needs is inside it (the worker's script and the module
// as base64), so the same file plays from any static host and from disk.

const statusLine = document.getElementById('status');
const newGameButton = document.getElementById('new-game');
const term = new Terminal({ cols: 80, rows: 24, convertEol: true, scrollback: 1000 });
term.open(document.getElementById('terminal'));

const workerSource = document.getElementById('worker-source').textContent;
const workerUrl = URL.createObjectURL(new Blob([workerSource], { type: 'text/javascript' }));
const moduleBytes = Uint8Array.from(atob(document.getElementById('module').textContent.trim()), (c) =>
  c.charCodeAt(0),
);
const encoder = new TextEncoder();

let game = null;

// One run of the program: its worker and the line being typed.
class Game {
  constructor() {
    this.line = [];
    this.over = false;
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
    if (message.kind === 'output') term.write(message.bytes);
    else if (message.kind === 'exit') this.#ended(`The game has ended (exit status ${message.status}).`);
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
  newGameButton.hidden = true;
  term.reset();
  term.focus();
  if (typeof WebAssembly !== 'object') {
    showEnd('This browser cannot run WebAssembly, which the game needs.');
    return;
  }
  game = new Game();
}

term.onData((data) => game?.type(data));
newGameButton.addEventListener('click', startGame);
startGame();

// Served over http(s), the page can be installed and keeps a copy of itself
// for playing offline. Opened from disk it asks for neither file, which a
// browser would refuse there.
if (location.protocol === 'http:' || location.protocol === 'https:') {
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}
