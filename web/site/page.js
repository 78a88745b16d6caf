// The page: a terminal in line mode in front of the game's module, which runs
// in a worker. Keys are edited here, as a terminal's line discipline does,
// and each finished line goes to the game's standard input.
import { createInputChannel, InputWriter } from './stdin.js';

const term = new Terminal({ cols: 80, rows: 24, convertEol: true, scrollback: 1000 });
term.open(document.getElementById('terminal'));
term.focus();

const statusLine = document.getElementById('status');
const newGameButton = document.getElementById('new-game');
const moduleReady = WebAssembly.compileStreaming(fetch('towers.wasm'));
const encoder = new TextEncoder();

let game = null;

// One run of the program: its worker, its input, and the line being typed.
class Game {
  constructor(module) {
    const channel = createInputChannel();
    this.input = new InputWriter(channel);
    this.line = [];
    this.over = false;
    this.worker = new Worker('worker.js', { type: 'module' });
    this.worker.onmessage = ({ data }) => this.#received(data);
    this.worker.postMessage({ module, channel });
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
        if (this.line.length === 0) this.input.end();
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
    this.input.write(encoder.encode(text));
    this.line = [];
  }

  #erase(count) {
    for (const key of this.line.splice(this.line.length - count, count).reverse()) {
      const width = shown(key).length;
      term.write('\b'.repeat(width) + ' '.repeat(width) + '\b'.repeat(width));
    }
  }

  #received(message) {
    if (message.kind === 'output') term.write(message.bytes);
    else if (message.kind === 'exit') this.#ended(`The game has ended (exit status ${message.status}).`);
    else this.#ended(`The game could not run: ${message.reason}`);
  }

  #ended(text) {
    if (this.over) return;
    this.over = true;
    this.worker.terminate();
    statusLine.textContent = text;
    newGameButton.hidden = false;
    newGameButton.focus();
  }
}

// How a typed key echoes: control characters in caret notation, as a
// terminal shows them (Esc as ^[).
function shown(key) {
  if (key === '\t') return ' ';
  return key === '\x1b' ? '^[' : key;
}

async function startGame() {
  statusLine.textContent = '';
  newGameButton.hidden = true;
  term.reset();
  term.focus();
  game = new Game(await moduleReady);
}

term.onData((data) => game?.type(data));
newGameButton.addEventListener('click', startGame);
startGame().catch((error) => {
  statusLine.textContent = `The game could not be loaded: ${error}`;
});
