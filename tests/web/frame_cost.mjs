// What a frame costs the page: the game's own time in each animation frame (its steps, the
// drawing calls, the WebGL calls' JavaScript side) and the frames per second the browser
// draws, at sea and on the island, at a size where filling pixels costs next to nothing,
// with the CPU slowed as on a mid-range phone, and at a phone's full pixel size.
import { elementAt, phone, skipPrologue, waitFirstFrame, waitUi } from './harness.mjs';

// A tiny screen: what is left is the frame's CPU work.
export const tinyScreen = { viewport: { width: 240, height: 320 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// Where a player past the first stories stands: at sea, or landed on the first island.
export const places = {
  sea: { 'harborlight:KEY_StoryIndex': 'i:1' },
  island: { 'harborlight:KEY_StoryIndex': 'i:2', 'harborlight:KEY_FocusIslandIndex': 'i:0' },
};

// Every animation frame callback timed from the page's side (the game's loop is one of them),
// with the WebGL calls it made.
function timeAnimationFrames() {
  const request = window.requestAnimationFrame.bind(window);
  const costs = [];
  let calls = 0;
  window.harborlightFrameCosts = costs;
  const gl = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(gl)) {
    const descriptor = Object.getOwnPropertyDescriptor(gl, name);
    if (typeof descriptor.value !== 'function' || name === 'constructor') continue;
    const original = descriptor.value;
    gl[name] = function counted(...args) {
      ++calls;
      return original.apply(this, args);
    };
  }
  window.requestAnimationFrame = (callback) =>
    request((now) => {
      calls = 0;
      const start = performance.now();
      try {
        callback(now);
      } finally {
        costs.push({ ms: performance.now() - start, calls });
      }
    });
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const quantile = (values, q) => {
  const s = sorted(values);
  return s.length ? s[Math.min(s.length - 1, Math.floor(q * s.length))] : NaN;
};

// Over `seconds`: the animation frames drawn per second and the game's time in each.
async function sample(page, seconds) {
  await page.evaluate(() => window.harborlightFrameCosts.splice(0));
  const fps = await page.evaluate(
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
  // Only frames that drew count: the sampling callback is timed too, and so are game frames
  // that only showed the last picture again.
  const costs = await page.evaluate(() => window.harborlightFrameCosts.splice(0));
  const drawn = costs.filter((cost) => cost.calls > 0);
  const game = drawn.map((cost) => cost.ms);
  const calls = quantile(drawn.map((cost) => cost.calls), 0.5);
  return { fps, median: quantile(game, 0.5), p90: quantile(game, 0.9), frames: game.length, calls };
}

// Opens the game at `place` with the given screen and CPU slow-down, and samples its frames.
export async function measureFrames(browser, url, { place, screen, cpuSlowdown = 1, seconds = 5 }) {
  const context = await browser.newContext({ ...screen, locale: 'en-US', serviceWorkers: 'block' });
  await context.addInitScript(timeAnimationFrames);
  await context.addInitScript((items) => {
    for (const [key, value] of Object.entries(items)) {
      if (!localStorage.getItem(key)) localStorage.setItem(key, value);
    }
  }, places[place]);
  try {
    const page = await context.newPage();
    await page.goto(url);
    await waitFirstFrame(page);
    await skipPrologue(page);
    await waitUi(page, (ui) => elementAt(ui, 'UI/HUD/Coins/Amount') && !elementAt(ui, 'StoryCanvas/Story'), place);
    // A moment for the first frames' one-off work (looks built, buffers made) to pass.
    await page.waitForTimeout(1000);
    const cdp = await context.newCDPSession(page);
    if (cpuSlowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('game');
      return `${c.width}x${c.height}`;
    });
    const result = await sample(page, seconds);
    return { ...result, canvas };
  } finally {
    await context.close();
  }
}

export async function reportFrameCost(browser, url, seconds) {
  const line = (name, r) =>
    console.log(
      `${name.padEnd(44)} ${r.fps.toFixed(1).padStart(6)} fps   game per frame: median ${r.median.toFixed(2)} ms, ` +
        `90 % under ${r.p90.toFixed(2)} ms, ${r.calls} WebGL calls (${r.frames} frames, canvas ${r.canvas})`,
    );
  console.log(`\nThe frame's cost, ${seconds} s each (goals: island <= 1.5 ms at 240x320; >= 60 fps slowed 4x at 240x320;`);
  console.log('>= 50 fps at 390x844@3):');
  for (const place of ['sea', 'island']) {
    line(`${place}, 240x320`, await measureFrames(browser, url, { place, screen: tinyScreen, seconds }));
    line(`${place}, 240x320, CPU slowed 4x`, await measureFrames(browser, url, { place, screen: tinyScreen, cpuSlowdown: 4, seconds }));
    line(`${place}, 390x844@3`, await measureFrames(browser, url, { place, screen: phone, seconds }));
  }
}
