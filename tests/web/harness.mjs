// Harness of the browser tests: the build served on this machine's loopback, Debian's Chromium
// headless on its software renderer, and a little PNG reading to look at what it drew.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import { chromium } from 'playwright-core';

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.SUDS_WEB_BUILD || join(repo, 'build/web');
export const sudsBinary = process.env.SUDS_BIN || join(repo, 'build/test/app/suds');
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// Starts web/serve.mjs on a free loopback port. Resolves { url, stop }.
export function serve() {
  return new Promise((resolveServe, reject) => {
    const child = spawn(process.execPath, [join(repo, 'web/serve.mjs'), buildDir, '0', '127.0.0.1'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    child.once('error', reject);
    child.stdout.once('data', (chunk) => {
      const match = /serving (http:\S+)/.exec(String(chunk));
      if (!match) return reject(new Error('server said: ' + chunk));
      resolveServe({ url: match[1], stop: () => child.kill() });
    });
  });
}

export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
}

// Opens the game and waits for its first frames. Resolves the page and the milliseconds from the
// start of the navigation to the first frame the page drew.
export async function openGame(context, url) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  page.problems = problems;
  await page.goto(url);
  const firstFrameMs = await waitForFrames(page, 1);
  return { page, firstFrameMs };
}

// Waits until the game has run `frames` frames; returns performance.now() at that moment.
export async function waitForFrames(page, frames, timeout = 60000) {
  const handle = await page.waitForFunction((n) => {
    if (!window.Module || !Module.calledRun || !Module.sudsState) return false;
    return Module.sudsState().frame >= n ? performance.now() : false;
  }, frames, { timeout, polling: 'raf' });
  return handle.jsonValue();
}

export const state = (page) => page.evaluate(() => Module.sudsState());

// A one-finger drag through the browser's own touch events: down at `from`, along to `to`, held
// there for `holdMs`, then lifted. Coordinates in CSS pixels.
export async function touchDrag(page, from, to, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1 }],
  });
  await touch('touchStart', from);
  for (let i = 1; i <= 8; ++i) {
    await touch('touchMove', { x: from.x + (to.x - from.x) * i / 8, y: from.y + (to.y - from.y) * i / 8 });
    await page.waitForTimeout(16);
  }
  const until = Date.now() + holdMs;
  while (Date.now() < until) {
    await touch('touchMove', to);
    await page.waitForTimeout(50);
  }
  await touch('touchEnd', to);
  await cdp.detach();
}

// A one-finger tap at `at` (CSS pixels): down for two of the game's frames, so the HUD sees the
// press and the release on frames of their own, as a real finger's tap gives it.
export async function touchTap(page, at) {
  const cdp = await page.context().newCDPSession(page);
  const frame = async () => (await state(page)).frame;
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await waitForFrames(page, (await frame()) + 2);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// [SECTION] Saves and the busiest shop
// A record with `money` credits; with `everything`, every machine and upgrade of the tables.
// Scratch files go to `dir`.
export function richRecord(dir, money, everything = false) {
  const ids = (table) => readFileSync(join(repo, 'content/tables', table), 'utf8').trim().split('\n').slice(1)
    .map((line) => Number(line.split(',')[0])).filter((n) => Number.isInteger(n) && n > 0);
  const record = JSON.parse(execFileSync(sudsBinary, ['save', 'show', newSave(dir)]));
  record.Money = money;
  if (everything) {
    record.ActiveMachineIds = ids('Machines.csv');
    record.ActiveUpgradeIds = ids('Upgrades.csv');
  }
  return record;
}

// A new game's save file in `dir`, as the desktop game writes it.
export function newSave(dir) {
  const at = join(dir, 'new-' + Math.random().toString(36).slice(2));
  execFileSync(sudsBinary, ['--headless', '--seconds', '0', '--data-dir', at], { stdio: 'ignore' });
  return join(at, 'localData.txt');
}

// The busiest shop in an upright 720x1280 page at a pixel ratio of 1: every machine and upgrade
// bought, played two minutes so that it fills. Resolves the page.
export async function openBusyShop(browser, url, dir) {
  const context = await browser.newContext({ viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1, hasTouch: true });
  const { page } = await openGame(context, url);
  const file = join(dir, 'busy.txt');
  execFileSync(sudsBinary, ['save', 'write', file], { input: JSON.stringify(richRecord(dir, 1000000, true)) });
  await importSave(page, [...readFileSync(file)]);
  await page.evaluate(() => Module.sudsAutoplay(120));
  return page;
}

// Hands `bytes` (a save file) to the page as a picked file, waits for the reload into it and its
// first frames. The call is not awaited in the page: the reload may end it before it answers.
export async function importSave(page, bytes) {
  await Promise.all([page.waitForEvent('load'), page.evaluate((b) => { Module.sudsImportSave(new Uint8Array(b)); }, bytes)]);
  await waitForFrames(page, 2);
}

// The game's frames per second over the next `ms` of the page's clock.
export const framesPerSecond = (page, ms = 5000) => page.evaluate((span) => new Promise((resolve) => {
  const start = Module.sudsState().frame;
  const t0 = performance.now();
  setTimeout(() => resolve((Module.sudsState().frame - start) * 1000 / (performance.now() - t0)), span);
}), ms);

// [SECTION] PNG: enough of the format to read a screenshot (8-bit RGB or RGBA, not interlaced).
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('only RGB or RGBA PNGs');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      };
      const predictor = [0, a, b, (a + b) >> 1, paeth()][filter];
      pixels[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// How many distinct colours (in steps of 8) a picture holds: 1 for a blank canvas.
export function colourCount(png) {
  const seen = new Set();
  for (let i = 0; i < png.pixels.length; i += png.channels * 7)
    seen.add((png.pixels[i] >> 3) << 10 | (png.pixels[i + 1] >> 3) << 5 | png.pixels[i + 2] >> 3);
  return seen.size;
}

// The share of the pixels within `half` (fractions of the width and height) of `at` (fractions
// too) that are dark: every channel below 110, as the overlay's dark pills are over a light floor.
export function darkShare(png, at, half) {
  const [cx, cy] = [at[0] * png.width, at[1] * png.height];
  const [hw, hh] = [half[0] * png.width, half[1] * png.height];
  let pixels = 0, dark = 0;
  for (let y = Math.max(0, Math.round(cy - hh)); y <= Math.min(png.height - 1, Math.round(cy + hh)); ++y)
    for (let x = Math.max(0, Math.round(cx - hw)); x <= Math.min(png.width - 1, Math.round(cx + hw)); ++x) {
      const i = (y * png.width + x) * png.channels;
      ++pixels;
      if (Math.max(png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]) < 110) ++dark;
    }
  return pixels ? dark / pixels : 0;
}

// Bytes the browser downloads for the game: each file's gzip copy, as the server sends it.
export function compressedSizes() {
  const sizes = {};
  for (const f of readdirSync(buildDir))
    if (f.endsWith('.gz')) sizes[f.slice(0, -3)] = readFileSync(join(buildDir, f)).length;
  return sizes;
}

export const haveBuild = () => existsSync(join(buildDir, 'suds.wasm'));
