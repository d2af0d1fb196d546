// What each screen costs the page in Chromium: CPU time per second of every browser process
// (the page, the compositor, the software GL) from /proc, and the frames the game drew per
// second (harborlight.framesDrawn()), on the launch cover, the prologue, a story page waiting
// for the finger, play at sea, play on the island and the bag over the frozen island.
// Prints a report; numbers only, no pass or fail.
import { readdirSync, readFileSync } from 'node:fs';
import { elementAt, launchBrowser, phone, serveSite, siteExists, siteDir, skipPrologue, tapElement, waitElement, waitFirstFrame, waitUi } from './harness.mjs';

const seconds = Number(process.env.HL_MEASURE_SCREEN_SECONDS || 5);
const ticksPerSecond = 100;  // USER_HZ on Linux

// CPU ticks of every process descending from this one (the browser and its children).
function browserTicks() {
  const parent = new Map();
  const ticks = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  let total = 0;
  for (const [pid, own] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === process.pid) {
        total += own;
        break;
      }
    }
  }
  return total;
}

// Frames the game drew; a build from before still frames were skipped draws every animation
// frame, counted instead.
const framesDrawn = (page) =>
  page.evaluate(() => (window.harborlight?.framesDrawn ? window.harborlight.framesDrawn() : window.harborlightAnimationFrames));

async function sample(page, span) {
  const frames0 = await framesDrawn(page);
  const ticks0 = browserTicks();
  const start = Date.now();
  await page.waitForTimeout(span * 1000);
  const ticks1 = browserTicks();
  const frames1 = await framesDrawn(page);
  const wall = (Date.now() - start) / 1000;
  return { cpu: ((ticks1 - ticks0) * 1000) / ticksPerSecond / wall, fps: (frames1 - frames0) / wall, wall };
}

const line = (name, r) =>
  console.log(`${name.padEnd(26)} ${r.cpu.toFixed(0).padStart(6)} ms CPU per second  ${r.fps.toFixed(1).padStart(5)} frames drawn per second  (${r.wall.toFixed(1)} s)`);

async function open(browser, url, items) {
  const context = await browser.newContext({ ...phone, locale: 'en-US', serviceWorkers: 'block' });
  await context.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.harborlightAnimationFrames = 0;
    window.requestAnimationFrame = (callback) =>
      request((now) => {
        ++window.harborlightAnimationFrames;
        callback(now);
      });
  });
  await context.addInitScript((entries) => {
    for (const [key, value] of Object.entries(entries)) if (!localStorage.getItem(key)) localStorage.setItem(key, value);
  }, items);
  const page = await context.newPage();
  await page.goto(url);
  await waitFirstFrame(page);
  return { context, page };
}

async function main() {
  if (!siteExists()) {
    console.log(`No site at ${siteDir}: build the web preset first.`);
    return;
  }
  const server = await serveSite();
  const browser = await launchBrowser();
  try {
    console.log(`Chromium at ${phone.viewport.width}x${phone.viewport.height}@${phone.deviceScaleFactor}, software GL`);
    {
      // A first launch: the logo cover, the prologue, then the first story's page.
      const { context, page } = await open(browser, server.url, {});
      line('launch-cover', await sample(page, 1.5));
      await page.waitForTimeout(1500);
      line('prologue', await sample(page, seconds));
      await skipPrologue(page);
      await waitElement(page, 'StoryCanvas/Story/ButtonNext', 30000);
      await page.waitForTimeout(500);
      line('story-page', await sample(page, seconds));
      await context.close();
    }
    {
      const { context, page } = await open(browser, server.url, { 'harborlight:KEY_StoryIndex': 'i:1' });
      await skipPrologue(page);
      await waitUi(page, (ui) => elementAt(ui, 'UI/HUD/Coins/Amount') && !elementAt(ui, 'StoryCanvas/Story'), 'the sea');
      await page.waitForTimeout(1000);
      line('play-at-sea', await sample(page, seconds));
      await context.close();
    }
    {
      const { context, page } = await open(browser, server.url, {
        'harborlight:KEY_StoryIndex': 'i:2',
        'harborlight:KEY_FocusIslandIndex': 'i:0',
      });
      await skipPrologue(page);
      const bag = await waitElement(page, 'UI/HUD/ButtonBag', 30000);
      await page.waitForTimeout(1000);
      line('play-on-island', await sample(page, seconds));
      await tapElement(page, bag);
      await page.waitForTimeout(1000);
      line('bag-over-frozen-island', await sample(page, seconds));
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();
