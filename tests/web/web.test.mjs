// Browser tests of the web build (scripts/web), in headless Chromium on its software renderer:
// the page draws the shop, a finger steers, the save survives a reload and leaves the page as the
// desktop tool writes it, the settings card's own buttons download and load it when tapped, the
// service worker starts the game offline. Prints the download size, the time to the first frame
// and the frame rate of the busiest shop.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  colourCount, compressedSizes, darkShare, decodePng, framesPerSecond, haveBuild, importSave, launch, openBusyShop, openGame,
  phone, richRecord, serve, state, sudsBinary, touchDrag, touchTap, waitForFrames,
} from './harness.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'suds-web-test-'));
let server;
let browser;

before(async () => {
  assert.ok(haveBuild(), 'no web build: run scripts/web first');
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.stop();
  rmSync(scratch, { recursive: true, force: true });
});

// Every test gets a browser profile of its own: no save, no cache, no service worker.
async function freshPhone(options = phone) {
  return browser.newContext(options);
}

// Hides the tab as a phone's app switch does, then waits for the record to reach IndexedDB.
async function hideTab(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.evaluate(() => Module.sudsSynced());
}

describe('the page', () => {
  test('draws the shop, with the money on the HUD', async () => {
    const context = await freshPhone();
    const { page } = await openGame(context, server.url);
    await waitForFrames(page, 30);
    const shot = decodePng(await page.screenshot());
    assert.equal(shot.width, 390 * 2, 'the canvas is drawn at the device pixel ratio');
    assert.ok(colourCount(shot) > 20, `the canvas looks blank (${colourCount(shot)} colours)`);
    const s = await state(page);
    assert.equal(s.money, 20, 'a new game starts with the default credit');
    assert.ok(s.hudTexts.includes(String(s.money)), `the HUD shows the money: ${JSON.stringify(s.hudTexts)}`);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    assert.deepEqual(canvas, [390 * 2, 844 * 2], 'full screen, at the device pixel ratio');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  // The overlay over the shop (price tags, pad icons, bubbles) at the place the camera gives it:
  // the page's pixels are checked against the projection as fractions of the screen, whatever
  // units the overlay is drawn in. A new game shows its first buy pads' prices.
  for (const deviceScaleFactor of [1, 2]) {
    test(`draws the price tags where the shop's camera puts them, at a pixel ratio of ${deviceScaleFactor}`, async () => {
      const context = await freshPhone({ ...phone, deviceScaleFactor });
      const { page } = await openGame(context, server.url);
      await waitForFrames(page, 30);
      const shot = decodePng(await page.screenshot());
      const inView = ({ at: [x, y] }) => x > 0.1 && x < 0.9 && y > 0.2 && y < 0.9;  // clear of the edges and the top bar
      const tags = (await state(page)).priceTags.filter(inView);
      assert.ok(tags.length > 0, `price tags in view: ${JSON.stringify(tags)}`);
      for (const tag of tags) {
        const dark = darkShare(shot, tag.at, [0.05, 0.01]);
        assert.ok(dark > 0.5, `${tag.text} at ${tag.at.map((f) => f.toFixed(2))}: ${(dark * 100).toFixed(0)}% of its pill drawn`);
      }
      await context.close();
    });
  }

  test('a one-finger drag moves the player and starts the sound; hiding the tab pauses the game', async () => {
    const context = await freshPhone();
    const { page } = await openGame(context, server.url);
    await waitForFrames(page, 10);
    const sound = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    // (Headless Chromium lets pages play without a gesture, so only "after" can be seen here.)
    const before = (await state(page)).player;
    await touchDrag(page, { x: 195, y: 600 }, { x: 195, y: 480 }, 700);
    assert.equal(await sound(), 'running', 'the sound plays once touched');
    const moved = (await state(page)).player;
    const distance = Math.hypot(moved[0] - before[0], moved[2] - before[2]);
    assert.ok(distance > 1, `the player moved ${distance.toFixed(2)} units`);
    // Without a finger, the player stands.
    await page.waitForTimeout(300);
    const still = (await state(page)).player;
    await page.waitForTimeout(300);
    assert.deepEqual((await state(page)).player, still);

    await hideTab(page);
    await page.waitForTimeout(200);
    assert.equal((await state(page)).timeScale, 0, 'the pause card stops the game');
    await context.close();
  });
});

describe('the save', () => {
  test('the first purchase, money and all, is there after a reload', async () => {
    const context = await freshPhone();
    const { page } = await openGame(context, server.url);
    const start = await state(page);
    let summary;
    for (let played = 0; played < 900; played += 30) {
      summary = await page.evaluate(() => Module.sudsAutoplay(30));
      if (summary.machines_bought > 0) break;
    }
    assert.ok(summary.machines_bought > 0, `no machine bought in ${summary.game_seconds} s of autoplay`);
    await hideTab(page);  // the last write, as when a phone leaves the game
    const kept = await state(page);
    assert.ok(kept.activeMachineIds.length > start.activeMachineIds.length);

    await page.reload();
    await waitForFrames(page, 2);
    const reloaded = await state(page);
    assert.equal(reloaded.money, kept.money);
    assert.deepEqual(reloaded.activeMachineIds, kept.activeMachineIds);
    await context.close();
  });

  test('a damaged record in the browser storage is kept aside and the backup is played', async () => {
    const context = await freshPhone();
    const { page } = await openGame(context, server.url);
    await page.evaluate(() => Module.sudsAutoplay(20));
    await hideTab(page);  // the first start's record is now the backup
    const backupFile = join(scratch, 'backup.txt');
    writeFileSync(backupFile, Buffer.from(await page.evaluate(() => [...Module.FS.readFile('/data/localData.txt.bak')])));
    const backup = JSON.parse(execFileSync(sudsBinary, ['save', 'show', backupFile]));
    await page.evaluate(async () => {
      Module.FS.writeFile('/data/localData.txt', new Uint8Array([0, 1, 0, 0, 0, 255, 255]));
      Module.sudsSyncData();
      await Module.sudsSynced();
    });
    await page.reload();
    await waitForFrames(page, 2);
    const restored = await state(page);
    assert.equal(restored.money, backup.Money, 'the backup is played');
    assert.deepEqual(restored.activeMachineIds, backup.ActiveMachineIds);
    const files = await page.evaluate(() => Module.FS.readdir('/data'));
    assert.ok(files.some((f) => f.startsWith('localData.txt.damaged-')), files.join(' '));
    await context.close();
  });

  test('the downloaded save is the record as `suds save write` writes it', async () => {
    const context = await freshPhone({ ...phone, acceptDownloads: true });
    const { page } = await openGame(context, server.url);
    await page.evaluate(() => Module.sudsAutoplay(20));
    await hideTab(page);
    const [download] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => Module.sudsDownloadSave())]);
    assert.equal(download.suggestedFilename(), 'localData.txt');
    const file = join(scratch, 'downloaded.txt');
    await download.saveAs(file);

    const json = execFileSync(sudsBinary, ['save', 'show', file]);
    const rewritten = join(scratch, 'rewritten.txt');
    execFileSync(sudsBinary, ['save', 'write', rewritten], { input: json });
    assert.ok(readFileSync(file).equals(readFileSync(rewritten)), 'the two files differ');
    await context.close();
  });

  test('the settings card\'s own buttons, tapped, download the save and load a picked file', async () => {
    const context = await freshPhone({ ...phone, acceptDownloads: true });
    const { page } = await openGame(context, server.url);
    await page.evaluate(() => Module.sudsAutoplay(20));
    await tapHud(page, 'pause');  // opens the settings card, and writes the record as a pause does
    await page.waitForFunction(() => Module.sudsState().hud.download !== null, null, { polling: 'raf' });
    // A card fits its height to what it holds over its first frames: tap it once it has settled.
    await waitForFrames(page, (await state(page)).frame + 3);
    await page.evaluate(() => Module.sudsSynced());

    const [download] = await Promise.all([page.waitForEvent('download'), tapHud(page, 'download')]);
    assert.equal(download.suggestedFilename(), 'localData.txt');
    const file = join(scratch, 'tapped-download.txt');
    await download.saveAs(file);
    const inPage = Buffer.from(await page.evaluate(() => [...Module.FS.readFile('/data/localData.txt')]));
    assert.ok(readFileSync(file).equals(inPage), 'the download is not the save the page keeps');
    assert.equal(JSON.parse(execFileSync(sudsBinary, ['save', 'show', file])).Money, (await state(page)).money);

    const rich = join(scratch, 'tapped-rich.txt');
    execFileSync(sudsBinary, ['save', 'write', rich], { input: JSON.stringify(richRecord(scratch, 5678)) });
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), tapHud(page, 'load')]);
    await Promise.all([page.waitForEvent('load'), chooser.setFiles(rich)]);
    await waitForFrames(page, 2);
    assert.equal((await state(page)).money, 5678, 'the picked save is played');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a picked save file replaces ours; anything else is refused and changes nothing', async () => {
    const context = await freshPhone();
    const { page } = await openGame(context, server.url);
    const file = join(scratch, 'rich.txt');
    execFileSync(sudsBinary, ['save', 'write', file], { input: JSON.stringify(richRecord(scratch, 4321)) });
    const bytes = [...readFileSync(file)];

    const refused = await page.evaluate((b) => Module.sudsImportSave(new Uint8Array(b)), bytes.slice(0, 40));
    assert.equal(refused, false);
    assert.equal((await state(page)).money, 20);

    await importSave(page, bytes);
    assert.equal((await state(page)).money, 4321);
    await context.close();
  });
});

describe('offline and figures', () => {
  test('the service worker starts the game with the network blocked', async () => {
    const context = await freshPhone();
    const { page } = await openGame(context, server.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    });
    await context.setOffline(true);
    await page.reload();
    await waitForFrames(page, 5);
    const shot = decodePng(await page.screenshot());
    assert.ok(colourCount(shot) > 20, 'offline, the shop is drawn');
    await context.close();
  });

  test('size, start and frame rate (printed)', async () => {
    const sizes = compressedSizes();
    const download = sizes['suds.wasm'] + sizes['suds.data'];
    console.log(`web: compressed download wasm ${mb(sizes['suds.wasm'])} + data ${mb(sizes['suds.data'])} = ` +
      `${mb(download)} MB (js ${mb(sizes['suds.js'])} MB)`);
    assert.ok(download <= 8 * 1024 * 1024, `the download is ${mb(download)} MB`);

    const context = await freshPhone();
    const { page, firstFrameMs } = await openGame(context, server.url);
    console.log(`web: first frame ${Math.round(firstFrameMs)} ms after the navigation started (fresh profile)`);
    await context.close();

    const shop = await openBusyShop(browser, server.url, scratch);
    const fps = await framesPerSecond(shop);
    const s = await state(shop);
    console.log(`web: ${fps.toFixed(1)} frames per second at 720x1280, ${s.activeMachineIds.length} machines active`);
    await shop.context().close();
  });
});

// Taps the centre of the HUD's `name` target ("pause", "download", "load") as the page reports it
// in ImGui's display pixels, mapped to the canvas's CSS pixels.
async function tapHud(page, name) {
  const { rect, box, display } = await page.evaluate((n) => {
    const hud = Module.sudsState().hud;
    const r = Module.canvas.getBoundingClientRect();
    return { rect: hud[n], box: { x: r.left, y: r.top, width: r.width }, display: hud.display };
  }, name);
  assert.ok(rect, `the HUD shows no ${name} button`);
  const scale = box.width / display[0];
  await touchTap(page, { x: box.x + (rect[0] + rect[2]) / 2 * scale, y: box.y + (rect[1] + rect[3]) / 2 * scale });
}

const mb = (bytes) => (bytes / 1024 / 1024).toFixed(2);
