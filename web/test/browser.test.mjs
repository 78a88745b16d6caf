// The page in real headless Chromium, played as a player would: after each
// step the terminal must show the board that the native program draws for
// the same keys. Run through test/browser.sh, which serves the page.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { launchChromium, siteAddress } from '../lib/browser.mjs';
import { runNative, webBuild } from '../lib/builds.mjs';

let browser;
let site;

before(async () => {
  site = siteAddress();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
});

// The terminal's rows as a player reads them: its DOM text, trailing blanks cut.
async function screen(page) {
  const rows = await page.$$eval('.xterm-rows > div', (divs) => divs.map((div) => div.textContent));
  return rows.map((row) => row.replace(/\u00a0/g, ' ').trimEnd());
}

// The last board the native program printed for `keys`: 17 rows and the
// distance line, as the top of a freshly cleared terminal shows them.
// Each row is 79 characters and a line feed; the prompt before the first
// one has no line end of its own.
function nativeBoard(keys) {
  const out = runNative('towers-unpaced', keys).out.toString('latin1');
  const at = out.lastIndexOf('distance = ');
  const rows = out.slice(at - 17 * 80, at).split('\n').slice(0, 17);
  const distance = out.slice(at, out.indexOf('\n', at));
  return [...rows, distance].map((line) => line.trimEnd());
}

async function waitForScreen(page, check, what, timeout = 60000) {
  const deadline = Date.now() + timeout;
  let rows = await screen(page);
  while (!check(rows)) {
    if (Date.now() > deadline) assert.fail(`${what}; the terminal shows:\n${rows.join('\n')}`);
    await page.waitForTimeout(50);
    rows = await screen(page);
  }
  return rows;
}

async function expectBoard(page, keys) {
  const expected = nativeBoard(keys);
  await waitForScreen(
    page,
    (rows) => expected.every((line, i) => rows[i] === line),
    `expected the board for ${JSON.stringify(keys)}:\n${expected.join('\n')}`,
  );
}

async function openGame() {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(site);
  await waitForScreen(page, (rows) => rows.some((row) => row.includes('number of rings (1..12):')), 'the ring-count prompt');
  await page.click('#terminal');
  return { page, problems };
}

// Types a line and presses Enter; returns all keys sent so far.
async function enter(page, keys, line) {
  await page.keyboard.type(line);
  await page.keyboard.press('Enter');
  return keys + line + '\n';
}

// A new page with a game of `rings` rings on its first board.
async function openGameWith(rings) {
  const { page } = await openGame();
  const keys = await enter(page, '', String(rings));
  await expectBoard(page, keys);
  return { page, keys };
}

test('a whole game played with the keyboard shows the native boards', async () => {
  const { page, problems } = await openGame();
  let keys = '';
  keys = await enter(page, keys, '3');
  await expectBoard(page, keys);
  keys = await enter(page, keys, '13');
  await expectBoard(page, keys);
  keys = await enter(page, keys, '21'); // illegal: the message, a pause, the same board
  await expectBoard(page, keys);
  keys = await enter(page, keys, 'r');
  await expectBoard(page, keys);
  keys = await enter(page, keys, 'a');
  await expectBoard(page, keys);
  keys = await enter(page, keys, 'L');
  await waitForScreen(page, (rows) => rows.some((row) => row.startsWith('number of rings (1..12):')), 'the prompt after Level');
  keys = await enter(page, keys, '12');
  await expectBoard(page, keys);
  mkdirSync(join(webBuild, 'screenshots'), { recursive: true });
  await page.screenshot({ path: join(webBuild, 'screenshots', 'twelve-rings.png') });
  await enter(page, keys, 'q');
  await waitForScreen(page, (rows) => rows.some((row) => row === '... End.'), 'the end message');
  await page.waitForSelector('#new-game:not([hidden])');
  assert.match(await page.textContent('#status'), /has ended/);
  assert.deepEqual(problems, []);
  await page.close();
});

test('Backspace erases, and Ctrl-D at the ring count ends the input', async () => {
  const { page } = await openGameWith(3);
  await page.keyboard.type('2');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('13');
  await page.keyboard.press('Enter');
  await expectBoard(page, '3\n13\n');
  await page.keyboard.press('l');
  await page.keyboard.press('Enter');
  await waitForScreen(page, (rows) => rows.some((row) => row.startsWith('number of rings (1..12):')), 'the prompt after Level');
  await page.keyboard.press('Control+D');
  await waitForScreen(page, (rows) => rows.includes('... End.'), 'the end message after Ctrl-D');
  await page.waitForSelector('#new-game:not([hidden])');
  // A new game is a new run: the ring-count prompt on a blank terminal.
  await page.click('#new-game');
  await waitForScreen(page, (rows) => rows[1] === 'number of rings (1..12):' && !rows.includes('... End.'), 'a new game');
  await page.close();
});

test('the page stays responsive while Auto runs', async (t) => {
  const { page, keys } = await openGameWith(5);
  await enter(page, keys, 'a');
  // A 10 ms timer on the page, for two seconds of the animation.
  const lateness = await page.evaluate(
    () =>
      new Promise((done) => {
        const late = [];
        let last = performance.now();
        const timer = setInterval(() => {
          const now = performance.now();
          late.push(now - last - 10);
          last = now;
          if (late.length === 200) {
            clearInterval(timer);
            done(late);
          }
        }, 10);
      }),
  );
  const sorted = [...lateness].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  t.diagnostic(`timer lateness during Auto: median ${median.toFixed(1)} ms, worst ${sorted.at(-1).toFixed(1)} ms`);
  assert.ok(median < 20, `median lateness ${median.toFixed(1)} ms`);
  const rows = await screen(page);
  assert.ok(!rows.includes('distance = 0'), 'Auto was still running while the timer ran');
  // Ctrl-C stops the game at once, even in the middle of Auto.
  await page.keyboard.press('Control+C');
  await page.waitForSelector('#new-game:not([hidden])');
  assert.match(await page.textContent('#status'), /stopped/);
  await page.close();
});

test('keys typed during Auto wait for it, as in a terminal', async () => {
  const { page, keys } = await openGameWith(3);
  await enter(page, await enter(page, keys, 'a'), 'q');
  const rows = await waitForScreen(page, (shown) => shown.includes('... End.'), 'the end after Auto');
  assert.ok(rows.includes('distance = 0'), `Quit came before Auto finished:\n${rows.join('\n')}`);
  await page.close();
});
