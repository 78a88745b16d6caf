// Every word the page shows or says, in English: the table that each
// language's translation (po/*.po, compiled into the page at build time)
// gives again, message by message. A `{name}` is filled in when the message
// is used; in the page's own elements (index.html's data-t), `{name}` is
// where the element's child with data-slot="name" stands. A message with
// forms `one` and `other` depends on the number in its `{count}` (or, for
// `solvedBoth`, `{mine}`), chosen by the language's plural rules.

export const MESSAGES = {
  // The page's head and its elements (index.html).
  title: 'towers: the three-peg ring puzzle',
  description: 'The three-peg ring puzzle, played in a terminal in the page.',
  fromDisk: 'Opened from disk, this page cannot fetch the files beside it: open {file}, which holds them all.',
  language: 'Language',
  board: 'The board',
  pegsHelp: 'Move a ring: tap the peg to take it from, then the peg to put it on',
  peg: 'Peg {peg}',
  distanceLine: 'distance {distance}',
  how: 'Bring every ring onto Peg 3, never one on a smaller ring: tap a peg, then the peg to put its top ring on.',
  commands: 'Commands',
  newGame: 'New game',
  step: 'Step',
  hint: 'Hint',
  auto: 'Auto',
  stop: 'Stop',
  init: 'Init',
  reset: 'Reset',
  level: 'Level',
  quit: 'Quit',
  undo: 'Undo',
  redo: 'Redo',
  sound: 'Sound',
  share: 'Share',
  gamesAndRecords: 'Games and records',
  saveGame: 'Save game',
  openGame: 'Open game',
  records: 'Records',
  lineToSend: 'Line to send',
  send: 'Send',
  reload: 'Reload',
  recordsNone: 'No game solved in this browser yet.',
  rings: 'Rings',
  solvedColumn: 'Solved',
  fewestMoves: 'Fewest moves',
  bestTime: 'Best time',
  inFewest: 'In the fewest possible',
  recordsNote: 'Only the games you solved by your own moves, from all rings on Peg 1, count towards Fewest moves and Best time.',
  clearRecords: 'Clear records',
  close: 'Close',
  clearAsk: 'Clear the records of this browser? They cannot be brought back.',
  showTerminal: 'Show the terminal',
  terminal: "The game's terminal",
  keys: 'In the terminal, type as in any terminal: Enter sends a line, Backspace and Ctrl-U erase, Ctrl-D ends the input, Ctrl-C stops the game.',

  // The position, as the live region says it.
  pegRings: 'Peg {peg}: {rings}.',
  pegEmpty: 'Peg {peg}: empty.',
  distance: 'Distance {distance}.',
  solvedShort: 'Solved.',

  // What the game did, on the line under the picture.
  count: 'How many rings, 1 to 12?',
  tooMany: 'Too many rings: 12 at most.',
  notACount: 'That is no ring count: type a number from 1 to 12.',
  nothing: 'Nothing changed.',
  noRing: 'Peg {from} has no ring.',
  illegal: 'Peg {from} to Peg {to}: ring {ring} cannot lie on ring {onto}.',
  solvedMine: { one: 'Solved in {count} move; the fewest is {fewest}.', other: 'Solved in {count} moves; the fewest is {fewest}.' },
  solvedGame: {
    one: 'Solved by Step and Auto in {count} move; the fewest is {fewest}.',
    other: 'Solved by Step and Auto in {count} moves; the fewest is {fewest}.',
  },
  solvedBoth: {
    one: 'Solved in {mine} move of yours and {theGame} by Step or Auto; the fewest is {fewest}.',
    other: 'Solved in {mine} moves of yours and {theGame} by Step or Auto; the fewest is {fewest}.',
  },
  newBest: 'A new best!',
  // Why a solve sets no best (the records count it among those solved).
  noBestHelped: 'No best: Step, Auto or a hint helped.',
  noBestDealt: 'No best: Reset dealt this position.',
  noBestTheirs: 'No best: some of its moves came with the link or file.',
  countedAlready: 'No new record: this puzzle is counted already.',
  hintMove: 'Hint: Peg {from} to Peg {to}.',

  // The status line.
  replaying: 'Replaying the game: {percent}% done. Stop halts the replay where it stands.',
  endedStatus: 'The game has ended with exit status {status}.',
  endedInterrupt: 'The game was stopped. Undo takes the stop back, New game starts another.',
  endedInput: 'The game has ended: its input ran out. Undo takes the end back, New game starts another.',
  endedQuit: 'The game has ended: you quit. Undo takes the Quit back, New game starts another.',
  failedLoad: 'The game could not run: the game could not be loaded ({error}).',
  failedCrash: 'The game could not run: the game stopped with an error ({error}).',
  failedWorker: 'The game could not run: its worker did not start ({error}).',
  tooLongToLink: 'This game is too long to link (more than {limit} bytes of input): the address stopped following it at an earlier move.',
  linkChanged: 'This link does not hold a game: it is cut short or changed. Here is a new game.',
  linkTooLong: 'This link holds more than {limit} bytes of input, more than a game may. Here is a new game.',
  fileEmpty: 'This file is empty, so it holds no game: the game goes on as it was.',
  fileTooLong: 'This file holds more than {limit} bytes of input, more than a game may. Here is a new game.',
  keptUnreadable: 'The game kept in this browser no longer reads as a game: here is a new game.',
  notKeptHere: 'This browser keeps no game at the moment ({error}): play goes on, but a reload will not bring this game back.',
  noWebAssembly: 'This browser cannot run WebAssembly, which the game needs.',
  terminalFailed: 'The terminal could not start ({error}): the pegs, the controls and the line field still play.',
  copied: 'The address of this game is copied: whoever opens it is in the same game.',
  notCopied: 'The address could not be copied ({error}): copy it from the address bar.',
  newVersion: 'A new version of the game is ready: reload to play it.',
  notKept: 'This game could not be kept for playing offline ({error}); it plays on while the page is open.',
  notKeptByHost:
    'This game could not be kept for playing offline: the host did not give this build its files. It plays on while the page is open.',
};

// The languages the page speaks, each by its own name; the first is the
// page's own, which any message a table lacks falls back to.
export const LANGUAGES = {
  en: 'English',
  de: 'Deutsch',
  es: 'Español',
  fr: 'Français',
  it: 'Italiano',
  'pt-BR': 'Português (Brasil)',
  nl: 'Nederlands',
  pl: 'Polski',
  ru: 'Русский',
  ja: '日本語',
  'zh-CN': '简体中文',
  ar: 'العربية',
};
