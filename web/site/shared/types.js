// The page's one vocabulary: the messages between the page and its worker,
// the session's events and effects, and the facts of a game, as types that
// TypeScript's checker holds every module to (web/tsconfig.json). A kind is
// a string only these unions name, so a misspelled one fails the check; one
// that reaches a handler anyway fails loudly there (unknownKind).

/**
 * A message {name, values} of language/messages.js, said in the page's language.
 * @typedef {{name: string, values?: Record<string, string | number>}} Message
 */

/** @typedef {'count' | 'command' | 'peg'} Asked */
/** @typedef {'quit' | 'escape' | 'input'} Ending */

/**
 * A position: each peg's rings from the bottom up, and its distance from the goal.
 * @typedef {{pegs: number[][], distance: number}} Board
 */

/**
 * A move, by the game's pegs (0 to 2): the one Step would make, say.
 * @typedef {{from: number, to: number}} Step
 */

/**
 * The moves since the position began, the player's and the game's (Step
 * and Auto), against the fewest from it.
 * @typedef {{mine: number, theGame: number, fewest: number, fromStart: boolean, at: number}} Count
 */

/**
 * What the page may say of the line the game read last.
 * @typedef {{kind: 'ask', refused: 'not a count' | 'too many' | null}
 *   | {kind: 'illegal', from: number, to: number, ring: number, onto: number}
 *   | {kind: 'nothing'}
 *   | ({kind: 'solved'} & Count)} Notice
 */

/**
 * What the game's reports told (worker/facts.js): `auto` an Auto under way,
 * its key `at` a byte of the input and the `moves` it has drawn; `step`
 * the move Step would make from the board, null for none.
 * @typedef {{waiting: Asked | null, board: Board | null, step: Step | null, auto: {at: number, moves: number} | null,
 *   count: Count | null, solved: boolean, notice: Notice | null, bells: number, ended: Ending | null}} Facts
 */

/**
 * The worker's record of one line: where it began, what the game asked
 * for then, the facts after it, and whether the game is done with it.
 * @typedef {{index: number, at: number, asked: Asked | null, facts: Facts, done: boolean}} LineRecord
 */

/**
 * The page to its worker.
 * @typedef {({kind: 'start', replay: Uint8Array, end: boolean}
 *     & ({module: WebAssembly.Module} | {url: string} | {base64: string}))
 *   | {kind: 'input', bytes: Uint8Array}
 *   | {kind: 'end'}
 *   | {kind: 'cut'}} ToWorker
 */

/**
 * The worker to the page: a run's progress (its output since the last,
 * the records of the lines read since), a long replay's pace, its end.
 * @typedef {{kind: 'progress', output: {fd: number, bytes: Uint8Array}[], lines: LineRecord[], read: number,
 *     atEnd: boolean, replayed: boolean, cut: {at: number} | null, waiting: boolean}} Progress
 * @typedef {Progress
 *   | {kind: 'replaying', read: number, total: number}
 *   | {kind: 'exit', status: number}
 *   | {kind: 'failed', reason: 'failedLoad' | 'failedCrash' | 'failedWorker', error: string}} RunMessage
 * @typedef {RunMessage | {kind: 'compiled', module: WebAssembly.Module}} FromWorker
 */

/**
 * Where a game came from.
 * @typedef {'new' | 'resumed' | 'link' | 'file'} Origin
 */

/**
 * One entry of a history as the browser keeps it (game/history.js's
 * keptForm): its kind and bytes, the identity of the puzzle it began and
 * whether help was had in it, whether it begins a step of Undo (null where
 * the game has not told) and what the game had asked when it began.
 * @typedef {{kind: 'opening' | 'line' | 'end' | 'interrupt', bytes: Uint8Array, puzzle: string | null, helped: boolean,
 *   group: boolean | null, asked: Asked | null}} KeptEntry
 * @typedef {{entries: KeptEntry[], cursor: number}} KeptHistory
 */

/**
 * What the session hears: the page's events and the worker's run messages.
 * An 'open' gives the game's input, or the history kept of it (a resumed
 * game), and `typed`, a line without its end that waits as if typed.
 * @typedef {{kind: 'open', input?: Uint8Array, history?: KeptHistory | null, error?: Message | null, origin?: Origin, theirs?: number,
 *     typed?: string}
 *   | {kind: 'line', bytes: Uint8Array}
 *   | {kind: 'hint'}
 *   | {kind: 'end-input'}
 *   | {kind: 'interrupt'}
 *   | {kind: 'stop'}
 *   | {kind: 'undo'}
 *   | {kind: 'redo'}
 *   | ({kind: 'note'} & Message)
 *   | {kind: 'language', words: import('../game/words.js').Words}
 *   | RunMessage} Event
 */

/**
 * What the game is doing, as the controls show it.
 * @typedef {'loading' | 'replaying' | 'auto' | 'ended' | Asked} State
 */

/**
 * Which controls are live.
 * @typedef {{state: State, pegs: boolean, counts: boolean, commands: boolean, hint: boolean, send: boolean, save: boolean, stop: boolean, undo: boolean, redo: boolean}} Controls
 */

/**
 * A solve played here, as the session tells it to its `onSolve`: its
 * puzzle's identity, its ring count, whether help (Step, Auto, a hint) was
 * had in it and whether someone else (a link, a file) made moves in it.
 * @typedef {{puzzle: string, rings: number, helped: boolean, theirs: boolean} & Count} Solve
 */

/**
 * What the records made of a solve: a new best, or the message that says
 * why it sets none (null where it could have and did not beat the best).
 * @typedef {{newBest: boolean, reason: 'noBestHelped' | 'noBestDealt' | 'noBestTheirs' | 'countedAlready' | null}} Outcome
 */

/**
 * What the session asks of the page, in order: a new run that replays
 * (then ends the input if `end`), a line for the run, its end, a long
 * replay cut short, the run ended; the terminal's output; the address;
 * the history to keep (the player's game: a new one, a resumed one, or a
 * link's once a line is played in it), with the bytes of it someone else
 * played and its address; a line played in a puzzle (its clock runs); a
 * line that waits as typed; the picture, its line, the live region, the
 * status, the controls; the bell; the end.
 * @typedef {{kind: 'run', replay: Uint8Array, end: boolean}
 *   | {kind: 'send', bytes: Uint8Array}
 *   | {kind: 'end'}
 *   | {kind: 'cut'}
 *   | {kind: 'halt'}
 *   | {kind: 'write', bytes: Uint8Array}
 *   | {kind: 'address', fragment: string}
 *   | {kind: 'game', history: KeptHistory, theirs: number, address: string | null}
 *   | {kind: 'played', puzzle: string}
 *   | {kind: 'typed', text: string}
 *   | {kind: 'draw', board: Board, slide: boolean}
 *   | {kind: 'hint', move: Step | null}
 *   | {kind: 'clear'}
 *   | {kind: 'message', text: string}
 *   | {kind: 'words', text: string}
 *   | {kind: 'status', text: string}
 *   | ({kind: 'controls'} & Controls)
 *   | {kind: 'bell'}
 *   | {kind: 'ended'}} Effect
 */

/**
 * One entry of the history (game/history.js): the opening, a line, or an
 * end (Ctrl-D's 'end', Ctrl-C's 'interrupt'), where its bytes begin in the
 * input; what the game told of it; the bells rung for it, whether its
 * solve was told and what the records made of it; as kept (KeptEntry).
 * @typedef {{kind: 'opening' | 'line' | 'end' | 'interrupt', bytes: Uint8Array, start: number, read: boolean,
 *   facts: Facts | null, asked: Asked | null, rung: number, solvedRung: boolean, outcome: Outcome | null,
 *   puzzle: string | null, helped: boolean, group: boolean | null}} Entry
 */

/**
 * What a run of the game has done so far: whether its replay has landed,
 * how far a long one has come, the last entry it has told of, how it ended.
 * @typedef {{landed: boolean, progress: {read: number, total: number} | null, last: number,
 *   exit: number | null, failed: Message | null}} Run
 */

/**
 * A kind no handler knows: a slip between two modules, told where it is.
 * @param {string} kind
 * @param {string} where
 * @returns {never}
 */
export function unknownKind(kind, where) {
  throw new Error(`${where}: no handler for the kind ${JSON.stringify(kind)}`);
}
