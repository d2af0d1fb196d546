// The game on a phone's screen and touch, from the first start to offline play: each step goes
// on from the state the one before left, as a player's first minutes do.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  collectErrors,
  dragOnSea,
  dumpStore,
  dumpUi,
  elementAt,
  hidePage,
  openSite,
  phone,
  repoRoot,
  screenshot,
  showPage,
  skipPrologue,
  storedItems,
  waitStored,
  tapElement,
  waitElement,
  waitFirstFrame,
  waitUi,
} from './harness.mjs';

const story = JSON.parse(readFileSync(join(repoRoot, 'content/story/script.json'), 'utf8'));
const storyBox = 'StoryCanvas/Story';
const nextButton = 'StoryCanvas/Story/ButtonNext';

// The page's text: narration fills the full box, dialogue the box beside the speaker.
function pageText(ui) {
  const full = elementAt(ui, `${storyBox}/Box/FullText`);
  const said = elementAt(ui, `${storyBox}/Box/Text`);
  return (full && full.text) || (said && said.text) || '';
}

function storyIndex(store) {
  return store.KEY_StoryIndex ? store.KEY_StoryIndex.value : 0;
}

describe('the game on a phone', () => {
  let site;
  let context;
  let page;
  let errors;

  before(async () => {
    site = await openSite();
    context = await site.browser.newContext({ ...phone, locale: 'en-US' });
    page = await context.newPage();
    errors = collectErrors(page);
  });

  after(() => site?.close());

  it('loads with no console error and offers only the test hooks', async () => {
    await page.goto(site.server.url);
    await waitFirstFrame(page);
    const canvas = await page.evaluate(() => {
      const element = document.getElementById('game');
      const box = element.getBoundingClientRect();
      return { width: element.width, height: element.height, cssWidth: box.width, cssHeight: box.height };
    });
    await screenshot(page, '01-loaded');
    // The canvas fills the screen in its shape; its drawing buffer is capped near two million
    // pixels, which leaves the phone's three pixels to a CSS pixel about two and a half.
    assert.deepEqual({ cssWidth: canvas.cssWidth, cssHeight: canvas.cssHeight }, { cssWidth: 390, cssHeight: 844 });
    const shrink = Math.sqrt(2.1e6 / (1170 * 2532));
    assert.ok(Math.abs(canvas.width - 1170 * shrink) <= 1 && Math.abs(canvas.height - 2532 * shrink) <= 1, `${canvas.width}x${canvas.height}`);
    assert.deepEqual(await page.evaluate(() => Object.keys(window.harborlight).sort()), ['dumpStore', 'dumpUi', 'framesDrawn']);
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
    assert.equal(await page.locator('#message').isHidden(), true);
    assert.deepEqual(errors, []);
  });

  it('shows the logo and the prologue, and a tap on the skip button skips it', async () => {
    const logo = await waitUi(page, (ui) => elementAt(ui, 'LoadingCanvas/Loading/Cover/Logo'), 'the logo', 10000);
    assert.equal(logo.sprite, 'title_title_en');
    await screenshot(page, '02-logo');
    await waitUi(page, (ui) => elementAt(ui, 'LoadingCanvas/Loading/Prologue/TextEN'), 'the prologue');
    await screenshot(page, '03-prologue');
    await skipPrologue(page);
    // A fresh game opens with the first story.
    await waitUi(page, (ui) => elementAt(ui, storyBox), 'the first story');
    await screenshot(page, '04-prologue-skipped');
    assert.deepEqual(errors, []);
  });

  it("turns the first story's pages with taps on the next button, then sails", async () => {
    const pages = story.FirstSea;
    for (let i = 0; i < pages.length; ++i) {
      const button = await waitElement(page, nextButton, 30000);
      const ui = await dumpUi(page);
      assert.equal(pageText(ui), pages[i].en, `page ${i + 1}`);
      if (i < 2 || i === pages.length - 1) await screenshot(page, `05-story-page-${i + 1}`);
      await tapElement(page, button);
      // The tap is taken once: the next page starts typing, or the story closes.
      await waitUi(page, (now) => !elementAt(now, nextButton), `page ${i + 1} to be turned`);
    }
    await waitUi(page, (ui) => !elementAt(ui, storyBox), 'the story to close');
    assert.equal(storyIndex(await dumpStore(page)), 1);
    await screenshot(page, '06-at-sea');
    assert.deepEqual(errors, []);
  });

  it('sails the ship by a drag at sea', async () => {
    // The ship was at rest before the finger went down (the drag waits for that).
    const moved = await dragOnSea(page);
    await screenshot(page, '07-after-drag');
    assert.ok(moved.distance > 20, `the sea moved ${moved.distance.toFixed(1)} px under the camera`);
    assert.deepEqual(errors, []);
  });

  it('keeps the progress through a reload', async () => {
    await page.reload();
    await waitFirstFrame(page);
    assert.equal(storyIndex(await dumpStore(page)), 1);
    await skipPrologue(page);
    // Straight to sea: the first story is not told again.
    await waitUi(page, (ui) => elementAt(ui, 'UI/HUD/Coins/Amount'), 'the coin counter');
    await page.waitForTimeout(1500);
    assert.equal(elementAt(await dumpUi(page), storyBox), null);
    await screenshot(page, '08-reloaded');
    assert.deepEqual(errors, []);
  });

  it("starts from the service worker's copy with the network off", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    await context.setOffline(true);
    try {
      await page.reload();
      await waitFirstFrame(page);
      assert.equal(storyIndex(await dumpStore(page)), 1);
      await skipPrologue(page);
      await waitUi(page, (ui) => elementAt(ui, 'UI/HUD/Coins/Amount'), 'the coin counter offline');
      await screenshot(page, '09-offline');
      // Back the way it came, so the ship stays clear of the sea's edges.
      const moved = await dragOnSea(page, { up: false });
      assert.ok(moved.distance > 20, `offline, the sea moved ${moved.distance.toFixed(1)} px`);
    } finally {
      await context.setOffline(false);
    }
    assert.deepEqual(errors, []);
  });

  it('saves when the page is hidden and plays on when it is shown again', async () => {
    const before = await storedItems(page);
    await hidePage(page);
    await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true })));
    // Going away stamped the time, and the disk has it at once.
    const hidden = await waitStored(
      page,
      (items) => items.Key_next_date_reward !== before.Key_next_date_reward,
      'the time stamped on going away',
      1000,
    );
    const store = await dumpStore(page);
    // Every value the game keeps is in the browser's storage.
    for (const key of Object.keys(store)) assert.ok(key in hidden, `${key} is in IndexedDB`);
    await screenshot(page, '10-hidden');

    await showPage(page);
    const moved = await dragOnSea(page);
    await screenshot(page, '11-shown-again');
    assert.ok(moved.distance > 20, `back from the background, the sea moved ${moved.distance.toFixed(1)} px`);
    assert.equal(storyIndex(await dumpStore(page)), 1);
    assert.deepEqual(errors, []);
  });
});

describe('a phone that leaves the game while the logo shows', () => {
  let site;

  before(async () => {
    site = await openSite();
  });

  after(() => site?.close());

  it('stops the game while away and takes it up again where it was, no time skipped', async () => {
    const context = await site.browser.newContext({ ...phone, locale: 'en-US', serviceWorkers: 'block' });
    const page = await context.newPage();
    const errors = collectErrors(page);
    const prologue = async () => elementAt(await dumpUi(page), 'LoadingCanvas/Loading/Prologue') !== null;
    await page.goto(site.server.url);
    await waitFirstFrame(page);
    await hidePage(page);
    assert.equal(await prologue(), false);
    // Longer than the logo's 2.1 s: had the game run while away, the prologue would be up.
    await page.waitForTimeout(4000);
    assert.equal(await prologue(), false);
    await screenshot(page, '12-left-during-logo');
    await showPage(page);
    // Back, the logo has its time still to run rather than all of it spent at once.
    await page.waitForTimeout(500);
    assert.equal(await prologue(), false);
    await waitUi(page, (ui) => elementAt(ui, 'LoadingCanvas/Loading/Prologue'), 'the prologue after the logo');
    await screenshot(page, '13-back-to-the-prologue');
    assert.deepEqual(errors, []);
    await context.close();
  });
});
