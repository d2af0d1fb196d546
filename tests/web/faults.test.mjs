// What the page does when the browser or the network lets it down: a message on the page
// rather than a blank canvas or a hang, and a store that falls back to defaults.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  collectLog,
  dumpStore,
  dumpUi,
  elementAt,
  launchBrowser,
  phone,
  screenshot,
  serveSite,
  siteDir,
  siteExists,
  skipPrologue,
  waitFirstFrame,
  waitStored,
  waitUi,
} from './harness.mjs';

let server;

before(async () => {
  assert.ok(siteExists(), `no site in ${siteDir}: build it with cmake --build --preset web`);
  server = await serveSite();
});

after(() => server?.close());

// The message's text once it shows, after checking all of it fits inside its box.
async function messageShown(page, timeout = 20000) {
  const box = page.locator('#message');
  await box.waitFor({ state: 'visible', timeout });
  const fits = await box.evaluate((element) => element.scrollWidth <= element.clientWidth);
  assert.ok(fits, `the message "${await box.textContent()}" runs past its box`);
  return box.textContent();
}

describe('a browser without WebGL 2', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser(['--disable-webgl2']);
  });
  after(() => browser?.close());

  it('says so on the page instead of showing a blank canvas', async () => {
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url);
    const text = await messageShown(page);
    await screenshot(page, 'fault-no-webgl2');
    assert.match(text, /WebGL 2/);
    assert.equal(await page.evaluate(() => performance.getEntriesByName('harborlight-first-frame').length), 0);
  });
});

describe('faults met by a working browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  // A page whose storage holds `items` before the game first reads it.
  async function pageWithStorage(items) {
    const context = await browser.newContext({ ...phone, locale: 'en-US', serviceWorkers: 'block' });
    await context.addInitScript((seeded) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      for (const [key, value] of Object.entries(seeded)) localStorage.setItem(key, value);
    }, items);
    const page = await context.newPage();
    return { page, log: collectLog(page) };
  }

  // Starts with `items` in the storage; the damaged value must read as a fresh game's, its
  // neighbour as stored, and the log say so once.
  async function startsFromDefaults(items, says) {
    const { page, log } = await pageWithStorage({ ...items, 'harborlight:KEY_COIN_AMOUNT': 'i:250' });
    await page.goto(server.url);
    await waitFirstFrame(page);
    await skipPrologue(page);
    await waitUi(page, (ui) => elementAt(ui, 'StoryCanvas/Story'), 'the first story');
    const store = await dumpStore(page);
    const coins = elementAt(await dumpUi(page), 'UI/HUD/Coins/Amount');
    await page.context().close();
    assert.equal(store.KEY_COIN_AMOUNT.value, 250);
    assert.equal(coins.text, '250');
    assert.equal(log.filter((line) => says.test(line)).length, 1, log.join('\n'));
  }

  const damaged = [
    { name: 'a value that is no record of ours', value: '{"story":3}' },
    { name: 'a whole number cut short', value: 'i:' },
    { name: 'a whole number out of range', value: 'i:99999999999' },
  ];
  for (const c of damaged) {
    it(`starts from the defaults over ${c.name}, saying so once`, () =>
      startsFromDefaults({ 'harborlight:KEY_StoryIndex': c.value }, /Save store: skipped/));
  }

  it('starts from the defaults over a value of the wrong kind, saying so once', () =>
    startsFromDefaults({ 'harborlight:KEY_StoryIndex': 's:3' }, /KEY_StoryIndex/));

  // The browser's storage refused as a private window or a full disk refuses it: the game
  // plays on, says once in the log and once on screen that progress will not be kept.
  const refusals = [
    {
      name: 'no storage at all',
      says: /no storage.*memory store/,
      refuse: () => {
        for (const name of ['localStorage', 'indexedDB']) {
          Object.defineProperty(window, name, {
            configurable: true,
            get: () => {
              throw new DOMException('The page has no storage.', 'SecurityError');
            },
          });
        }
      },
    },
    {
      name: 'a full storage',
      says: /storage is full/,
      refuse: () => {
        // Full until the test makes room (hlTestFull = false).
        window.hlTestFull = true;
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.hlTestFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return put.apply(this, args);
        };
      },
      // Room again: every change that waited lands, and the log says so.
      freed: async (page, log) => {
        await page.evaluate(() => {
          window.hlTestFull = false;
        });
        const store = await dumpStore(page);
        const ints = Object.entries(store).filter(([, entry]) => entry.kind === 'int');
        assert.ok(ints.length > 0);
        await waitStored(page, (items) => ints.every(([key, entry]) => items[key] === `i:${entry.value}`), 'the waiting changes', 8000);
        assert.equal(log.filter((line) => /took the waiting changes/.test(line)).length, 1, log.join('\n'));
      },
    },
  ];
  for (const c of refusals) {
    it(`plays on ${c.name}, saying once that progress will not be kept`, async () => {
      const context = await browser.newContext({ ...phone, locale: 'en-US', serviceWorkers: 'block' });
      await context.addInitScript(c.refuse);
      const page = await context.newPage();
      const log = collectLog(page);
      await page.goto(server.url);
      await waitFirstFrame(page);
      const notice = await waitUi(
        page,
        (ui) => ui.find((element) => element.kind === 'label' && /Progress will not be kept/.test(element.text || '')),
        'the notice that progress will not be kept',
        15000,
      );
      await screenshot(page, `fault-storage-${c.name.replace(/ /g, '-')}`);
      assert.ok(notice.alpha > 0);
      // Clear of the buttons a player reaches for at that moment.
      const ui = await dumpUi(page);
      const [nx, ny, nw, nh] = (elementAt(ui, 'NoticeCanvas/StorageNotice/Banner') || notice).rect;
      for (const path of ['LoadingCanvas/Loading/ButtonSkip', 'TitleCanvas/Title/ButtonSetting']) {
        const button = elementAt(ui, path);
        assert.ok(button, `${path} is on screen`);
        const [bx, by, bw, bh] = button.rect;
        assert.ok(bx >= nx + nw || bx + bw <= nx || by >= ny + nh || by + bh <= ny, `the notice covers ${path}`);
      }
      await skipPrologue(page);
      await waitUi(page, (ui) => elementAt(ui, 'StoryCanvas/Story'), 'the first story');
      assert.equal(log.filter((line) => c.says.test(line)).length, 1, log.join('\n'));
      if (c.freed) await c.freed(page, log);
      await context.close();
    });
  }

  it('reads items damaged by hand in IndexedDB as defaults, saying so once', async () => {
    const { page, log } = await pageWithStorage({ 'harborlight:KEY_COIN_AMOUNT': 'i:250' });
    await page.goto(server.url);
    await waitFirstFrame(page);
    await waitStored(page, (items) => items.KEY_COIN_AMOUNT === 'i:250', 'the save in IndexedDB');
    await page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          const request = indexedDB.open('harborlight', 1);
          request.onsuccess = () => {
            const tx = request.result.transaction('items', 'readwrite');
            tx.objectStore('items').put('{"story":3}', 'KEY_StoryIndex');
            tx.objectStore('items').put(42, 'KEY_Player_HPLevel');
            tx.objectStore('items').put('i:7', 'bad%escape');
            tx.oncomplete = () => resolve();
            tx.onabort = () => reject(tx.error);
          };
        }),
    );
    log.length = 0;
    await page.reload();
    await waitFirstFrame(page);
    const store = await dumpStore(page);
    await page.context().close();
    assert.equal(store.KEY_COIN_AMOUNT.value, 250);
    assert.equal(store.KEY_StoryIndex, undefined);
    assert.equal(store.KEY_Player_HPLevel, undefined);
    assert.equal(log.filter((line) => /Save store: skipped 3 items/.test(line)).length, 1, log.join('\n'));
  });

  it('says on the page that an asset failed to load, and does not hang', async () => {
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    let refused = null;
    await page.route('**/assets/**', (route) => {
      if (refused && route.request().url() !== refused) return route.continue();
      refused = route.request().url();
      return route.fulfill({ status: 404, body: 'not found' });
    });
    await page.goto(server.url);
    const text = await messageShown(page);
    await screenshot(page, 'fault-asset-missing');
    assert.ok(refused, 'the page asked for an asset');
    const name = new URL(refused).pathname.split('/').pop();
    assert.ok(text.includes(name), `the message "${text}" names ${name}`);
    await context.close();
  });

  it('says on the page that an asset could not be fetched at all', async () => {
    const context = await browser.newContext({ ...phone, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.route('**/*.wasm', (route) => route.abort('connectionrefused'));
    await page.goto(server.url);
    assert.match(await messageShown(page), /could not start/);
    await context.close();
  });
});
