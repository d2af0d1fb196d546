// A new build of the site replaces the offline copy a player keeps: the next visit fills the
// new build's cache and drops the old one.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { collectErrors, launchBrowser, phone, serveSite, siteDir, siteExists, waitFirstFrame } from './harness.mjs';

function cacheName(site) {
  const found = /const CACHE = '([^']+)'/.exec(readFileSync(join(site, 'sw.js'), 'utf8'));
  assert.ok(found, 'sw.js names its cache');
  return found[1];
}

describe('a new build of the site', () => {
  let copy;
  let server;
  let browser;

  before(async () => {
    assert.ok(siteExists(), `no site in ${siteDir}: build it with cmake --build --preset web`);
    // A copy to build anew in place, as a server's folder is when a new build is put there.
    copy = mkdtempSync(join(tmpdir(), 'harborlight-site-'));
    cpSync(siteDir, copy, { recursive: true });
    server = await serveSite(copy);
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await server?.close();
    if (copy) rmSync(copy, { recursive: true, force: true });
  });

  it('downloads each of the game\'s files once on a first visit, for the page and the offline copy', async () => {
    const context = await browser.newContext({ ...phone, locale: 'en-US' });
    const page = await context.newPage();
    server.requests.length = 0;
    await page.goto(server.url);
    await waitFirstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const { files } = JSON.parse(readFileSync(join(copy, 'files.json'), 'utf8'));
    const wanted = ['harborlight.wasm', ...files.map(([path]) => path)];
    const counts = {};
    for (const url of server.requests) counts[url.replace(/^\//, '')] = (counts[url.replace(/^\//, '')] || 0) + 1;
    const twice = wanted.filter((path) => counts[path] !== 1).map((path) => `${path}: ${counts[path] || 0}`);
    assert.deepEqual(twice, []);
    // And the offline copy has them all.
    const kept = await page.evaluate(async (paths) => {
      const cache = await caches.open((await caches.keys()).find((name) => name.startsWith('harborlight-')));
      const found = await Promise.all(paths.map((path) => cache.match(path)));
      return found.filter((response) => !response).length;
    }, wanted);
    assert.equal(kept, 0);
    await context.close();
  });

  it("replaces the old offline copy with the new build's", async () => {
    const context = await browser.newContext({ ...phone, locale: 'en-US' });
    const page = await context.newPage();
    const errors = collectErrors(page);
    const caches = () => page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('harborlight-')));
    await page.goto(server.url);
    await waitFirstFrame(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const old = cacheName(copy);
    assert.deepEqual(await caches(), [old]);

    // The new build: one file changed, and the cache named anew after the contents.
    const marker = `/* new build ${Date.now()} */`;
    writeFileSync(join(copy, 'style.css'), readFileSync(join(copy, 'style.css'), 'utf8') + marker + '\n');
    const renamed = `${old}-next`;
    writeFileSync(join(copy, 'sw.js'), readFileSync(join(copy, 'sw.js'), 'utf8').replace(old, renamed));

    await page.reload();
    await waitFirstFrame(page);
    // The browser looks for a new service worker on a schedule of its own (this chromium not
    // within seconds of a visit). The page asks once the game runs, but this headless
    // chromium leaves that ask unanswered; the test asks as the page does. The new worker
    // fills its cache and takes over, and the old cache goes.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    const end = Date.now() + 30000;
    while ((await caches()).join() !== renamed) {
      assert.ok(Date.now() < end, `the caches are still ${(await caches()).join(', ')}`);
      await page.waitForTimeout(200);
    }
    const kept = await page.evaluate(async () => (await (await caches.match('style.css')).text()));
    assert.ok(kept.includes(marker), 'the offline copy holds the new build of style.css');

    // Offline, the new build is what starts.
    await context.setOffline(true);
    await page.reload();
    await waitFirstFrame(page);
    const served = await page.evaluate(async () => (await fetch('style.css')).text());
    assert.ok(served.includes(marker), 'offline, the page gets the new style.css');
    await context.setOffline(false);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
