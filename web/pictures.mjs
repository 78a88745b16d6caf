// Makes the README's pictures of the page from the built site, in Chromium:
// a desktop window and a phone, each in the middle of a 5-ring game opened
// from its link. Usage: node web/pictures.mjs [OUT_DIR]   (default: doc/)
// The functions handed to evaluate() run in the page.
/* global document */
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchChromium } from './lib/browser.mjs';
import { projectRoot, webBuild } from './lib/builds.mjs';
import { GameLink } from './site/game/link.js';

const out = process.argv[2] ?? join(projectRoot, 'doc');
const page = pathToFileURL(join(webBuild, 'site', 'towers.html')).href;
const link = page + GameLink.fragment(new TextEncoder().encode('5\n13\n12\n32\n13\n21\n'));
const shots = [
  ['page-desktop.png', { width: 1280, height: 720 }],
  ['page-phone.png', { width: 390, height: 844, isMobile: true, hasTouch: true }],
];

const browser = await launchChromium();
try {
  for (const [name, viewport] of shots) {
    const tab = await browser.newPage();
    await tab.setViewport({ deviceScaleFactor: 1, ...viewport });
    await tab.goto(link);
    await tab.waitForFunction(() => document.getElementById('distance').textContent !== '');
    // The terminal's font settles once it has started (on a desktop).
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await tab.screenshot({ path: join(out, name) });
    await tab.close();
    console.log(join(out, name));
  }
} finally {
  await browser.close();
}
