// Progress that moves: the save exported from the settings as a code, imported on another
// browser (checked whole first: a wrong code changes nothing and says so in the device's
// language), and read and written the same way by the desktop game.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  dumpStore,
  elementAt,
  openSite,
  phone,
  repoRoot,
  screenshot,
  skipPrologue,
  tapElement,
  waitElement,
  waitFirstFrame,
  waitUi,
} from './harness.mjs';

const desktop = process.env.HL_DESKTOP || join(repoRoot, 'build/debug/app/desktop/harborlight');

// A page whose older save holds `items`, at sea past the first story, its settings open at
// the button `which` (export or import) pressed.
async function openMove(site, locale, items, which) {
  const context = await site.browser.newContext({ ...phone, locale, serviceWorkers: 'block' });
  await context.addInitScript((seeded) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    for (const [key, value] of Object.entries(seeded)) localStorage.setItem(key, value);
  }, items);
  const page = await context.newPage();
  await page.goto(site.server.url);
  await waitFirstFrame(page);
  await skipPrologue(page);
  await waitUi(page, (ui) => elementAt(ui, 'UI/HUD/Coins/Amount'), 'the coin counter');
  await tapElement(page, await waitElement(page, 'TitleCanvas/Title/ButtonSetting'));
  // The panel grows in for a quarter of a second: its buttons stand still after that.
  await page.waitForTimeout(500);
  await tapElement(page, await waitElement(page, `TitleCanvas/Title/SettingPanel/Frame/Button${which}`));
  await page.locator('#save-move textarea').waitFor({ state: 'visible', timeout: 10000 });
  return page;
}

describe('a save carried to another device', () => {
  let site;
  let folder;

  before(async () => {
    site = await openSite();
    folder = mkdtempSync(join(tmpdir(), 'harborlight-move-'));
  });

  after(async () => {
    await site?.close();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  it('exports from one browser, refuses a wrong code and imports the right one on another', async () => {
    const from = await openMove(site, 'en-US', { 'harborlight:KEY_COIN_AMOUNT': 'i:777', 'harborlight:KEY_StoryIndex': 'i:1' }, 'Export');
    await screenshot(from, 'save-export');
    const code = await from.locator('#save-move textarea').inputValue();
    assert.match(code, /^HLSAVE1-[A-Za-z0-9_-]+-[0-9a-f]{8}$/);
    const exported = await dumpStore(from);
    await from.context().close();

    const to = await openMove(site, 'ja-JP', { 'harborlight:KEY_COIN_AMOUNT': 'i:5', 'harborlight:KEY_StoryIndex': 'i:1' }, 'Import');
    const status = to.locator('#save-move .status');
    const wrong = [
      { text: 'my coins: 777', says: /セーブデータではありません/ },
      { text: code.slice(0, -12) + code.slice(-11), says: /欠けているか/ },
    ];
    for (const c of wrong) {
      await to.locator('#save-move textarea').fill(c.text);
      await to.locator('#save-move button[data-action="import"]').click();
      assert.match(await status.textContent(), c.says);
      assert.equal((await dumpStore(to)).KEY_COIN_AMOUNT.value, 5);
    }
    await screenshot(to, 'save-import-refused');
    await to.locator('#save-move textarea').fill(`  ${code.slice(0, 30)}\n${code.slice(30)}\n`);
    await Promise.all([to.waitForEvent('load'), to.locator('#save-move button[data-action="import"]').click()]);
    await waitFirstFrame(to);
    const imported = await dumpStore(to);
    assert.equal(imported.KEY_COIN_AMOUNT.value, 777);
    // Every count and flag came over; the clocks the game stamps as it starts and leaves move on.
    for (const [key, entry] of Object.entries(exported)) {
      if (entry.kind === 'int') assert.deepEqual(imported[key], entry, key);
    }
    await to.context().close();

    // The desktop game takes the same code, and gives the same back.
    if (!existsSync(desktop)) {
      console.log(`# skipped the desktop half: no desktop game at ${desktop}`);
      return;
    }
    const file = join(folder, 'save.txt');
    writeFileSync(file, `${code}\n`);
    const store = join(folder, 'save.db');
    execFileSync(desktop, ['--store', store, '--import-save', file], { stdio: 'pipe' });
    const again = execFileSync(desktop, ['--store', store, '--export-save', '-'], { encoding: 'utf8' });
    assert.equal(again.trim(), code);
  });
});
