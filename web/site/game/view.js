// What the page shows of a game, made afresh from the entry at the cursor
// and the run of the game (session.js), and the changes from what it shows
// already as effects: so no way back leaves anything behind.
import { GameLink } from './link.js';

/** @typedef {import('../shared/types.js').Controls} Controls */
/** @typedef {import('../shared/types.js').Effect} Effect */
/** @typedef {import('../shared/types.js').Entry} Entry */
/** @typedef {import('../shared/types.js').Facts} Facts */
/** @typedef {import('../shared/types.js').Message} Message */
/** @typedef {import('../shared/types.js').Run} Run */
/** @typedef {import('../shared/types.js').State} State */
/** @typedef {import('../shared/types.js').Step} Step */
/** @typedef {import('./words.js').Words} Words */

/**
 * What the page shows: the picture's board and line, the live region's
 * words, the status and the controls.
 * @typedef {{board: import('../shared/types.js').Board | null, hint: Step | null, message: string, words: string, status: string,
 *   controls: Controls}} View
 */

/**
 * What the game is doing, for the controls.
 * @param {{ended: boolean, run: Run, facts: Facts | null}} at
 * @returns {State}
 */
export function stateOf({ ended, run, facts }) {
  if (ended) return 'ended';
  if (run.progress) return 'replaying';
  // While a replay is under way, the entry it lands on as far as it is known.
  if (!facts) return 'loading';
  if (facts.auto) return 'auto';
  return facts.waiting ?? 'loading';
}

/**
 * The view of the entry at the cursor. `spoken` is what the live region
 * says now: it speaks once a turn is over, not at every board of an Auto.
 * @param {{entry: Entry, facts: Facts | null, state: State, run: Run, fragment: string | null,
 *   linkError: Message | null, note: Message | null, canUndo: boolean, canRedo: boolean,
 *   hasInput: boolean, hint: Step | null, canHint: boolean, words: Words, spoken: string}} at
 * @returns {View}
 */
export function viewOf({ entry, facts, state, run, fragment, linkError, note, canUndo, canRedo, hasInput, hint, canHint, words, spoken }) {
  // A line sent and not yet read has nothing to say yet.
  const current = entry.facts === facts;
  const notice = current ? words.notice(facts?.notice, entry.outcome ?? undefined) : '';
  const message = hint ? words.hint(hint) : notice;
  /** @param {Message | null} message */
  const said = (message) => (message ? words.say(message.name, message.values) : '');
  const status = words.language.sentences([
    said(linkError),
    fragment === null ? words.say('tooLongToLink', { limit: GameLink.LIMIT }) : '',
    run.progress ? words.replaying(run.progress) : '',
    endText(entry, facts, run, words),
    said(note),
  ]);
  let spokenNow = spoken;
  // A hint is said as it is shown.
  if (hint) {
    spokenNow = message;
  } else if (facts && !facts.auto && current) {
    spokenNow = facts.board && facts.waiting !== 'count' ? words.describePosition(facts.board, notice, facts.notice?.kind === 'solved') : notice;
  }
  return {
    board: facts?.board ?? null,
    hint,
    message,
    words: spokenNow,
    status,
    controls: {
      state,
      pegs: state === 'command',
      counts: state === 'count',
      commands: state === 'command' || state === 'auto' || state === 'peg',
      hint: canHint,
      send: state !== 'ended',
      save: hasInput,
      stop: state === 'auto' || state === 'replaying',
      undo: canUndo,
      redo: canRedo,
    },
  };
}

/**
 * How the game ended, if it has.
 * @param {Entry} entry
 * @param {Facts | null} facts
 * @param {Run} run
 * @param {Words} words
 */
function endText(entry, facts, run, words) {
  if (run.failed !== null) return words.say(run.failed.name, run.failed.values);
  if (entry.kind === 'interrupt') return words.ended('interrupt', 0);
  if (run.exit === null) return '';
  return words.ended(facts?.ended ?? 'input', run.exit);
}

/**
 * The effects that change what the page shows from `shown` to `view`;
 * `live` when the board is one the game showed live, which may slide there.
 * @param {Partial<View>} shown
 * @param {View} view
 * @param {boolean} [live]
 * @returns {Effect[]}
 */
export function changes(shown, view, live = false) {
  /** @type {Effect[]} */
  const effects = [];
  /** @param {keyof View} key */
  const same = (key) => JSON.stringify(shown[key]) === JSON.stringify(view[key]);
  if (!same('board')) effects.push(view.board ? { kind: 'draw', board: view.board, slide: live } : { kind: 'clear' });
  if (!same('hint')) effects.push({ kind: 'hint', move: view.hint });
  if (!same('message')) effects.push({ kind: 'message', text: view.message });
  if (!same('words')) effects.push({ kind: 'words', text: view.words });
  if (!same('status')) effects.push({ kind: 'status', text: view.status });
  if (!same('controls')) effects.push({ kind: 'controls', ...view.controls });
  if (view.controls.state === 'ended' && shown.controls?.state !== 'ended') effects.push({ kind: 'ended' });
  return effects;
}
