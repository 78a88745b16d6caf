// Debian's Chromium, headless, driven by playwright-core, and the address of
// the page it opens.
import { chromium } from 'playwright-core';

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

// The page's address, from the script that serves it (test/browser.sh).
export function siteAddress() {
  const url = process.env.TOWERS_SITE_URL;
  if (!url) throw new Error('TOWERS_SITE_URL is not set: run the browser tests with web/test/browser.sh');
  return url;
}
