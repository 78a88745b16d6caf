// The page in real headless browsers, played as a player would: after each
// step the terminal must show the board that the native program draws for
// the same keys. Every engine plays it from a plain static server (no special
// header) and from towers.html alone, opened from disk; Chromium also
// offline, installed, and with its failures made visible.
// Run through test/browser.sh, which serves the page.
// The functions handed to evaluate() run in the page.
/* global caches, document, requestAnimationFrame, getComputedStyle, HTMLAnchorElement, KeyboardEvent, location, MutationObserver, NodeFilter, window, Worker */
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import {
  copyFileSync,
  cpSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  renameSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';

import { lastBoard } from '../lib/board-text.mjs';
import { engines, launch, siteAddress } from '../lib/browser.mjs';
import { projectRoot, runNative, webBuild } from '../lib/builds.mjs';
import { tables } from '../lib/po.mjs';
import { writeServiceWorker } from '../lib/precache.mjs';
import { LANGUAGES, languageOf } from '../site/language/language.js';
import { GameLink } from '../site/game/link.js';
import { Words } from '../site/game/words.js';

const siteFolder = join(webBuild, 'site');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The terminal draws its rows only while it is in sight (below the picture
// on a small screen), so it is brought into sight first, as a player would.
const rowsOf = () => {
  // A page that is still loading (just reloaded) has no terminal yet.
  document.getElementById('terminal')?.scrollIntoView({ block: 'nearest' });
  return Array.from(document.querySelectorAll('.xterm-rows > div'), (div) => div.textContent);
};
const statusOf = () => document.getElementById('status').textContent;
const newGameShown = () => !document.getElementById('new-game').hidden;
const addressOf = () => location.href;

// The terminal's rows as a player reads them: its DOM text, trailing blanks cut.
async function screen(tab) {
  return (await tab.evaluate(rowsOf)).map((row) => row.replace(/\u00a0/g, ' ').trimEnd());
}

// The last board in `out`, what the native program printed: 17 rows and the
// distance line, as the top of a freshly cleared terminal shows them.
// Each row is 79 characters and a line feed; the prompt before the first
// one has no line end of its own.
function nativeBoard(out) {
  const at = out.lastIndexOf('distance = ');
  const rows = out.slice(at - 17 * 80, at).split('\n').slice(0, 17);
  const distance = out.slice(at, out.indexOf('\n', at));
  return [...rows, distance].map((line) => line.trimEnd());
}

async function waitFor(tab, read, check, what, timeout = 60000) {
  const deadline = Date.now() + timeout;
  let seen = await read(tab);
  while (!check(seen)) {
    if (Date.now() > deadline) {
      assert.fail(`${what}; the page shows:\n${Array.isArray(seen) ? seen.join('\n') : seen}`);
    }
    await sleep(50);
    seen = await read(tab);
  }
  return seen;
}

const waitForScreen = (tab, check, what, timeout) => waitFor(tab, screen, check, what, timeout);
const waitForStatus = (tab, pattern) =>
  waitFor(tab, (t) => t.evaluate(statusOf), (text) => pattern.test(text), `a status line matching ${pattern}`);

// The picture's rings, peg by peg from the bottom up, as its elements hold them.
const pictureOf = () =>
  Array.from(document.querySelectorAll('button.peg'), (peg) =>
    Array.from(peg.querySelectorAll('[data-ring]'), (ring) => Number(ring.dataset.ring)),
  );

// The terminal shows the native program's board for `keys`, and the
// picture its position.
async function expectBoard(tab, keys) {
  const out = runNative('towers-unpaced', keys).out.toString('latin1');
  const expected = nativeBoard(out);
  await waitForScreen(
    tab,
    (rows) => expected.every((line, i) => rows[i] === line),
    `expected the board for ${JSON.stringify(keys)}:\n${expected.join('\n')}`,
  );
  const { pegs } = lastBoard(out);
  await waitFor(
    tab,
    (t) => t.evaluate(pictureOf),
    (drawn) => JSON.stringify(drawn) === JSON.stringify(pegs),
    `expected the picture for ${JSON.stringify(keys)} to hold ${JSON.stringify(pegs)}`,
  );
}

const ringPrompt = (rows) => rows.some((row) => row.includes('number of rings (1..12):'));

// Opens the page and waits for the game's first prompt.
async function openGame(browser, url) {
  const tab = await browser.newTab();
  await tab.goto(url);
  await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
  return tab;
}

// Types a line and presses Enter; returns all keys sent so far.
async function enter(tab, keys, line) {
  await tab.type(`${line}\n`);
  return `${keys}${line}\n`;
}

// A static server of the test's own (web/serve.mjs), to stop when it likes.
async function serve(folder, ...options) {
  const server = spawn(process.execPath, [join(projectRoot, 'web', 'serve.mjs'), folder, '0', ...options], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const url = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = String(data).match(/http:\/\/[0-9.:]+\//);
      if (found) resolve(found[0]);
    });
    exited.then(() => reject(new Error('the server did not start')));
  });
  return {
    url,
    async stop() {
      server.kill();
      await exited;
    },
  };
}

// towers.html alone in an empty folder.
function pageAlone() {
  const folder = mkdtempSync(join(tmpdir(), 'towers-page-'));
  copyFileSync(join(siteFolder, 'towers.html'), join(folder, 'towers.html'));
  return { url: pathToFileURL(join(folder, 'towers.html')).href, remove: () => rmSync(folder, { recursive: true }) };
}

// An engine launched for the tests of one suite, closed after them.
function launchedFor(engine) {
  const held = {};
  before(async () => {
    held.browser = await launch(engine);
  });
  after(async () => {
    await held.browser?.close();
  });
  return held;
}

// Which engine plays what. What the session decides (its words, counts,
// Undo, Redo, Stop) is the same script in every engine and is checked by
// node's tables (web/test/session.test.mjs) on the real module: here it is
// played once, in RULES_ENGINE, as a page shows it. What an engine can do
// otherwise is played in each: serving and opening from disk, the policy,
// paste and keys, the address and its limit, links in an open tab, the
// worker's replay and its breathing, layout, fonts, axe, and the offline
// copy (Chromium, whose service workers the tests can drive).
const RULES_ENGINE = 'chromium';
// The suites come in two parts, which ctest runs side by side:
// TOWERS_BROWSER_PART=hosting plays Chromium's serving, offline and update
// suite alone, =play all the others; unset, both.
const PART = process.env.TOWERS_BROWSER_PART ?? '';
const inPart = (part, options = {}) => (PART && PART !== part ? { ...options, skip: `this run plays the ${PART} part` } : options);
const inRulesEngine = (engine) => ({ skip: engine !== RULES_ENGINE && `the session's rules are played in ${RULES_ENGINE}` });

for (const engine of engines) {
  describe(engine, inPart('play'), () => {
    const held = launchedFor(engine);

    test('a whole game from a plain static server shows the native boards', async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = '';
      keys = await enter(tab, keys, '3');
      await expectBoard(tab, keys);
      keys = await enter(tab, keys, '13');
      await expectBoard(tab, keys);
      keys = await enter(tab, keys, '21'); // illegal: the message, a pause, the same board
      await expectBoard(tab, keys);
      keys = await enter(tab, keys, 'r');
      await expectBoard(tab, keys);
      keys = await enter(tab, keys, 'a');
      await expectBoard(tab, keys);
      keys = await enter(tab, keys, 'L');
      await waitForScreen(tab, (rows) => rows.some((row) => row.startsWith('number of rings (1..12):')), 'the prompt after Level');
      keys = await enter(tab, keys, '12');
      await expectBoard(tab, keys);
      if (tab.page) {
        mkdirSync(join(webBuild, 'screenshots'), { recursive: true });
        await tab.page.screenshot({ path: join(webBuild, 'screenshots', `twelve-rings-${engine}.png`) });
      }
      await enter(tab, keys, 'q');
      await waitForScreen(tab, (rows) => rows.includes('... End.'), 'the end message');
      await waitForStatus(tab, /has ended: you quit/);
      assert.ok(await tab.evaluate(newGameShown));
      await tab.close();
    });

    test('towers.html alone, opened from disk, plays', async () => {
      const alone = pageAlone();
      try {
        const tab = await openGame(held.browser, alone.url);
        const keys = await enter(tab, await enter(tab, '', '4'), '12');
        await expectBoard(tab, keys);
        await tab.close();
      } finally {
        alone.remove();
      }
    });
  });
}

// A copy of the site under `folder`, its page marked as build `name` (a
// name the page shows, see buildShown) and its worker made for that page.
function markedCopy(folder, name) {
  cpSync(siteFolder, folder, { recursive: true });
  markPage(folder, name);
  return writeServiceWorker(folder);
}
// The site's page in `folder` marked as build `name`, the worker left as it is.
function markPage(folder, name) {
  const page = readFileSync(join(siteFolder, 'index.html'), 'utf8');
  writeFileSync(join(folder, 'index.html'), page.replace('<head>', `<head>\n  <meta name="towers-build" content="${name}">`));
}
// The build a page is (unmarked: the site as built, 'A').
const buildShown = () => document.querySelector('meta[name="towers-build"]')?.content ?? 'A';
// A puppeteer page as the waits above take a tab.
const asTab = (page) => ({ evaluate: (fn) => page.evaluate(fn) });

// A host of the test's own on a scratch folder, in a browser context of its
// own (no worker or cache of another test): it serves FOLDER/current, a
// link that switchTo() points at a build, as hosts deploy. `run` gets
// {folder, context, server, switchTo}; everything goes when it ends.
async function scratchHost(browser, run, ...options) {
  const folder = mkdtempSync(join(tmpdir(), 'towers-host-'));
  const context = await browser.browser.createBrowserContext();
  const server = await serve(join(folder, 'current'), ...options);
  const switchTo = (build) => {
    symlinkSync(build, join(folder, 'next'));
    renameSync(join(folder, 'next'), join(folder, 'current'));
  };
  try {
    await run({ folder, context, server, switchTo });
  } finally {
    await server.stop();
    await context.close();
    rmSync(folder, { recursive: true, force: true });
  }
}

// What only Chromium is asked: its puppeteer page gives keys, timers, CDP.
describe('chromium, as a player would push it', inPart('hosting', { skip: !engines.includes('chromium') }), () => {
  const held = launchedFor('chromium');

  async function openGameWith(rings) {
    const tab = await openGame(held.browser, siteAddress());
    const keys = await enter(tab, '', String(rings));
    await expectBoard(tab, keys);
    return { tab, keys };
  }

  test('Backspace erases, and Ctrl-D at the ring count ends the input', async () => {
    const { tab } = await openGameWith(3);
    const { keyboard } = tab.page;
    await keyboard.type('2');
    await keyboard.press('Backspace');
    await keyboard.type('13');
    await keyboard.press('Enter');
    await expectBoard(tab, '3\n13\n');
    await tab.type('l\n');
    await waitForScreen(tab, (rows) => rows.some((row) => row.startsWith('number of rings (1..12):')), 'the prompt after Level');
    await keyboard.down('Control');
    await keyboard.press('d');
    await keyboard.up('Control');
    await waitForScreen(tab, (rows) => rows.includes('... End.'), 'the end message after Ctrl-D');
    await waitForStatus(tab, /has ended/);
    // The input ran out: no line quit, so the address holds it all.
    await addressHolds(tab, '3\n13\nl\n');
    // A new game is a new run: the ring-count prompt on a blank terminal.
    await tab.page.click('#new-game');
    await waitForScreen(tab, (rows) => rows[1] === 'number of rings (1..12):' && !rows.includes('... End.'), 'a new game');
    await tab.close();
  });

  test('the page stays responsive while Auto runs, and Ctrl-C stops it for good', async (t) => {
    // Twelve rings: an Auto of minutes, which no machine finishes in the window.
    const { tab, keys } = await openGameWith(12);
    await enter(tab, keys, 'a');
    // A 10 ms timer on the page, for two seconds of the animation.
    const lateness = await tab.evaluate(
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
    const rows = await screen(tab);
    assert.ok(!rows.includes('distance = 0'), 'Auto was still running while the timer ran');
    // Ctrl-C stops the game at once, even in the middle of Auto; nothing
    // the worker had still on its way reaches the terminal.
    await tab.page.keyboard.down('Control');
    await tab.page.keyboard.press('c');
    await tab.page.keyboard.up('Control');
    await waitForStatus(tab, /stopped/);
    const stopped = await screen(tab);
    await sleep(1000);
    assert.deepEqual(await screen(tab), stopped);
    await tab.close();
  });

  test('keys typed before the game is running are kept for it', async () => {
    const tab = await held.browser.newTab();
    // The worker's start is held back until the keys have been posted.
    await tab.page.evaluateOnNewDocument(() => {
      const post = Worker.prototype.postMessage;
      const held = [];
      globalThis.postedLines = 0;
      globalThis.startWorkers = () => held.splice(0).forEach(([worker, args]) => post.apply(worker, args));
      Worker.prototype.postMessage = function (...args) {
        if (args[0]?.kind === 'start') held.push([this, args]);
        else {
          if (args[0]?.kind === 'input') globalThis.postedLines += 1;
          post.apply(this, args);
        }
      };
    });
    await tab.page.goto(siteAddress(), { waitUntil: 'domcontentloaded' });
    await tab.type('3\n13\n');
    await waitFor(tab, (t) => t.evaluate(() => globalThis.postedLines), (count) => count === 2, 'both lines posted');
    await tab.evaluate(() => globalThis.startWorkers());
    await expectBoard(tab, '3\n13\n');
    await tab.close();
  });

  test('keys typed during Auto wait for it, as in a terminal', async () => {
    const { tab, keys } = await openGameWith(3);
    await enter(tab, await enter(tab, keys, 'a'), 'q');
    const rows = await waitForScreen(tab, (shown) => shown.includes('... End.'), 'the end after Auto');
    assert.ok(rows.includes('distance = 0'), `Quit came before Auto finished:\n${rows.join('\n')}`);
    await tab.close();
  });

  // A copy of the page with one part replaced, opened from disk.
  async function openBroken(replace) {
    const folder = mkdtempSync(join(tmpdir(), 'towers-broken-'));
    writeFileSync(join(folder, 'towers.html'), replace(readFileSync(join(siteFolder, 'towers.html'), 'utf8')));
    const tab = await held.browser.newTab();
    await tab.goto(pathToFileURL(join(folder, 'towers.html')).href);
    return { tab, remove: () => rmSync(folder, { recursive: true }) };
  }

  test('every failure is told in the status line, with a way to try again', async () => {
    const element = (id) => new RegExp(`(<script[^>]*id="${id}"[^>]*>)[\\s\\S]*?(</script>)`);
    const cases = [
      ['a module that does not compile', (page) => page.replace(element('module'), '$1AAAAAAAA$2'), /could not be loaded/],
      ['a worker that fails', (page) => page.replace(element('worker-source'), '$1this is no script$2'), /could not run/],
    ];
    for (const [what, replace, expected] of cases) {
      const { tab, remove } = await openBroken(replace);
      await waitForStatus(tab, expected);
      assert.ok(await tab.evaluate(newGameShown), `${what}: no New game button`);
      await tab.close();
      remove();
    }
    const tab = await held.browser.newTab();
    await tab.page.evaluateOnNewDocument(() => {
      delete globalThis.WebAssembly;
    });
    await tab.goto(siteAddress());
    await waitForStatus(tab, /cannot run WebAssembly/);
    assert.ok(await tab.evaluate(newGameShown), 'no WebAssembly: no New game button');
    await tab.close();
  });

  test('after one visit the page plays offline, and it is installable', async () => {
    const server = await serve(siteFolder);
    try {
      const tab = await openGame(held.browser, server.url);
      const cdp = await tab.page.createCDPSession();
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      await waitFor(tab, (t) => t.evaluate(() => navigator.serviceWorker.controller !== null), (yes) => yes, 'a service worker in control');
      // The worker that took over is the first: no new version to tell of.
      await sleep(1000);
      assert.equal(await tab.evaluate(() => document.getElementById('reload').hidden), true, 'a first visit offered a reload');
      assert.doesNotMatch(await tab.evaluate(statusOf), /new version/);
      await server.stop();
      await tab.page.reload();
      await waitForScreen(tab, ringPrompt, 'the ring-count prompt, offline');
      const keys = await enter(tab, await enter(tab, '', '3'), '13');
      await expectBoard(tab, keys);
      await tab.close();
    } finally {
      await server.stop();
    }
  });

  // A host that sends index.html to the folder: the page the worker keeps
  // must still answer a visit to either address once the host is gone.
  test('offline on a host that redirects index.html to its folder', async () => {
    const server = await serve(siteFolder, '--redirect-index');
    try {
      const tab = await openGame(held.browser, `${server.url}index.html`);
      assert.equal(await tab.evaluate(addressOf), server.url, 'the host did not redirect');
      await waitFor(tab, (t) => t.evaluate(() => navigator.serviceWorker.controller !== null), (yes) => yes, 'a service worker in control');
      await server.stop();
      for (const address of [`${server.url}index.html`, server.url]) {
        await tab.goto(address);
        await waitForScreen(tab, ringPrompt, `the ring-count prompt at ${address}, offline`);
      }
      await tab.close();
    } finally {
      await server.stop();
    }
  });

  // A host half-way through an upload: a new worker beside a page that is
  // not its build's. It must not install, and the build before it goes on
  // playing offline.
  test("a worker beside another build's page does not install; the old build plays offline", async () => {
    await scratchHost(held.browser, async ({ folder, context, server, switchTo }) => {
      const [buildA, mixed] = [join(folder, 'a'), join(folder, 'mixed')];
      cpSync(siteFolder, buildA, { recursive: true });
      markedCopy(mixed, 'C');
      markPage(mixed, 'B');
      switchTo(buildA);

      const tab = await context.newPage();
      await tab.goto(server.url);
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null);
      switchTo(mixed);
      const failed = await tab.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        const installing = registration.installing;
        if (!installing) return 'no new worker was found';
        await new Promise((done) => installing.addEventListener('statechange', () => installing.state !== 'installing' && done()));
        return installing.state;
      });
      assert.equal(failed, 'redundant', 'the new worker was expected to fail its install');
      await waitForStatus(asTab(tab), /could not be kept for playing offline/);
      await server.stop();
      await tab.reload();
      await waitForScreen(asTab(tab), ringPrompt, 'the ring-count prompt, offline');
      assert.equal(await tab.evaluate(buildShown), 'A');
      await tab.close();
    });
  });

  // One origin, two sites (a host that gives a person one origin for all
  // their sites): each keeps its own offline copy.
  test('two builds under two folders of one origin both play offline after one visit each', async () => {
    await scratchHost(held.browser, async ({ folder, context, server, switchTo }) => {
      const origin = join(folder, 'origin');
      for (const name of ['a', 'b']) markedCopy(join(origin, name), name);
      switchTo(origin);
      const tab = await context.newPage();
      const visit = async (name) => {
        await tab.goto(`${server.url}${name}/`);
        await waitForScreen(asTab(tab), ringPrompt, `the ring-count prompt at /${name}/`);
        return tab.evaluate(buildShown);
      };
      for (const name of ['a', 'b']) {
        await visit(name);
        await tab.waitForFunction(() => navigator.serviceWorker.controller !== null);
      }
      await server.stop();
      for (const name of ['a', 'b']) assert.equal(await visit(name), name, `/${name}/ offline`);
      await tab.close();
    });
  });

  test('a host that sends the packed module with Content-Encoding: gzip', async () => {
    const server = await serve(siteFolder, '--gzip-encoding');
    try {
      const tab = await openGame(held.browser, server.url);
      await expectBoard(tab, await enter(tab, '', '3'));
      await tab.close();
    } finally {
      await server.stop();
    }
  });

  test('the site opened from disk sends the player to towers.html', async () => {
    const tab = await held.browser.newTab();
    await tab.goto(pathToFileURL(join(siteFolder, 'index.html')).href);
    // Only its sentence shows, with a link that opens the page that plays.
    const shown = await tab.evaluate(() =>
      Array.from(document.querySelectorAll('main > *'))
        .filter((element) => element.getClientRects().length > 0)
        .map((element) => element.id || element.tagName),
    );
    assert.deepEqual(shown, ['H1', 'from-disk']);
    await Promise.all([tab.page.waitForNavigation(), tab.click('#from-disk a')]);
    await waitForScreen(tab, ringPrompt, 'the ring-count prompt of towers.html');
    await tab.close();
  });

  // A browser without DecompressionStream (Safari before 16.4) on the page.
  test('a terminal that cannot start says so, and the game plays without it', async () => {
    const alone = pageAlone();
    try {
      const tab = await held.browser.newTab();
      await tab.page.evaluateOnNewDocument(() => {
        delete globalThis.DecompressionStream;
      });
      await tab.goto(alone.url);
      await waitForStatus(tab, /terminal could not start/);
      await tab.evaluate(() => {
        document.getElementById('line').value = '3';
        document.getElementById('line-form').requestSubmit();
      });
      await waitFor(tab, (t) => t.evaluate(() => document.getElementById('distance').textContent), (shown) => shown === '7', 'the picture of 3 rings');
      await tab.close();
    } finally {
      alone.remove();
    }
  });

  // A page from a first visit, left open while a new build is put up.
  test('a page loaded on a first visit tells of a later build', async () => {
    await scratchHost(held.browser, async ({ folder, context, server, switchTo }) => {
      const [buildA, buildB] = [join(folder, 'a'), join(folder, 'b')];
      cpSync(siteFolder, buildA, { recursive: true });
      markedCopy(buildB, 'B');
      switchTo(buildA);
      const tab = await context.newPage();
      await tab.goto(server.url);
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null);
      const reloadOffered = () => !document.getElementById('reload').hidden;
      assert.equal(await tab.evaluate(reloadOffered), false, 'the first worker taking over was told as a new version');
      switchTo(buildB);
      await tab.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await tab.waitForFunction(reloadOffered, { timeout: 30000 });
      await tab.close();
    });
  });

  // As players meet an update: a host that lets browsers keep its files for
  // ten minutes, build A visited, then the host switched to build B.
  test('a new build reaches a returning player on a host that lets browsers cache', async (t) => {
    const run = async ({ folder, context, server, switchTo }) => {
      const [buildA, buildB] = [join(folder, 'a'), join(folder, 'b')];
      cpSync(siteFolder, buildA, { recursive: true });
      const { build: buildNameB } = markedCopy(buildB, 'B');
      switchTo(buildA);

      const tab = await context.newPage();
      const visit = async () => {
        await tab.goto(server.url);
        await waitForScreen(asTab(tab), ringPrompt, 'the ring-count prompt');
        return tab.evaluate(buildShown);
      };
      assert.equal(await visit(), 'A');
      await tab.waitForFunction(() => navigator.serviceWorker.controller !== null);

      switchTo(buildB);
      const shown = [];
      let offered = false;
      for (let visits = 0; visits < 3 && shown.at(-1) !== 'B'; visits++) {
        // Chromium skips the worker's update check for a visit right after the last.
        await sleep(5000);
        shown.push(await visit());
        if (shown.at(-1) === 'A') {
          // The old build's page says so once a new one has taken over.
          const reloadOffered = () => !document.getElementById('reload').hidden;
          offered ||= await tab
            .waitForFunction(reloadOffered, { timeout: 15000 })
            .then(() => true)
            .catch(() => false);
        }
      }
      t.diagnostic(`visits after the switch showed: ${shown.join(', ')}`);
      assert.equal(shown.at(-1), 'B', `three visits after the switch showed ${shown.join(', ')}`);
      if (shown.length > 1) assert.ok(offered, 'the page of the old build did not offer a reload');
      assert.deepEqual(await tab.evaluate(() => caches.keys()), [`towers ${server.url} ${buildNameB}`]);
      await tab.close();
    };
    await scratchHost(held.browser, run, '--max-age', '600');
  });
});

// The page's controls, its live region and axe-core's checks, step by step
// through one game: what each step sends, and the words the live region
// must then say.
const tappedGame = [
  ['count', '3', 'Peg 1: 3 2 1. Peg 2: empty. Peg 3: empty. Distance 7.'],
  ['pegs', '13', 'Peg 1: 3 2. Peg 2: empty. Peg 3: 1. Distance 6.'],
  // An empty peg cannot be chosen to move from: typed, the move is the game's to refuse.
  ['line', '21', 'Peg 2 has no ring. Peg 1: 3 2. Peg 2: empty. Peg 3: 1. Distance 6.'],
  ['Step', 's', 'Peg 1: 3. Peg 2: 2. Peg 3: 1. Distance 5.'],
  ['Reset', 'r', 'Peg 1: empty. Peg 2: 1. Peg 3: 3 2. Distance 1.'],
  ['Init', 'i', 'Peg 1: 3 2 1. Peg 2: empty. Peg 3: empty. Distance 7.'],
  ['Auto', 'a', 'Solved by Step and Auto in 7 moves; the fewest is 7. Peg 1: empty. Peg 2: empty. Peg 3: 3 2 1. Distance 0.'],
  ['Level', 'l', null],
  ['line', '12', 'Peg 1: 12 11 10 9 8 7 6 5 4 3 2 1. Peg 2: empty. Peg 3: empty. Distance 4095.'],
  ['Quit', 'q', null],
];

const axeSource = readFileSync(join(projectRoot, 'web', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
const positionOf = () => document.getElementById('position').textContent;
const readableRows = () =>
  Array.from(document.querySelectorAll('.xterm-accessibility-tree > div'), (row) => row.textContent.trim());
const sidewaysScroll = () => document.documentElement.scrollWidth - window.innerWidth;

// What is wrong with the picture's sizes on this screen, scrolled to the top:
// all of it inside the screen, rings at least 14 px tall and the bigger
// ones wider, peg buttons at least 48 px square.
function pictureSizes() {
  window.scrollTo(0, 0);
  const wrong = [];
  const box = document.getElementById('picture').getBoundingClientRect();
  if (box.left < 0 || box.top < 0 || box.right > window.innerWidth || box.bottom > window.innerHeight) {
    wrong.push(`the picture at ${JSON.stringify(box)} leaves the ${window.innerWidth}x${window.innerHeight} screen`);
  }
  for (const peg of document.querySelectorAll('button.peg')) {
    const { width, height } = peg.getBoundingClientRect();
    if (width < 48 || height < 48) wrong.push(`${peg.textContent} is ${width}x${height}`);
  }
  const rings = Array.from(document.querySelectorAll('[data-ring]'), (ring) => ({
    ring: Number(ring.dataset.ring),
    ...ring.getBoundingClientRect().toJSON(),
  })).sort((a, b) => a.ring - b.ring);
  for (const [i, { ring, width, height }] of rings.entries()) {
    if (height < 14) wrong.push(`ring ${ring} is ${height} px tall`);
    if (i > 0 && width <= rings[i - 1].width) wrong.push(`ring ${ring} is no wider than ring ${ring - 1}`);
  }
  if (rings.length !== 12) wrong.push(`${rings.length} rings drawn`);
  return wrong;
}

// axe-core's source is sent as the text of a script to run, not evaluated
// in the page, whose policy allows no eval.
const loadAxe = new Function(`if (!globalThis.axe) { ${axeSource} } return true;`);
async function axeViolations(tab) {
  await tab.evaluate(loadAxe);
  return tab.evaluate(async () => {
    const { violations } = await globalThis.axe.run(document);
    return violations.map(({ id, nodes }) => `${id}: ${nodes.map((node) => node.target.join(' ')).join(', ')}`);
  });
}

// Plays tappedGame with the controls, tapping on a touch screen, clicking
// elsewhere; checks the board, the live region, axe and the page's width.
async function playWithControls(tab, { touch, sized = false }) {
  const press = async (name) => {
    const control = await tab.page.$(`::-p-aria(${name})`);
    assert.ok(control, `no control named ${name}`);
    if (touch) await control.tap();
    else await control.click();
    return control;
  };
  // Counts the picture's flashes, as a player sees them.
  await tab.evaluate(() => {
    globalThis.flashes = 0;
    const picture = document.getElementById('picture');
    let flashing = false;
    new MutationObserver(() => {
      if (picture.classList.contains('flash') && !flashing) globalThis.flashes += 1;
      flashing = picture.classList.contains('flash');
    }).observe(picture, { attributes: true, attributeFilter: ['class'] });
  });
  let keys = '';
  for (const [how, sent, words] of tappedGame) {
    if (how === 'line') {
      const field = await press('Line to send');
      await field.type(sent);
      await press('Send');
    } else if (how === 'count') {
      await press(`[name="${sent}"][role="button"]`);
    } else if (how === 'pegs') {
      const first = await press(`Peg ${sent[0]}`);
      assert.equal(await first.evaluate((button) => button.getAttribute('aria-pressed')), 'true');
      // Its top ring is lifted, and no other.
      const lifted = await tab.evaluate(() => Array.from(document.querySelectorAll('.lifted'), (ring) => ring.dataset.ring));
      const top = await first.evaluate((button) => Array.from(button.querySelectorAll('[data-ring]')).at(-1)?.dataset.ring);
      assert.deepEqual(lifted, top === undefined ? [] : [top]);
      await press(`Peg ${sent[1]}`);
      assert.equal(await first.evaluate((button) => button.getAttribute('aria-pressed')), 'false');
    } else {
      await press(how);
    }
    keys += `${sent}\n`;
    if (sent === 'l') {
      await waitForScreen(tab, (rows) => rows.some((row) => row.startsWith('number of rings (1..12):')), 'the prompt after Level');
    } else if (sent === 'q') {
      await waitForStatus(tab, /has ended: you quit/);
    } else {
      await expectBoard(tab, keys);
      await waitFor(tab, (t) => t.evaluate(positionOf), (said) => said === words, `the live region to say ${words}`);
      // Screen-reader mode: the rows stand in the accessibility tree too.
      const [, distance] = words.match(/Distance (\d+)\./);
      await waitFor(tab, (t) => t.evaluate(readableRows), (rows) => rows.includes(`distance = ${distance}`), 'the rows for a screen reader');
      assert.equal(await tab.evaluate(() => document.getElementById('distance').textContent), distance);
    }
    if (sent === 'a') {
      // The bell rang once, and the picture showed it: one flash.
      assert.equal(await tab.evaluate(() => globalThis.flashes), 1);
    }
    if (sized && sent === '12') assert.deepEqual(await tab.evaluate(pictureSizes), [], 'the picture of twelve rings');
    assert.deepEqual(await axeViolations(tab), [], `axe after ${how} ${sent}`);
    assert.ok((await tab.evaluate(sidewaysScroll)) <= 0, `the page scrolls sideways after ${how} ${sent}`);
  }
}

// A phone's touch screen of width x height CSS pixels, at three device pixels each.
const asPhone = (tab, width, height) =>
  tab.page.emulate({
    viewport: { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
  });

// A tab whose page records every line it sends to the game, as the worker
// receives it (read with sentLines); `before(tab)` runs before the page opens.
async function recordingTab(browser, before = async () => {}) {
  const tab = await browser.newTab();
  await before(tab);
  await tab.page.evaluateOnNewDocument(() => {
    globalThis.sentLines = [];
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, ...rest) {
      if (message?.kind === 'input') globalThis.sentLines.push(new TextDecoder().decode(message.bytes));
      return post.call(this, message, ...rest);
    };
  });
  await tab.goto(siteAddress());
  await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
  return tab;
}
const sentLines = () => globalThis.sentLines;

for (const engine of engines.filter((name) => name !== 'webkit')) {
  describe(`${engine}: the picture, the controls, the live region and axe-core`, inPart('play'), () => {
    const held = launchedFor(engine);

    // Chromium plays it in the dark colour scheme, Firefox in the light one.
    test('a game played with the controls, on a desktop', async () => {
      const tab = await held.browser.newTab();
      const scheme = engine === 'chromium' ? 'dark' : 'light';
      if (engine === 'chromium') await tab.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      await tab.goto(siteAddress());
      await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
      assert.equal(await tab.evaluate((query) => window.matchMedia(query).matches, `(prefers-color-scheme: ${scheme})`), true);
      await playWithControls(tab, { touch: false });
      await tab.close();
    });

    test('a chosen peg tapped again is no move', async () => {
      const tab = await recordingTab(held.browser);
      await tab.type('3\n');
      await expectBoard(tab, '3\n');
      const peg = await tab.page.$('::-p-aria(Peg 2)');
      await peg.click();
      await peg.click();
      assert.equal(await peg.evaluate((button) => button.getAttribute('aria-pressed')), 'false');
      // A move after it: sent after anything the two taps might have sent.
      await (await tab.page.$('::-p-aria(Peg 1)')).click();
      await (await tab.page.$('::-p-aria(Peg 3)')).click();
      await expectBoard(tab, '3\n13\n');
      assert.deepEqual(await tab.evaluate(sentLines), ['3\n', '13\n']);
      await tab.close();
    });

    test('a control sends its own line, whatever is half-typed in the terminal', async () => {
      const tab = await recordingTab(held.browser);
      await tab.type('3\n');
      await expectBoard(tab, '3\n');
      await tab.type('1');
      await (await tab.page.$('::-p-aria(Step)')).click();
      await expectBoard(tab, '3\ns\n');
      assert.deepEqual(await tab.evaluate(sentLines), ['3\n', 's\n']);
      // The half-typed key's echo is gone too: the prompt ends the screen.
      const rows = await screen(tab);
      assert.ok(rows.includes('Quit/Level/Init/Reset/Step/Auto/(fromPeg toPeg)?'), rows.join('\n'));
      await tab.close();
    });

    test('the lifted twelfth ring stays in the picture, a chosen peg keeps its focus ring, Tab leaves the terminal, no /favicon.ico', async () => {
      const asked = [];
      const tab = await recordingTab(held.browser, async ({ page }) => {
        await page.setViewport({ width: 1280, height: 800 });
        page.on('request', (request) => asked.push(new URL(request.url()).pathname));
      });
      await tab.type('12\n');
      await expectBoard(tab, '12\n');
      const peg = await tab.page.$('::-p-aria(Peg 1)');
      await peg.focus();
      await tab.page.keyboard.press('Enter');
      const looks = await peg.evaluate((button) => {
        const lifted = button.querySelector('.lifted').getBoundingClientRect();
        const frame = button.querySelector('svg').getBoundingClientRect();
        const style = getComputedStyle(button);
        return { above: frame.top - lifted.top, pressed: button.getAttribute('aria-pressed'), outline: style.outlineStyle, focused: button.matches(':focus-visible') };
      });
      assert.deepEqual(looks, { above: Math.min(looks.above, 0), pressed: 'true', outline: 'solid', focused: true });
      await tab.page.keyboard.press('Enter');
      // The terminal leaves Tab to the page: a Tab it is handed reaches no line.
      await tab.evaluate(() => {
        const keys = document.querySelector('.xterm-helper-textarea');
        keys.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', code: 'Tab', keyCode: 9, bubbles: true, cancelable: true }));
      });
      await tab.type('13\n');
      await expectBoard(tab, '12\n13\n');
      assert.deepEqual(await tab.evaluate(sentLines), ['12\n', '13\n']);
      assert.ok(!asked.includes('/favicon.ico'), asked.join(' '));
      // And a real Tab takes the focus out of it, as anywhere on a page
      // (last: Firefox then hands the keyboard to its own window).
      await tab.page.focus('.xterm-helper-textarea');
      await tab.page.keyboard.press('Tab');
      assert.doesNotMatch(await tab.evaluate(() => document.activeElement.className), /xterm/);
      await tab.close();
    });

    if (engine === 'chromium') {
      for (const [width, height] of [
        [390, 844],
        [844, 390],
        [360, 640],
      ]) {
        test(`a game tapped on a ${width}x${height} touch screen: the picture fits, 80 columns fit, nothing scrolls sideways`, async () => {
          const tab = await held.browser.newTab();
          await asPhone(tab, width, height);
          await tab.goto(siteAddress());
          // The picture asks for the count; the terminal starts only when opened.
          await waitFor(tab, (t) => t.evaluate(() => document.getElementById('message').textContent), (text) => text === 'How many rings, 1 to 12?', 'the picture asking for a count');
          assert.equal(await tab.evaluate(() => document.querySelector('.xterm')), null, 'the terminal started before it was opened');
          await (await tab.page.$('::-p-aria(Show the terminal)')).tap();
          await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
          // The 80 columns inside the terminal's own box (within its
          // padding), and that box inside the screen.
          const overflow = await tab.evaluate(() => {
            const rows = document.querySelector('.xterm-screen').getBoundingClientRect();
            const box = document.getElementById('terminal');
            const frame = box.getBoundingClientRect();
            const style = getComputedStyle(box);
            const left = frame.left + parseFloat(style.paddingLeft);
            const right = frame.right - parseFloat(style.paddingRight);
            return Math.max(left - rows.left, rows.right - right, -frame.left, frame.right - window.innerWidth);
          });
          assert.ok(overflow <= 0.5, `the terminal's columns reach ${overflow} px past its box or the screen`);
          assert.equal(await tab.evaluate(() => document.activeElement.id), 'line', 'the line field has the focus');
          await playWithControls(tab, { touch: true, sized: true });
          await tab.page.screenshot({ path: join(webBuild, 'screenshots', `phone-${width}x${height}.png`) });
          await tab.close();
        });
      }

      test('at 360x640 the message line holds the longest sentence without moving what lies below', async () => {
        const tab = await held.browser.newTab();
        await asPhone(tab, 360, 640);
        await tab.goto(siteAddress());
        const message = () => document.getElementById('message').textContent;
        await waitFor(tab, (t) => t.evaluate(message), (text) => text === 'How many rings, 1 to 12?', 'the picture asking for a count');
        const measure = () => {
          const line = document.getElementById('message');
          return { below: document.getElementById('how').getBoundingClientRect().top, fits: line.scrollHeight <= line.clientHeight };
        };
        const before = await tab.evaluate(measure);
        await tab.evaluate(() => {
          document.getElementById('line').value = 'abc';
          document.getElementById('line-form').requestSubmit();
        });
        await waitFor(tab, (t) => t.evaluate(message), (text) => text.startsWith('That is no ring count'), 'the longest sentence');
        assert.deepEqual(await tab.evaluate(measure), { ...before, fits: true });
        await tab.close();
      });

      test('at 360x640, in English, German and Arabic, the ring counts are in sight while the game asks, and a tap on one answers', async () => {
        for (const tag of ['en', 'de', 'ar']) {
          const tab = await held.browser.newTab();
          await asPhone(tab, 360, 640);
          await tab.goto(`${siteAddress()}?lang=${tag}`);
          const ask = languageOf(tag, compiled).say('count');
          await waitFor(tab, (t) => t.evaluate(() => document.getElementById('message').textContent), (text) => text === ask, `the picture asking for a count in ${tag}`);
          const counts = await tab.evaluate(() => Array.from(document.querySelectorAll('#counts button'), (button) => button.textContent).join(' '));
          assert.equal(counts, '1 2 3 4 5 6 7 8 9 10 11 12', `${tag}: the counts' buttons`);
          const outOfSight = await tab.evaluate(() =>
            Array.from(document.querySelectorAll('#counts button'))
              .filter((button) => {
                const box = button.getBoundingClientRect();
                return box.width < 44 || box.height < 44 || box.top < 0 || box.left < 0 || box.bottom > window.innerHeight || box.right > window.innerWidth;
              })
              .map((button) => button.textContent),
          );
          assert.deepEqual(outOfSight, [], `${tag}: counts out of sight or too small`);
          mkdirSync(join(webBuild, 'screenshots'), { recursive: true });
          await tab.page.screenshot({ path: join(webBuild, 'screenshots', `phone-counts-${tag}.png`) });
          await (await tab.page.$('::-p-aria([name="3"][role="button"])')).tap();
          await waitFor(tab, (t) => t.evaluate(pictureOf), (drawn) => JSON.stringify(drawn) === '[[3,2,1],[],[]]', `${tag}: the 3-ring board`);
          assert.equal(await tab.evaluate(() => document.getElementById('counts').hidden), true, `${tag}: the counts after the answer`);
          await tab.close();
        }
      });

      // More output than the closed terminal holds: it keeps the newest.
      test('on a phone, an 8-ring Auto played before the terminal is opened shows its final board when it is', async () => {
        const tab = await held.browser.newTab();
        await asPhone(tab, 390, 844);
        await tab.goto(siteAddress());
        const distance = () => document.getElementById('distance').textContent;
        for (const [line, shown] of [
          ['8', '255'],
          ['a', '0'],
        ]) {
          await tab.evaluate((text) => {
            document.getElementById('line').value = text;
            document.getElementById('line-form').requestSubmit();
          }, line);
          await waitFor(tab, (t) => t.evaluate(distance), (now) => now === shown, `the picture at distance ${shown}`, 180000);
        }
        await waitFor(tab, (t) => t.evaluate(() => document.getElementById('position').textContent), (said) => said.startsWith('Solved'), 'the prompt after Auto');
        await (await tab.page.$('::-p-aria(Show the terminal)')).tap();
        await expectBoard(tab, '8\na\n');
        await tab.close();
      });

      test('reduced motion: a chosen ring lifts without moving', async () => {
        const tab = await held.browser.newTab();
        await tab.page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
        await tab.goto(siteAddress());
        await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
        await tab.type('3\n');
        await expectBoard(tab, '3\n');
        await (await tab.page.$('::-p-aria(Peg 1)')).click();
        const motion = await tab.evaluate(() => getComputedStyle(document.querySelector('.lifted')).transitionDuration);
        assert.equal(motion, '0s');
        await tab.close();
      });
    }
  });
}

// What a screen reader hears during an Auto typed in the terminal: the
// page's regions change at most twice, the last words say it is solved, and
// the terminal has no live region of its own left.
for (const engine of engines) {
  describe(`${engine}: one sentence a turn`, inPart('play', inRulesEngine(engine)), () => {
    const held = launchedFor(engine);

    test('a 4-ring Auto is announced once, solved', async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = await enter(tab, '', '4');
      await expectBoard(tab, keys);
      const regions = await tab.evaluate(() => {
        globalThis.announced = [];
        const live = Array.from(document.querySelectorAll('[aria-live]')).filter((region) => region.getAttribute('aria-live') !== 'off');
        for (const region of live) {
          new MutationObserver(() => globalThis.announced.push(`${region.id}: ${region.textContent}`)).observe(region, {
            childList: true,
            characterData: true,
            subtree: true,
          });
        }
        return live.map((region) => region.id || region.className);
      });
      assert.deepEqual(regions.sort(), ['position', 'status']);
      keys = await enter(tab, keys, 'a');
      await expectBoard(tab, keys);
      await waitFor(tab, (t) => t.evaluate(positionOf), (said) => said.startsWith('Solved'), 'the words after Auto');
      await waitForScreen(tab, (rows) => rows.filter(Boolean).at(-1)?.startsWith('Quit/Level') ?? false, 'the prompt after Auto');
      const announced = await tab.evaluate(() => globalThis.announced);
      assert.ok(announced.length <= 2, `the live regions changed ${announced.length} times:\n${announced.join('\n')}`);
      assert.ok(announced.at(-1).startsWith('position: Solved by Step and Auto in 15 moves; the fewest is 15.'), announced.join('\n'));
      assert.ok(announced.at(-1).endsWith('Peg 3: 4 3 2 1. Distance 0.'), announced.join('\n'));
      await tab.close();
    });
  });
}

// The session: what the game has read, in the address; replays, Stop, Undo
// and Redo. Controls are clicked from the page's script, alike in every
// engine.
const linkOf = () => location.hash;
const press = (tab, id) => tab.evaluate((name) => document.getElementById(name).click(), id);
const enabled = (tab, id) => tab.evaluate((name) => !document.getElementById(name).disabled, id);
async function addressHolds(tab, input) {
  const inputOf = (fragment) => (fragment.startsWith(GameLink.PREFIX) ? Buffer.from(GameLink.read(fragment).input ?? []).toString('latin1') : '');
  return waitFor(tab, async (t) => inputOf(await t.evaluate(linkOf)), (held) => held === input, `the address to hold ${JSON.stringify(input)}`);
}
// The game's input that the address holds.
const linkedInput = async (tab) => Buffer.from(GameLink.read(await tab.evaluate(linkOf)).input ?? []).toString('latin1');
const fragmentFor = (input) => GameLink.fragment(Buffer.from(input, 'latin1'));
const ended = (tab) => waitForStatus(tab, /has ended/);
const stepLit = (tab) => tab.evaluate(() => !document.querySelector('button[data-line="s"]').disabled);
// The input once a Stop has made a `rings`-ring Auto its moves as Steps.
const autoAsSteps = (tab, rings) =>
  waitFor(tab, linkedInput, (input) => new RegExp(`^${rings}\\ns+\\n$`).test(input), 'the address to hold the Auto as Steps');

for (const engine of engines) {
  describe(`${engine}: the session`, inPart('play'), () => {
    const held = launchedFor(engine);

    test('150 lines pasted at once all reach the game, and the address holds them all', async () => {
      const tab = await openGame(held.browser, siteAddress());
      const keys = await enter(tab, '', '12');
      await expectBoard(tab, keys);
      await tab.paste('s\n'.repeat(150));
      const all = keys + 's\n'.repeat(150);
      await expectBoard(tab, all);
      await addressHolds(tab, all);
      await tab.close();
    });

    test('a double Quit leaves the address at the line before it, and that link plays on', inRulesEngine(engine), async () => {
      const tab = await openGame(held.browser, siteAddress());
      // All four lines before the game has read any of them.
      await tab.evaluate(() => {
        const line = document.getElementById('line');
        for (const text of ['3', '13', 'q', 'q']) {
          line.value = text;
          document.getElementById('line-form').requestSubmit();
        }
      });
      await ended(tab);
      await addressHolds(tab, '3\n13\n');
      const link = await tab.evaluate(addressOf);
      await tab.close();
      const again = await held.browser.newTab();
      await again.goto(link);
      await expectBoard(again, '3\n13\n');
      await expectBoard(again, await enter(again, '3\n13\n', 's'));
      await again.close();
    });

    test('a link opened in the open tab opens its game', async () => {
      const tab = await openGame(held.browser, siteAddress());
      const keys = await enter(tab, '', '3');
      await expectBoard(tab, keys);
      const other = '4\n12\ns\n';
      await tab.evaluate((fragment) => {
        location.hash = fragment;
      }, fragmentFor(other));
      await expectBoard(tab, other);
      await expectBoard(tab, await enter(tab, other, 's'));
      await addressHolds(tab, `${other}s\n`);
      await tab.close();
    });

    test('a link of a 12-ring Auto comes to distance 0 at once, and plays on', async () => {
      const tab = await held.browser.newTab();
      await tab.goto(siteAddress() + fragmentFor('12\na\n'));
      // At the game's pace this would take minutes.
      await waitForScreen(tab, (rows) => rows.includes('distance = 0'), 'the solved board', 30000);
      await expectBoard(tab, '12\na\n');
      await expectBoard(tab, await enter(tab, '12\na\n', 'i'));
      await tab.close();
    });

    // A link's worth of 12-ring Autos would replay for many minutes: the
    // worker must breathe, tell how far it has come, and hear a Stop.
    test('a link of a thousand 12-ring Autos tells its progress, and Stop ends it where it stands', async () => {
      const input = `12\n${'ai'.repeat(1000)}\n`;
      const tab = await held.browser.newTab();
      await tab.goto(siteAddress() + fragmentFor(input));
      await waitForStatus(tab, /Replaying the game: [\d.]+% done/);
      await waitFor(tab, (t) => enabled(t, 'stop'), (yes) => yes, 'Stop to be offered');
      await press(tab, 'stop');
      const kept = await waitFor(
        tab,
        linkedInput,
        (linked) => linked.length < input.length && linked.startsWith('12\n') && linked.endsWith('\n'),
        'the address to hold the input the replay had come to',
      );
      await waitFor(tab, (t) => t.evaluate(statusOf), (said) => !/Replaying/.test(said), 'the progress to go', 10000);
      // Its position is that of its last key: all rings on peg 3 after an
      // Auto, on peg 1 after an Init (the native program need not play
      // every Auto again).
      const same = kept.endsWith('a\n') ? '12\na\n' : '12\n';
      await expectBoard(tab, same);
      await enter(tab, kept, 's');
      await expectBoard(tab, `${same}s\n`);
      await tab.close();
    });

    test('Stop during a 10-ring Auto leaves a position that a Step continues and the address reopens', inRulesEngine(engine), async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = await enter(tab, '', '10');
      await expectBoard(tab, keys);
      await enter(tab, keys, 'a');
      await waitFor(tab, (t) => enabled(t, 'stop'), (yes) => yes, 'Stop to be offered');
      await press(tab, 'stop');
      await waitFor(tab, (t) => enabled(t, 'stop'), (yes) => !yes, 'Stop to be done');
      const stopped = await autoAsSteps(tab, 10);
      await expectBoard(tab, stopped);
      const more = await enter(tab, stopped, 's');
      await expectBoard(tab, more);
      await addressHolds(tab, more);
      const link = await tab.evaluate(addressOf);
      await tab.close();
      const again = await held.browser.newTab();
      await again.goto(link);
      await expectBoard(again, more);
      await again.close();
    });

    test('three Undos pressed at once after a 2-ring Auto leave the ring-count prompt alone in the terminal', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await expectBoard(tab, await enter(tab, await enter(tab, '', '2'), 'a'));
      await tab.evaluate(() => {
        for (let i = 0; i < 3; i++) document.getElementById('undo').click();
      });
      await waitFor(tab, (t) => enabled(t, 'undo'), (yes) => !yes, 'all of the game undone');
      // What the terminal shows once every write has landed.
      await sleep(500);
      const rows = await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
      assert.ok(!rows.some((row) => row.startsWith('distance =')), `a board above the prompt:\n${rows.join('\n')}`);
      await tab.close();
    });

    // During a 6-ring Auto: the picture, the live region and the terminal
    // show one position when it is cut short, at once and after.
    const terminalDistance = (rows) => Number(rows.find((row) => row.startsWith('distance = '))?.slice('distance = '.length) ?? NaN);
    async function autoOfSix(tab) {
      await expectBoard(tab, await enter(tab, '', '6'));
      await enter(tab, '6\n', 'a');
      await waitForScreen(tab, (rows) => terminalDistance(rows) <= 48, 'fifteen moves of the Auto');
    }
    const positionOf = () => document.getElementById('position').textContent;

    test('Ctrl-C during Auto: the picture and the live region show where the terminal stopped', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await autoOfSix(tab);
      // Ctrl-C as the terminal hands it on, in every engine's driver.
      await tab.paste('\x03');
      await waitForStatus(tab, /stopped/);
      const distance = terminalDistance(await screen(tab));
      const { pegs } = lastBoard(runNative('towers-unpaced', `6\n${'s'.repeat(63 - distance)}\n`).out.toString('latin1'));
      assert.deepEqual(await tab.evaluate(pictureOf), pegs);
      assert.match(await tab.evaluate(positionOf), new RegExp(`Distance ${distance}\\.$`));
      await tab.close();
    });

    test('Stop during Auto: the picture stays where the Auto stood, at once and once the replay lands', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await autoOfSix(tab);
      const [before, after] = await tab.evaluate(() => {
        const picture = () =>
          Array.from(document.querySelectorAll('button.peg'), (peg) => Array.from(peg.querySelectorAll('[data-ring]'), (ring) => Number(ring.dataset.ring)));
        const drawn = picture();
        document.getElementById('stop').click();
        return [drawn, picture()];
      });
      assert.deepEqual(after, before);
      await waitFor(tab, (t) => enabled(t, 'stop'), (yes) => !yes, 'Stop to be done');
      const stopped = await autoAsSteps(tab, 6);
      await expectBoard(tab, stopped);
      assert.deepEqual(await tab.evaluate(pictureOf), before);
      const distance = terminalDistance(await screen(tab));
      assert.match(await tab.evaluate(positionOf), new RegExp(`Distance ${distance}\\.$`));
      await tab.close();
    });

    test('Undo and Redo walk the moves and the address follows; Undo after Quit plays on', inRulesEngine(engine), async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = '';
      for (const line of ['3', '13', 's']) keys = await enter(tab, keys, line);
      await expectBoard(tab, keys);
      for (const [control, input] of [
        ['undo', '3\n13\n'],
        ['undo', '3\n'],
        ['redo', '3\n13\n'],
      ]) {
        await press(tab, control);
        await expectBoard(tab, input);
        await addressHolds(tab, input);
      }
      await enter(tab, '', 'q');
      await ended(tab);
      await press(tab, 'undo');
      await expectBoard(tab, '3\n13\n');
      await expectBoard(tab, await enter(tab, '3\n13\n', 's'));
      assert.equal(await tab.evaluate(newGameShown), false);
      await tab.close();
    });
  });
}

// What the page tells the player, in every engine: at the ring-count
// prompt, after an illegal move and its redraw, when solved by hand; and a
// clicked control that leaves the keyboard in the terminal.
const messageOf = () => document.getElementById('message').textContent;
const placeOf = (selector) => {
  const { top, left } = document.querySelector(selector).getBoundingClientRect();
  return `${Math.round(top)},${Math.round(left)}`;
};
for (const engine of engines) {
  describe(`${engine}: the page says what is going on`, inPart('play', inRulesEngine(engine)), () => {
    const held = launchedFor(engine);

    test('a refused count is said, pegs at the prompt send nothing, an illegal move is told in its pegs past the redraw', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await waitFor(tab, (t) => t.evaluate(messageOf), (text) => text === 'How many rings, 1 to 12?', 'the picture asking for a count');
      await tab.click('button.peg:nth-child(1)');
      await tab.click('button.peg:nth-child(2)');
      let keys = await enter(tab, '', '13');
      await waitFor(tab, (t) => t.evaluate(positionOf), (said) => said.startsWith('Too many rings'), 'the live region on 13');
      // The two taps sent nothing: the game's next count is the first board.
      keys = await enter(tab, keys, '3');
      await expectBoard(tab, keys);
      keys = await enter(tab, keys, '13');
      await expectBoard(tab, keys);
      const step = 'button[data-line="s"]';
      const before = await tab.evaluate(placeOf, step);
      keys = await enter(tab, keys, '13');
      const said = 'Peg 1 to Peg 3: ring 2 cannot lie on ring 1.';
      await waitFor(tab, (t) => t.evaluate(messageOf), (text) => text === said, 'the illegal move in words');
      assert.equal(await tab.evaluate(placeOf, step), before, 'the controls moved when the message came');
      // The game's redraw after its pause: the sentence stays.
      await waitFor(tab, (t) => t.evaluate(positionOf), (words) => words.startsWith(said), 'the words after the redraw');
      await expectBoard(tab, keys);
      assert.equal(await tab.evaluate(messageOf), said);
      assert.equal(await tab.evaluate(placeOf, step), before, 'the controls moved with the redraw');
      // A click on Step leaves the keyboard in the terminal.
      await tab.click(step);
      keys += 's\n';
      await expectBoard(tab, keys);
      await tab.keys('31\n');
      await expectBoard(tab, `${keys}31\n`);
      await tab.close();
    });

    test('a 1-ring game solved by hand says so', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await expectBoard(tab, await enter(tab, '', '1'));
      await tab.click('button.peg:nth-child(1)');
      await tab.click('button.peg:nth-child(3)');
      await waitFor(tab, (t) => t.evaluate(messageOf), (text) => text === 'Solved in 1 move; the fewest is 1.', 'Solved');
      await tab.close();
    });
  });
}

// The picture as a board to play on: a ring dragged from peg to peg, a
// hint of the move Step makes, and a move's ring seen on its way.
// Runs in the page: the middle of peg `peg`'s top ring (1..3) and of the
// peg itself, in the viewport's pixels.
const pegPoints = (peg) => {
  const button = document.querySelectorAll('button.peg')[peg - 1];
  button.scrollIntoView({ block: 'nearest' });
  const middle = (box) => ({ x: box.left + box.width / 2, y: box.top + box.height / 2 });
  const top = Array.from(button.querySelectorAll('[data-ring]')).at(-1);
  return { ring: top ? middle(top.getBoundingClientRect()) : null, peg: middle(button.getBoundingClientRect()) };
};
// Runs in the page: taps Peg 1, then Peg 3, and over the next 700 ms
// counts the frames that show ring 1 on its way: away from where it stood
// and from where it lands, and in some of them between the two pegs.
const framesBetween = () =>
  new Promise((resolve) => {
    const ringBox = () => document.querySelector('[data-ring="1"]').getBoundingClientRect();
    const [first, , last] = Array.from(document.querySelectorAll('button.peg'), (peg) => peg.getBoundingClientRect());
    const [from, to] = [first.left + first.width / 2, last.left + last.width / 2];
    const seen = [];
    const started = performance.now();
    const look = () => {
      seen.push(ringBox());
      if (performance.now() - started < 700) requestAnimationFrame(look);
      else {
        const landed = ringBox();
        const away = (box, place) => Math.abs(box.left - place.left) > 1 || Math.abs(box.top - place.top) > 1;
        const onTheWay = seen.filter((box) => away(box, before) && away(box, landed));
        const across = onTheWay.filter((box) => box.left + box.width / 2 > from + 2 && box.left + box.width / 2 < to - 2);
        resolve(across.length > 0 ? onTheWay.length : 0);
      }
    };
    document.querySelectorAll('button.peg')[0].click();
    const before = ringBox();
    document.querySelectorAll('button.peg')[2].click();
    requestAnimationFrame(look);
  });
const hintShown = () => ({
  message: document.getElementById('message').textContent,
  words: document.getElementById('position').textContent,
  marked: Array.from(document.querySelectorAll('button.peg'), (peg) => (peg.classList.contains('hint-from') ? 'from' : peg.classList.contains('hint-to') ? 'to' : '')),
});

for (const engine of engines) {
  describe(`${engine}: a board to play on`, inPart('play'), () => {
    const held = launchedFor(engine);

    test('a ring dragged onto another peg makes the move; dragged back onto its own peg, nothing', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await expectBoard(tab, await enter(tab, '', '3'));
      const one = await tab.evaluate(pegPoints, 1);
      // Up and back down onto Peg 1: no move, and no tap either.
      await tab.drag(one.ring, { x: one.ring.x + 4, y: one.ring.y - 40 });
      await tab.drag(one.ring, one.peg);
      assert.equal(await tab.evaluate(() => document.querySelector('button.peg').getAttribute('aria-pressed')), 'false');
      await tab.drag(one.ring, (await tab.evaluate(pegPoints, 3)).peg);
      await expectBoard(tab, '3\n13\n');
      // Had anything been sent before it, the address would hold it.
      await addressHolds(tab, '3\n13\n');
      await tab.close();
    });

    test('a hint names the move Step then makes, at the start and after a Reset, and leaves the address as it was', async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = await enter(tab, '', '3');
      await expectBoard(tab, keys);
      for (const line of [null, 'r']) {
        if (line) {
          keys = await enter(tab, keys, line);
          await expectBoard(tab, keys);
        }
        // The address caught up with the line first: a hint must leave it so.
        await addressHolds(tab, keys);
        const address = await tab.evaluate(linkOf);
        await press(tab, 'hint');
        const shown = await waitFor(tab, (t) => t.evaluate(hintShown), ({ message }) => message.startsWith('Hint:'), 'the hint');
        const [, from, to] = shown.message.match(/^Hint: Peg (\d) to Peg (\d)\.$/);
        assert.equal(shown.words, shown.message);
        assert.deepEqual(shown.marked, [1, 2, 3].map((peg) => (String(peg) === from ? 'from' : String(peg) === to ? 'to' : '')));
        await sleep(300);
        assert.equal(await tab.evaluate(linkOf), address, 'a hint changed the address');
        // Step makes that very move.
        const native = runNative('towers-unpaced', `${keys}${from}${to}\n`).out.toString('latin1');
        keys = await enter(tab, keys, 's');
        await expectBoard(tab, keys);
        assert.deepEqual(lastBoard(native), lastBoard(runNative('towers-unpaced', keys).out.toString('latin1')));
        assert.deepEqual((await tab.evaluate(hintShown)).marked, ['', '', '']);
      }
      await tab.close();
    });

    test("a tapped move's ring is seen between the pegs on its way", async () => {
      const tab = await openGame(held.browser, siteAddress());
      await expectBoard(tab, await enter(tab, '', '3'));
      const frames = await tab.evaluate(framesBetween);
      assert.ok(frames >= 3, `ring 1 was seen between the pegs in ${frames} frames`);
      await expectBoard(tab, '3\n13\n');
      await tab.close();
    });

    test('with reduced motion the ring lands at once', { skip: engine === 'webkit' && 'WebKitWebDriver sets no media feature' }, async () => {
      // Chromium emulates the wish; Firefox has it as a preference of its own launch.
      const browser = engine === 'firefox' ? await launch('firefox', { reducedMotion: true }) : held.browser;
      const tab = await browser.newTab();
      if (engine === 'chromium') await tab.page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
      await tab.goto(siteAddress());
      assert.equal(await tab.evaluate(() => window.matchMedia('(prefers-reduced-motion: reduce)').matches), true);
      await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
      await expectBoard(tab, await enter(tab, '', '3'));
      assert.equal(await tab.evaluate(framesBetween), 0);
      await expectBoard(tab, '3\n13\n');
      await tab.close();
      if (browser !== held.browser) await browser.close();
    });
  });
}

// A game sent as its address: whoever opens it is in the same game.
for (const engine of engines) {
  describe(`${engine}: a game you can send`, inPart('play'), () => {
    const held = launchedFor(engine);

    // Plays `lines` on a page opened at `url`; returns the keys and the page's address.
    async function playAndLink(url, lines) {
      const tab = await openGame(held.browser, url);
      let keys = '';
      for (const line of lines) keys = await enter(tab, keys, line);
      await expectBoard(tab, keys);
      // The address follows a moment later.
      await addressHolds(tab, keys);
      const address = await tab.evaluate(addressOf);
      await tab.close();
      return { keys, address };
    }

    test('its address, opened in a fresh page, shows the same game, and play goes on', async () => {
      const { keys, address } = await playAndLink(siteAddress(), ['3', '13', 's']);
      assert.match(address, /#play=[A-Za-z0-9_-]+$/);
      assert.equal(Buffer.from(GameLink.read(new URL(address).hash).input).toString(), keys);
      const tab = await held.browser.newTab();
      await tab.goto(address);
      await expectBoard(tab, keys);
      const more = await enter(tab, keys, 's');
      await expectBoard(tab, more);
      // The Quit that ends it stays out of the address.
      await enter(tab, more, 'q');
      await waitForStatus(tab, /has ended/);
      await addressHolds(tab, more);
      await tab.close();
    });

    test('from disk too', async () => {
      const alone = pageAlone();
      try {
        const { keys, address } = await playAndLink(alone.url, ['4', '12']);
        const tab = await held.browser.newTab();
        await tab.goto(address);
        await expectBoard(tab, keys);
        await tab.close();
      } finally {
        alone.remove();
      }
    });

    test('a link that holds no game, or too much, gives a sentence and a new game', async () => {
      const tooLong = `#play=${'c'.repeat(6000)}`;
      for (const [fragment, said] of [
        ['#play=@@@', /does not hold a game/],
        [tooLong, /more than 4096 bytes/],
      ]) {
        const tab = await held.browser.newTab();
        await tab.goto(siteAddress() + fragment);
        await waitForStatus(tab, said);
        await waitForScreen(tab, ringPrompt, 'a new game');
        assert.equal(await tab.evaluate(() => location.hash), '');
        await tab.close();
      }
    });

    if (engine === 'chromium') {
      test('Share copies the address where the browser has no share sheet', async () => {
        const context = held.browser.browser.defaultBrowserContext();
        await context.overridePermissions(new URL(siteAddress()).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        // The sender's language stays behind.
        const tab = await openGame(held.browser, `${siteAddress()}?lang=en`);
        const keys = await enter(tab, '', '3');
        await expectBoard(tab, keys);
        // The address follows the board a moment later: Share copies it as it stands.
        await addressHolds(tab, keys);
        await (await tab.page.$('::-p-aria(Share)')).click();
        await waitForStatus(tab, /copied/);
        assert.equal(await tab.evaluate(() => navigator.clipboard.readText()), (await tab.evaluate(addressOf)).replace('?lang=en', ''));
        await tab.close();
      });
    }

    if (engine !== 'webkit') {
      test('past the limit the address stops following, and says so', async () => {
        const tab = await openGame(held.browser, siteAddress());
        const keys = await enter(tab, '', '3');
        await expectBoard(tab, keys);
        await addressHolds(tab, keys);
        await tab.page.$eval('#line', (field) => {
          field.value = 'i'.repeat(5000);
        });
        await (await tab.page.$('::-p-aria(Send)')).click();
        await waitForStatus(tab, /too long to link/);
        await expectBoard(tab, `${keys}${'i'.repeat(5000)}\n`);
        // It kept the lines before the one that outgrew a link.
        assert.equal(Buffer.from(GameLink.read(await tab.evaluate(linkOf)).input).toString(), keys);
        await sleep(1000);
        assert.equal(Buffer.from(GameLink.read(await tab.evaluate(linkOf)).input).toString(), keys);
        await tab.close();
      });
    }
  });
}

// The records' rows as the panel shows them; the panel opened and closed
// again; the picture's message line.
const recordRows = () =>
  Array.from(document.querySelectorAll('#records-table tbody tr'), (row) => Array.from(row.cells, (cell) => cell.textContent));
async function recordsShown(tab) {
  await tab.click('#show-records');
  const rows = await tab.evaluate(recordRows);
  await tab.evaluate(() => document.getElementById('close-records').click());
  return rows;
}
const said = (tab) => tab.evaluate(() => document.getElementById('message').textContent);

// New game (unless `begun` already), then `again` (a reload, a plain
// visit): the new game is what the page shows, with nothing to undo.
// A browser lands what a page stored a moment after (a reload at that
// instant finds the game before): the address follows first.
async function newGameAgain(tab, again, what, { begun = false } = {}) {
  if (!begun) {
    await tab.click('#new-game');
    await waitForScreen(tab, ringPrompt, 'a new game');
    await waitFor(tab, (t) => enabled(t, 'undo'), (yes) => !yes, 'a new game, nothing to undo');
    await addressHolds(tab, '');
  }
  await again(tab);
  await waitFor(tab, said, (text) => text === 'How many rings, 1 to 12?', `the new game after ${what}`);
  assert.equal(await enabled(tab, 'undo'), false);
}

// What the browser keeps (the game, the records), in every engine: each
// keeps storage its own way.
for (const engine of engines) {
  describe(`${engine}: what the browser keeps`, inPart('play'), () => {
    const held = launchedFor(engine);

    test('a plain visit resumes the game played last; after New game it starts afresh', async () => {
      const tab = await openGame(held.browser, siteAddress());
      const keys = await enter(tab, await enter(tab, '', '2'), '12');
      await expectBoard(tab, keys);
      await addressHolds(tab, keys);
      // The page closed, and the site opened again from its bare address.
      await tab.goto('about:blank');
      await tab.goto(siteAddress());
      await expectBoard(tab, keys);
      await addressHolds(tab, keys);
      await enter(tab, keys, 'q');
      await ended(tab);
      await tab.click('#new-game');
      const asking = (t) => t.evaluate(() => document.getElementById('message').textContent);
      await waitFor(tab, asking, (text) => text === 'How many rings, 1 to 12?', 'a new game');
      await tab.goto('about:blank');
      await tab.goto(siteAddress());
      await waitForScreen(tab, ringPrompt, 'the ring-count prompt of a new game');
      await waitFor(tab, asking, (text) => text === 'How many rings, 1 to 12?', 'a new game on a plain visit');
      assert.equal(await tab.evaluate(linkOf), '');
      await tab.close();
    });

    test('two solves of 2 rings in one tab: the fewer moves are "A new best!", in the message line and the live region', inRulesEngine(engine), async () => {
      const tab = await openGame(held.browser, siteAddress());
      const said = (t) => t.evaluate(() => [document.getElementById('message').textContent, document.getElementById('position').textContent]);
      for (const line of ['2', '13', '31', '12', '13', '23']) await enter(tab, '', line);
      await waitFor(tab, said, ([message]) => message.startsWith('Solved in 5 moves'), 'the first solve');
      await enter(tab, '', 'q');
      await ended(tab);
      await tab.click('#new-game');
      await waitForScreen(tab, ringPrompt, 'a new game');
      for (const line of ['2', '12', '13', '23']) await enter(tab, '', line);
      const best = 'Solved in 3 moves; the fewest is 3. A new best!';
      const [message, position] = await waitFor(tab, said, ([text]) => text.startsWith('Solved in 3 moves'), 'the second solve');
      await sleep(300);
      assert.deepEqual(await said(tab), [message, position]);
      assert.equal(message, best);
      assert.ok(position.startsWith(best), position);
      await tab.close();
    });

    test('2 rings solved by hand in 3 moves are a record, counted once, after a reload too', async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = '';
      for (const line of ['2', '12', '13', '23']) keys = await enter(tab, keys, line);
      await waitFor(tab, (t) => t.evaluate(() => document.getElementById('message').textContent), (text) => text.startsWith('Solved in 3 moves'), 'the solve');
      const shown = recordsShown;
      const [row] = await shown(tab);
      assert.deepEqual([row[0], row[1], row[2], row[4]], ['2', '1', '3', '1']);
      assert.match(row[3], /^\d+:\d\d$/);
      // A reload: the address, opened again in the tab.
      await addressHolds(tab, keys);
      const own = await tab.evaluate(addressOf);
      await tab.goto('about:blank');
      await tab.goto(own);
      await expectBoard(tab, keys);
      assert.deepEqual(await shown(tab), [row]);
      // The dialog gave the focus back to its button (once it has closed).
      await waitFor(tab, (t) => t.evaluate(() => document.activeElement.id), (id) => id === 'show-records', 'the focus back on Records');
      await tab.close();
    });

    test('each puzzle of a game counts; a second solve of a count that beats the first is a new best, said in the message and the live region', async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = '';
      // 2 rings in 5 moves, then again in 3, then 1 ring: one game, three puzzles.
      for (const line of ['2', '13', '32', '13', '21', '13']) keys = await enter(tab, keys, line);
      await waitFor(tab, said, (text) => text === 'Solved in 5 moves; the fewest is 3.', 'the first solve');
      for (const line of ['l', '2', '12', '13', '23']) keys = await enter(tab, keys, line);
      await waitFor(tab, said, (text) => text === 'Solved in 3 moves; the fewest is 3. A new best!', 'the new best');
      assert.match(await tab.evaluate(() => document.getElementById('position').textContent), /A new best!/);
      for (const line of ['l', '1', '13']) keys = await enter(tab, keys, line);
      await waitFor(tab, said, (text) => text.startsWith('Solved in 1 move'), 'the third solve');
      const counts = (rows) => rows.map(([rings, solved, fewest]) => [rings, solved, fewest]);
      const expected = [
        ['1', '1', '1'],
        ['2', '2', '3'],
      ];
      assert.deepEqual(counts(await recordsShown(tab)), expected);
      // Nor does a reload count any of them again.
      await addressHolds(tab, keys);
      await tab.reload();
      await expectBoard(tab, keys);
      assert.deepEqual(counts(await recordsShown(tab)), expected);
      await tab.close();
    });

    test("the player's own game over reloads: one after a move keeps it, Undo is kept, the clock runs on; Undo to the start stays there", async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = await enter(tab, '', '2');
      await expectBoard(tab, keys);
      // Reloaded once the move is seen and the address has caught up with it.
      // A browser lands what a page stored a moment after the page wrote it
      // (WebKitGTK often, Chromium and Firefox under load: a reload at that
      // instant finds the value before it), so no reload can come sooner;
      // the node tables check that what is kept holds a line not read yet.
      keys = await enter(tab, keys, '12');
      await expectBoard(tab, keys);
      await addressHolds(tab, keys);
      await tab.reload();
      await expectBoard(tab, keys);
      await sleep(1500);
      await tab.reload();
      await expectBoard(tab, keys);
      await enter(tab, keys, '13');
      await expectBoard(tab, `${keys}13\n`);
      await tab.click('#undo');
      await expectBoard(tab, keys);
      // A plain visit goes on with the game as Undo left it.
      await tab.goto('about:blank');
      await tab.goto(siteAddress());
      await expectBoard(tab, keys);
      for (const line of ['13', '23']) keys = await enter(tab, keys, line);
      await waitFor(tab, said, (text) => text.startsWith('Solved in 3 moves'), 'the solve');
      // Timed from the first move, over both reloads.
      const [[rings, solved, fewest, time]] = await recordsShown(tab);
      assert.deepEqual([rings, solved, fewest], ['2', '1', '3']);
      assert.notEqual(time, '0:00');
      for (let i = 0; i < 4; i++) {
        await tab.click('#undo');
        await sleep(300);
      }
      await waitFor(tab, said, (text) => text === 'How many rings, 1 to 12?', 'the start of the game');
      await addressHolds(tab, '');
      await tab.reload();
      await waitForScreen(tab, ringPrompt, 'a new game');
      assert.equal(await tab.evaluate(statusOf), '');
      await tab.close();
    });

    test("someone else's moves make a solve no best, after a reload neither, and say so; the player's puzzle does, after a way back from a link and after a broken link", async () => {
      const tab = await held.browser.newTab();
      await tab.goto(`${siteAddress()}${GameLink.fragment(Buffer.from('2\n12\n'))}`);
      await expectBoard(tab, '2\n12\n');
      let keys = await enter(tab, '2\n12\n', '13');
      await expectBoard(tab, keys);
      await tab.reload();
      await expectBoard(tab, keys);
      await enter(tab, keys, '23');
      await waitFor(tab, said, (text) => text === 'Solved in 3 moves; the fewest is 3. No best: some of its moves came with the link or file.', "the link's solve");
      assert.deepEqual(
        (await recordsShown(tab)).map(([rings, solved, fewest]) => [rings, solved, fewest]),
        [['2', '1', '–']],
      );
      // A game of the player's own, a link opened in its tab, then back.
      await tab.goto(`${siteAddress()}#play=@@`);
      await waitForStatus(tab, /does not hold a game/);
      keys = await enter(tab, '', '1');
      await expectBoard(tab, keys);
      await addressHolds(tab, keys);
      await tab.evaluate((fragment) => {
        location.hash = fragment;
      }, GameLink.fragment(Buffer.from('3\n')));
      await expectBoard(tab, '3\n');
      await tab.evaluate(() => window.history.back());
      await expectBoard(tab, keys);
      await enter(tab, keys, '13');
      await waitFor(tab, said, (text) => text.startsWith('Solved in 1 move'), 'the own solve');
      assert.deepEqual(
        (await recordsShown(tab)).map(([rings, solved, fewest]) => [rings, solved, fewest]),
        [
          ['1', '1', '1'],
          ['2', '1', '–'],
        ],
      );
      await tab.close();
    });

    test('a link of a ring count alone leaves every move to the player: its solve is a record', async () => {
      const tab = await held.browser.newTab();
      await tab.goto(`${siteAddress()}${GameLink.fragment(Buffer.from('2\n'))}`);
      let keys = '2\n';
      await expectBoard(tab, keys);
      for (const line of ['12', '13', '23']) {
        keys = await enter(tab, keys, line);
        await expectBoard(tab, keys);
      }
      await waitFor(tab, said, (text) => text === 'Solved in 3 moves; the fewest is 3.', 'the solve');
      const [[rings, solved, fewest, time]] = await recordsShown(tab);
      assert.deepEqual([rings, solved, fewest], ['2', '1', '3']);
      assert.match(time, /^\d+:\d\d$/);
      await tab.close();
    });

    test('help keeps its puzzle from a best over Undo and a reload, and says so', async () => {
      const tab = await openGame(held.browser, siteAddress());
      const help = 'Solved in 3 moves; the fewest is 3. No best: Step, Auto or a hint helped.';
      // A Step taken back.
      let keys = await enter(tab, '', '2');
      await expectBoard(tab, keys);
      await enter(tab, keys, 's');
      await expectBoard(tab, `${keys}s\n`);
      await tab.click('#undo');
      await expectBoard(tab, keys);
      for (const line of ['12', '13', '23']) {
        keys = await enter(tab, keys, line);
        await expectBoard(tab, keys);
      }
      await waitFor(tab, said, (text) => text === help, 'the solve after a Step taken back');
      // A hint, then a reload.
      keys = await enter(tab, keys, 'i');
      await expectBoard(tab, keys);
      await tab.click('#hint');
      await waitFor(tab, said, (text) => text === 'Hint: Peg 1 to Peg 2.', 'the hint');
      await addressHolds(tab, keys);
      await tab.reload();
      await expectBoard(tab, keys);
      for (const line of ['12', '13', '23']) {
        keys = await enter(tab, keys, line);
        await expectBoard(tab, keys);
      }
      await waitFor(tab, said, (text) => text === help, 'the solve after a hint and a reload');
      const [[, solved, fewest, time]] = await recordsShown(tab);
      assert.deepEqual([solved, fewest, time], ['2', '–', '–']);
      await tab.close();
    });

    test('a reload shows what the tab showed: a new game after New game, the prompt after Undo to it (with Redo), the lines ahead of an Undo', async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = '';
      for (const line of ['3', '13', '12', '32']) {
        keys = await enter(tab, keys, line);
        await expectBoard(tab, keys);
      }
      await tab.click('#undo');
      await expectBoard(tab, '3\n13\n12\n');
      await tab.click('#undo');
      await expectBoard(tab, '3\n13\n');
      await tab.click('#redo');
      await expectBoard(tab, '3\n13\n12\n');
      await addressHolds(tab, '3\n13\n12\n');
      await tab.reload();
      await expectBoard(tab, '3\n13\n12\n');
      await waitFor(tab, (t) => enabled(t, 'redo'), (yes) => yes, 'Redo lit after the reload');
      await tab.click('#redo');
      await expectBoard(tab, keys);
      // Undo back to the ring-count prompt: a reload shows it, Redo and all.
      for (let i = 0; i < 4; i++) {
        await tab.click('#undo');
        await waitFor(tab, (t) => t.evaluate(pictureOf), (pegs) => pegs.flat().length === (i < 3 ? 3 : 0), `Undo ${i + 1}`);
      }
      await waitFor(tab, said, (text) => text === 'How many rings, 1 to 12?', 'the ring-count prompt');
      await addressHolds(tab, '');
      await tab.reload();
      await waitFor(tab, said, (text) => text === 'How many rings, 1 to 12?', 'the prompt after a reload');
      await waitFor(tab, (t) => enabled(t, 'redo'), (yes) => yes, 'Redo lit at the prompt after a reload');
      // Quit, New game, then a reload and a plain visit: the new game.
      await tab.click('#redo');
      await expectBoard(tab, '3\n');
      await enter(tab, '3\n', 'q');
      await ended(tab);
      await newGameAgain(tab, (t) => t.reload(), 'a reload');
      await newGameAgain(tab, async (t) => {
        await t.goto('about:blank');
        await t.goto(siteAddress());
      }, 'a plain visit', { begun: true });
      await tab.close();
    });

    test("a game played last is the one a plain visit opens, a link's played in this tab included; a New game after it too", async () => {
      const tab = await openGame(held.browser, siteAddress());
      let keys = '';
      for (const line of ['3', '13', 's']) {
        keys = await enter(tab, keys, line);
        await expectBoard(tab, keys);
      }
      await addressHolds(tab, keys);
      await tab.evaluate((fragment) => {
        location.hash = fragment;
      }, GameLink.fragment(Buffer.from('2\n')));
      await expectBoard(tab, '2\n');
      await enter(tab, '2\n', '12');
      await expectBoard(tab, '2\n12\n');
      await addressHolds(tab, '2\n12\n');
      await tab.goto('about:blank');
      await tab.goto(siteAddress());
      await expectBoard(tab, '2\n12\n');
      await enter(tab, '2\n12\n', 'q');
      await ended(tab);
      await newGameAgain(tab, async (t) => {
        await t.goto('about:blank');
        await t.goto(siteAddress());
      }, 'a plain visit');
      await tab.close();
    });

    test('a reload during Auto keeps its moves up to the board last drawn, and shows that board', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await enter(tab, '', '6');
      await expectBoard(tab, '6\n');
      await enter(tab, '6\n', 'a');
      const distance = () => document.getElementById('distance-line').textContent;
      await waitFor(tab, (t) => t.evaluate(distance), (text) => /distance (4\d|5\d)$/.test(text), 'the Auto under way');
      await tab.reload();
      // The Auto's moves came back as Steps; the game waits for a command.
      const input = await waitFor(tab, linkedInput, (held) => /^6\ns+\n$/.test(held), 'the Auto kept as Steps');
      await expectBoard(tab, input);
      const steps = input.length - 3;
      assert.ok(steps >= 1 && steps < 63, `${steps} moves kept`);
      await waitFor(tab, stepLit, (yes) => yes, 'Step lit: no Auto runs');
      assert.equal(await enabled(tab, 'stop'), false);
      await tab.close();
    });

    test('half a line at the end of a link waits in the line; the next command is what it says', async () => {
      const tab = await held.browser.newTab();
      await tab.goto(`${siteAddress()}#play=MwoxMwox`);
      await expectBoard(tab, '3\n13\n');
      await waitForScreen(tab, (rows) => rows.some((row) => row.endsWith('toPeg)? 1')), 'the "1" waiting in the line');
      await waitFor(tab, stepLit, (yes) => yes, 'Step lit');
      await tab.click('button[data-line="s"]');
      await expectBoard(tab, '3\n13\ns\n');
      await tab.goto('about:blank');
      await tab.goto(`${siteAddress()}#play=MQ`);
      await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
      await tab.evaluate(() => document.querySelector('#counts button:nth-child(3)').click());
      await expectBoard(tab, '3\n');
      // A link whose padding mail escaped as %3D.
      await tab.goto('about:blank');
      await tab.goto(`${siteAddress()}#play=MwoxMwo%3D`);
      await expectBoard(tab, '3\n13\n');
      await tab.close();
    });
  });
}

// Two tabs of the site share what it keeps: in the engines whose tabs share
// a browser's storage (each WebKit tab here is a browser of its own).
for (const engine of engines.filter((name) => name !== 'webkit')) {
  describe(`${engine}: two tabs`, inPart('play'), () => {
    const held = launchedFor(engine);

    test('solves in two tabs add to the same records, and each panel follows the other tab', async () => {
      const one = await openGame(held.browser, siteAddress());
      const two = await openGame(held.browser, siteAddress());
      // Keys go to the tab in front, as a player's do.
      await one.page.bringToFront();
      let keys = '';
      for (const line of ['2', '12', '13', '23']) keys = await enter(one, keys, line);
      await waitFor(one, said, (text) => text.startsWith('Solved in 3 moves'), 'the first tab\'s solve');
      await one.click('#show-records');
      await two.page.bringToFront();
      keys = '';
      for (const line of ['1', '13']) keys = await enter(two, keys, line);
      await waitFor(two, said, (text) => text.startsWith('Solved in 1 move'), 'the second tab\'s solve');
      const both = [
        ['1', '1'],
        ['2', '1'],
      ];
      const rows = (t) => t.evaluate(recordRows).then((shown) => shown.map(([rings, solved]) => [rings, solved]));
      await waitFor(one, rows, (shown) => JSON.stringify(shown) === JSON.stringify(both), 'the first tab\'s open panel to show both');
      assert.deepEqual((await recordsShown(two)).map(([rings, solved]) => [rings, solved]), both);
      // The first tab, reloaded, goes on with its own game, not the other's.
      await one.page.bringToFront();
      await one.reload();
      await expectBoard(one, '2\n12\n13\n23\n');
      await one.close();
      await two.close();
    });

    test("two tabs on one game: each tab's own puzzle counts, the game forks, and each reload keeps the tab's moves", async () => {
      const one = await openGame(held.browser, siteAddress());
      let keys = '';
      for (const line of ['2', '12']) {
        keys = await enter(one, keys, line);
        await expectBoard(one, keys);
      }
      await addressHolds(one, keys);
      // A second tab, as a player opens one: it resumes the game.
      const two = await held.browser.newTab({ keepStorage: true });
      await two.goto(siteAddress());
      await expectBoard(two, keys);
      const before = (await recordsShown(two)).find(([rings]) => rings === '2')?.[1] ?? '0';
      const plays = [
        [one, ['i', '12', '13', '23'], 'Solved in 3 moves'],
        [two, ['i', '12', '21', '12', '13', '23'], 'Solved in 5 moves'],
      ];
      const inputs = [];
      for (const [tab, lines, solved] of plays) {
        await tab.page.bringToFront();
        let played = keys;
        for (const line of lines) {
          played = await enter(tab, played, line);
          await expectBoard(tab, played);
        }
        await waitFor(tab, said, (text) => text.startsWith(solved), `the solve: ${solved}`);
        await addressHolds(tab, played);
        inputs.push(played);
      }
      await one.page.bringToFront();
      const solvedNow = (await recordsShown(one)).find(([rings]) => rings === '2')[1];
      assert.equal(Number(solvedNow), Number(before) + 2);
      for (const [index, [tab]] of plays.entries()) {
        await tab.page.bringToFront();
        await tab.reload();
        await expectBoard(tab, inputs[index]);
      }
      await one.close();
      await two.close();
    });
  });
}

// Saving and opening a game, the keyboard's toolbar: in the engines the
// tests drive through puppeteer (files to upload, keys to the page).
for (const engine of engines.filter((name) => name !== 'webkit')) {
  describe(`${engine}: a game kept as a file, and the pegs by keyboard`, inPart('play'), () => {
    const held = launchedFor(engine);

    test('a saved game replays in the native program to the page\'s board, whole past a link\'s limit; an opened file plays; no game, no Save', async () => {
      const tab = await openGame(held.browser, siteAddress());
      assert.equal(await tab.evaluate(() => document.getElementById('save-game').disabled), true);
      const keys = await enter(tab, await enter(tab, await enter(tab, '', '3'), '13'), 's');
      await expectBoard(tab, keys);
      await addressHolds(tab, keys);
      // The download, caught as the page makes it.
      const save = () =>
        tab.evaluate(
          () =>
            new Promise((resolve) => {
              const made = URL.createObjectURL;
              URL.createObjectURL = (blob) => {
                URL.createObjectURL = made;
                blob.text().then(resolve);
                return made.call(URL, blob);
              };
              HTMLAnchorElement.prototype.click = function () {};
              document.getElementById('save-game').click();
            }),
        );
      const saved = await save();
      assert.equal(saved, keys);
      assert.deepEqual(lastBoard(runNative('towers-unpaced', saved).out.toString('latin1')).pegs, await tab.evaluate(pictureOf));
      const folder = mkdtempSync(join(tmpdir(), 'towers-game-'));
      const file = join(folder, 'towers-game.txt');
      writeFileSync(file, '4\nr\ns\n');
      const chooser = await tab.page.$('#game-file');
      await chooser.uploadFile(file);
      await expectBoard(tab, '4\nr\ns\n');
      // A game longer than a link holds: the file is all of it.
      const long = `3\n${'13\n31\n'.repeat(700)}13\n`;
      assert.ok(long.length > GameLink.LIMIT);
      const longFile = join(folder, 'long.txt');
      writeFileSync(longFile, long);
      await (await tab.page.$('#game-file')).uploadFile(longFile);
      await expectBoard(tab, long);
      assert.equal(await save(), long);
      // An empty file: a sentence, and the game stays as it was.
      const empty = join(folder, 'empty.txt');
      writeFileSync(empty, '');
      await (await tab.page.$('#game-file')).uploadFile(empty);
      await waitForStatus(tab, /This file is empty/);
      await expectBoard(tab, long);
      assert.equal(await save(), long);
      await tab.close();
    });

    test('a 2-ring game played to the end with the keyboard alone; the pegs are one Tab stop', async () => {
      const tab = await openGame(held.browser, siteAddress());
      await enter(tab, '', '2');
      await expectBoard(tab, '2\n');
      const stops = await tab.evaluate(() => Array.from(document.querySelectorAll('button.peg'), (peg) => peg.tabIndex));
      assert.deepEqual(stops, [0, -1, -1]);
      await tab.page.focus('button.peg');
      const focused = () => document.activeElement.querySelector('span').textContent;
      // Peg 1 to 2, Peg 1 to 3, Peg 2 to 3, and an Escape that puts one back;
      // each move's board awaited, as a player sees it before the next (a peg
      // the picture shows empty lifts nothing).
      const moves = [
        [['Enter', 'ArrowRight', 'Enter'], '2\n12\n'],
        [['Home', 'Enter', 'Escape'], '2\n12\n'],
        [['Enter', 'End', 'Enter'], '2\n12\n13\n'],
        [['ArrowLeft', 'Enter', 'ArrowRight', ' '], '2\n12\n13\n23\n'],
      ];
      for (const [keys, input] of moves) {
        for (const key of keys) await tab.page.keyboard.press(key);
        await expectBoard(tab, input);
      }
      assert.equal(await tab.evaluate(focused), 'Peg 3');
      await tab.close();
    });
  });
}

// The picture's edges, in every engine: no distance without a board, an
// empty peg that cannot be chosen, the records' panel opening on Close.
const distanceShown = () => {
  const line = document.getElementById('distance-line');
  return getComputedStyle(line).visibility === 'visible' ? line.textContent : null;
};
const pressedPegs = () => Array.from(document.querySelectorAll('button.peg'), (peg) => peg.getAttribute('aria-pressed'));
for (const engine of engines) {
  describe(`${engine}: the picture's edges`, inPart('play'), () => {
    const held = launchedFor(engine);

    test('the distance only with a board, an empty peg not chosen, Records opened on Close', async () => {
      const tab = await openGame(held.browser, siteAddress());
      assert.equal(await tab.evaluate(distanceShown), null, 'a distance at the ring-count prompt');
      await enter(tab, '', '3');
      await expectBoard(tab, '3\n');
      assert.equal(await tab.evaluate(distanceShown), 'distance 7');
      // Peg 2 is empty: tapped first, it lifts nothing; then a move.
      await tab.click('button.peg:nth-child(2)');
      assert.deepEqual(await tab.evaluate(pressedPegs), ['false', 'false', 'false']);
      await tab.click('button.peg:nth-child(1)');
      await tab.click('button.peg:nth-child(3)');
      await expectBoard(tab, '3\n13\n');
      await addressHolds(tab, '3\n13\n');
      await enter(tab, '', 'l');
      await waitForScreen(tab, (rows) => rows.some((row) => row.startsWith('number of rings (1..12):')), 'the prompt after Level');
      await waitFor(tab, (t) => t.evaluate(distanceShown), (shown) => shown === null, 'the distance gone after Level');
      await tab.click('#show-records');
      assert.equal(await tab.evaluate(() => document.activeElement.id), 'close-records');
      await tab.click('#close-records');
      await tab.close();
    });
  });
}

// The page in the player's language: its own words, as a table gives
// them, beside the game's English in the terminal.
const compiled = tables().tables;
const spokenOf = () => {
  const menu = document.getElementById('language');
  return {
    lang: document.documentElement.lang,
    dir: document.documentElement.dir,
    title: document.title,
    step: document.querySelector('button[data-line="s"]').textContent,
    peg: document.querySelector('button.peg span').textContent,
    records: document.getElementById('records-title').textContent,
    board: document.getElementById('picture').getAttribute('aria-label'),
    menu: menu.getAttribute('aria-label'),
    chosen: menu.value,
  };
};
const spoken = (language) => ({
  lang: language.tag,
  dir: language.dir,
  title: language.say('title'),
  step: language.say('step'),
  peg: language.say('peg', { peg: 1 }),
  records: language.say('records'),
  board: language.say('board'),
  menu: language.say('language'),
  chosen: language.tag,
});
// Chooses `tag` in the language menu, as a player does.
const choose = (tag) => {
  const menu = document.getElementById('language');
  menu.value = tag;
  menu.dispatchEvent(new Event('change', { bubbles: true }));
};
// An object as JSON, its keys in order (WebDriver keeps no order).
const sorted = (object) => JSON.stringify(object, Object.keys(object).sort());
const speaks = (tab, language) =>
  waitFor(
    tab,
    async (t) => sorted(await t.evaluate(spokenOf)),
    (seen) => seen === sorted(spoken(language)),
    `the page in ${language.tag}: ${sorted(spoken(language))}`,
  );

for (const engine of engines) {
  describe(`${engine}: in the player's language`, inPart('play'), () => {
    const held = launchedFor(engine);

    for (const tag of ['de', 'ja', 'ar']) {
      test(`in ${LANGUAGES[tag]} the controls, the sentences and the live region speak it; the terminal keeps the game's English`, async () => {
        const language = languageOf(tag, compiled);
        const words = new Words(language);
        const tab = await openGame(held.browser, `${siteAddress()}?lang=${tag}`);
        await speaks(tab, language);
        await waitFor(tab, (t) => t.evaluate(messageOf), (text) => text === words.say('count'), 'the count asked');
        const says = (text, what) => waitFor(tab, (t) => t.evaluate(positionOf), (said) => said === text, `the live region to say ${what}: ${text}`);
        let keys = await enter(tab, '', '3');
        await expectBoard(tab, keys);
        await says(words.describePosition({ pegs: [[3, 2, 1], [], []], distance: 7 }), 'the position');
        keys = await enter(tab, keys, '21');
        const refused = words.illegalMove({ from: 1, to: 0, ring: 0, onto: 0 });
        await waitFor(tab, (t) => t.evaluate(messageOf), (text) => text === refused, 'the illegal move told');
        await says(words.describePosition({ pegs: [[3, 2, 1], [], []], distance: 7 }, refused), 'the illegal move');
        keys = await enter(tab, keys, 'a');
        await expectBoard(tab, keys);
        const solved = words.notice({ kind: 'solved', mine: 0, theGame: 7, fewest: 7 });
        await waitFor(tab, (t) => t.evaluate(messageOf), (text) => text === solved, 'the solve told');
        await says(words.describePosition({ pegs: [[], [], [3, 2, 1]], distance: 0 }, solved, true), 'the solve');
        // The game's own bytes, as it wrote them.
        assert.ok((await screen(tab)).includes('distance = 0'), 'the terminal lost the game\'s English');
        if (language.dir === 'rtl') {
          // The page's text runs right to left; the pegs and the terminal
          // stand as the game draws them, Peg 1 on the left.
          const layout = await tab.evaluate(() => ({
            how: getComputedStyle(document.getElementById('how')).direction,
            pegs: Array.from(document.querySelectorAll('button.peg'), (peg) => peg.getBoundingClientRect().left),
            terminal: getComputedStyle(document.getElementById('terminal')).direction,
          }));
          assert.equal(layout.how, 'rtl');
          assert.equal(layout.terminal, 'ltr');
          assert.ok(layout.pegs[0] < layout.pegs[1] && layout.pegs[1] < layout.pegs[2], `the pegs stand at ${layout.pegs}`);
          // Right goes to the peg on the right, as they stand.
          await tab.evaluate(() => document.querySelector('button.peg').focus());
          if (tab.page) await tab.page.keyboard.press('ArrowRight');
          else await tab.keys('\uE014');
          assert.equal(await tab.evaluate(() => Array.from(document.querySelectorAll('button.peg')).indexOf(document.activeElement)), 1);
        }
        assert.deepEqual(await axeViolations(tab), []);
        await tab.close();
      });
    }

    test('a language chosen in the menu stays: in the address, on a plain visit and over a reload; English turns it back', async () => {
      const german = languageOf('de', compiled);
      const tab = await openGame(held.browser, `${siteAddress()}?lang=ar`);
      const keys = await enter(tab, '', '3');
      await expectBoard(tab, keys);
      await tab.evaluate(choose, 'de');
      await speaks(tab, german);
      // What the game did is said again, in the new language.
      await waitFor(tab, (t) => t.evaluate(positionOf), (said) => said === new Words(german).describePosition({ pegs: [[3, 2, 1], [], []], distance: 7 }), 'the position in German');
      await waitFor(tab, (t) => t.evaluate(addressOf), (address) => new URL(address).searchParams.get('lang') === 'de', 'the choice in the address');
      // A plain visit: the kept game, in the kept language.
      await tab.goto(siteAddress());
      await expectBoard(tab, keys);
      await speaks(tab, german);
      await tab.evaluate(choose, 'en');
      await speaks(tab, languageOf('en', compiled));
      const address = await waitFor(tab, (t) => t.evaluate(addressOf), (seen) => seen.includes('?lang=en#play='), 'English and the game in the address');
      await tab.goto(address);
      await expectBoard(tab, keys);
      await speaks(tab, languageOf('en', compiled));
      await tab.close();
    });

    test('towers.html from disk speaks the language its address asks for', async () => {
      const alone = pageAlone();
      try {
        const tab = await openGame(held.browser, `${alone.url}?lang=ja`);
        await speaks(tab, languageOf('ja', compiled));
        await tab.close();
      } finally {
        alone.remove();
      }
    });
  });
}

// The longest sentences the line under the picture says, in `language`.
function longestSentences(language) {
  const words = new Words(language);
  return [
    words.notice({ kind: 'solved', mine: 4095, theGame: 4095, fewest: 4095 }, { newBest: true }),
    words.notice({ kind: 'solved', mine: 0, theGame: 4095, fewest: 4095 }, { newBest: true }),
    words.notice({ kind: 'solved', mine: 4095, theGame: 0, fewest: 4095 }, { newBest: true }),
    words.refused('not a count'),
    words.refused('too many'),
    words.illegalMove({ from: 0, to: 2, ring: 12, onto: 11 }),
  ];
}

describe("chromium: each language's words fit a phone, and the browser's language is the page's", inPart('play', { skip: !engines.includes('chromium') }), () => {
  const held = launchedFor('chromium');

  // Phones upright and on their side, the narrowest picture above the
  // terminal, and the narrowest beside it.
  for (const [width, height, phone] of [
    [360, 640, true],
    [390, 844, true],
    [844, 390, true],
    [521, 800, false],
    [1100, 700, false],
  ]) {
    test(`at ${width}x${height}, in every language, nothing scrolls sideways, no control's words leave it, and the message line holds the longest sentence`, async () => {
      const tab = await held.browser.newTab();
      if (phone) await asPhone(tab, width, height);
      else await tab.page.setViewport({ width, height });
      // A record of 12 rings, so that the records' panel shows its table.
      await tab.goto(siteAddress());
      await tab.evaluate(() =>
        localStorage.setItem(
          'towers:/:records',
          JSON.stringify({ version: 1, rings: { 12: { solved: 12, own: 12, fewestMoves: 4095, bestMs: 36000000, perfect: 12 } }, counted: [] }),
        ),
      );
      for (const tag of ['en', ...Object.keys(compiled)]) {
        const language = languageOf(tag, compiled);
        await tab.goto(`${siteAddress()}?lang=${tag}`);
        await waitFor(tab, (t) => t.evaluate(messageOf), (text) => text === language.say('count'), `the count asked in ${tag}`);
        const wrong = await tab.evaluate((sentences) => {
          const problems = [];
          if (document.documentElement.scrollWidth > window.innerWidth) problems.push(`the page is ${document.documentElement.scrollWidth} px wide`);
          const fits = (selector) => {
            for (const control of document.querySelectorAll(selector)) {
              if (control.getClientRects().length === 0) continue;
              if (control.scrollWidth > control.clientWidth + 1) problems.push(`"${control.textContent.trim()}" is wider than its box`);
              if (control.getBoundingClientRect().right > window.innerWidth) problems.push(`"${control.textContent.trim()}" leaves the screen`);
            }
          };
          fits('button, select, label');
          // The records' panel, open, with its table.
          const panel = document.getElementById('records');
          document.getElementById('show-records').click();
          fits('#records, #records button, #records th');
          if (document.getElementById('records-table').hidden) problems.push('the records have no table');
          panel.close();
          const line = document.getElementById('message');
          const below = () => document.getElementById('how').getBoundingClientRect().top;
          const before = below();
          for (const sentence of sentences) {
            line.textContent = sentence;
            if (line.scrollHeight > line.clientHeight || below() !== before) problems.push(`the message line overflows with "${sentence}"`);
          }
          return problems;
        }, longestSentences(language));
        assert.deepEqual(wrong, [], tag);
      }
      await tab.close();
    });
  }

  test('in the pseudo-language no word the page shows or says is left out of it', async () => {
    const tab = await openGame(held.browser, `${siteAddress()}?lang=en-XA`);
    let keys = await enter(tab, '', '3');
    keys = await enter(tab, keys, '21');
    await expectBoard(tab, keys);
    await waitFor(tab, (t) => t.evaluate(positionOf), (said) => said.startsWith('['), 'the live region to speak');
    await tab.evaluate(() => document.getElementById('show-records').click());
    // Every text outside the terminal and the menu's own names, every
    // label and the title are the pseudo-language's: bracketed. Numbers
    // and the program's name stand as they are.
    const left = await tab.evaluate(() => {
      const english = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const holder = node.parentElement.closest('[data-t], #message, #position, #status, p, button, label, th, h2');
        if (!/[A-Za-z]{2}/.test(node.textContent) || node.parentElement.closest('#terminal, #language, h1, script, svg')) continue;
        if (!holder || !/^\[[\s\S]*\]$/.test(holder.textContent.trim())) english.push(node.textContent.trim());
      }
      for (const element of document.querySelectorAll('[aria-label]')) {
        if (!element.closest('#terminal') && !/^\[.*\]$/.test(element.getAttribute('aria-label'))) english.push(element.getAttribute('aria-label'));
      }
      if (!/^\[.*\]$/.test(document.title)) english.push(document.title);
      return english;
    });
    assert.deepEqual(left, []);
    await tab.close();
  });

  test("the browser's languages choose: the first the page has; one it lacks is English", async () => {
    for (const [accepted, tag] of [
      ['sv-SE,de-AT,fr', 'de'],
      ['zh-CN', 'zh-CN'],
      ['sv-SE,zh-TW', 'en'],
    ]) {
      const tab = await held.browser.newTab();
      const client = await tab.page.createCDPSession();
      await client.send('Emulation.setUserAgentOverride', { userAgent: await held.browser.browser.userAgent(), acceptLanguage: accepted });
      await tab.goto(siteAddress());
      await speaks(tab, languageOf(tag, compiled));
      await tab.close();
    }
  });
});

describe('chromium: forced colours and reflow', inPart('play', { skip: !engines.includes('chromium') }), () => {
  const held = launchedFor('chromium');

  test('in forced colours every ring and its number can be told apart, and from the background', async () => {
    const tab = await held.browser.newTab();
    // Puppeteer names no forced-colors feature; Chromium's protocol does.
    const client = await tab.page.createCDPSession();
    await client.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    await tab.goto(siteAddress());
    await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
    await enter(tab, '', '12');
    await expectBoard(tab, '12\n');
    const seen = await tab.evaluate(() => {
      // The colours are forced: a control's colour is the system's ButtonText.
      const probe = Object.assign(document.createElement('span'), { style: 'color: ButtonText' });
      document.body.append(probe);
      const forced = getComputedStyle(document.querySelector('#controls button')).color === getComputedStyle(probe).color;
      const page = getComputedStyle(document.body).backgroundColor;
      const rings = Array.from(document.querySelectorAll('.ring'), (ring) => {
        const [rect, text] = [ring.querySelector('rect'), ring.querySelector('text')].map((part) => getComputedStyle(part));
        return { fill: rect.fill, edge: rect.stroke, number: text.fill };
      });
      return { forced, page, rings };
    });
    assert.equal(seen.forced, true, 'the colours are not forced');
    assert.equal(seen.rings.length, 12);
    for (const ring of seen.rings) {
      assert.notEqual(ring.number, ring.fill, JSON.stringify(ring));
      assert.notEqual(ring.edge, seen.page, JSON.stringify(ring));
    }
    assert.deepEqual(await axeViolations(tab), []);
    await tab.close();
  });

  for (const [width, height, scale, what] of [
    [320, 640, 1, '320x640'],
    [320, 200, 4, '400 % zoom of 1280x800'],
  ]) {
    test(`at ${what} nothing scrolls sideways and twelve rings fit`, async () => {
      const tab = await held.browser.newTab();
      await tab.page.setViewport({ width, height, deviceScaleFactor: scale });
      await tab.goto(siteAddress());
      await waitForScreen(tab, ringPrompt, 'the ring-count prompt');
      await enter(tab, '', '12');
      await expectBoard(tab, '12\n');
      assert.ok((await tab.evaluate(sidewaysScroll)) <= 0, 'the page scrolls sideways');
      const outside = await tab.evaluate(() =>
        Array.from(document.querySelectorAll('.ring rect'))
          .map((rect) => rect.getBoundingClientRect())
          .filter(({ left, right }) => left < 0 || right > window.innerWidth).length,
      );
      assert.equal(outside, 0, 'rings outside the screen');
      await tab.close();
    });
  }
});
