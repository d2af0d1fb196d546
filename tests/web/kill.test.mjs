// A phone's system ends a browser in the background without a word to the page: no pagehide,
// no visibility change. The browser process is killed here the same way, a moment after a
// purchase, and the reopened page must have it, whole. The save starts as an older page
// left it in localStorage, which the first start moves to IndexedDB.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  centreOf,
  dumpStore,
  launchKillable,
  serveSite,
  siteDir,
  siteExists,
  storedItems,
  waitFirstFrame,
  waitUi,
} from './harness.mjs';

// An island save with coins to spend, as an older page kept it.
const oldSave = {
  'harborlight:KEY_COIN_AMOUNT': 'i:1000',
  'harborlight:KEY_StoryIndex': 'i:2',
  'harborlight:KEY_FocusIslandIndex': 'i:0',
};
const hpLevel = 'KEY_Player_HPLevel';

function ending(ui, suffix) {
  return ui.find((element) => element.path.endsWith(suffix) && element.alpha > 0 && element.interactable !== false) || null;
}

async function click(page, suffix) {
  const element = await waitUi(page, (ui) => ending(ui, suffix), suffix, 30000);
  const point = await centreOf(page, element);
  await page.mouse.click(point.x, point.y);
}

async function openGame(browser, url) {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 390, height: 844 });
  await page.goto(url);
  await waitFirstFrame(page);
  return page;
}

async function untilBought(page, level) {
  const end = Date.now() + 5000;
  for (;;) {
    const now = coinsAndLevel(await dumpStore(page));
    if (now.level === level) return now;
    assert.ok(Date.now() < end, `the level is still ${now.level}`);
    await page.waitForTimeout(20);
  }
}

function coinsAndLevel(store) {
  return { coins: store.KEY_COIN_AMOUNT.value, level: store[hpLevel] ? store[hpLevel].value : 1 };
}

describe('a browser killed by the system', () => {
  let server;
  let profile;
  let browser;

  before(async () => {
    assert.ok(siteExists(), `no site in ${siteDir}: build it with cmake --build --preset web`);
    server = await serveSite();
    profile = mkdtempSync(join(tmpdir(), 'harborlight-profile-'));
  });

  after(async () => {
    await browser?.kill();
    await server?.close();
    if (profile) rmSync(profile, { recursive: true, force: true });
  });

  it('keeps a purchase made a second before the kill, and the save moved from localStorage', async () => {
    browser = await launchKillable(profile);
    const seed = await browser.context.newPage();
    // Any page of the site's origin: its localStorage is the game's.
    await seed.goto(`${server.url}files.json`);
    await seed.evaluate((items) => Object.entries(items).forEach(([key, value]) => localStorage.setItem(key, value)), oldSave);
    await seed.close();

    let page = await openGame(browser, server.url);
    assert.deepEqual(coinsAndLevel(await dumpStore(page)), { coins: 1000, level: 1 });
    await click(page, 'LoadingCanvas/Loading/ButtonSkip');
    await click(page, 'HUD/ButtonUpgrade');
    await click(page, 'UpgradeWindow/Panel/Chara0');
    await click(page, 'Detail/HP/Button');
    const bought = await untilBought(page, 2);
    assert.deepEqual(bought, { coins: 970, level: 2 });
    // The old copy goes once IndexedDB holds the save.
    assert.deepEqual(await page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('harborlight:'))), []);
    await page.waitForTimeout(1000);
    await browser.kill();

    browser = await launchKillable(profile);
    page = await openGame(browser, server.url);
    assert.deepEqual(coinsAndLevel(await dumpStore(page)), bought);
    const items = await storedItems(page);
    assert.equal(items.KEY_COIN_AMOUNT, 'i:970');
    assert.equal(items.KEY_StoryIndex, 'i:2');

    // Killed the instant the next level is bought: the coins and the level move together.
    await click(page, 'LoadingCanvas/Loading/ButtonSkip');
    await click(page, 'HUD/ButtonUpgrade');
    await click(page, 'UpgradeWindow/Panel/Chara0');
    await click(page, 'Detail/HP/Button');
    await untilBought(page, 3);
    await browser.kill();
    browser = await launchKillable(profile);
    page = await openGame(browser, server.url);
    const kept = coinsAndLevel(await dumpStore(page));
    assert.ok(
      [JSON.stringify(bought), JSON.stringify({ coins: 910, level: 3 })].includes(JSON.stringify(kept)),
      `after the kill the save holds ${JSON.stringify(kept)}`,
    );
  });
});
