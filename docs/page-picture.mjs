// Draws the web page as a phone shows it: the built site served on the loopback address and
// opened in Debian's chromium at a phone's size and touch, past the prologue, on the first
// story page over the sea. Usage: node docs/page-picture.mjs OUT.png
import { openSite, phone, skipPrologue, waitFirstFrame } from '../tests/web/harness.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node docs/page-picture.mjs OUT.png');
  process.exit(2);
}
const site = await openSite();
try {
  // The phone's shape at half its pixel density keeps the picture the size of the others.
  const context = await site.browser.newContext({ ...phone, deviceScaleFactor: 1.5, locale: 'en-US' });
  const page = await context.newPage();
  await page.goto(site.server.url);
  await waitFirstFrame(page);
  await skipPrologue(page);
  // Let the story's box and the camera settle.
  await page.waitForTimeout(2500);
  await page.screenshot({ path: out });
} finally {
  await site.close();
}
