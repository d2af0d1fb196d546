// Other shapes of screen than a portrait phone: the game fills the canvas and every part of
// its interface stays on it; on a desktop browser the mouse is the finger.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import {
  centreOf,
  collectErrors,
  dumpUi,
  elementAt,
  openSite,
  screenshot,
  tapElement,
  waitElement,
  waitFirstFrame,
} from './harness.mjs';

const screens = [
  { name: 'landscape-phone', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: 'desktop-wide', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false },
  { name: 'desktop-square', viewport: { width: 700, height: 700 }, deviceScaleFactor: 2, isMobile: false, hasTouch: false },
];

// Interface elements (not the labels that float over the world) reaching past the canvas.
function cropped(ui, width, height) {
  const slack = 1;
  return ui
    .filter((element) => !element.world && element.alpha > 0)
    .filter(({ rect: [x, y, w, h] }) => x < -slack || y < -slack || x + w > width + slack || y + h > height + slack)
    .map((element) => `${element.path} at [${element.rect.map((v) => v.toFixed(0)).join(', ')}]`);
}

describe('other screens', () => {
  let site;

  before(async () => {
    site = await openSite();
  });

  after(() => site?.close());

  for (const screen of screens) {
    it(`shows the whole interface on a ${screen.name.replace('-', ' ')} screen`, async () => {
      const { name, ...shape } = screen;
      const context = await site.browser.newContext({ ...shape, locale: 'en-US', serviceWorkers: 'block' });
      const page = await context.newPage();
      const errors = collectErrors(page);
      await page.goto(site.server.url);
      await waitFirstFrame(page);
      const canvas = await page.evaluate(() => ({ width: document.getElementById('game').width, height: document.getElementById('game').height }));
      // The screen's own pixels, or as many as the drawing buffer's cap (about two million)
      // allows, in the screen's shape.
      const width = shape.viewport.width * shape.deviceScaleFactor;
      const height = shape.viewport.height * shape.deviceScaleFactor;
      const shrink = Math.min(1, Math.sqrt(2.1e6 / (width * height)));
      assert.ok(Math.abs(canvas.width - width * shrink) <= 1 && Math.abs(canvas.height - height * shrink) <= 1, `${canvas.width}x${canvas.height}`);
      const skip = await waitElement(page, 'LoadingCanvas/Loading/ButtonSkip', 30000);
      assert.deepEqual(cropped(await dumpUi(page), canvas.width, canvas.height), []);
      await screenshot(page, `screen-${name}-prologue`);
      if (shape.hasTouch) {
        await tapElement(page, skip);
      } else {
        const point = await centreOf(page, skip);
        await page.mouse.click(point.x, point.y);
      }
      // The tap or click skipped the prologue: the first story waits for the next button.
      await waitElement(page, 'StoryCanvas/Story/ButtonNext', 30000);
      const story = await dumpUi(page);
      assert.equal(elementAt(story, 'LoadingCanvas/Loading/ButtonSkip'), null);
      assert.deepEqual(cropped(story, canvas.width, canvas.height), []);
      await screenshot(page, `screen-${name}-story`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});
