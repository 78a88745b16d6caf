// The Records panel: a dialog listing the records of this browser
// (records.js) as they stand (another tab may have changed them), which
// Esc closes and which gives the focus back to its button; and a button in
// it that clears them, after asking (settings.js's clearRecords).
import { Language } from '../language/language.js';
import { Records } from '../keeping/records.js';
import { clearRecords } from '../keeping/settings.js';

export class RecordsPanel {
  // `dialog` is the panel, `opener` the button that shows it, `keeping` a
  // Keeping; `language` (language.js) asks before clearing.
  constructor(dialog, opener, keeping, language = new Language()) {
    this.language = language;
    this.dialog = dialog;
    this.opener = opener;
    this.keeping = keeping;
    opener.addEventListener('click', () => this.show());
    dialog.querySelector('#close-records').addEventListener('click', () => dialog.close());
    dialog.querySelector('#clear-records').addEventListener('click', () => {
      if (clearRecords(this.keeping, () => window.confirm(this.language.say('clearAsk')))) this.#fill();
    });
    dialog.addEventListener('close', () => this.opener.focus());
  }

  // The records have changed (here or in another tab).
  refresh() {
    if (this.dialog.open) this.#fill();
  }

  // The focus goes to Close, never to the button that clears.
  show() {
    this.#fill();
    this.dialog.showModal();
    this.dialog.querySelector('#close-records').focus();
  }

  #fill() {
    const rows = Records.read(this.keeping).rows();
    this.dialog.querySelector('#records-none').hidden = rows.length > 0;
    this.dialog.querySelector('#records-table').hidden = rows.length === 0;
    const body = this.dialog.querySelector('#records-table tbody');
    body.replaceChildren(
      ...rows.map(({ rings, solved, fewestMoves, bestMs, perfect }) => {
        const row = document.createElement('tr');
        for (const text of [rings, solved, fewestMoves ?? '–', bestMs === null ? '–' : RecordsPanel.time(bestMs), fewestMoves === null ? '–' : perfect]) {
          const cell = document.createElement('td');
          cell.textContent = String(text);
          row.append(cell);
        }
        return row;
      }),
    );
  }

  // A time as minutes and seconds (and hours, past the hour).
  static time(ms) {
    const seconds = Math.round(ms / 1000);
    const [h, m, s] = [Math.floor(seconds / 3600), Math.floor(seconds / 60) % 60, seconds % 60];
    const two = (n) => String(n).padStart(2, '0');
    return h > 0 ? `${h}:${two(m)}:${two(s)}` : `${m}:${two(s)}`;
  }
}
