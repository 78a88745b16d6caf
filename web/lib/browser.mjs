// Debian's Chromium, headless, driven by playwright-core; and the page's
// server, when the caller has none running.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

import { projectRoot, webBuild } from './builds.mjs';

export async function launchChromium() {
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium', args });
}

// The page's address: TOWERS_SITE_URL, or a server of our own on a free port
// serving the site folder of the web build. Returns the address and a stop.
export async function siteAddress() {
  if (process.env.TOWERS_SITE_URL) return { url: process.env.TOWERS_SITE_URL, stop: () => {} };
  const server = spawn(process.execPath, [join(projectRoot, 'web', 'serve.mjs'), join(webBuild, 'site'), '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const url = await new Promise((resolveUrl, reject) => {
    server.once('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
    server.stdout.setEncoding('utf8').on('data', (text) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(text);
      if (found) resolveUrl(found[0]);
    });
  });
  return { url, stop: () => server.kill() };
}
