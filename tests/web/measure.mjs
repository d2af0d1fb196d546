// Measures the web page as a phone would meet it: what it downloads, compressed as a server
// would send it; how long from navigation to the first drawn frame; frames per second at the
// phone's size. Prints a report; numbers only, no pass or fail.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { reportFrameCost } from './frame_cost.mjs';
import {
  dumpUi,
  elementAt,
  launchBrowser,
  phone,
  serveSite,
  siteDir,
  siteExists,
  skipPrologue,
  waitFirstFrame,
  waitUi,
} from './harness.mjs';

const runs = Number(process.env.HL_MEASURE_RUNS || 7);
const fpsSeconds = Number(process.env.HL_MEASURE_FPS_SECONDS || 5);
const onlyFrames = process.env.HL_MEASURE_ONLY === 'frames';
const sizeGoal = 1.5e6;
const timeGoal = 1000;

function hasCommand(name) {
  try {
    execFileSync('sh', ['-c', `command -v ${name}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// Compressed sizes by Debian's own tools where they are there, else by Node's zlib at the
// same settings.
const useGzip = hasCommand('gzip');
const useBrotli = hasCommand('brotli');
function gzipSize(file) {
  if (useGzip) return execFileSync('gzip', ['-9', '-n', '-c', file], { maxBuffer: 1 << 30 }).length;
  return gzipSync(readFileSync(file), { level: 9 }).length;
}
function brotliSize(file) {
  if (useBrotli) return execFileSync('brotli', ['-q', '11', '-c', file], { maxBuffer: 1 << 30 }).length;
  return brotliCompressSync(readFileSync(file), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}

const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function firstFrameTime(page) {
  return page.evaluate(() => {
    const mark = performance.getEntriesByName('harborlight-first-frame')[0];
    const navigation = performance.getEntriesByType('navigation')[0];
    const fetched = Math.max(...performance.getEntriesByType('resource').map((entry) => entry.responseEnd));
    return { firstFrame: mark.startTime, domContentLoaded: navigation.domContentLoadedEventEnd, fetched };
  });
}

// Animation frames the browser drew over `seconds`, per second.
function framesPerSecond(page, seconds) {
  return page.evaluate(
    (ms) =>
      new Promise((done) => {
        let frames = 0;
        let start = null;
        const frame = (now) => {
          if (start === null) start = now;
          else ++frames;
          if (now - start < ms) requestAnimationFrame(frame);
          else done((frames * 1000) / (now - start));
        };
        requestAnimationFrame(frame);
      }),
    seconds * 1000,
  );
}

async function measureDownloads(browser, url) {
  const context = await browser.newContext({ ...phone, locale: 'en-US' });
  const fetched = new Map();
  // Requests of the page and of its service worker alike; a file asked for twice counts twice.
  context.on('requestfinished', async (request) => {
    const path = decodeURIComponent(new URL(request.url()).pathname).replace(/\/$/, '/index.html');
    const sizes = await request.sizes().catch(() => null);
    const entry = fetched.get(path) || { count: 0, body: 0 };
    entry.count += 1;
    entry.body += sizes ? sizes.responseBodySize : 0;
    fetched.set(path, entry);
  });
  const page = await context.newPage();
  await page.goto(url);
  await waitFirstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  await context.close();
  return fetched;
}

async function main() {
  if (!siteExists()) throw new Error(`no site in ${siteDir}: build it with cmake --build --preset web`);
  const server = await serveSite();
  const browser = await launchBrowser();
  try {
    console.log(`Site: ${siteDir}`);
    console.log(`Browser: chromium ${browser.version()}, headless, SwiftShader WebGL; phone 390x844 at device pixel ratio 3`);
    if (onlyFrames) {
      await reportFrameCost(browser, server.url, fpsSeconds);
      return;
    }

    const fetched = await measureDownloads(browser, server.url);
    const rows = [...fetched.keys()]
      .map((path) => {
        const file = join(siteDir, path.slice(1));
        return { path: relative(siteDir, file), count: fetched.get(path).count, raw: readFileSync(file).length, gzip: gzipSize(file), brotli: brotliSize(file) };
      })
      .sort((a, b) => b.raw - a.raw);
    const total = (key) => rows.reduce((sum, row) => sum + row[key], 0);
    const requests = rows.reduce((sum, row) => sum + row.count, 0);
    console.log(`\nEvery file the page downloads on a first visit (${rows.length} files, ${requests} requests, page and service worker):`);
    console.log(`${'file'.padEnd(56)} ${'raw'.padStart(11)} ${'gzip -9'.padStart(11)} ${'brotli'.padStart(11)}  times`);
    for (const row of rows) {
      console.log(`${row.path.padEnd(56)} ${kB(row.raw).padStart(11)} ${kB(row.gzip).padStart(11)} ${kB(row.brotli).padStart(11)}  ${row.count}`);
    }
    console.log(`${'total, each file once'.padEnd(56)} ${kB(total('raw')).padStart(11)} ${kB(total('gzip')).padStart(11)} ${kB(total('brotli')).padStart(11)}`);
    const transferred = [...fetched.values()].reduce((sum, entry) => sum + entry.body, 0);
    console.log(`Bytes received on the first visit, every request counted (uncompressed server): ${kB(transferred)}`);
    console.log(`Goal for the whole game: <= ${kB(sizeGoal)} compressed: gzip ${total('gzip') <= sizeGoal ? 'meets it' : 'misses it'}, brotli ${total('brotli') <= sizeGoal ? 'meets it' : 'misses it'}`);
    if (!useBrotli) console.log('(brotli sizes from Node\'s zlib at quality 11: the brotli command is not installed)');

    const cold = [];
    const warm = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ ...phone, locale: 'en-US' });
      const page = await context.newPage();
      await page.goto(server.url);
      await waitFirstFrame(page);
      cold.push(await firstFrameTime(page));
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await waitFirstFrame(page);
      warm.push(await firstFrameTime(page));
      await context.close();
    }
    const report = (name, times) =>
      console.log(
        `${name}: median ${median(times.map((t) => t.firstFrame)).toFixed(0)} ms to the first frame ` +
          `(runs: ${times.map((t) => t.firstFrame.toFixed(0)).join(', ')}; medians: page parsed at ` +
          `${median(times.map((t) => t.domContentLoaded)).toFixed(0)} ms, every file in at ${median(times.map((t) => t.fetched)).toFixed(0)} ms)`,
      );
    console.log(`\nNavigation to the first drawn frame (performance mark 'harborlight-first-frame'), ${runs} runs, goal <= ${timeGoal} ms:`);
    report('First visit, empty caches', cold);
    report('Return visit, from the service worker', warm);

    const context = await browser.newContext({ ...phone, locale: 'en-US', serviceWorkers: 'block' });
    // A player past the first story: the ship at sea once the prologue is skipped.
    await context.addInitScript(() => {
      if (!localStorage.getItem('harborlight:KEY_StoryIndex')) localStorage.setItem('harborlight:KEY_StoryIndex', 'i:1');
    });
    const page = await context.newPage();
    await page.goto(server.url);
    await waitFirstFrame(page);
    const prologue = await framesPerSecond(page, fpsSeconds);
    await skipPrologue(page);
    await waitUi(page, (ui) => elementAt(ui, 'UI/HUD/Coins/Amount') && !elementAt(ui, 'StoryCanvas/Story'), 'the sea');
    const seaUi = await dumpUi(page);
    const sea = await framesPerSecond(page, fpsSeconds);
    await context.close();
    console.log(`\nFrames per second at 390x844@3, software rendering, ${fpsSeconds} s each (no goal):`);
    console.log(`Logo and prologue: ${prologue.toFixed(1)}`);
    console.log(`At sea (${seaUi.filter((element) => element.world).length} labels over the sea): ${sea.toFixed(1)}`);
    await reportFrameCost(browser, server.url, fpsSeconds);
  } finally {
    await browser.close();
    await server.close();
  }
}

await main();
