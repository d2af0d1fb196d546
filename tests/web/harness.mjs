// What every browser test and the measurements share: the built site served on the loopback
// address, Debian's chromium with a phone's screen and touch, and ways to read and touch the
// game through its two test hooks.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, '../..');
export const siteDir = resolve(process.env.HL_WEB_SITE || join(repoRoot, 'build/web/site'));
export const screenshotDir = resolve(process.env.HL_WEB_SCREENSHOTS || join(dirname(siteDir), 'screenshots'));

export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.data': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
};

// A plain static server for `root`, as any host of the page would be: every file as it is on
// disk, revalidated on each request so a new build is seen at once.
export async function serveSite(root = siteDir) {
  // Every path asked for, in order, for checks on what a visit downloads.
  const requests = [];
  const server = createServer((request, response) => {
    requests.push(request.url);
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    let file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!existsSync(file)) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    const body = readFileSync(file);
    response.writeHead(200, {
      'Content-Type': contentTypes[extname(file)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, requests, close: () => new Promise((done) => server.close(done)) };
}

export function chromiumArgs(extra = []) {
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
  ];
  // Chromium's sandbox refuses to start as root; nowhere else is it switched off.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args.concat(extra);
}

export function launchBrowser(extra = []) {
  return chromium.launch({
    executablePath: process.env.HL_CHROMIUM || '/usr/bin/chromium',
    args: chromiumArgs(extra),
  });
}

// A browser in a process of its own, with its profile in `profileDir`, that `kill()` ends with
// SIGKILL (the whole process group) as a phone's system ends a browser: no page is told.
// `context` is the profile's own, which keeps its storage on disk.
export async function launchKillable(profileDir) {
  const portFile = join(profileDir, 'DevToolsActivePort');
  rmSync(portFile, { force: true });
  const child = spawn(
    process.env.HL_CHROMIUM || '/usr/bin/chromium',
    chromiumArgs([`--user-data-dir=${profileDir}`, '--remote-debugging-port=0', 'about:blank']),
    { detached: true, stdio: 'ignore' },
  );
  const exited = new Promise((done) => child.once('exit', done));
  const kill = async () => {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      return;
    }
    await exited;
  };
  try {
    const end = Date.now() + 20000;
    let port = 0;
    while (!port) {
      if (existsSync(portFile)) port = Number(readFileSync(portFile, 'utf8').split('\n')[0]) || 0;
      if (port) break;
      if (Date.now() > end) throw new Error('chromium did not open its debugging port');
      await new Promise((done) => setTimeout(done, 50));
    }
    const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
    return { context: browser.contexts()[0], kill };
  } catch (error) {
    await kill();
    throw error;
  }
}

// Every console error and uncaught exception of a page, with where it came from.
export function collectErrors(page) {
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  return errors;
}

// Every line the page writes to the console, for checks on the game's log.
export function collectLog(page) {
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  return lines;
}

export async function screenshot(page, name) {
  mkdirSync(screenshotDir, { recursive: true });
  const path = join(screenshotDir, `${name}.png`);
  await page.screenshot({ path });
  return path;
}

export async function waitFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(() => performance.getEntriesByName('harborlight-first-frame').length > 0, null, {
    timeout,
    polling: 50,
  });
}

export async function dumpUi(page) {
  return JSON.parse(await page.evaluate(() => window.harborlight.dumpUi()));
}

export async function dumpStore(page) {
  return JSON.parse(await page.evaluate(() => window.harborlight.dumpStore()));
}

export function elementAt(ui, path) {
  return (ui || []).find((element) => element.path === path) || null;
}

// Polls the interface dump until `test` accepts it; returns what `test` returned.
export async function waitUi(page, test, what, timeout = 60000) {
  const end = Date.now() + timeout;
  let ui = null;
  for (;;) {
    ui = await dumpUi(page);
    const found = test(ui);
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

export function waitElement(page, path, timeout) {
  return waitUi(
    page,
    (ui) => {
      const element = elementAt(ui, path);
      return element && element.interactable !== false && element.alpha > 0 ? element : null;
    },
    path,
    timeout,
  );
}

// The canvas's pixel size and where it sits on the page, to turn the game's screen pixels
// (from the bottom-left) into the page's CSS pixels (from the top-left).
async function canvasFrame(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('game');
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, left: box.left, top: box.top, cssWidth: box.width, cssHeight: box.height };
  });
}

export async function toPage(page, x, y) {
  const frame = await canvasFrame(page);
  return {
    x: frame.left + (x * frame.cssWidth) / frame.width,
    y: frame.top + ((frame.height - y) * frame.cssHeight) / frame.height,
  };
}

export async function centreOf(page, element) {
  const [x, y, w, h] = element.rect;
  return toPage(page, x + w / 2, y + h / 2);
}

// A finger's tap at the centre of an interface element, as touch events the page receives.
export async function tapElement(page, element) {
  const point = await centreOf(page, element);
  await page.touchscreen.tap(point.x, point.y);
  return point;
}

// A finger put down at `from` (CSS pixels), moved in `steps` to `to` a frame or so apart, held
// there for `holdMs`, then lifted.
export async function drag(page, from, to, { steps = 10, stepMs = 50, holdMs = 0 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, point) =>
    cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: point ? [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] : [],
    });
  await touch('touchStart', from);
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(stepMs);
    await touch('touchMove', { x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  }
  if (holdMs > 0) await page.waitForTimeout(holdMs);
  await touch('touchEnd');
  await cdp.detach();
}

// The page told it has gone to the background and then come back, as a phone does when the
// player switches apps: document.hidden and visibilityState say so, and the events fire.
export async function hidePage(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

export async function showPage(page) {
  await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
}

// The game's items as the page's IndexedDB holds them, by name (an entry's escaped key).
export function storedItems(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open('harborlight', 1);
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          const tx = db.transaction('items', 'readonly');
          const keys = tx.objectStore('items').getAllKeys();
          const values = tx.objectStore('items').getAll();
          tx.oncomplete = () => {
            const items = {};
            keys.result.forEach((key, i) => {
              if (!key.startsWith('%')) items[key] = values.result[i];
            });
            db.close();
            resolve(items);
          };
        };
      }),
  );
}

// Polls the stored items until `test` accepts them (the store writes a moment after a change).
export async function waitStored(page, test, what, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const items = await storedItems(page);
    if (test(items)) return items;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}: ${JSON.stringify(items)}`);
    await page.waitForTimeout(50);
  }
}

export function siteExists(root = siteDir) {
  return existsSync(join(root, 'index.html'));
}

// The site at `root` served and a browser to open it in; `close()` ends both.
export async function openSite(root = siteDir) {
  if (!siteExists(root)) throw new Error(`no site in ${root}: build it with cmake --build --preset web`);
  const server = await serveSite(root);
  const browser = await launchBrowser();
  return {
    server,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

export async function skipPrologue(page) {
  const skip = await waitElement(page, 'LoadingCanvas/Loading/ButtonSkip', 30000);
  await tapElement(page, skip);
  await waitUi(page, (ui) => !elementAt(ui, 'LoadingCanvas/Loading/ButtonSkip'), 'the prologue to close', 10000);
}

// Where the labels that float over the sea stand on screen: the camera follows the ship at
// sea, so they move on screen exactly when the ship sails.
export function worldLabels(ui) {
  const labels = {};
  for (const element of ui || []) if (element.world) labels[element.path] = element.rect;
  return labels;
}

// The floating labels once the camera has come to rest (it eases after its target).
async function stillLabels(page, timeout = 10000) {
  const end = Date.now() + timeout;
  let last = worldLabels(await dumpUi(page));
  for (;;) {
    await page.waitForTimeout(250);
    const now = worldLabels(await dumpUi(page));
    const moved = Object.keys(now).some((path) => !last[path] || now[path].some((v, i) => Math.abs(v - last[path][i]) > 0.5));
    if (!moved || Date.now() > end) return now;
    last = now;
  }
}

// A finger's drag over open sea, up the screen (`up`) or down it, held a moment, then lifted;
// how far the first floating label seen before and after moved on screen (game pixels, `dy`
// up the screen).
export async function dragOnSea(page, { up = true, holdMs = 1000 } = {}) {
  const before = await stillLabels(page);
  const frame = await canvasFrame(page);
  const from = await toPage(page, 0.5 * frame.width, (up ? 0.33 : 0.6) * frame.height);
  await drag(page, from, { x: from.x, y: from.y + (up ? -120 : 120) }, { holdMs });
  const after = await stillLabels(page);
  const path = Object.keys(before).find((key) => key in after);
  if (!path) throw new Error('no label floats over the sea both before and after the drag');
  const dx = after[path][0] - before[path][0];
  const dy = after[path][1] - before[path][1];
  return { path, dx, dy, distance: Math.hypot(dx, dy) };
}
