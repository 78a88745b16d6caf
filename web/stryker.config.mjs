// Mutation testing (`npm run mutate`): every module outside the DOM rooms,
// mutated one fault at a time, against the node suites that reach it. The
// suites need the two builds, as under ctest (TOWERS_NATIVE_BUILD and
// TOWERS_WEB_BUILD, or the README's folders beside web/). The modules are
// mutated in place, not in a sandbox copy of web/: the suites read po/ and
// fuzz/ beside it. replay.test.mjs is left out: it plays the fuzz corpus
// through the WASI host, a minute a mutant, where wasi.test.mjs tests the
// host call by call in seconds. The run is incremental: the committed
// stryker-incremental.json holds the last run's results, and a run tests
// only the mutants whose code or tests changed since (`npm run mutate --
// --force` tests all; commit the file it writes). Reports: build-mutate/.
export default {
  testRunner: 'tap',
  tap: {
    testFiles: [
      'test/logic.test.mjs',
      'test/history.test.mjs',
      'test/session.test.mjs',
      'test/records.test.mjs',
      'test/settings.test.mjs',
      'test/gestures.test.mjs',
      'test/language.test.mjs',
      'test/shared.test.mjs',
      'test/wasi.test.mjs',
    ],
    nodeArgs: ['--no-warnings', '--test-reporter=tap', '-r', '{{hookFile}}', '{{testFile}}'],
  },
  mutate: ['site/game/**/*.js', 'site/language/**/*.js', 'site/keeping/**/*.js', 'site/shared/**/*.js', 'site/worker/**/*.js'],
  inPlace: true,
  // Nothing is type-checked during a run: no file needs its checks turned off.
  disableTypeChecks: false,
  // The tap runner counts each test file as one test: a mutant runs only
  // the files that reached its code, and stops at the first that fails.
  coverageAnalysis: 'perTest',
  concurrency: 5,
  // A mutant's time limit is 1.5 times its files' time in the first run,
  // plus this: a mutant that loops forever ends soon, and a loaded machine
  // still leaves the others room.
  timeoutMS: 5000,
  timeoutFactor: 1.5,
  reporters: ['clear-text', 'progress-append-only', 'html', 'json'],
  htmlReporter: { fileName: '../build-mutate/mutation.html' },
  jsonReporter: { fileName: '../build-mutate/mutation.json' },
  incrementalFile: 'stryker-incremental.json',
  tempDirName: '../build-mutate/stryker-tmp',
  thresholds: { high: 90, low: 85, break: 85 },
};
